// The fuzz targets' side of the host: turns input bytes into a call of a
// module's mexFunction with 0 to 3 arrays of any class, shape, complexity
// and sparsity, makes the call through the stand-in host, and checks that it
// ended as the target's model of the module says: refused with the expected
// message and nothing created, or a result of the expected class and extents
// whose bits equal the scalar reference. Anything else traps.
#ifndef QUAT_FUZZ_FUZZ_HOST_H
#define QUAT_FUZZ_FUZZ_HOST_H

#include <dlfcn.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "standin.h"

namespace fuzz {

// Reads the input bytes in order; zeros once they run out.
class Bytes {
 public:
  Bytes(const uint8_t *data, size_t size) : data_(data), size_(size) {}
  uint8_t next() { return at_ < size_ ? data_[at_++] : 0; }
  void read(void *to, size_t n) {
    auto *out = static_cast<uint8_t *>(to);
    for (size_t i = 0; i < n; ++i) out[i] = next();
  }

 private:
  const uint8_t *data_;
  size_t size_, at_ = 0;
};

// Every class with numeric data the host knows.
constexpr mxClassID kClasses[] = {mxDOUBLE_CLASS, mxSINGLE_CLASS, mxINT8_CLASS,    mxUINT8_CLASS,
                                  mxINT16_CLASS,  mxUINT16_CLASS, mxINT32_CLASS,   mxUINT32_CLASS,
                                  mxINT64_CLASS,  mxUINT64_CLASS, mxLOGICAL_CLASS, mxCHAR_CLASS};

// Values that break arithmetic, for inputs whose data is chosen from them.
template <class T>
T special(uint8_t index) {
  using L = std::numeric_limits<T>;
  const T values[] = {T(0),
                      -T(0),
                      L::infinity(),
                      -L::infinity(),
                      L::quiet_NaN(),
                      -L::quiet_NaN(),
                      L::denorm_min(),
                      -L::denorm_min(),
                      L::min(),
                      -L::min(),
                      L::max(),
                      -L::max(),
                      L::epsilon(),
                      T(1) / L::epsilon(),
                      std::sqrt(L::max()),
                      std::sqrt(L::min())};
  constexpr size_t count = sizeof values / sizeof values[0];
  if (index < 4 * count) return values[index % count];
  return T(int(index) - 160) / T(4);  // small numbers, exact
}

// An array the call's inputs own.
struct Array {
  mxArray *array = nullptr;
  ~Array() { mxDestroyArray(array); }
};

// One decoded call: its arrays, counts and the data offset it ran with.
struct Call {
  int nlhs = 0, nrhs = 0;
  std::vector<std::unique_ptr<Array>> inputs;
  size_t dataOffset = 0;
};

// Elements held in each of the real and imaginary parts.
inline size_t countOf(const mxArray *a, size_t sparseCount) {
  return mxIsSparse(a) ? sparseCount : mxGetM(a) * mxGetN(a);
}

// Layout of the bytes: one byte with the input count (bits 0-1), the output
// count (bits 2-3) and whether data is placed 8 bytes past the allocator's
// alignment (bit 4); then per input a class byte, a byte with complexity
// (bit 0), sparsity (bit 1), dimension count (bits 2-4, mod 6) and data
// mode (bit 5), one byte per extent (mod 7; a sparse input takes rows,
// columns and stored values), then its data: raw bytes, or one byte per
// element choosing among special values for double and single.
inline Call decode(Bytes &bytes, std::vector<size_t> &counts) {
  Call call;
  const uint8_t head = bytes.next();
  call.nrhs = head & 3;
  call.nlhs = (head >> 2) & 3;
  call.dataOffset = (head & 16) ? 8 : 0;
  standinSetDataOffset(call.dataOffset);
  for (int i = 0; i < call.nrhs; ++i) {
    const mxClassID classid = kClasses[bytes.next() % (sizeof kClasses / sizeof kClasses[0])];
    const uint8_t flags = bytes.next();
    const mxComplexity complexity = (flags & 1) ? mxCOMPLEX : mxREAL;
    const bool sparse = (flags & 2) != 0;
    const int ndim = ((flags >> 2) & 7) % 6;
    const bool specials = (flags & 32) != 0;
    auto input = std::make_unique<Array>();
    size_t count;
    if (sparse) {
      const int m = bytes.next() % 7, n = bytes.next() % 7;
      count = bytes.next() % 7;
      input->array = standinCreateSparse(classid, m, n, count, complexity);
    } else {
      int dims[5];
      for (int d = 0; d < ndim; ++d) dims[d] = bytes.next() % 7;
      input->array = mxCreateNumericArray_700(ndim, dims, classid, complexity);
      count = countOf(input->array, 0);
    }
    counts.push_back(count);
    const size_t size = standinElementSize(classid);
    for (void *part : {mxGetData(input->array), standinGetImagData(input->array)}) {
      if (part == nullptr) continue;
      auto *out = static_cast<uint8_t *>(part);
      for (size_t e = 0; e < count; ++e, out += size) {
        if (specials && classid == mxDOUBLE_CLASS) {
          const double v = special<double>(bytes.next());
          std::memcpy(out, &v, size);
        } else if (specials && classid == mxSINGLE_CLASS) {
          const float v = special<float>(bytes.next());
          std::memcpy(out, &v, size);
        } else {
          bytes.read(out, size);
        }
      }
    }
    call.inputs.push_back(std::move(input));
  }
  return call;
}

// What a call must come to: a refusal with this message (and identifier,
// where it has one), or a result.
struct Expected {
  const char *message = nullptr;
  const char *identifier = "";
  mxClassID classid = mxUNKNOWN_CLASS;
  std::vector<int> extents;
  std::vector<uint8_t> bits;  // the reference result's data
};

[[noreturn]] inline void fail(const std::string &what) {
  std::fprintf(stderr, "FUZZ CHECK FAILED: %s\n", what.c_str());
  std::fflush(stderr);
  __builtin_trap();
}

inline std::vector<uint8_t> snapshot(const mxArray *a, size_t count) {
  std::vector<uint8_t> bits;
  const size_t bytes = count * standinElementSize(mxGetClassID(a));
  for (const void *part :
       {static_cast<const void *>(mxGetData(a)), static_cast<const void *>(standinGetImagData(a))})
    if (part != nullptr && bytes != 0)
      bits.insert(bits.end(), static_cast<const uint8_t *>(part),
                  static_cast<const uint8_t *>(part) + bytes);
  return bits;
}

// Bits equal, any NaN matching any NaN.
template <class T>
bool sameValues(const uint8_t *expected, const uint8_t *actual, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    T x, y;
    std::memcpy(&x, expected + i * sizeof(T), sizeof(T));
    std::memcpy(&y, actual + i * sizeof(T), sizeof(T));
    if (x != x && y != y) continue;
    if (std::memcmp(&x, &y, sizeof(T)) != 0) {
      std::fprintf(stderr, "element %zu: expected %.17g, got %.17g\n", i, double(x), double(y));
      return false;
    }
  }
  return true;
}

