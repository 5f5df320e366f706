// The data-movement limit, as a module called like quatmul, signum and
// quatrot: it creates the same result array and moves the same bytes with the
// same vectors, but computes nothing. With two inputs (like quatmul) it reads
// every element of A and B and writes the four planes of an M×N×4 result,
// each element the bitwise or of two input elements; with an A of 4 planes
// and a B of 3 of the same M×N (like quatrot) it reads both and writes the
// three planes of an M×N×3 result; with one input (like signum) it copies
// A's K planes into a result of A's extents. Nothing is
// checked: the benchmark calls it only with what the modules accept. Built
// with SSE2_ONLY, it moves the bytes with SSE2 vectors only; built with
// STREAMING, its AVX2 path writes with non-temporal (streaming) stores where
// every result plane can be aligned to 32 bytes at the same position.
#include <immintrin.h>

#include <cstddef>
#include <cstdint>

#include "lanes.h"
#include "mex.h"

namespace {

using quat_lanes::Lanes;
using quat_lanes::load;

// lanes.h's store, or with STREAMING a non-temporal one for 32-byte vectors.
template <class V, class T>
inline void store(T *p, V v) {
#ifdef STREAMING
  if constexpr (sizeof(V) == 32) {
#if defined(__clang__)
    __builtin_nontemporal_store(v, reinterpret_cast<V *>(p));
#else
    typedef long long Bits __attribute__((vector_size(32)));
    __builtin_ia32_movntdq256(reinterpret_cast<Bits *>(p), reinterpret_cast<Bits>(v));
#endif
    return;
  }
#endif
  quat_lanes::store(p, v);
}

// The bytes quatmul moves: K planes of a and of b in, 4 planes of c out.
template <class V, class T>
inline std::ptrdiff_t combineFrom(std::ptrdiff_t p, std::ptrdiff_t end, int K, const T *a,
                                  const T *b, T *c, std::ptrdiff_t P) {
  constexpr std::ptrdiff_t W = sizeof(V) / sizeof(T);
  if (K == 4) {
    for (; end - p >= W; p += W)
      for (int k = 0; k < 4; ++k)
        store(c + p + k * P, load<V>(a + p + k * P) | load<V>(b + p + k * P));
  } else {
    for (; end - p >= W; p += W) {
      const V a0 = load<V>(a + p), a1 = load<V>(a + p + P), a2 = load<V>(a + p + 2 * P);
      const V b0 = load<V>(b + p), b1 = load<V>(b + p + P), b2 = load<V>(b + p + 2 * P);
      store(c + p, a0 | b0);
      store(c + p + P, a1 | b1);
      store(c + p + 2 * P, a2 | b2);
      store(c + p + 3 * P, a0 | b1);
    }
  }
  return p;
}

// The bytes quatrot moves: 4 planes of a and 3 of b in, 3 planes of c out.
template <class V, class T>
inline std::ptrdiff_t rotateFrom(std::ptrdiff_t p, std::ptrdiff_t end, const T *a, const T *b,
                                 T *c, std::ptrdiff_t P) {
  constexpr std::ptrdiff_t W = sizeof(V) / sizeof(T);
  for (; end - p >= W; p += W) {
    store(c + p, load<V>(a + p) | load<V>(b + p));
    store(c + p + P, load<V>(a + p + P) | load<V>(b + p + P));
    store(c + p + 2 * P,
          (load<V>(a + p + 2 * P) | load<V>(a + p + 3 * P)) | load<V>(b + p + 2 * P));
  }
  return p;
}

// The bytes signum moves: K planes in, K planes out.
template <class V, class T>
inline std::ptrdiff_t copyFrom(std::ptrdiff_t p, std::ptrdiff_t end, int K, const T *a, T *r,
                               std::ptrdiff_t P) {
  constexpr std::ptrdiff_t W = sizeof(V) / sizeof(T);
  for (; end - p >= W; p += W)
    for (int k = 0; k < K; ++k) store(r + p + k * P, load<V>(a + p + k * P));
  return p;
}

#ifndef SSE2_ONLY
// Where the vectors start: at once, or with streaming stores the first
// position whose result elements are 32-byte aligned in every plane.
template <class T>
std::ptrdiff_t alignedStart(const T *c, std::ptrdiff_t P) {
#ifdef STREAMING
  // Sizes where this is impossible are done one position at a time: the
  // benchmark's sizes are not among them.
  const std::size_t misaligned = reinterpret_cast<std::uintptr_t>(c) % 32;
  if (misaligned % sizeof(T) != 0 || P * sizeof(T) % 32 != 0) return P;
  const std::ptrdiff_t start = (32 - misaligned) % 32 / sizeof(T);
  return start < P ? start : P;
#else
  (void)c;
  (void)P;
  return 0;
#endif
}

__attribute__((target("avx2"))) inline void finishStreaming() {
#ifdef STREAMING
  __builtin_ia32_sfence();
#endif
}

template <class T>
__attribute__((target("avx2"))) std::ptrdiff_t combineAvx2(int K, const T *a, const T *b, T *c,
                                                           std::ptrdiff_t P) {
  const std::ptrdiff_t p = combineFrom<T>(0, alignedStart(c, P), K, a, b, c, P);
  const std::ptrdiff_t end = combineFrom<Lanes<T, 32>>(p, P, K, a, b, c, P);
  finishStreaming();
  return end;
}
template <class T>
__attribute__((target("avx2"))) std::ptrdiff_t rotateAvx2(const T *a, const T *b, T *c,
                                                          std::ptrdiff_t P) {
  const std::ptrdiff_t p = rotateFrom<T>(0, alignedStart(c, P), a, b, c, P);
  const std::ptrdiff_t end = rotateFrom<Lanes<T, 32>>(p, P, a, b, c, P);
  finishStreaming();
  return end;
}
template <class T>
__attribute__((target("avx2"))) std::ptrdiff_t copyAvx2(int K, const T *a, T *r, std::ptrdiff_t P) {
  const std::ptrdiff_t p = copyFrom<T>(0, alignedStart(r, P), K, a, r, P);
  const std::ptrdiff_t end = copyFrom<Lanes<T, 32>>(p, P, K, a, r, P);
  finishStreaming();
  return end;
}

// Decided as the modules decide (lanes.h).
bool cpuHasAvx2() { return quat_lanes::hasAvx2(); }
#endif

// T is an unsigned integer of the element size: bytes are moved, not values.
template <class T>
void move(int nrhs, mxArray *plhs[], const mxArray *prhs[]) {
  const mxArray *A = prhs[0];
  const int *extents = mxGetDimensions_700(A);
  const int M = extents[0], N = extents[1], K = extents[2];
  const bool rotation = nrhs == 2 && K == 4 && mxGetDimensions_700(prhs[1])[2] == 3;
  const int resultExtents[3] = {M, N, rotation ? 3 : nrhs == 2 ? 4 : K};
  plhs[0] = mxCreateNumericArray_700(3, resultExtents, mxGetClassID(A), mxREAL);
  const std::ptrdiff_t P = static_cast<std::ptrdiff_t>(M) * N;
  const T *a = static_cast<const T *>(mxGetData(A));
  T *c = static_cast<T *>(mxGetData(plhs[0]));
  std::ptrdiff_t p = 0;
  if (rotation) {
    const T *b = static_cast<const T *>(mxGetData(prhs[1]));
#ifndef SSE2_ONLY
    if (cpuHasAvx2()) p = rotateAvx2(a, b, c, P);
#endif
    p = rotateFrom<Lanes<T, 16>>(p, P, a, b, c, P);
    rotateFrom<T>(p, P, a, b, c, P);
  } else if (nrhs == 2) {
    const T *b = static_cast<const T *>(mxGetData(prhs[1]));
#ifndef SSE2_ONLY
    if (cpuHasAvx2()) p = combineAvx2(K, a, b, c, P);
#endif
    p = combineFrom<Lanes<T, 16>>(p, P, K, a, b, c, P);
    combineFrom<T>(p, P, K, a, b, c, P);
  } else {
#ifndef SSE2_ONLY
    if (cpuHasAvx2()) p = copyAvx2(K, a, c, P);
#endif
    p = copyFrom<Lanes<T, 16>>(p, P, K, a, c, P);
    copyFrom<T>(p, P, K, a, c, P);
  }
}

}  // namespace

void mexFunction(int, mxArray *plhs[], int nrhs, const mxArray *prhs[]) {
  if (mxIsDouble(prhs[0]))
    move<std::uint64_t>(nrhs, plhs, prhs);
  else
    move<std::uint32_t>(nrhs, plhs, prhs);
}
