// Fuzz target: quatrot(...) with whatever the input bytes make of its
// arguments, checked against the module's checks in their order (messages,
// identifiers, the sizes and classes they name) and, for a result, against
// quatmul's module file (the two-quatmul idiom on the expanded inputs).

#include "fuzz_host.h"
#include "messages.h"

namespace {

using namespace messages::quatrot;

// Both are set once in LLVMFuzzerInitialize and then reused for every input: module is checked,
// quatmul computes the reference result.
MexFunction module, quatmul;

// Extents joined by x, as in 2x3x4, for the expected messages. Beyond 16 dimensions the text stops
// after the sixteenth and ends in x...
std::string sizeOf(const mxArray *a) {
  const int *d = mxGetDimensions_700(a);
  std::string s;
  for (int i = 0; i < mxGetNumberOfDimensions_700(a) && i < 16; ++i)
    s += (i ? "x" : "") + std::to_string(d[i]);
  return mxGetNumberOfDimensions_700(a) > 16 ? s + "x..." : s;
}

// planes is 4 when asked about Q and 3 about V. The element count is tested first, so for Q a 1x4,
// 4x1 or 2x2 matrix gets the One hint and a 5x4 matrix the Rows hint.
const char *hintOf(const mxArray *a, int planes) {
  if (mxGetNumberOfDimensions_700(a) != 2) return "";
  const int *d = mxGetDimensions_700(a);
  if (d[0] * d[1] == planes) return planes == 4 ? kQhintOne : kVhintOne;
  if (d[1] == planes && d[0] != 1) return planes == 4 ? kQhintRows : kVhintRows;
  return "";
}

const char *nameOf(const mxArray *a) {
  switch (mxGetClassID(a)) {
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
    default: return "unknown";
  }
}

// A rows×columns×planes array of class T holding x expanded from M×N.
template <class T>
mxArray *expanded(const mxArray *x, int planes, int rows, int columns) {
  const int *d = mxGetDimensions_700(x);
  const int M = d[0], N = d[1];
  // Four planes whatever planes is, since quatmul multiplies quaternions.
  const int extents[3] = {rows, columns, 4};
  mxArray *out = mxCreateNumericArray_700(3, extents, mxGetClassID(x), mxREAL);
  const T *in = static_cast<const T *>(mxGetData(x));
  T *o = static_cast<T *>(mxGetData(out));
  const size_t P = size_t(rows) * columns;
  // With planes = 3 nothing below writes plane 0, so this zero stays as the scalar part of W.
  std::fill(o, o + 4 * P, T(0));
  // Three planes land one plane later, and an extent of 1 repeats its only element. For V of 1x2x3
  // expanded to 3 rows and 2 columns, k = 1, n = 1, m = 2 copies in[3] to o[17].
  for (int k = 0; k < planes; ++k)
    for (int n = 0; n < columns; ++n)
      for (int m = 0; m < rows; ++m)
        o[(size_t(k + 4 - planes) * columns + n) * rows + m] =
            in[(size_t(k) * N + (N == 1 ? 0 : n)) * M + (M == 1 ? 0 : m)];
  return out;
}

// The caller owns the array returned. A refusal here ends the run, because without the reference
// there is nothing to compare with.
mxArray *quatmulOf(const mxArray *a, const mxArray *b) {
  mxArray *plhs[1] = {nullptr};
  const mxArray *prhs[2] = {a, b};
  if (const char *message = standinCall(quatmul, 1, plhs, 2, prhs))
    fuzz::fail(std::string("quatmul refused: ") + message);
  return plhs[0];
}

// Planes 2 to 4 of quatmul(quatmul(X, cat(3, zeros, W)), X .* [1 -1 -1 -1]).
template <class T>
std::vector<uint8_t> rotation(const mxArray *Q, const mxArray *V, int rows, int columns) {
  const size_t P = size_t(rows) * columns;
  // The Array holders destroy every intermediate on return, before check counts the live arrays
  // around the module's call.
  fuzz::Array X{expanded<T>(Q, 4, rows, columns)}, W{expanded<T>(V, 3, rows, columns)};
  fuzz::Array conjugate{expanded<T>(Q, 4, rows, columns)};
  T *c = static_cast<T *>(mxGetData(conjugate.array));
  // Zeros change sign here too, which can reach the result, and check tells -0 from +0.
  for (size_t i = P; i < 4 * P; ++i) c[i] = c[i] * T(-1);
  fuzz::Array first{quatmulOf(X.array, W.array)};
  fuzz::Array second{quatmulOf(first.array, conjugate.array)};
  const auto *bytes = static_cast<const uint8_t *>(mxGetData(second.array));
  if (bytes == nullptr) return {};
  // Skips the scalar plane. For two positions of doubles, bytes 16 to 63 remain: six values, as
  // many as the expected extents hold.
  return std::vector<uint8_t>(bytes + P * sizeof(T), bytes + 4 * P * sizeof(T));
}

fuzz::Expected model(const fuzz::Call &call) {
  // Static because x.message points into it and check reads it after model returns. The next
  // refusal overwrites it.
  static std::string message;
  fuzz::Expected x;
  const auto refuse = [&](const char *identifier, std::string m) {
    message = std::move(m);
    x.message = message.c_str();
    x.identifier = identifier;
    return x;
  };
  // The first failing check decides the message, so the order matters when a call has several
  // faults. This one also guards the indexing of inputs below.
  if (call.nrhs != 2) return refuse(kInputsId, messages::formatted(kInputs, call.nrhs));
  if (call.nlhs > 1) return refuse(kOutputsId, messages::formatted(kOutputs, call.nlhs));
  const mxArray *Q = call.inputs[0]->array, *V = call.inputs[1]->array;
  const int *q = mxGetDimensions_700(Q), *v = mxGetDimensions_700(V);
  // The dimension count is tested first, so q[2] is read only when it exists.
  if (mxGetNumberOfDimensions_700(Q) != 3 || q[2] != 4)
    return refuse(kQshapeId, messages::formatted(kQshape, sizeOf(Q).c_str(), hintOf(Q, 4)));
  if (mxGetNumberOfDimensions_700(V) != 3 || v[2] != 3)
    return refuse(kVshapeId, messages::formatted(kVshape, sizeOf(V).c_str(), hintOf(V, 3)));
  const auto expand = [](int a, int b) { return a == b || a == 1 || b == 1; };
  if (!expand(q[0], v[0]) || !expand(q[1], v[1]))
    return refuse(kSizesId, messages::formatted(kSizes, sizeOf(Q).c_str(), sizeOf(V).c_str()));
  const auto isFloat = [](const mxArray *a) {
    return mxGetClassID(a) == mxDOUBLE_CLASS || mxGetClassID(a) == mxSINGLE_CLASS;
  };
  if (!isFloat(Q)) return refuse(kClassId, messages::formatted(kQclass, nameOf(Q)));
  if (!isFloat(V)) return refuse(kClassId, messages::formatted(kVclass, nameOf(V)));
  if (mxIsComplex(Q)) return refuse(kComplexId, kQcomplex);
  if (mxIsComplex(V)) return refuse(kComplexId, kVcomplex);
  if (mxGetClassID(Q) != mxGetClassID(V))
    return refuse(kClassesId, messages::formatted(kClasses, nameOf(Q), nameOf(V)));
  // An extent of 1 gives way to the other, even to 0: 1 and 5 give 5, 1 and 0 give 0.
  const int rows = q[0] == 1 ? v[0] : q[0], columns = q[1] == 1 ? v[1] : q[1];
  x.classid = mxGetClassID(Q);
  x.extents = {rows, columns, 3};
  x.bits = x.classid == mxDOUBLE_CLASS ? rotation<double>(Q, V, rows, columns)
                                       : rotation<float>(Q, V, rows, columns);
  return x;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  module = fuzz::loadModule(FUZZ_MODULE_PATH);
  // Not affected by QUAT_FUZZ_MODULE, so the reference stays the same when another module is
  // tested.
  quatmul = fuzz::loadFile(FUZZ_QUATMUL_PATH);
  standinSetFillByte(0x5A);  // an element the module fails to write shows
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  fuzz::Bytes bytes(data, size);
  std::vector<size_t> counts;
  const fuzz::Call call = fuzz::decode(bytes, counts);
  // model runs before check is entered, so its own quatmul calls are over when the module is
  // called.
  fuzz::check(module, call, counts, model(call));
  return 0;
}
