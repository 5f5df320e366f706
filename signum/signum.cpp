// signum(A): the position-wise signum of an M×N×3 (pure) or M×N×4 (full)
// quaternion array of double or single: each quaternion divided by its
// norm, or zeros where the norm is zero or NaN. The result has the extents
// and class of A.
//
// A quaternion array of M×N×K holds K planes of P = M·N elements: component
// k of position p is element p + k·P. The norm is the IEEE square root of the
// plain sum of squares, every operation rounded to the element type on its
// own and grouped as written; each component is truly divided by the norm.
#include <cmath>
#include <cstddef>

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

// P and the plane offsets in 64 bits, so that arrays whose last plane starts
// past 2^31 - 1 are served as well.
template <class T>
void normalizePure(const T *a, T *r, int M, int N) {
  const std::ptrdiff_t P = static_cast<std::ptrdiff_t>(M) * static_cast<std::ptrdiff_t>(N);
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

template <class T>
void normalizeFull(const T *a, T *r, int M, int N) {
  const std::ptrdiff_t P = static_cast<std::ptrdiff_t>(M) * static_cast<std::ptrdiff_t>(N);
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

}  // namespace
