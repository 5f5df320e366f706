// libmx for GNU Octave: the three operations with 32-bit extents that the
// modules call and Octave lacks (the _700 ones), on top of Octave's own
// operations with 64-bit extents.
//
// Octave exports every other operation the modules call under its plain
// name and with the same ABI, so this library defines nothing else: the
// modules' references to those names bind to Octave itself. Octave's
// operations below are plain external references, bound by the dynamic
// linker to the ones the running Octave exports; this library defines none
// of them, so no call here can come back to itself, and it names no Octave
// library, so one build serves every Octave with this interface.
#include <climits>
#include <cstddef>
#include <cstdint>

#include "mex.h"

namespace {
// An extent or dimension count as Octave passes it (its mwSize): 64 bits.
using OctaveSize = std::int64_t;
}  // namespace

extern "C" {
OctaveSize mxGetNumberOfDimensions(const mxArray *array);
const OctaveSize *mxGetDimensions(const mxArray *array);
mxArray *mxCreateNumericArray(OctaveSize ndim, const OctaveSize *dims, mxClassID classid,
                              mxComplexity complexity);
// Octave frees what it hands out when the module's call ends.
void *mxMalloc(size_t bytes);
void mxFree(void *block);
}

namespace {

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

mxArray *mxCreateNumericArray_700(int ndim, const int *dims, mxClassID classid,
                                  mxComplexity complexity) {
  const int count = ndim > 0 ? ndim : 0;
  auto *wide = static_cast<OctaveSize *>(allocate((count > 0 ? count : 1) * sizeof(OctaveSize)));
  for (int d = 0; d < count; ++d) wide[d] = dims[d];
  mxArray *array = mxCreateNumericArray(ndim, wide, classid, complexity);
  mxFree(wide);
  return array;
}

}  // extern "C"
