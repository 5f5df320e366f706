// Shared by the benchmark's parts: the inputs of a case, made once, and the
// counters every case reports.
#ifndef QUAT_BENCH_BENCH_H
#define QUAT_BENCH_BENCH_H

#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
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
inline void setCounters(benchmark::State &state, double positions, double bytesPerPosition) {
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(positions));
  state.counters["positions"] = positions;
  state.counters["bytes_per_position"] = bytesPerPosition;
}

// The sizes a program measures (positions): DEFAULTS, or those of
// --sizes=1000,30000. False, having said why, for any other argument or a
// size that is not a number.
inline bool readSizes(int argc, char **argv, std::vector<std::ptrdiff_t> *sizes) {
  for (int i = 1; i < argc; ++i) {
    if (std::strncmp(argv[i], "--sizes=", 8) != 0) {
      std::fprintf(stderr, "unknown argument %s\n", argv[i]);
      return false;
    }
    sizes->clear();
    for (const char *s = argv[i] + 8; *s;) {
      char *end;
      sizes->push_back(std::strtoll(s, &end, 10));
      if (end == s) {
        std::fprintf(stderr, "not a size: %s\n", s);
        return false;
      }
      s = *end == ',' ? end + 1 : end;
    }
  }
  return true;
}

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
