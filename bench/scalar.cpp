// The plain scalar loops of the two modules' formulas, one position at a
// time as written (this file is compiled without the auto-vectoriser), for
// comparison with the modules' vector kernels.
#include <cmath>

#include "bench.h"

namespace bench {

template <class T>
void scalarMultiplyFull(const T *a, const T *b, T *c, std::ptrdiff_t P) {
  for (std::ptrdiff_t p = 0; p < P; ++p) {
    const T a0 = a[p], a1 = a[p + P], a2 = a[p + 2 * P], a3 = a[p + 3 * P];
    const T b0 = b[p], b1 = b[p + P], b2 = b[p + 2 * P], b3 = b[p + 3 * P];
    c[p] = ((a0 * b0 - a1 * b1) - a2 * b2) - a3 * b3;
    c[p + P] = ((a1 * b0 + a0 * b1) + a2 * b3) - a3 * b2;
    c[p + 2 * P] = ((a0 * b2 - a1 * b3) + a2 * b0) + a3 * b1;
    c[p + 3 * P] = ((a1 * b2 + a0 * b3) - a2 * b1) + a3 * b0;
  }
}

template <class T>
void scalarMultiplyPure(const T *a, const T *b, T *c, std::ptrdiff_t P) {
  for (std::ptrdiff_t p = 0; p < P; ++p) {
    const T a0 = a[p], a1 = a[p + P], a2 = a[p + 2 * P];
    const T b0 = b[p], b1 = b[p + P], b2 = b[p + 2 * P];
    c[p] = ((-(a0 * b0)) - a1 * b1) - a2 * b2;
    c[p + P] = a1 * b2 - a2 * b1;
    c[p + 2 * P] = a2 * b0 - a0 * b2;
    c[p + 3 * P] = a0 * b1 - a1 * b0;
  }
}

template <class T>
void scalarNormalizeFull(const T *a, T *r, std::ptrdiff_t P) {
  for (std::ptrdiff_t p = 0; p < P; ++p) {
    const T a0 = a[p], a1 = a[p + P], a2 = a[p + 2 * P], a3 = a[p + 3 * P];
    const T n = std::sqrt(((a0 * a0 + a1 * a1) + a2 * a2) + a3 * a3);
    if (n > 0) {
      r[p] = a0 / n;
      r[p + P] = a1 / n;
      r[p + 2 * P] = a2 / n;
      r[p + 3 * P] = a3 / n;
    } else {
      r[p] = r[p + P] = r[p + 2 * P] = r[p + 3 * P] = T(0);
    }
  }
}

template <class T>
void scalarNormalizePure(const T *a, T *r, std::ptrdiff_t P) {
  for (std::ptrdiff_t p = 0; p < P; ++p) {
    const T a0 = a[p], a1 = a[p + P], a2 = a[p + 2 * P];
    const T n = std::sqrt((a0 * a0 + a1 * a1) + a2 * a2);
    if (n > 0) {
      r[p] = a0 / n;
      r[p + P] = a1 / n;
      r[p + 2 * P] = a2 / n;
    } else {
      r[p] = r[p + P] = r[p + 2 * P] = T(0);
    }
  }
}

#define INSTANTIATE(T)                                                            \
  template void scalarMultiplyFull<T>(const T *, const T *, T *, std::ptrdiff_t); \
  template void scalarMultiplyPure<T>(const T *, const T *, T *, std::ptrdiff_t); \
  template void scalarNormalizeFull<T>(const T *, T *, std::ptrdiff_t);           \
  template void scalarNormalizePure<T>(const T *, T *, std::ptrdiff_t);
INSTANTIATE(double)
INSTANTIATE(float)

}  // namespace bench
