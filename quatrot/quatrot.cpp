// quatrot(Q, V): each vector of V turned by the quaternion of Q at its
// position, the vector part of Q·V·Q̄. Q is an M×N×4 array of quaternions, V
// a K×L×3 array of vectors, both double or both single; their first two
// extents expand as the host's own arithmetic expands them: each of the pairs
// (M, K) and (N, L) is equal, or one of the two is 1 and the result takes the
// other (so 1 against 0 gives 0). The result R is that×that×3, of Q's class.
//
// An array of M×N×K holds K planes of M·N elements: component k of position
// (m, n) is element m + n·M + k·M·N. With X and W the copies of Q and V
// expanded to R's shape, R is C(:,:,2:4) of C = (X·(+0, W))·X̄, each product
// quatmul's full product formula (lanes.h), the conjugate X̄ = (x0, -x1, -x2,
// -x3): every product and sum rounded to the element type on its own,
// grouped as written, with no fused multiply-add, so that the result equals
// two calls of quatmul bit for bit. The scalar part of the second product is
// not computed. For a Q not of unit norm the vectors are scaled by its
// squared norm.
//
// These rules hold lane by lane, so the kernels turn several positions at
// once, along the first extent: the loop over positions (lanes.h) runs the
// formula on AVX2 vectors from the first position where the CPU and the
// operating system run them, on SSE2 (or NEON) vectors otherwise, and on
// single elements for the last few positions; the AVX2 loop asks for the
// input planes' lines 1 KiB ahead, once per line. An operand that is not
// expanded along the first extent is read position by position; one that is
// (a single row) gives every lane the same element. Nothing is copied: where
// both operands are either of R's shape or a single position the whole
// result is one run of positions, else each column of R is one.
#include <cstddef>

#include "lanes.h"
#include "mex.h"

namespace {
// Room for a size's text: 16 extents of up to 10 digits, their separators,
// "x..." and the terminating zero.
constexpr int kSizeTextBytes = 16 * 11 + 4 + 1;
const int *extentsWithPlanes(const mxArray *array, int planes);
bool expand(int a, int b);
const char *sizeText(const mxArray *array, char *text);
const char *shapeHint(const mxArray *array, int planes);
bool isFloat(const mxArray *array);
const char *className(const mxArray *array);
template <class T>
void _mexFunction(mxArray *plhs[], const mxArray *Q, const mxArray *V, const int *q, const int *v);
}  // namespace

// The call's checks, in the order they are tried; the first failure ends it
// before anything is created.
void mexFunction(int nlhs, mxArray *plhs[], int nrhs, const mxArray *prhs[]) {
  if (nrhs != 2)
    mexErrMsgIdAndTxt("quaternion_mex:quatrot:inputs",
                      "quatrot takes two inputs, Q and V (R = quatrot(Q, V)); it was given %d",
                      nrhs);
  if (nlhs > 1)
    mexErrMsgIdAndTxt("quaternion_mex:quatrot:outputs",
                      "quatrot gives one output; %d were requested", nlhs);
  const mxArray *Q = prhs[0];
  const mxArray *V = prhs[1];
  char qSize[kSizeTextBytes], vSize[kSizeTextBytes];
  const int *q = extentsWithPlanes(Q, 4);
  if (q == nullptr)
    mexErrMsgIdAndTxt("quaternion_mex:quatrot:Qshape",
                      "Q must be an MxNx4 array of quaternions; it is %s%s", sizeText(Q, qSize),
                      shapeHint(Q, 4));
  const int *v = extentsWithPlanes(V, 3);
  if (v == nullptr)
    mexErrMsgIdAndTxt("quaternion_mex:quatrot:Vshape",
                      "V must be an MxNx3 array of vectors; it is %s%s", sizeText(V, vSize),
                      shapeHint(V, 3));
  if (!expand(q[0], v[0]) || !expand(q[1], v[1]))
    mexErrMsgIdAndTxt(
        "quaternion_mex:quatrot:sizes",
        "Q (%s) and V (%s) do not expand to one size: each of their first two extents "
        "must be equal, or 1 in one of them",
        sizeText(Q, qSize), sizeText(V, vSize));
  if (!isFloat(Q))
    mexErrMsgIdAndTxt("quaternion_mex:quatrot:class", "Q must be double or single; it is %s",
                      className(Q));
  if (!isFloat(V))
    mexErrMsgIdAndTxt("quaternion_mex:quatrot:class", "V must be double or single; it is %s",
                      className(V));
  if (mxIsComplex(Q))
    mexErrMsgIdAndTxt("quaternion_mex:quatrot:complex", "Q must be real; it is complex");
  if (mxIsComplex(V))
    mexErrMsgIdAndTxt("quaternion_mex:quatrot:complex", "V must be real; it is complex");
  if (mxGetClassID(Q) != mxGetClassID(V))
    mexErrMsgIdAndTxt("quaternion_mex:quatrot:classes",
                      "Q and V must be of one class; Q is %s and V is %s", className(Q),
                      className(V));
  if (mxGetClassID(Q) == mxDOUBLE_CLASS)
    _mexFunction<double>(plhs, Q, V, q, v);
  else
    _mexFunction<float>(plhs, Q, V, q, v);
}

