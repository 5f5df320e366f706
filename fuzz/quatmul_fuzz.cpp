// Fuzz target: quatmul(...) with whatever the input bytes make of its
// arguments, checked against the module's checks in their order and the
// scalar product.
#include "fuzz_host.h"
#include "messages.h"
#include "reference.h"

namespace {

using namespace messages;
using namespace messages::quatmul;

MexFunction module;

template <class T>
std::vector<uint8_t> product(const mxArray *A, const mxArray *B, int K, size_t P) {
  std::vector<T> c(4 * P);
  reference::productArray(K, static_cast<const T *>(mxGetData(A)),
                          static_cast<const T *>(mxGetData(B)), c.data(), P);
  const auto *bytes = reinterpret_cast<const uint8_t *>(c.data());
  return std::vector<uint8_t>(bytes, bytes + c.size() * sizeof(T));
}

fuzz::Expected model(const fuzz::Call &call) {
  fuzz::Expected x;
  if (call.nrhs != 2) {
    x.message = kInputs;
    return x;
  }
  if (call.nlhs > 1) {
    x.message = kOutputs;
    return x;
  }
  const mxArray *A = call.inputs[0]->array, *B = call.inputs[1]->array;
  const int *d = mxGetDimensions_700(A);
  if (mxGetNumberOfDimensions_700(A) != 3 || (d[2] != 3 && d[2] != 4) || mxGetM(A) != mxGetM(B) ||
      mxGetN(A) != mxGetN(B))
    x.message = kShape;
  else if (mxGetClassID(A) != mxDOUBLE_CLASS && mxGetClassID(A) != mxSINGLE_CLASS)
    x.message = kClass;
  else if (mxIsComplex(A))
    x.message = kReal;
  else if (mxGetClassID(B) != mxGetClassID(A))
    x.message = kSameClass;
  else if (mxIsSparse(B))
    x.message = kSparse;
  else if (mxIsComplex(B))
    x.message = kReal;
  if (x.message != nullptr) return x;
  const size_t P = static_cast<size_t>(d[0]) * static_cast<size_t>(d[1]);
  x.classid = mxGetClassID(A);
  x.extents = {d[0], d[1], 4};
  x.bits =
      x.classid == mxDOUBLE_CLASS ? product<double>(A, B, d[2], P) : product<float>(A, B, d[2], P);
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
