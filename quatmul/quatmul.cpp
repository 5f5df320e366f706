// quatmul(A, B): the position-wise quaternion product A·B of two M×N×3 (pure)
// or two M×N×4 (full) quaternion arrays of double or single, A the left
// factor. The result is always an M×N×4 array of full quaternions.
//
// A quaternion array of M×N×K holds K planes of P = M·N elements: component
// k of position p is element p + k·P. Every product and sum is rounded to the
// element type on its own, grouped exactly as written, with no fused
// multiply-add: this fixes the result bit for bit.
//
// These rules hold lane by lane, so the kernels compute several positions at
// once: the formulas are written once, generic over the lane type, and the
// loop over positions (lanes.h) runs them on AVX2 vectors from the first
// position where the CPU and the operating system run them, on SSE2 vectors
// otherwise, and on single elements for the last few positions. Built with
// SSE2_ONLY defined, the module leaves the AVX2 path out (a variant for tests
// and benchmarks). On 64-bit Arm the same formulas run on 16-byte vectors
// (NEON's) and single elements.
#include <cstddef>

#include "lanes.h"
#include "mex.h"

namespace {
template <class T>
void _mexFunction(int nlhs, mxArray *plhs[], int nrhs, const mxArray *prhs[]);
}

// The call's checks, in the order they are tried; the first failure ends it.
void mexFunction(int nlhs, mxArray *plhs[], int nrhs, const mxArray *prhs[]) {
  if (nrhs != 2) mexErrMsgTxt("input arguments: A B (A and B are MxNx3 or MxNx4 matrices)");
  if (nlhs > 1) mexErrMsgTxt("Wrong number of output arguments.");
  const mxArray *A = prhs[0];
  const mxArray *B = prhs[1];
  if (mxGetNumberOfDimensions_700(A) != 3 ||
      (mxGetDimensions_700(A)[2] != 3 && mxGetDimensions_700(A)[2] != 4) ||
      mxGetM(A) != mxGetM(B) || mxGetN(A) != mxGetN(B))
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
void multiplyFull(const T *a, const T *b, T *c, int M, int N);
template <class T>
void multiplyPure(const T *a, const T *b, T *c, int M, int N);

// Refuses what cannot be read as real data of A's type, then creates the
// M×N×4 result in output slot 0 and fills it.
template <class T>
void _mexFunction(int, mxArray *plhs[], int, const mxArray *prhs[]) {
  const mxArray *A = prhs[0];
  const mxArray *B = prhs[1];
  if (mxIsComplex(A)) mexErrMsgTxt("only real data allowed");
  if (mxGetClassID(B) != mxGetClassID(A)) mexErrMsgTxt("A and B have to be of the same class");
  if (mxIsSparse(B)) mexErrMsgTxt("only full (non-sparse) data allowed");
  if (mxIsComplex(B)) mexErrMsgTxt("only real data allowed");

  const int *extents = mxGetDimensions_700(A);
  const int M = extents[0], N = extents[1], K = extents[2];
  const int resultExtents[3] = {M, N, 4};
  plhs[0] = mxCreateNumericArray_700(mxGetNumberOfDimensions_700(A), resultExtents, mxGetClassID(A),
                                     mxIsComplex(A) ? mxCOMPLEX : mxREAL);

  const T *a = static_cast<const T *>(mxGetData(A));
  const T *b = static_cast<const T *>(mxGetData(B));
  T *c = static_cast<T *>(mxGetData(plhs[0]));
  if (K == 3)
    multiplyPure(a, b, c, M, N);
  else
    multiplyFull(a, b, c, M, N);
}

using namespace quat_lanes;

// The product of the pure quaternions (0, a) and (0, b): minus the dot
// product, then the cross product a × b. The leading -(a0·b0) flips the sign
// of the rounded product, so two zero vectors give a scalar part of -0.
template <class T>
inline void pureQuaternionMultiply(T a0, T a1, T a2, T b0, T b1, T b2, T *c0, T *c1, T *c2, T *c3) {
  *c0 = ((-(a0 * b0)) - a1 * b1) - a2 * b2;
  *c1 = a1 * b2 - a2 * b1;
  *c2 = a2 * b0 - a0 * b2;
  *c3 = a0 * b1 - a1 * b0;
}

// The product at every position of the P = M·N, for arrays of K = 4 (full)
// or K = 3 (pure) planes: quaternionMultiply (lanes.h) or the pure one.
template <int K, class T>
void multiply(const T *a, const T *b, T *c, int M, int N) {
  const std::ptrdiff_t P = static_cast<std::ptrdiff_t>(M) * static_cast<std::ptrdiff_t>(N);
  forEachPosition<T>(P, [=](std::ptrdiff_t p, auto lanes) __attribute__((always_inline)) {
    using V = decltype(lanes);
    V c0, c1, c2, c3;
    if constexpr (K == 4)
      quaternionMultiply(load<V>(a + p), load<V>(a + p + P), load<V>(a + p + 2 * P),
                         load<V>(a + p + 3 * P), load<V>(b + p), load<V>(b + p + P),
                         load<V>(b + p + 2 * P), load<V>(b + p + 3 * P), &c0, &c1, &c2, &c3);
    else
      pureQuaternionMultiply(load<V>(a + p), load<V>(a + p + P), load<V>(a + p + 2 * P),
                             load<V>(b + p), load<V>(b + p + P), load<V>(b + p + 2 * P), &c0, &c1,
                             &c2, &c3);
    store(c + p, c0);
    store(c + p + P, c1);
    store(c + p + 2 * P, c2);
    store(c + p + 3 * P, c3);
  });
}

// quaternionMultiply at every position of two full quaternion arrays.
template <class T>
void multiplyFull(const T *a, const T *b, T *c, int M, int N) {
  multiply<4>(a, b, c, M, N);
}

// The product of pure quaternions at every position of two 3-plane arrays.
template <class T>
void multiplyPure(const T *a, const T *b, T *c, int M, int N) {
  multiply<3>(a, b, c, M, N);
}

}  // namespace