namespace {

// What the checks ask.
// The extents of an array of three with the given number of planes, or
// none: asked once, since each answer of the host's is a block of its own.
const int *extentsWithPlanes(const mxArray *array, int planes) {
  if (mxGetNumberOfDimensions_700(array) != 3) return nullptr;
  const int *extents = mxGetDimensions_700(array);
  return extents[2] == planes ? extents : nullptr;
}

bool expand(int a, int b) { return a == b || a == 1 || b == 1; }

bool isFloat(const mxArray *array) { return mxIsDouble(array) || mxIsSingle(array); }

// The extents in decimal joined by x, the first 16 and then x... past 16
// dimensions, written into text (kSizeTextBytes) without the C library.
const char *sizeText(const mxArray *array, char *text) {
  const int ndim = mxGetNumberOfDimensions_700(array);
  const int *extents = mxGetDimensions_700(array);
  char *out = text;
  for (int i = 0; i < ndim && i < 16; ++i) {
    if (i > 0) *out++ = 'x';
    char digits[10];
    int count = 0;
    unsigned extent = static_cast<unsigned>(extents[i]);
    do {
      digits[count++] = static_cast<char>('0' + extent % 10);
      extent /= 10;
    } while (extent != 0);
    while (count > 0) *out++ = digits[--count];
  }
  if (ndim > 16)
    for (const char *more = "x..."; *more != '\0';) *out++ = *more++;
  *out = '\0';
  return text;
}

// What the shape refusal suggests for a 2-D Q (planes 4) or V (planes 3):
// one quaternion or vector when it holds that many elements, an array of its
// rows when it is N×planes with N not 1; nothing for other shapes.
const char *shapeHint(const mxArray *array, int planes) {
  if (mxGetNumberOfDimensions_700(array) != 2) return "";
  const int *extents = mxGetDimensions_700(array);
  const bool one = static_cast<long long>(extents[0]) * extents[1] == planes;
  const bool rows = extents[1] == planes && extents[0] != 1;
  if (planes == 4) {
    if (one) return ": reshape(Q, 1, 1, 4) makes one quaternion";
    if (rows) return ": reshape(Q, [], 1, 4) makes an Nx1x4 array of its rows";
  } else {
    if (one) return ": reshape(v, 1, 1, 3) makes one vector";
    if (rows) return ": reshape(V, 1, [], 3) makes a 1xNx3 array of its rows";
  }
  return "";
}

// The host's name of an array's class.
const char *className(const mxArray *array) {
  switch (static_cast<int>(mxGetClassID(array))) {
    case mxCELL_CLASS: return "cell";
    case mxSTRUCT_CLASS: return "struct";
    case mxLOGICAL_CLASS: return "logical";
    case mxCHAR_CLASS: return "char";
    case mxDOUBLE_CLASS: return "double";
    case mxSINGLE_CLASS: return "single";
    case mxINT8_CLASS: return "int8";
    case mxUINT8_CLASS: return "uint8";
    case mxINT16_CLASS: return "int16";
    case mxUINT16_CLASS: return "uint16";
    case mxINT32_CLASS: return "int32";
    case mxUINT32_CLASS: return "uint32";
    case mxINT64_CLASS: return "int64";
    case mxUINT64_CLASS: return "uint64";
    case mxFUNCTION_CLASS: return "function_handle";
    default: return "unknown";
  }
}

template <class T>
void rotateColumns(const T *q, const T *v, T *r, int M, int N, int K, int L, int rows, int columns);

// Creates the rows×columns×3 result in output slot 0 and fills it.
template <class T>
void _mexFunction(mxArray *plhs[], const mxArray *Q, const mxArray *V, const int *q, const int *v) {
  const int M = q[0], N = q[1], K = v[0], L = v[1];
  const int rows = M == 1 ? K : M, columns = N == 1 ? L : N;
  const int resultExtents[3] = {rows, columns, 3};
  plhs[0] = mxCreateNumericArray_700(3, resultExtents, mxGetClassID(Q), mxREAL);
  rotateColumns(static_cast<const T *>(mxGetData(Q)), static_cast<const T *>(mxGetData(V)),
                static_cast<T *>(mxGetData(plhs[0])), M, N, K, L, rows, columns);
}

using namespace quat_lanes;

// The lanes of V at position p of a plane that is read position by position
// (Step), or every lane the plane's one element.
template <bool Step, class V, class T>
inline V at(const T *plane, std::ptrdiff_t p) {
  if constexpr (Step)
    return load<V>(plane + p);
  else
    return splat<V>(plane);
}

// How far ahead of its position the AVX2 loop asks for each input plane: the
// loads of a position then find its lines in cache, rather than waiting on
// memory between the arithmetic of one position and the next.
// 1 KiB: measured best between 256 B and 2 KiB from 10^6 positions up.
constexpr std::ptrdiff_t kAheadBytes = 1024;

// Asks for the line kAheadBytes past position p of a plane read position by
// position (Step); nothing for a plane read as one element.
template <bool Step, class T>
inline void prefetchAhead(const T *plane, std::ptrdiff_t p) {
  if constexpr (Step) __builtin_prefetch(plane + p + kAheadBytes / std::ptrdiff_t(sizeof(T)));
}

// columns runs of rows positions of R, run n from r + n·rows on; its
// quaternions from q + n·qColumn and its vectors from v + n·vColumn (0: the
// same column for every run), each read position by position (QStep, VStep)
// or the same for every position; PQ, PV and PR are the three arrays' plane
// sizes.
template <bool QStep, bool VStep, class T>
void rotateRuns(const T *q, std::ptrdiff_t qColumn, std::ptrdiff_t PQ, const T *v,
                std::ptrdiff_t vColumn, std::ptrdiff_t PV, T *r, std::ptrdiff_t PR,
                std::ptrdiff_t rows, std::ptrdiff_t columns) {
  forEachPositionOfColumns<T>(
      rows,
      columns, [=](std::ptrdiff_t n, std::ptrdiff_t p, auto lanes) __attribute__((always_inline)) {
        using V = decltype(lanes);
        const T *x = q + n * qColumn, *w = v + n * vColumn;
        T *c = r + n * rows;
        // Once per 64-byte line of AVX2 vectors, and only within the run.
        if constexpr (sizeof(V) == 32) {
          if ((p & (64 / std::ptrdiff_t(sizeof(T)) - 1)) == 0 &&
              rows - p > kAheadBytes / std::ptrdiff_t(sizeof(T))) {
            prefetchAhead<QStep>(x, p);
            prefetchAhead<QStep>(x + PQ, p);
            prefetchAhead<QStep>(x + 2 * PQ, p);
            prefetchAhead<QStep>(x + 3 * PQ, p);
            prefetchAhead<VStep>(w, p);
            prefetchAhead<VStep>(w + PV, p);
            prefetchAhead<VStep>(w + 2 * PV, p);
          }
        }
        const V x0 = at<QStep, V>(x, p), x1 = at<QStep, V>(x + PQ, p),
                x2 = at<QStep, V>(x + 2 * PQ, p), x3 = at<QStep, V>(x + 3 * PQ, p);
        const V w1 = at<VStep, V>(w, p), w2 = at<VStep, V>(w + PV, p),
                w3 = at<VStep, V>(w + 2 * PV, p);
        // X·(+0, W), then times X̄; the scalar part of the second is dropped.
        V a0, a1, a2, a3, c0, c1, c2, c3;
        quaternionMultiply(x0, x1, x2, x3, V{}, w1, w2, w3, &a0, &a1, &a2, &a3);
        quaternionMultiply(a0, a1, a2, a3, x0, -x1, -x2, -x3, &c0, &c1, &c2, &c3);
        store(c + p, c1);
        store(c + p + PR, c2);
        store(c + p + 2 * PR, c3);
      });
}

// At least one of Q and V is read position by position: where both are a
// single position, so is R, and Q has its shape.
template <class T>
void rotateRuns(bool qStep, bool vStep, const T *q, std::ptrdiff_t qColumn, std::ptrdiff_t PQ,
                const T *v, std::ptrdiff_t vColumn, std::ptrdiff_t PV, T *r, std::ptrdiff_t PR,
                std::ptrdiff_t rows, std::ptrdiff_t columns) {
  if (qStep && vStep)
    rotateRuns<true, true>(q, qColumn, PQ, v, vColumn, PV, r, PR, rows, columns);
  else if (qStep)
    rotateRuns<true, false>(q, qColumn, PQ, v, vColumn, PV, r, PR, rows, columns);
  else
    rotateRuns<false, true>(q, qColumn, PQ, v, vColumn, PV, r, PR, rows, columns);
}

// Every position of R, offsets and plane sizes in 64 bits so that results
// past 2^31 - 1 elements are served. Where each operand has R's shape or is
// a single position, R is one run; else each column of R is one, taking the
// column of Q and of V it expands from.
template <class T>
void rotateColumns(const T *q, const T *v, T *r, int M, int N, int K, int L, int rows,
                   int columns) {
  using std::ptrdiff_t;
  const ptrdiff_t PQ = ptrdiff_t(M) * N, PV = ptrdiff_t(K) * L, PR = ptrdiff_t(rows) * columns;
  if (PR == 0) return;
  const bool qWhole = M == rows && N == columns, vWhole = K == rows && L == columns;
  if ((qWhole || PQ == 1) && (vWhole || PV == 1))
    rotateRuns(qWhole, vWhole, q, 0, PQ, v, 0, PV, r, PR, PR, 1);
  else
    rotateRuns(M != 1, K != 1, q, N == 1 ? 0 : M, PQ, v, L == 1 ? 0 : K, PV, r, PR, ptrdiff_t(rows),
               ptrdiff_t(columns));
}

}  // namespace
