/* What every module's kernels share: the lane type, unaligned loads and
 * stores, the CPU's answer on AVX2, the loop over positions that takes the
 * widest vectors first, and the quaternion product. A module file then holds
 * only its checks, its driver and its own formulas.
 *
 * A lane type holds one element of a plane (T itself) or a vector of Bytes
 * bytes holding the elements of consecutive positions (16: SSE2 or NEON,
 * 32: AVX2). Its + - * / and comparisons are the element type's own
 * operations, lane by lane, each rounded on its own: the formulas are written
 * once, as templates over the lane type, and give the same bits at every
 * width. What is x86's alone stands in the one block built for x86-64. */
#ifndef QUAT_HOST_LANES_H
#define QUAT_HOST_LANES_H

#include <cstddef>

#if defined(__x86_64__) && !defined(__clang__)
#include <immintrin.h>  // which also declares the AVX builtins below to GCC
#endif

namespace quat_lanes {

template <class T, int Bytes>
using Lanes __attribute__((vector_size(Bytes))) = T;

/* Loads and stores that need no alignment beyond the element size. Ordinary
 * stores for every result, and no AVX-512 path: docs/design.md. */
template <class V, class T>
inline V load(const T *p) {
  V v;
  __builtin_memcpy(&v, p, sizeof v);
  return v;
}
template <class V, class T>
inline void store(T *p, V v) {
  __builtin_memcpy(p, &v, sizeof v);
}

/* Every lane of V holding *x, bit for bit (an addition to a zero vector
 * would turn -0 into +0). GCC builds a 32-byte vector lane by lane in code of
 * no particular target: there AVX's broadcast builtins, which (like the
 * square roots in signum) are compiled where they are inlined, into the AVX2
 * loop below. */
template <class V, class T>
inline V splat(const T *x) {
  if constexpr (sizeof(V) == sizeof(T)) {
    return *x;
  } else {
#if defined(__x86_64__) && !defined(__clang__)
    if constexpr (sizeof(V) == 32 && sizeof(T) == 8) return __builtin_ia32_vbroadcastsd256(x);
    if constexpr (sizeof(V) == 32 && sizeof(T) == 4) return __builtin_ia32_vbroadcastss256(x);
#endif
    V v = {};
    for (unsigned lane = 0; lane < sizeof v / sizeof *x; ++lane) v[lane] = *x;
    return v;
  }
}

/* The product (a0 + a1·i + a2·j + a3·k)·(b0 + b1·i + b2·j + b3·k), every
 * product and sum rounded on its own, grouped as written. */
template <class V>
inline void quaternionMultiply(V a0, V a1, V a2, V a3, V b0, V b1, V b2, V b3, V *c0, V *c1, V *c2,
                               V *c3) {
  *c0 = ((a0 * b0 - a1 * b1) - a2 * b2) - a3 * b3;
  *c1 = ((a1 * b0 + a0 * b1) + a2 * b3) - a3 * b2;
  *c2 = ((a0 * b2 - a1 * b3) + a2 * b0) + a3 * b1;
  *c3 = ((a1 * b2 + a0 * b3) - a2 * b1) + a3 * b0;
}

/* step(p, V{}) for positions p = from, from + W, ... while W positions of
 * the lane type V (W = its lanes) fit before end; returns the first position
 * left over. The step is taken by value: a copy of its own, which no store
 * of a result can be taken to change, so what it holds stays in registers. */
template <class V, class T, class Step>
__attribute__((always_inline)) inline std::ptrdiff_t stepFrom(std::ptrdiff_t from,
                                                              std::ptrdiff_t end, Step step) {
  constexpr std::ptrdiff_t W = sizeof(V) / sizeof(T);
  std::ptrdiff_t p = from;
  for (; end - p >= W; p += W) step(p, V{});
  return p;
}

/* step(n, p, V{}) over the positions p = 0 to rows - 1 of each column n =
 * 0 to columns - 1, column by column: in each, the 32-byte vectors first
 * (Wide) or not, then 16-byte vectors, then single elements. */
template <class T, bool Wide, class Step>
__attribute__((always_inline)) inline void columnsFrom(std::ptrdiff_t rows, std::ptrdiff_t columns,
                                                       Step step) {
  for (std::ptrdiff_t n = 0; n < columns; ++n) {
    const auto inColumn = [&step, n](std::ptrdiff_t p, auto lanes) __attribute__((always_inline)) {
      step(n, p, lanes);
    };
    std::ptrdiff_t p = 0;
    if constexpr (Wide) p = stepFrom<Lanes<T, 32>, T>(p, rows, inColumn);
    p = stepFrom<Lanes<T, 16>, T>(p, rows, inColumn);
    stepFrom<T, T>(p, rows, inColumn);
  }
}

#if defined(__x86_64__)
/* The same loops compiled for AVX2, run only where hasAvx2() says so. */
template <class T, class Step>
__attribute__((target("avx2"))) std::ptrdiff_t stepAvx2(std::ptrdiff_t end, Step step) {
  return stepFrom<Lanes<T, 32>, T>(0, end, step);
}
template <class T, class Step>
__attribute__((target("avx2"))) void columnsAvx2(std::ptrdiff_t rows, std::ptrdiff_t columns,
                                                 Step step) {
  columnsFrom<T, true>(rows, columns, step);
}
#endif

}  // namespace quat_lanes

