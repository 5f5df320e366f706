// The arithmetic bound of quatrot's formulas, as a module called like
// quatrot on Q and V of one size (M×N×4 and M×N×3): the same two products in
// the same order, written by hand in AVX2 intrinsics, four doubles or eight
// singles at a time, with nothing else (no checks, no expansion, no choice of
// path). The benchmark needs AVX2 to call it; nothing else loads it.
#include <immintrin.h>

#include <cstddef>

#include "mex.h"

namespace {

#define AVX2 __attribute__((target("avx2"), always_inline)) inline
AVX2 __m256d mul(__m256d a, __m256d b) { return _mm256_mul_pd(a, b); }
AVX2 __m256d add(__m256d a, __m256d b) { return _mm256_add_pd(a, b); }
AVX2 __m256d sub(__m256d a, __m256d b) { return _mm256_sub_pd(a, b); }
AVX2 __m256d neg(__m256d a) { return _mm256_xor_pd(a, _mm256_set1_pd(-0.0)); }
AVX2 __m256d zero(__m256d) { return _mm256_setzero_pd(); }
AVX2 __m256d loadu(const double *p) { return _mm256_loadu_pd(p); }
AVX2 void storeu(double *p, __m256d a) { _mm256_storeu_pd(p, a); }
AVX2 __m256 mul(__m256 a, __m256 b) { return _mm256_mul_ps(a, b); }
AVX2 __m256 add(__m256 a, __m256 b) { return _mm256_add_ps(a, b); }
AVX2 __m256 sub(__m256 a, __m256 b) { return _mm256_sub_ps(a, b); }
AVX2 __m256 neg(__m256 a) { return _mm256_xor_ps(a, _mm256_set1_ps(-0.0f)); }
AVX2 __m256 zero(__m256) { return _mm256_setzero_ps(); }
AVX2 __m256 loadu(const float *p) { return _mm256_loadu_ps(p); }
AVX2 void storeu(float *p, __m256 a) { _mm256_storeu_ps(p, a); }

template <class V, class T>
__attribute__((target("avx2"))) void rotate(const T *q, const T *v, T *r, std::ptrdiff_t P) {
  constexpr std::ptrdiff_t W = sizeof(V) / sizeof(T);
  std::ptrdiff_t p = 0;
  for (; P - p >= W; p += W) {
    const V x0 = loadu(q + p), x1 = loadu(q + p + P), x2 = loadu(q + p + 2 * P),
            x3 = loadu(q + p + 3 * P);
    const V w0 = zero(x0), w1 = loadu(v + p), w2 = loadu(v + p + P), w3 = loadu(v + p + 2 * P);
    const V a0 = sub(sub(sub(mul(x0, w0), mul(x1, w1)), mul(x2, w2)), mul(x3, w3));
    const V a1 = sub(add(add(mul(x1, w0), mul(x0, w1)), mul(x2, w3)), mul(x3, w2));
    const V a2 = add(add(sub(mul(x0, w2), mul(x1, w3)), mul(x2, w0)), mul(x3, w1));
    const V a3 = add(sub(add(mul(x1, w2), mul(x0, w3)), mul(x2, w1)), mul(x3, w0));
    const V b1 = neg(x1), b2 = neg(x2), b3 = neg(x3);
    storeu(r + p, sub(add(add(mul(a1, x0), mul(a0, b1)), mul(a2, b3)), mul(a3, b2)));
    storeu(r + p + P, add(add(sub(mul(a0, b2), mul(a1, b3)), mul(a2, x0)), mul(a3, b1)));
    storeu(r + p + 2 * P, add(sub(add(mul(a1, b2), mul(a0, b3)), mul(a2, b1)), mul(a3, x0)));
  }
  for (; p < P; ++p) {  // the last few positions, as written
    const T x0 = q[p], x1 = q[p + P], x2 = q[p + 2 * P], x3 = q[p + 3 * P];
    const T w1 = v[p], w2 = v[p + P], w3 = v[p + 2 * P], w0 = T(0);
    const T a0 = ((x0 * w0 - x1 * w1) - x2 * w2) - x3 * w3;
    const T a1 = ((x1 * w0 + x0 * w1) + x2 * w3) - x3 * w2;
    const T a2 = ((x0 * w2 - x1 * w3) + x2 * w0) + x3 * w1;
    const T a3 = ((x1 * w2 + x0 * w3) - x2 * w1) + x3 * w0;
    r[p] = ((a1 * x0 + a0 * -x1) + a2 * -x3) - a3 * -x2;
    r[p + P] = ((a0 * -x2 - a1 * -x3) + a2 * x0) + a3 * -x1;
    r[p + 2 * P] = ((a1 * -x2 + a0 * -x3) - a2 * -x1) + a3 * x0;
  }
}

}  // namespace

void mexFunction(int, mxArray *plhs[], int, const mxArray *prhs[]) {
  const int *d = mxGetDimensions_700(prhs[0]);
  const int extents[3] = {d[0], d[1], 3};
  plhs[0] = mxCreateNumericArray_700(3, extents, mxGetClassID(prhs[0]), mxREAL);
  const std::ptrdiff_t P = std::ptrdiff_t(d[0]) * d[1];
  if (mxIsDouble(prhs[0]))
    rotate<__m256d>(static_cast<const double *>(mxGetData(prhs[0])),
                    static_cast<const double *>(mxGetData(prhs[1])),
                    static_cast<double *>(mxGetData(plhs[0])), P);
  else
    rotate<__m256>(static_cast<const float *>(mxGetData(prhs[0])),
                   static_cast<const float *>(mxGetData(prhs[1])),
                   static_cast<float *>(mxGetData(plhs[0])), P);
}
