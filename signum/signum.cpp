// signum(A): the position-wise signum of an M×N×3 (pure) or M×N×4 (full)
// quaternion array of double or single: each quaternion divided by its
// norm, or zeros where the norm is zero or NaN. The result has the extents
// and class of A.
//
// A quaternion array of M×N×K holds K planes of P = M·N elements: component
// k of position p is element p + k·P. The norm is the IEEE square root of the
// plain sum of squares, every operation rounded to the element type on its
// own and grouped as written; each component is truly divided by the norm.
//
// These rules hold lane by lane, so the kernels compute several positions at
// once: the formulas are written once, generic over the lane type, and the
// loop over positions (lanes.h) runs them on AVX2 vectors from the first
// position where the CPU and the operating system run them, on SSE2 vectors
// otherwise, and on single elements for the last few positions. Built with SSE2_ONLY defined, the module leaves
// the AVX2 path out (a variant for tests and benchmarks). On 64-bit Arm the
// same formulas run on 16-byte vectors (NEON's) and single elements: what
// is x86's alone stands in the blocks built for x86-64 only, the vector
// square root in one block per target.
#if defined(__x86_64__)
#include <immintrin.h>
#elif defined(__aarch64__)
#include <arm_neon.h>
#endif

#include <cmath>
#include <cstddef>

#include "lanes.h"
#include "mex.h"

namespace {
template <class T>
void _mexFunction(int nlhs, mxArray *plhs[], int nrhs, const mxArray *prhs[]);
}

// The call's checks, in the order they are tried; the first failure ends it.
void mexFunction(int nlhs, mxArray *plhs[], int nrhs, const mxArray *prhs[]) {
  if (nrhs != 1) mexErrMsgTxt("input arguments: A");
  if (nlhs > 1) mexErrMsgTxt("Wrong number of output arguments.");
  const mxArray *A = prhs[0];
  if (mxGetNumberOfDimensions_700(A) != 3 ||
      (mxGetDimensions_700(A)[2] != 3 && mxGetDimensions_700(A)[2] != 4))
    mexErrMsgTxt("A and B have to be MxNx3 or MxNx4 matrices");
  if (!mxIsDouble(A) && !mxIsSingle(A))
    mexErrMsgTxt("Only float and double input arguments are supported.");
  switch (mxGetClassID(A)) {
    case mxDOUBLE_CLASS: _mexFunction<double>(nlhs, plhs, nrhs, prhs); break;
    case mxSINGLE_CLASS: _mexFunction<float>(nlhs, plhs, nrhs, prhs); break;
    default: break;
  }
}

namespace {

template <class T>
void normalizePure(const T *a, T *r, int M, int N);
template <class T>
void normalizeFull(const T *a, T *r, int M, int N);

// Refuses complex data, then creates the result from A's own extent list in
// output slot 0 and fills it.
template <class T>
void _mexFunction(int, mxArray *plhs[], int, const mxArray *prhs[]) {
  const mxArray *A = prhs[0];
  if (mxIsComplex(A)) mexErrMsgTxt("only real data allowed");

  const int *extents = mxGetDimensions_700(A);
  plhs[0] = mxCreateNumericArray_700(mxGetNumberOfDimensions_700(A), extents, mxGetClassID(A),
                                     mxIsComplex(A) ? mxCOMPLEX : mxREAL);

  const T *a = static_cast<const T *>(mxGetData(A));
  T *r = static_cast<T *>(mxGetData(plhs[0]));
  if (extents[2] == 3)
    normalizePure(a, r, extents[0], extents[1]);
  else
    normalizeFull(a, r, extents[0], extents[1]);
}

using namespace quat_lanes;

// The IEEE square root, exactly rounded, lane by lane.
inline double squareRoot(double x) { return std::sqrt(x); }
inline float squareRoot(float x) { return std::sqrt(x); }

// The same roots taken one lane at a time, where no vector square root
// serves.
template <class V>
inline V rootsByLane(V x) {
  for (unsigned i = 0; i < sizeof x / sizeof x[0]; ++i) x[i] = squareRoot(x[i]);
  return x;
}

#if defined(__x86_64__)
// SSE2's square roots, exactly rounded in every lane.
inline Lanes<double, 16> squareRoot(Lanes<double, 16> x) { return _mm_sqrt_pd(x); }
inline Lanes<float, 16> squareRoot(Lanes<float, 16> x) { return _mm_sqrt_ps(x); }
// For 32-byte vectors the compiler's builtins, which (unlike the _mm256
// intrinsics) may stand in an inline function of no particular target: they
// are compiled where they are inlined, into the AVX2 loop (lanes.h).
#if defined(__clang__)
// clang checks a target's builtin against the function it is written in, not
// the one it is inlined into: there the 32-byte roots are taken lane by lane,
// the same exactly rounded roots.
template <class T>
inline Lanes<T, 32> squareRoot(Lanes<T, 32> x) {
  return rootsByLane(x);
}
#else
inline Lanes<double, 32> squareRoot(Lanes<double, 32> x) { return __builtin_ia32_sqrtpd256(x); }
inline Lanes<float, 32> squareRoot(Lanes<float, 32> x) { return __builtin_ia32_sqrtps256(x); }
#endif
#elif defined(__aarch64__)
// NEON's square roots, exactly rounded in every lane as SSE2's are.
inline Lanes<double, 16> squareRoot(Lanes<double, 16> x) { return vsqrtq_f64(x); }
inline Lanes<float, 16> squareRoot(Lanes<float, 16> x) { return vsqrtq_f32(x); }
#else
// Any other CPU (32-bit x86, where the modules are built at install with
// SSE2 arithmetic, say): the compiler's generic 16-byte vectors, whose roots
// are taken lane by lane.
inline Lanes<double, 16> squareRoot(Lanes<double, 16> x) { return rootsByLane(x); }
inline Lanes<float, 16> squareRoot(Lanes<float, 16> x) { return rootsByLane(x); }
#endif

// The signum at every position of the P = M·N, for arrays of K = 3 or K = 4
// planes. Where the norm is not positive (zero or NaN) the quotients are
// dropped for +0, lane by lane. Ordinary stores, no wider lanes (AVX-512):
// docs/design.md.
template <int K, class T>
void normalize(const T *a, T *r, int M, int N) {
  const std::ptrdiff_t P = static_cast<std::ptrdiff_t>(M) * static_cast<std::ptrdiff_t>(N);
  forEachPosition<T>(P, [=](std::ptrdiff_t p, auto lanes) __attribute__((always_inline)) {
    using V = decltype(lanes);
    const V a0 = load<V>(a + p), a1 = load<V>(a + p + P), a2 = load<V>(a + p + 2 * P);
    const V a3 = K == 4 ? load<V>(a + p + 3 * P) : V{};
    V s = (a0 * a0 + a1 * a1) + a2 * a2;
    if constexpr (K == 4) s = s + a3 * a3;
    const V n = squareRoot(s);
    const auto positive = n > 0;
    store(r + p, positive ? a0 / n : V{});
    store(r + p + P, positive ? a1 / n : V{});
    store(r + p + 2 * P, positive ? a2 / n : V{});
    if constexpr (K == 4) store(r + p + 3 * P, positive ? a3 / n : V{});
  });
}

// The signum at every position of a pure (3-plane) quaternion array.
template <class T>
void normalizePure(const T *a, T *r, int M, int N) {
  normalize<3>(a, r, M, N);
}

// The signum at every position of a full (4-plane) quaternion array.
template <class T>
void normalizeFull(const T *a, T *r, int M, int N) {
  normalize<4>(a, r, M, N);
}

}  // namespace
