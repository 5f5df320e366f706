// Shared by the benchmark's parts: the inputs of a case, made once, and the
// counters every case reports.
#ifndef QUAT_BENCH_BENCH_H
#define QUAT_BENCH_BENCH_H

#include <benchmark/benchmark.h>

#include <cstddef>
#include <vector>

#include "standin.h"

namespace bench {

// K planes of P elements of A and of B, random values of ordinary size.
template <class T>
struct Planes {
  int K = 0;
  std::ptrdiff_t P = 0;
  std::vector<T> a, b;
};

// What one position of a case reads and writes, in bytes: quatmul reads K
// elements of A and of B and writes 4, signum reads and writes K.
constexpr double bytesPerPosition(bool product, int K, std::size_t elementSize) {
  return static_cast<double>((product ? 2 * K + 4 : 2 * K) * elementSize);
}

// Calls call() once untimed, so that the first touches of fresh memory are
// not what is measured, then times its calls.
template <class Call>
void timeCalls(benchmark::State &state, Call &&call) {
  call();
  for (auto _ : state) call();
}

// A fresh host array of P×1×K elements of T, as the modules create their
// results (the host fills it with zeros); the caller destroys it.
template <class T>
mxArray *freshArray(std::ptrdiff_t P, int K) {
  const int extents[3] = {static_cast<int>(P), 1, K};
  return mxCreateNumericArray_700(3, extents, sizeof(T) == 8 ? mxDOUBLE_CLASS : mxSINGLE_CLASS,
                                  mxREAL);
}

// Positions and bytes per position of the case, and items (positions) per
// second, for the reports.
void setCounters(benchmark::State &state, std::ptrdiff_t P, double bytesPerPosition);

// The peers, on their own arrays of quaternions made from the planes once
// (untimed); each call writes its results into a fresh host array, like the
// modules. A pure quaternion becomes a full one with a zero scalar part.
template <class T>
void eigenProduct(benchmark::State &state, const Planes<T> &planes);
template <class T>
void eigenNormalize(benchmark::State &state, const Planes<T> &planes);
template <class T>
void boostProduct(benchmark::State &state, const Planes<T> &planes);

// The plain scalar loops, one position at a time, as the formulas read.
template <class T>
void scalarMultiplyFull(const T *a, const T *b, T *c, std::ptrdiff_t P);
template <class T>
void scalarMultiplyPure(const T *a, const T *b, T *c, std::ptrdiff_t P);
template <class T>
void scalarNormalizeFull(const T *a, T *r, std::ptrdiff_t P);
template <class T>
void scalarNormalizePure(const T *a, T *r, std::ptrdiff_t P);

}  // namespace bench

#endif
