// signum through its built module file and the stand-in host.
#include <cmath>
#include <functional>
#include <limits>

#include "cases.h"
#include "harness.h"
#include "messages.h"
#include "reference.h"

using harness::Array;
using harness::call;
using harness::classOf;
using harness::Outcome;

namespace {

using namespace messages;
using namespace messages::signum;

const mxClassID D = mxDOUBLE_CLASS, S = mxSINGLE_CLASS, I32 = mxINT32_CLASS;

using cases::Refusal;

// In the order the checks are tried: each case passes every check before
// the one it fails.
const std::vector<Refusal> kRefusals = {
    {"no input", 1, {}, kInputs},
    {"two inputs", 1, {{D, {2, 3, 3}, mxREAL}, {D, {2, 3, 3}, mxREAL}}, kInputs},
    {"two inputs and two outputs", 2, {{D, {2, 3, 3}, mxREAL}, {D, {2, 3, 3}, mxREAL}}, kInputs},
    {"two outputs", 2, {{D, {2, 3, 3}, mxREAL}}, kOutputs},
    {"two outputs, A malformed", 2, {{I32, {2}, mxCOMPLEX}}, kOutputs},
    {"A two-dimensional", 1, {{D, {2, 3}, mxREAL}}, kShape},
    {"A MxNx2", 1, {{D, {2, 3, 2}, mxREAL}}, kShape},
    {"A MxNx5", 1, {{S, {2, 3, 5}, mxREAL}}, kShape},
    {"A MxNx3x2", 1, {{D, {2, 3, 3, 2}, mxREAL}}, kShape},
    {"A MxNx5 int32", 1, {{I32, {2, 3, 5}, mxREAL}}, kShape},
    {"A two-dimensional complex", 1, {{D, {2, 3}, mxCOMPLEX}}, kShape},
    {"A int32", 1, {{I32, {2, 3, 3}, mxREAL}}, kClass},
    {"A complex int32", 1, {{I32, {2, 3, 3}, mxCOMPLEX}}, kClass},
    {"A char", 1, {{mxCHAR_CLASS, {2, 3, 4}, mxREAL}}, kClass},
    {"A complex single", 1, {{S, {2, 3, 4}, mxCOMPLEX}}, kReal},
    {"A complex double, no output", 0, {{D, {1, 1, 3}, mxCOMPLEX}}, kReal},
};

TEST(SignumRefusals, EachRaisesItsMessageAndCreatesNothing) { cases::expectRefusals(kRefusals); }

template <class T>
struct Signum {
  const char *name;
  std::vector<T> a;  // one quaternion, 3 or 4 components
  std::vector<T> r;  // expected, bit for bit
};

template <class T>
std::vector<Signum<T>> signumCases() {
  const T z = T(0), inf = std::numeric_limits<T>::infinity();
  const T nan = std::numeric_limits<T>::quiet_NaN();
  std::vector<Signum<T>> cases = {
      {"(3,4,0)", {3, 4, 0}, {T(3) / T(5), T(4) / T(5), z}},
      {"(1,2,2)", {1, 2, 2}, {T(1) / T(3), T(2) / T(3), T(2) / T(3)}},
      {"(3,0,4,12)", {3, 0, 4, 12}, {T(3) / T(13), z, T(4) / T(13), T(12) / T(13)}},
      {"negative zero kept", {-z, 3, 4}, {-z, T(3) / T(5), T(4) / T(5)}},
      {"zero", {z, z, z}, {z, z, z}},
      {"negative zeros", {-z, -z, -z}, {z, z, z}},
      {"zero full", {-z, z, -z, z}, {z, z, z, z}},
      {"NaN component", {1, 2, 2, nan}, {z, z, z, z}},
      {"infinity", {inf, 1, -2}, {nan, z, -z}},
      {"negative infinity", {-inf, 1, -2}, {nan, z, -z}},
  };
  if (std::is_same<T, double>::value) {
    const T big = T(3) * std::ldexp(T(1), 25);
    cases.push_back({"square overflows", {T(1e200), 0, 0}, {z, z, z}});
    cases.push_back({"square underflows", {T(1e-200), 0, 0}, {z, z, z}});
    cases.push_back({"grouping", {big, 1, 1}, {1, T(1) / big, T(1) / big}});
  } else {
    const T big = T(3) * std::ldexp(T(1), 11) + T(2);
    cases.push_back({"square overflows", {T(1e20), -1, 0}, {z, -z, z}});
    cases.push_back({"square underflows", {T(1e-30), 0, 0}, {z, z, z}});
    cases.push_back({"grouping", {big, 1, 1}, {1, T(1) / big, T(1) / big}});
  }
  return cases;
}

template <class T>
void checkSignums() {
  for (const Signum<T> &c : signumCases<T>()) {
    SCOPED_TRACE(std::string(c.name) + (sizeof(T) == 8 ? ", double" : ", single"));
    const int K = static_cast<int>(c.a.size());
    Array A(classOf<T>(), {1, 1, K});
    A.set(c.a);
    const Outcome outcome = call(1, {&A});
    ASSERT_FALSE(outcome.raised) << outcome.message;
    EXPECT_EQ(mxGetClassID(outcome.result.get()), classOf<T>());
    EXPECT_EQ(outcome.result.extents(), (std::vector<int>{1, 1, K}));
    EXPECT_TRUE(harness::sameElements(c.r, outcome.result.data<T>()));
  }
}

TEST(SignumValues, DocumentedCasesBitForBit) {
  checkSignums<double>();
  checkSignums<float>();
}

// The plain scalar formulas, one position at a time.
template <class T>
std::vector<T> referenceSignum(int K, const std::vector<T> &a, size_t P) {
  std::vector<T> r(K * P);
  reference::signumArray(K, a.data(), r.data(), P);
  return r;
}

// Random data rich in special values, at sizes that are no multiple of any
// vector width, with input and result aligned only to their element size:
// every element must match the reference bit for bit, and the input must
// come back unchanged.
template <class T>
void checkAgainstReference(size_t offset,
                           const std::vector<std::pair<int, int>> &sizes = harness::oddSizes()) {
  std::mt19937_64 random(1812 + offset);
  const harness::StandinSettings settings;
  settings.fillByte(0x5A);  // an element the module fails to write shows
  for (int K : {3, 4}) {
    for (auto [M, N] : sizes) {
      SCOPED_TRACE(::testing::Message()
                   << M << "x" << N << "x" << K << (sizeof(T) == 8 ? " double" : " single")
                   << ", data offset " << offset);
      const size_t P = static_cast<size_t>(M) * N;
      settings.dataOffset(offset);
      Array A(classOf<T>(), {M, N, K});
      const std::vector<T> a = harness::specialRichValues<T>(K * P, random);
      A.set(a);
      const Outcome outcome = call(1, {&A});
      settings.dataOffset(0);
      ASSERT_FALSE(outcome.raised) << outcome.message;
      ASSERT_EQ(outcome.result.extents(), (std::vector<int>{M, N, K}));
      EXPECT_TRUE(harness::sameElements(referenceSignum(K, a, P), outcome.result.data<T>()));
      EXPECT_EQ(std::memcmp(A.data<T>(), a.data(), a.size() * sizeof(T)), 0) << "A changed";
    }
  }
}

TEST(SignumDifferential, MatchesScalarReferenceOnSpecialValues) {
  checkAgainstReference<double>(0);
  checkAgainstReference<double>(sizeof(double));
  checkAgainstReference<float>(0);
  checkAgainstReference<float>(sizeof(float));
}

// The widest vectors run from the first position: every small size, at
// every alignment of the data within a 32-byte vector.
TEST(SignumDifferential, MatchesScalarReferenceAtEverySmallSize) {
  for (size_t offset : harness::everyOffsetIn32Bytes<double>())
    checkAgainstReference<double>(offset, harness::smallSizes());
  for (size_t offset : harness::everyOffsetIn32Bytes<float>())
    checkAgainstReference<float>(offset, harness::smallSizes());
}

TEST(SignumCalls, NoOutputRequestedStillFillsSlotZero) {
  Array A(mxDOUBLE_CLASS, {1, 1, 3});
  A.set<double>({3, 4, 0});
  const Outcome outcome = call(0, {&A});
  ASSERT_FALSE(outcome.raised) << outcome.message;
  ASSERT_TRUE(outcome.slotTouched);
  EXPECT_TRUE(harness::sameElements<double>({0.6, 0.8, 0}, outcome.result.data<double>()));
}

TEST(SignumCalls, EmptyArraysGiveEmptyResultsOfTheirShape) {
  const std::pair<mxClassID, std::vector<int>> cases[] = {
      {mxDOUBLE_CLASS, {0, 5, 3}}, {mxSINGLE_CLASS, {4, 0, 4}}, {mxSINGLE_CLASS, {0, 0, 3}}};
  for (const auto &[classid, extents] : cases) {
    Array A(classid, extents);
    const Outcome outcome = call(1, {&A});
    ASSERT_FALSE(outcome.raised) << outcome.message;
    EXPECT_EQ(outcome.result.extents(), extents);
    EXPECT_EQ(mxGetClassID(outcome.result.get()), classid);
  }
}

}  // namespace
