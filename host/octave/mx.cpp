// libmx for GNU Octave: the three operations with 32-bit extents that the
// modules call and Octave lacks (the _700 ones), on top of Octave's own with
// 64-bit extents. Octave exports every other operation the modules call
// under its plain name and with the same ABI, so this library defines
// nothing else: the modules' references to those bind to Octave itself.
// Octave's operations below are plain external references, bound by the
// dynamic linker to the running Octave's; since this library defines none
// of them, no call here can come back to itself, and since it names no
// Octave library, one source serves each of Octave's MEX interfaces, built
// once for each (host/octave/CMakeLists.txt). Where no shipped module file
// serves, the same source is compiled into each module with the running
// Octave's mkoctfile (quaternion_mex_build.m).
//
// Results: Octave 6 to 9 (MEX interface in liboctinterp) copy an array made
// by mxCreateNumericArray into one of their own when the call returns.
// Built with QUAT_RESULTS_FROM_INTERPRETER (the bridge for that interface),
// a large real double or single result is therefore made by the interpreter
// itself, as a sum over an empty extent through mexCallMATLAB: an array of
// Octave's own, zero-filled, handed back as it is. Small results, complex ones,
// and any array that comes back not exactly as asked take the plain
// mxCreateNumericArray. Octave 10 and later (liboctmex) hand a plain result
// back as it is, so their bridge makes every result the plain way.
#include <climits>
#include <cstddef>
#include <cstdint>

#include "mex.h"

// An extent or dimension count as Octave passes it (its mwSize): 64 bits in
// the Octaves the shipped bridges serve; built at install, the bridge is
// given the running Octave's type (int where Octave indexes in 32 bits).
#ifndef QUAT_OCTAVE_SIZE
#define QUAT_OCTAVE_SIZE std::int64_t
#endif
namespace {
using OctaveSize = QUAT_OCTAVE_SIZE;
}  // namespace

extern "C" {
OctaveSize mxGetNumberOfDimensions(const mxArray *array);
const OctaveSize *mxGetDimensions(const mxArray *array);
mxArray *mxCreateNumericArray(OctaveSize ndim, const OctaveSize *dims, mxClassID classid,
                              mxComplexity complexity);
// Octave frees what it hands out when the module's call ends.
void *mxMalloc(size_t bytes);
void mxFree(void *block);
mxArray *mxCreateDoubleMatrix(OctaveSize rows, OctaveSize columns, mxComplexity complexity);
mxArray *mxCreateString(const char *text);
double *mxGetPr(const mxArray *array);
void mxDestroyArray(mxArray *array);
// Calls an interpreter function; an error in it ends the module's call with
// Octave's own message, as mexErrMsgTxt does.
int mexCallMATLAB(int nlhs, mxArray *plhs[], int nrhs, mxArray *prhs[], const char *name);
}