#if defined(__x86_64__)
/* Whether this CPU, and the operating system that saves its registers, run
 * AVX2. The compiler runtime's CPU model answers: its constructor asked the
 * CPU once, when the module file was loaded (cpuid, and xgetbv for the
 * register state the system saves), so a call asks the CPU nothing. A fact
 * of the machine, not state between calls. */
#if defined(__APPLE__)
/* macOS links no compiler runtime: our own check, asked the same way. */
#include "x86_cpu.h"
namespace quat_lanes {
[[maybe_unused]] inline bool hasAvx2() { return quat_x86::avx2(); }
}  // namespace quat_lanes
#else
namespace quat_lanes {
[[maybe_unused]] inline bool hasAvx2() { return __builtin_cpu_supports("avx2"); }
}  // namespace quat_lanes
#endif
#endif

namespace quat_lanes {

/* Runs step(p, V{}) over the positions 0 to P - 1 (P in 64 bits, so that
 * arrays whose last plane starts past 2^31 - 1 are served as well), V
 * telling the lanes it takes at p: AVX2 vectors from the first position
 * where the CPU and the system run them, then SSE2 (or NEON) vectors, then
 * single elements. Every position gets the same arithmetic. Built with
 * SSE2_ONLY defined, the AVX2 path is left out (the variants for tests and
 * benchmarks). */
template <class T, class Step>
__attribute__((always_inline)) inline void forEachPosition(std::ptrdiff_t P, Step step) {
  std::ptrdiff_t p = 0;
#if defined(__x86_64__) && !defined(SSE2_ONLY)
  if (hasAvx2()) p = stepAvx2<T>(P, step);
#endif
  p = stepFrom<Lanes<T, 16>, T>(p, P, step);
  stepFrom<T, T>(p, P, step);
}

/* The same for an array of columns × rows positions taken column by column,
 * step(n, p, V{}) at row p of column n: all of them in one function of the
 * widest vectors the CPU and the system run, each column in those first,
 * then in narrower ones, then in single elements. */
template <class T, class Step>
__attribute__((always_inline)) inline void forEachPositionOfColumns(std::ptrdiff_t rows,
                                                                    std::ptrdiff_t columns,
                                                                    Step step) {
#if defined(__x86_64__) && !defined(SSE2_ONLY)
  if (hasAvx2()) {
    columnsAvx2<T>(rows, columns, step);
    return;
  }
#endif
  columnsFrom<T, false>(rows, columns, step);
}

}  // namespace quat_lanes

#endif
