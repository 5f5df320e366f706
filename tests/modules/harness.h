// The tests' side of the host: loads a built module file, makes arrays in
// the stand-in host, calls mexFunction as a host does and compares results
// bit for bit.
#ifndef QUAT_TESTS_HARNESS_H
#define QUAT_TESTS_HARNESS_H

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <random>
#include <string>
#include <type_traits>
#include <vector>

#include "standin.h"

namespace harness {

// mexFunction of the module file under test, named by the first argument of
// the test program.
MexFunction module();

// mexFunction of another module file named on the command line after it
// (0 for the first): a module the tests hold the one under test to.
MexFunction otherModule(int index);

template <class T>
constexpr mxClassID classOf() {
  return std::is_same<T, double>::value ? mxDOUBLE_CLASS : mxSINGLE_CLASS;
}

// An array the test owns; freed when it goes out of scope.
class Array {
 public:
  Array() = default;
  explicit Array(mxArray *array) : array_(array) {}
  Array(mxClassID classid, std::initializer_list<int> extents, mxComplexity complexity = mxREAL);
  Array(mxClassID classid, const std::vector<int> &extents, mxComplexity complexity = mxREAL);
  static Array sparse(mxClassID classid, int m, int n, size_t nzmax,
                      mxComplexity complexity = mxREAL);
  Array(Array &&other) noexcept : array_(other.release()) {}
  Array &operator=(Array &&other) noexcept;
  Array(const Array &) = delete;
  Array &operator=(const Array &) = delete;
  ~Array() { mxDestroyArray(array_); }

  mxArray *get() const { return array_; }
  mxArray *release() {
    mxArray *a = array_;
    array_ = nullptr;
    return a;
  }
  std::vector<int> extents() const;
  size_t count() const;  // elements in the real part
  template <class T>
  T *data() const {
    return static_cast<T *>(mxGetData(array_));
  }
  template <class T>
  std::vector<T> values() const {
    return std::vector<T>(data<T>(), data<T>() + count());
  }
  // Whether the data are these values byte for byte (an input left as it
  // was given).
  template <class T>
  bool holds(const std::vector<T> &values) const {
    return values.size() == count() &&
           (values.empty() || std::memcmp(data<T>(), values.data(), values.size() * sizeof(T)) == 0);
  }
  template <class T>
  void set(const std::vector<T> &values) const {
    ASSERT_EQ(values.size(), count());
    if (!values.empty()) std::memcpy(data<T>(), values.data(), values.size() * sizeof(T));
  }

 private:
  mxArray *array_ = nullptr;
};

// The stand-in host's settings a test changes (fill byte, data offset,
// alias period), restored to the host's defaults when the scope ends, so
// that a failed assertion, which returns early, leaks none of them into
// later tests.
class StandinSettings {
 public:
  StandinSettings() = default;
  StandinSettings(const StandinSettings &) = delete;
  StandinSettings &operator=(const StandinSettings &) = delete;
  ~StandinSettings() {
    standinSetAliasPeriod(0);
    standinSetDataOffset(0);
    standinSetFillByte(-1);
  }
  void fillByte(int byte) const { standinSetFillByte(byte); }
  void dataOffset(size_t bytes) const { standinSetDataOffset(bytes); }
  void aliasPeriod(size_t period) const { standinSetAliasPeriod(period); }
};

// How one call of mexFunction ended.
struct Outcome {
  bool raised = false;
  std::string message;     // when raised
  std::string identifier;  // when raised by mexErrMsgIdAndTxt
  Array result;         // what the module left in output slot 0, if anything
  bool slotTouched = false;
  long arraysCreated = 0;  // by the call, not counting the result
};

// Calls the module under test with these inputs and nlhs requested outputs.
Outcome call(int nlhs, std::initializer_list<const Array *> inputs);
Outcome call(int nlhs, const std::vector<const mxArray *> &inputs);
// The same with the mexFunction of another module.
Outcome call(MexFunction f, int nlhs, const std::vector<const mxArray *> &inputs);

// Bits equal, or both NaN: IEEE 754 leaves the sign and payload of a NaN
// result open.
template <class T>
bool sameBits(T x, T y) {
  if (x != x && y != y) return true;
  return std::memcmp(&x, &y, sizeof(T)) == 0;
}

template <class T>
std::string bitsText(T x) {
  using U = typename std::conditional<sizeof(T) == 8, uint64_t, uint32_t>::type;
  U u;
  std::memcpy(&u, &x, sizeof u);
  char text[64];
  std::snprintf(text, sizeof text, "%.17g (0x%llx)", static_cast<double>(x),
                static_cast<unsigned long long>(u));
  return text;
}

// Checks every element bit for bit; reports the first few mismatches.
template <class T>
::testing::AssertionResult sameElements(const std::vector<T> &expected, const T *actual) {
  int shown = 0;
  size_t wrong = 0;
  ::testing::AssertionResult result = ::testing::AssertionFailure();
  for (size_t i = 0; i < expected.size(); ++i) {
    if (sameBits(expected[i], actual[i])) continue;
    ++wrong;
    if (shown++ < 5)
      result << "\n  element " << i << ": expected " << bitsText(expected[i]) << ", got "
             << bitsText(actual[i]);
  }
  if (wrong == 0) return ::testing::AssertionSuccess();
  return result << "\n  " << wrong << " of " << expected.size() << " elements differ";
}

// Random values rich in what breaks arithmetic: signed zeros, infinities,
// NaNs, subnormals, the largest and smallest normals, values whose products
// overflow or underflow, and ordinary numbers over the whole exponent range.
template <class T>
std::vector<T> specialRichValues(size_t count, std::mt19937_64 &random) {
  using L = std::numeric_limits<T>;
  const T specials[] = {T(0),           -T(0),           L::infinity(),   -L::infinity(),
                        L::quiet_NaN(), -L::quiet_NaN(), L::denorm_min(), -L::denorm_min(),
                        L::min(),       -L::min(),       L::max(),        -L::max(),
                        T(1),           T(-1),           L::epsilon(),    T(1) / L::epsilon()};
  std::uniform_int_distribution<int> pick(0, 99);
  std::uniform_int_distribution<size_t> special(0, std::size(specials) - 1);
  std::uniform_real_distribution<double> mantissa(-2.0, 2.0);
  std::uniform_int_distribution<int> exponent(L::min_exponent - L::digits, L::max_exponent);
  std::uniform_int_distribution<int> small(-4, 4);
  std::vector<T> values(count);
  for (T &v : values) {
    const int kind = pick(random);
    if (kind < 15)
      v = specials[special(random)];
    else if (kind < 35)
      v = T(small(random));
    else if (kind < 60)
      v = static_cast<T>(mantissa(random));
    else
      v = std::ldexp(static_cast<T>(mantissa(random)), exponent(random));
  }
  return values;
}

// Array sizes M x N that are no multiple of any vector width, and a few
// that are, small to some ten thousand positions.
const std::vector<std::pair<int, int>> &oddSizes();

// Every count of positions from 1 to 40, as M x 1 or 1 x N: each vector
// width (2 to 8 elements) and the positions left over around it.
const std::vector<std::pair<int, int>> &smallSizes();

// The data offsets from the host's alignment that put the first element at
// every element position within 32 bytes, the widest vector.
template <class T>
std::vector<size_t> everyOffsetIn32Bytes() {
  std::vector<size_t> offsets;
  for (size_t offset = 0; offset < 32; offset += sizeof(T)) offsets.push_back(offset);
  return offsets;
}

}  // namespace harness

#endif
