// quat_result_probe: what the tests in Octave need to see of a result that
// no Octave function shows, through the same host operations as the modules.
//   [X, AT] = quat_result_probe (DIMS, CLASSID)  X made by the host's
//       mxCreateNumericArray_700 with the extents DIMS (a double row) and
//       class id CLASSID (6 double, 7 single), its elements written with
//       1, 2, 3, ... through mxGetData; AT, that data pointer as a uint64.
//   AT = quat_result_probe (X)  the data pointer of X as the module sees it.
//   BYTES = quat_result_probe ()  the bytes of the C library's heap in use
//       (mallinfo), Octave's allocations and ours alike. Not mallinfo2,
//       which glibc has from 2.33 only (the probe loads in Debian 11's
//       2.31 too): mallinfo's counts are ints, taken here as unsigned, so
//       they hold a heap up to 4 GiB, more than any test here uses.
#include <malloc.h>

#include <cstdint>
#include <cstring>

#include "mex.h"

namespace {

mxArray *address(const void *data) {
  const int one[2] = {1, 1};
  mxArray *at = mxCreateNumericArray_700(2, one, mxUINT64_CLASS, mxREAL);
  const std::uint64_t value = reinterpret_cast<std::uintptr_t>(data);
  std::memcpy(mxGetData(at), &value, sizeof value);
  return at;
}

template <class T>
void count(void *data, size_t elements) {
  T *x = static_cast<T *>(data);
  for (size_t e = 0; e < elements; ++e) x[e] = static_cast<T>(e + 1);
}

}  // namespace

void mexFunction(int nlhs, mxArray *plhs[], int nrhs, const mxArray *prhs[]) {
  if (nrhs == 0) {
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    const struct mallinfo heap = mallinfo();
#pragma GCC diagnostic pop
    const int one[2] = {1, 1};
    plhs[0] = mxCreateNumericArray_700(2, one, mxDOUBLE_CLASS, mxREAL);
    *static_cast<double *>(mxGetData(plhs[0])) =
        static_cast<double>(static_cast<unsigned>(heap.uordblks)) +
        static_cast<unsigned>(heap.hblkhd);
    return;
  }
  if (nrhs == 1) {
    plhs[0] = address(mxGetData(prhs[0]));
    return;
  }
  if (nrhs != 2 || !mxIsDouble(prhs[0]) || !mxIsDouble(prhs[1]) || mxGetN(prhs[0]) > 8)
    mexErrMsgTxt(
        "usage: [X, AT] = quat_result_probe (DIMS, CLASSID) or AT = quat_result_probe (X)");
  const double *wanted = static_cast<const double *>(mxGetData(prhs[0]));
  const int ndim = static_cast<int>(mxGetN(prhs[0]));
  int dims[8];
  size_t elements = 1;
  for (int d = 0; d < ndim; ++d) {
    dims[d] = static_cast<int>(wanted[d]);
    elements *= dims[d];
  }
  const auto classid = static_cast<mxClassID>(*static_cast<const double *>(mxGetData(prhs[1])));
  plhs[0] = mxCreateNumericArray_700(ndim, dims, classid, mxREAL);
  void *data = mxGetData(plhs[0]);
  if (classid == mxDOUBLE_CLASS)
    count<double>(data, elements);
  else if (classid == mxSINGLE_CLASS)
    count<float>(data, elements);
  if (nlhs > 1) plhs[1] = address(data);
}