// The call in words, for QUAT_FUZZ_VERBOSE=1 and for failures.
inline std::string describe(const Call &call, const Expected &expected) {
  std::string text = std::to_string(call.nlhs) + " outputs, data offset " +
                     std::to_string(call.dataOffset) + ", inputs:";
  for (const auto &input : call.inputs) {
    const mxArray *a = input->array;
    text += " class " + std::to_string(mxGetClassID(a)) + " [";
    const int *d = mxGetDimensions_700(a);
    for (int i = 0; i < mxGetNumberOfDimensions_700(a); ++i)
      text += (i ? "x" : "") + std::to_string(d[i]);
    text += "]";
    if (mxIsComplex(a)) text += " complex";
    if (mxIsSparse(a)) text += " sparse";
    text += ";";
  }
  if (expected.message != nullptr) return text + " expected \"" + expected.message + "\"";
  text += " expected a result of class " + std::to_string(expected.classid) + " [";
  for (size_t i = 0; i < expected.extents.size(); ++i)
    text += (i ? "x" : "") + std::to_string(expected.extents[i]);
  return text + "]";
}

// Makes the call through the stand-in host with exactly the slots a host
// provides (max(nlhs, 1) outputs, nrhs inputs) and checks how it ended.
inline void check(MexFunction module, const Call &call, const std::vector<size_t> &counts,
                  const Expected &expected) {
  std::vector<std::vector<uint8_t>> before;
  for (size_t i = 0; i < call.inputs.size(); ++i)
    before.push_back(snapshot(call.inputs[i]->array, counts[i]));
  const int slots = call.nlhs > 1 ? call.nlhs : 1;
  std::unique_ptr<mxArray *[]> plhs(new mxArray *[slots]);
  static char sentinelByte;
  mxArray *const sentinel = reinterpret_cast<mxArray *>(&sentinelByte);
  for (int s = 0; s < slots; ++s) plhs[s] = sentinel;
  std::unique_ptr<const mxArray *[]> prhs(new const mxArray *[call.nrhs]);
  for (int i = 0; i < call.nrhs; ++i) prhs[i] = call.inputs[i]->array;

  const auto failCall = [&](const std::string &what) {
    fail(what + "\n  call: " + describe(call, expected));
  };
  static const bool verbose = std::getenv("QUAT_FUZZ_VERBOSE") != nullptr;
  if (verbose) std::fprintf(stderr, "call: %s\n", describe(call, expected).c_str());
  const long live = standinLiveArrays();
  const char *message = standinCall(module, call.nlhs, plhs.get(), call.nrhs, prhs.get());
  standinSetDataOffset(0);
  for (int s = 1; s < slots; ++s)
    if (plhs[s] != sentinel) failCall("an output slot past the first was written");
  for (size_t i = 0; i < call.inputs.size(); ++i)
    if (snapshot(call.inputs[i]->array, counts[i]) != before[i]) failCall("an input changed");

  if (expected.message != nullptr) {
    if (message == nullptr)
      failCall(std::string("not refused; expected \"") + expected.message + "\"");
    if (std::strcmp(message, expected.message) != 0)
      failCall(std::string("refused with \"") + message + "\", expected \"" + expected.message +
               "\"");
    if (std::strcmp(standinLastIdentifier(), expected.identifier) != 0)
      failCall(std::string("refused with the identifier \"") + standinLastIdentifier() +
               "\", expected \"" + expected.identifier + "\"");
    if (plhs[0] != sentinel) failCall("a refused call wrote output slot 0");
    if (standinLiveArrays() != live) failCall("a refused call created an array");
    return;
  }
  if (message != nullptr)
    failCall(std::string("refused with \"") + message + "\", expected a result");
  if (plhs[0] == sentinel) failCall("no result in output slot 0");
  Array result;
  result.array = plhs[0];
  if (standinLiveArrays() != live + 1) failCall("a call created more than its result");
  const mxArray *r = result.array;
  if (mxGetClassID(r) != expected.classid) failCall("result of another class");
  if (mxIsComplex(r) || mxIsSparse(r)) failCall("result complex or sparse");
  const int *e = mxGetDimensions_700(r);
  if (std::vector<int>(e, e + mxGetNumberOfDimensions_700(r)) != expected.extents)
    failCall("result of other extents");
  const size_t count = countOf(r, 0);
  const std::vector<uint8_t> bits = snapshot(r, count);
  if (bits.size() != expected.bits.size()) failCall("result of another size");
  const bool same = expected.classid == mxDOUBLE_CLASS
                        ? sameValues<double>(expected.bits.data(), bits.data(), count)
                        : sameValues<float>(expected.bits.data(), bits.data(), count);
  if (!same) failCall("result differs from the scalar reference");
}

// The mexFunction of the module file at path, loaded as a host does; a
// file that does not load ends the program.
inline MexFunction loadFile(const char *path) {
  void *handle = dlopen(path, RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) {
    std::fprintf(stderr, "%s\n", dlerror());
    std::exit(2);
  }
  auto f = reinterpret_cast<MexFunction>(dlsym(handle, "mexFunction"));
  if (f == nullptr) {
    std::fprintf(stderr, "no mexFunction in %s\n", path);
    std::exit(2);
  }
  return f;
}

// The module under test: the file QUAT_FUZZ_MODULE names, else builtPath.
inline MexFunction loadModule(const char *builtPath) {
  const char *path = std::getenv("QUAT_FUZZ_MODULE");
  return loadFile(path != nullptr ? path : builtPath);
}

}  // namespace fuzz

#endif