namespace {

#ifndef QUAT_RESULTS_FROM_INTERPRETER
#define QUAT_RESULTS_FROM_INTERPRETER 0
#endif

// Ends the call rather than truncate a count that 32 bits cannot hold.
int narrow(OctaveSize value) {
  if (value < 0 || value > INT_MAX)
    mexErrMsgTxt("array extent exceeds 2^31-1 (2147483647): too large for this function");
  return static_cast<int>(value);
}

void *allocate(size_t bytes) {
  void *block = mxMalloc(bytes);
  if (block == nullptr) mexErrMsgTxt("Out of memory.");
  return block;
}

#if QUAT_RESULTS_FROM_INTERPRETER
// From how many elements a result is made by the interpreter: the call into
// the interpreter costs a fixed time, the copy it saves grows with the
// element count: these are the crossovers measured in Octave 7.3, where
// the interpreter's array comes back without the copy.
constexpr OctaveSize doubleFrom = 20480;
constexpr OctaveSize singleFrom = 16384;

// A real double or single result of at least that many elements; no
// extent negative or zero.
bool madeByInterpreter(int ndim, const int *dims, mxClassID classid, mxComplexity complexity) {
  if (complexity != mxREAL || ndim < 2) return false;
  OctaveSize from;
  if (classid == mxDOUBLE_CLASS)
    from = doubleFrom;
  else if (classid == mxSINGLE_CLASS)
    from = singleFrom;
  else
    return false;
  OctaveSize elements = 1;
  for (int d = 0; d < ndim; ++d) {
    if (dims[d] <= 0) return false;
    // Saturates: the count only has to reach the threshold.
    elements = elements < from ? elements * dims[d] : from;
  }
  return elements >= from;
}

// Exactly the array asked for: that class, real, full, those extents, and
// its elements where mxGetData says.
bool exactly(const mxArray *array, int ndim, const int *dims, mxClassID classid) {
  if (mxGetClassID(array) != classid || mxIsComplex(array) || mxIsSparse(array)) return false;
  if (mxGetNumberOfDimensions(array) != ndim) return false;
  const OctaveSize *extents = mxGetDimensions(array);
  for (int d = 0; d < ndim; ++d)
    if (extents[d] != dims[d]) return false;
  return mxGetData(array) != nullptr;
}

// builtin("sum", E, ndim + 1) of an empty array E of the class, its
// extents dims then 0: a new array of dims, every element +0, of the
// interpreter's own, whose only reference is the one handed back here (a
// sum makes a fresh array on every call). Octave 6 to 9 zero every new array
// as they make it, and a sum over an empty extent adds one fast fill, where
// zeros() goes over it again element by element (taking 2 to 4 times as
// long). builtin passes over any sum.m on the path, and what a builtin.m of
// the user's own hands back is checked as below, though not for sharing.
// Null, the array destroyed, when it is not exactly as asked.
mxArray *interpreterZeros(int ndim, const int *dims, mxClassID classid) {
  auto *empty = static_cast<OctaveSize *>(allocate((ndim + 1) * sizeof(OctaveSize)));
  for (int d = 0; d < ndim; ++d) empty[d] = dims[d];
  empty[ndim] = 0;
  mxArray *in[3] = {mxCreateString("sum"), mxCreateNumericArray(ndim + 1, empty, classid, mxREAL),
                    mxCreateDoubleMatrix(1, 1, mxREAL)};
  mxFree(empty);
  *mxGetPr(in[2]) = ndim + 1;
  mxArray *out[1] = {nullptr};
  const int status = mexCallMATLAB(1, out, 3, in, "builtin");
  for (mxArray *argument : in) mxDestroyArray(argument);
  if (status != 0 || out[0] == nullptr) return nullptr;
  if (!exactly(out[0], ndim, dims, classid)) {
    mxDestroyArray(out[0]);
    return nullptr;
  }
  return out[0];
}
#endif

}  // namespace

extern "C" {

int mxGetNumberOfDimensions_700(const mxArray *array) {
  return narrow(mxGetNumberOfDimensions(array));
}

// The extent list narrowed into a block of Octave's, freed by Octave when the
// call ends; every extent is checked before anything is allocated.
const int *mxGetDimensions_700(const mxArray *array) {
  const int count = narrow(mxGetNumberOfDimensions(array));
  const OctaveSize *wide = mxGetDimensions(array);
  for (int d = 0; d < count; ++d) narrow(wide[d]);
  int *extents = static_cast<int *>(allocate((count > 0 ? count : 1) * sizeof(int)));
  for (int d = 0; d < count; ++d) extents[d] = static_cast<int>(wide[d]);
  return extents;
}

// Where Octave copies a plain result, large real results from the
// interpreter, which Octave takes back with no copy; every other, or one the
// interpreter did not make as asked, from mxCreateNumericArray.
mxArray *mxCreateNumericArray_700(int ndim, const int *dims, mxClassID classid,
                                  mxComplexity complexity) {
#if QUAT_RESULTS_FROM_INTERPRETER
  if (madeByInterpreter(ndim, dims, classid, complexity)) {
    if (mxArray *array = interpreterZeros(ndim, dims, classid)) return array;
  }
#endif
  const int count = ndim > 0 ? ndim : 0;
  auto *wide = static_cast<OctaveSize *>(allocate((count > 0 ? count : 1) * sizeof(OctaveSize)));
  for (int d = 0; d < count; ++d) wide[d] = dims[d];
  mxArray *array = mxCreateNumericArray(ndim, wide, classid, complexity);
  mxFree(wide);
  return array;
}

}  // extern "C"
