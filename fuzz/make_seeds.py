#!/usr/bin/env python3
"""Writes the fuzz targets' seed corpus (fuzz/corpus/MODULE/*) in the byte
layout fuzz_host.h decodes: a few valid calls and one of each refusal."""
import os
import random
import struct

DOUBLE, SINGLE, INT32, LOGICAL = 0, 1, 6, 10
SIZE = {DOUBLE: 8, SINGLE: 4, INT32: 4, LOGICAL: 1}


def head(nrhs, nlhs=1, offset=False):
    return bytes([nrhs | nlhs << 2 | (16 if offset else 0)])


def full(cls, dims, complex_=False, specials=False, rng=None):
    flags = (1 if complex_ else 0) | len(dims) << 2 | (32 if specials else 0)
    out = bytes([cls, flags] + list(dims))
    count = 1
    for d in dims:
        count *= d
    for _ in range(2 if complex_ else 1):
        for _ in range(count):
            if specials:
                out += bytes([rng.randrange(256)])
            elif cls == DOUBLE:
                out += struct.pack('<d', rng.uniform(-4, 4))
            elif cls == SINGLE:
                out += struct.pack('<f', rng.uniform(-4, 4))
            else:
                out += bytes(rng.randrange(256) for _ in range(SIZE[cls]))
    return out


def sparse(cls, m, n, nz, rng):
    return bytes([cls, 2, m, n, nz]) + bytes(rng.randrange(256) for _ in range(nz * SIZE[cls]))


def write(module, seeds):
    folder = os.path.join(os.path.dirname(os.path.abspath(__file__)), 'corpus', module)
    os.makedirs(folder, exist_ok=True)
    for name, data in seeds.items():
        with open(os.path.join(folder, name), 'wb') as f:
            f.write(data)


rng = random.Random(2026)
write('quatmul', {
    'pure_double': head(2) + full(DOUBLE, [2, 3, 3], specials=True, rng=rng)
                   + full(DOUBLE, [2, 3, 3], specials=True, rng=rng),
    'full_single': head(2, offset=True) + full(SINGLE, [3, 1, 4], rng=rng)
                   + full(SINGLE, [3, 1, 4], rng=rng),
    'pure_single': head(2, 0) + full(SINGLE, [1, 5, 3], specials=True, rng=rng)
                   + full(SINGLE, [1, 5, 3], specials=True, rng=rng),
    'full_double': head(2, offset=True) + full(DOUBLE, [2, 2, 4], specials=True, rng=rng)
                   + full(DOUBLE, [2, 2, 4], rng=rng),
    'b_two_dimensional': head(2, 0) + full(DOUBLE, [1, 2, 3], rng=rng) + full(DOUBLE, [1, 6], rng=rng),
    'empty': head(2) + full(SINGLE, [0, 5, 3], rng=rng) + full(SINGLE, [0, 5, 3], rng=rng),
    'no_inputs': head(0),
    'two_outputs': head(2, 2) + full(DOUBLE, [1, 1, 4], rng=rng) + full(DOUBLE, [1, 1, 4], rng=rng),
    'a_int32': head(2) + full(INT32, [1, 2, 3], rng=rng) + full(INT32, [1, 2, 3], rng=rng),
    'a_complex': head(2) + full(DOUBLE, [1, 2, 4], True, rng=rng) + full(DOUBLE, [1, 2, 4], rng=rng),
    'b_other_class': head(2) + full(DOUBLE, [2, 1, 3], rng=rng) + full(SINGLE, [2, 1, 3], rng=rng),
    'b_sparse': head(2) + full(DOUBLE, [2, 1, 3], rng=rng) + sparse(DOUBLE, 2, 3, 3, rng),
    'b_complex': head(2) + full(SINGLE, [1, 1, 3], rng=rng) + full(SINGLE, [1, 1, 3], True, rng=rng),
})
write('signum', {
    'pure_double': head(1) + full(DOUBLE, [2, 3, 3], specials=True, rng=rng),
    'full_single': head(1, offset=True) + full(SINGLE, [3, 2, 4], specials=True, rng=rng),
    'pure_single': head(1) + full(SINGLE, [5, 1, 3], rng=rng),
    'full_double': head(1, offset=True) + full(DOUBLE, [1, 3, 4], specials=True, rng=rng),
    'no_output': head(1, 0) + full(DOUBLE, [1, 1, 4], rng=rng),
    'empty': head(1) + full(DOUBLE, [4, 0, 4], rng=rng),
    'two_inputs': head(2) + full(DOUBLE, [1, 1, 3], rng=rng) + full(DOUBLE, [1, 1, 3], rng=rng),
    'two_outputs': head(1, 2) + full(DOUBLE, [1, 1, 3], rng=rng),
    'two_dimensional': head(1) + full(DOUBLE, [2, 3], rng=rng),
    'logical': head(1) + full(LOGICAL, [1, 2, 3], rng=rng),
    'complex': head(1) + full(SINGLE, [1, 2, 4], True, rng=rng),
    'sparse': head(1) + sparse(DOUBLE, 3, 3, 2, rng),
})
write('quatrot', {
    'expanded_double': head(2) + full(DOUBLE, [3, 1, 4], specials=True, rng=rng)
                       + full(DOUBLE, [1, 5, 3], specials=True, rng=rng),
    'same_size_single': head(2, offset=True) + full(SINGLE, [2, 5, 4], specials=True, rng=rng)
                        + full(SINGLE, [2, 5, 3], rng=rng),
    'one_quaternion': head(2, 0) + full(DOUBLE, [1, 1, 4], rng=rng)
                      + full(DOUBLE, [6, 5, 3], specials=True, rng=rng),
    'one_against_zero': head(2) + full(SINGLE, [1, 3, 4], rng=rng) + full(SINGLE, [0, 3, 3], rng=rng),
    'no_inputs': head(0),
    'two_outputs': head(2, 2) + full(DOUBLE, [1, 1, 4], rng=rng) + full(DOUBLE, [1, 1, 3], rng=rng),
    'q_row': head(2) + full(DOUBLE, [1, 4], rng=rng) + full(DOUBLE, [1, 1, 3], rng=rng),
    'v_rows': head(2) + full(DOUBLE, [1, 1, 4], rng=rng) + full(DOUBLE, [5, 3], rng=rng),
    'sizes': head(2) + full(DOUBLE, [2, 3, 4], rng=rng) + full(DOUBLE, [3, 1, 3], rng=rng),
    'q_int32': head(2) + full(INT32, [1, 2, 4], rng=rng) + full(DOUBLE, [1, 2, 3], rng=rng),
    'v_logical': head(2) + full(DOUBLE, [1, 2, 4], rng=rng) + full(LOGICAL, [1, 2, 3], rng=rng),
    'q_complex': head(2) + full(DOUBLE, [1, 2, 4], True, rng=rng) + full(DOUBLE, [1, 2, 3], rng=rng),
    'v_complex': head(2) + full(SINGLE, [1, 1, 4], rng=rng) + full(SINGLE, [2, 2, 3], True, rng=rng),
    'classes': head(2) + full(SINGLE, [2, 1, 4], rng=rng) + full(DOUBLE, [2, 1, 3], rng=rng),
    'v_sparse': head(2) + full(DOUBLE, [1, 1, 4], rng=rng) + sparse(DOUBLE, 2, 3, 3, rng),
})
