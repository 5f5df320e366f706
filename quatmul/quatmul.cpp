// quatmul(A, B): the position-wise quaternion product A·B of two M×N×3 (pure)
// or two M×N×4 (full) quaternion arrays of double or single, A the left
// factor. The result is always an M×N×4 array of full quaternions.
//
// A quaternion array of M×N×K holds K planes of P = M·N elements: component
// k of position p is element p + k·P. Every product and sum is rounded to the
// element type on its own, grouped exactly as written, with no fused
// multiply-add: this fixes the result bit for bit.
#include <cstddef>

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

// The product (a0 + a1·i + a2·j + a3·k)·(b0 + b1·i + b2·j + b3·k).
template <class T>
inline void quaternionMultiply(T a0, T a1, T a2, T a3, T b0, T b1, T b2, T b3, T *c0, T *c1, T *c2,
                               T *c3) {
  *c0 = ((a0 * b0 - a1 * b1) - a2 * b2) - a3 * b3;
  *c1 = ((a1 * b0 + a0 * b1) + a2 * b3) - a3 * b2;
  *c2 = ((a0 * b2 - a1 * b3) + a2 * b0) + a3 * b1;
  *c3 = ((a1 * b2 + a0 * b3) - a2 * b1) + a3 * b0;
}

// P and the plane offsets in 64 bits, so that arrays whose last plane starts
// past 2^31 - 1 are served as well.
template <class T>
void multiplyFull(const T *a, const T *b, T *c, int M, int N) {
  const std::ptrdiff_t P = static_cast<std::ptrdiff_t>(M) * static_cast<std::ptrdiff_t>(N);
  for (std::ptrdiff_t p = 0; p < P; ++p)
    quaternionMultiply(a[p], a[p + P], a[p + 2 * P], a[p + 3 * P], b[p], b[p + P], b[p + 2 * P],
                       b[p + 3 * P], &c[p], &c[p + P], &c[p + 2 * P], &c[p + 3 * P]);
}

// The product of the pure quaternions (0, a) and (0, b): minus the dot
// product, then the cross product a × b. The leading -(a0·b0) flips the sign
// of the rounded product, so two zero vectors give a scalar part of -0.
template <class T>
void multiplyPure(const T *a, const T *b, T *c, int M, int N) {
  const std::ptrdiff_t P = static_cast<std::ptrdiff_t>(M) * static_cast<std::ptrdiff_t>(N);
  for (std::ptrdiff_t p = 0; p < P; ++p) {
    const T a0 = a[p], a1 = a[p + P], a2 = a[p + 2 * P];
    const T b0 = b[p], b1 = b[p + P], b2 = b[p + 2 * P];
    c[p] = ((-(a0 * b0)) - a1 * b1) - a2 * b2;
    c[p + P] = a1 * b2 - a2 * b1;
    c[p + 2 * P] = a2 * b0 - a0 * b2;
    c[p + 3 * P] = a0 * b1 - a1 * b0;
  }
}

}  // namespace
