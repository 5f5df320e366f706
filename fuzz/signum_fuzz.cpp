// Fuzz target: signum(...) with whatever the input bytes make of its
// arguments, checked against the module's checks in their order and the
// scalar signum.
#include "fuzz_host.h"
#include "messages.h"
#include "reference.h"

namespace {

using namespace messages;
using namespace messages::signum;

MexFunction module;

template <class T>
std::vector<uint8_t> signum(const mxArray *A, int K, size_t P) {
  std::vector<T> r(K * P);
  reference::signumArray(K, static_cast<const T *>(mxGetData(A)), r.data(), P);
  const auto *bytes = reinterpret_cast<const uint8_t *>(r.data());
  return std::vector<uint8_t>(bytes, bytes + r.size() * sizeof(T));
}

fuzz::Expected model(const fuzz::Call &call) {
  fuzz::Expected x;
  if (call.nrhs != 1) {
    x.message = kInputs;
    return x;
  }
  if (call.nlhs > 1) {
    x.message = kOutputs;
    return x;
  }
  const mxArray *A = call.inputs[0]->array;
  const int *d = mxGetDimensions_700(A);
  if (mxGetNumberOfDimensions_700(A) != 3 || (d[2] != 3 && d[2] != 4))
    x.message = kShape;
  else if (mxGetClassID(A) != mxDOUBLE_CLASS && mxGetClassID(A) != mxSINGLE_CLASS)
    x.message = kClass;
  else if (mxIsComplex(A))
    x.message = kReal;
  if (x.message != nullptr) return x;
  const size_t P = static_cast<size_t>(d[0]) * static_cast<size_t>(d[1]);
  x.classid = mxGetClassID(A);
  x.extents = {d[0], d[1], d[2]};
  x.bits = x.classid == mxDOUBLE_CLASS ? signum<double>(A, d[2], P) : signum<float>(A, d[2], P);
  return x;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  module = fuzz::loadModule(FUZZ_MODULE_PATH);
  standinSetFillByte(0x5A);  // an element the module fails to write shows
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  fuzz::Bytes bytes(data, size);
  std::vector<size_t> counts;
  const fuzz::Call call = fuzz::decode(bytes, counts);
  fuzz::check(module, call, counts, model(call));
  return 0;
}
