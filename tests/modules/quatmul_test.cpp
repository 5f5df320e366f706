// quatmul through its built module file and the stand-in host.
#include <cmath>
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
using namespace messages::quatmul;

const mxClassID D = mxDOUBLE_CLASS, S = mxSINGLE_CLASS, I32 = mxINT32_CLASS;
const mxClassID L = mxLOGICAL_CLASS;
const mxComplexity R = mxREAL, C = mxCOMPLEX;

using cases::Refusal;

// In the order the checks are tried: each case passes every check before
// the one it fails.
const std::vector<Refusal> kRefusals = {
    {"no inputs", 1, {}, kInputs},
    {"one input", 1, {{D, {2, 3, 4}, R}}, kInputs},
    {"three inputs and two outputs",
     2,
     {{D, {2, 3, 4}, R}, {D, {2, 3, 4}, R}, {D, {2, 3, 4}, R}},
     kInputs},
    {"one malformed input", 0, {{I32, {2}, C}}, kInputs},
    {"two outputs", 2, {{D, {2, 3, 4}, R}, {D, {2, 3, 4}, R}}, kOutputs},
    {"two outputs, A malformed", 2, {{I32, {2}, R}, {D, {2}, R}}, kOutputs},
    {"A two-dimensional", 1, {{D, {2, 3}, R}, {D, {2, 3}, R}}, kShape},
    {"A MxNx2", 1, {{D, {2, 3, 2}, R}, {D, {2, 3, 2}, R}}, kShape},
    {"A MxNx5", 1, {{S, {2, 3, 5}, R}, {S, {2, 3, 5}, R}}, kShape},
    {"A MxNx3x2", 1, {{D, {2, 3, 3, 2}, R}, {D, {2, 3, 3, 2}, R}}, kShape},
    {"A two-dimensional int32", 1, {{I32, {2, 3}, R}, {I32, {2, 3}, R}}, kShape},
    {"A MxNx5 complex", 1, {{S, {2, 3, 5}, C}, {S, {2, 3, 5}, R}}, kShape},
    {"B with 3 planes, A with 4", 1, {{D, {2, 3, 4}, R}, {D, {2, 3, 3}, R}}, kShape},
    {"B of another row count", 1, {{D, {2, 3, 4}, R}, {D, {3, 2, 4}, R}}, kShape},
    {"B of another column count", 1, {{D, {2, 3, 4}, R}, {D, {2, 2, 4}, R}}, kShape},
    {"A int32", 1, {{I32, {2, 3, 3}, R}, {I32, {2, 3, 3}, R}}, kClass},
    {"A complex int32", 1, {{I32, {2, 3, 3}, C}, {D, {2, 3, 3}, R}}, kClass},
    {"A logical", 1, {{L, {2, 3, 4}, R}, {D, {2, 3, 4}, R}}, kClass},
    {"A complex single", 1, {{S, {2, 3, 4}, C}, {S, {2, 3, 4}, R}}, kReal},
    {"A complex, B int32", 1, {{D, {2, 3, 4}, C}, {I32, {2, 3, 4}, R}}, kReal},
    {"B single, A double", 1, {{D, {2, 3, 3}, R}, {S, {2, 3, 3}, R}}, kSameClass},
    {"B double, A single", 1, {{S, {2, 3, 3}, R}, {D, {2, 3, 3}, R}}, kSameClass},
    {"B int32", 1, {{D, {2, 3, 4}, R}, {I32, {2, 3, 4}, R}}, kSameClass},
    {"B sparse logical", 1, {{D, {2, 3, 3}, R}, {L, {2, 9}, R, 1}}, kSameClass},
    {"B sparse", 1, {{D, {2, 3, 3}, R}, {D, {2, 9}, R, 2}}, kSparse},
    {"B sparse complex", 1, {{D, {2, 3, 3}, R}, {D, {2, 9}, C, 2}}, kSparse},
    {"B complex", 1, {{S, {2, 3, 4}, R}, {S, {2, 3, 4}, C}}, kReal},
    {"B complex, no output", 0, {{D, {1, 1, 3}, R}, {D, {1, 1, 3}, C}}, kReal},
};

TEST(QuatmulRefusals, EachRaisesItsMessageAndCreatesNothing) { cases::expectRefusals(kRefusals); }

template <class T>
struct Product {
  const char *name;
  std::vector<T> a, b;  // one quaternion each, 3 or 4 components
  std::vector<T> c;     // the full quaternion expected
};

template <class T>
std::vector<Product<T>> productCases() {
  // 2^53 in double, 2^24 in single: adding 1 to it is lost in rounding.
  const T h = std::ldexp(T(1), std::numeric_limits<T>::digits);
  const T z = T(0);
  return {
      {"(1,2,3,4)(5,6,7,8)", {1, 2, 3, 4}, {5, 6, 7, 8}, {-60, 12, 30, 24}},
      {"i j = k", {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}},
      {"j i = -k", {0, 0, 1, 0}, {0, 1, 0, 0}, {0, 0, 0, -1}},
      {"zero full quaternions", {z, z, z, z}, {z, z, z, z}, {z, z, z, z}},
      {"signed zeros kept", {1, 0, 0, 0}, {2, -z, 3, -4}, {2, z, 3, -4}},
      {"grouping, full", {h, -1, -1, 0}, {1, 1, 1, 0}, {h, h - 1, h - 1, z}},
      {"pure (1,2,3)(4,5,6)", {1, 2, 3}, {4, 5, 6}, {-32, -3, 6, -3}},
      {"pure i i = -1", {1, 0, 0}, {1, 0, 0}, {-1, z, z, z}},
      {"zero pure quaternions", {z, z, z}, {z, z, z}, {-z, z, z, z}},
      {"grouping, pure", {h, 1, 1}, {-1, -1, -1}, {h, z, h - 1, -(h - 1)}},
  };
}

template <class T>
void checkProducts() {
  for (const Product<T> &product : productCases<T>()) {
    SCOPED_TRACE(std::string(product.name) + (sizeof(T) == 8 ? ", double" : ", single"));
    const int K = static_cast<int>(product.a.size());
    Array A(classOf<T>(), {1, 1, K}), B(classOf<T>(), {1, 1, K});
    A.set(product.a);
    B.set(product.b);
    const Outcome outcome = call(1, {&A, &B});
    ASSERT_FALSE(outcome.raised) << outcome.message;
    EXPECT_EQ(mxGetClassID(outcome.result.get()), classOf<T>());
    EXPECT_EQ(outcome.result.extents(), (std::vector<int>{1, 1, 4}));
    EXPECT_TRUE(harness::sameElements(product.c, outcome.result.data<T>()));
  }
}

TEST(QuatmulProducts, DocumentedCasesBitForBit) {
  checkProducts<double>();
  checkProducts<float>();
}

// The plain scalar formulas, one position at a time.
template <class T>
std::vector<T> referenceProduct(int K, const std::vector<T> &a, const std::vector<T> &b, size_t P) {
  std::vector<T> c(4 * P);
  reference::productArray(K, a.data(), b.data(), c.data(), P);
  return c;
}

// Random data rich in special values, at sizes that are no multiple of any
// vector width, with inputs and result aligned only to their element size:
// every element must match the reference bit for bit, and the inputs must
// come back unchanged.
template <class T>
void checkAgainstReference(size_t offset,
                           const std::vector<std::pair<int, int>> &sizes = harness::oddSizes()) {
  std::mt19937_64 random(20261218 + offset);
  const harness::StandinSettings settings;
  settings.fillByte(0x5A);  // an element the module fails to write shows
  for (int K : {3, 4}) {
    for (auto [M, N] : sizes) {
      SCOPED_TRACE(::testing::Message()
                   << M << "x" << N << "x" << K << (sizeof(T) == 8 ? " double" : " single")
                   << ", data offset " << offset);
      const size_t P = static_cast<size_t>(M) * N;
      settings.dataOffset(offset);
      Array A(classOf<T>(), {M, N, K}), B(classOf<T>(), {M, N, K});
      const std::vector<T> a = harness::specialRichValues<T>(K * P, random);
      const std::vector<T> b = harness::specialRichValues<T>(K * P, random);
      A.set(a);
      B.set(b);
      const Outcome outcome = call(1, {&A, &B});
      settings.dataOffset(0);
      ASSERT_FALSE(outcome.raised) << outcome.message;
      ASSERT_EQ(outcome.result.extents(), (std::vector<int>{M, N, 4}));
      EXPECT_TRUE(harness::sameElements(referenceProduct(K, a, b, P), outcome.result.data<T>()));
      EXPECT_EQ(std::memcmp(A.data<T>(), a.data(), a.size() * sizeof(T)), 0) << "A changed";
      EXPECT_EQ(std::memcmp(B.data<T>(), b.data(), b.size() * sizeof(T)), 0) << "B changed";
    }
  }
}

TEST(QuatmulDifferential, MatchesScalarReferenceOnSpecialValues) {
  checkAgainstReference<double>(0);
  checkAgainstReference<double>(sizeof(double));
  checkAgainstReference<float>(0);
  checkAgainstReference<float>(sizeof(float));
}

// The widest vectors run from the first position: every small size, at
// every alignment of the data within a 32-byte vector.
TEST(QuatmulDifferential, MatchesScalarReferenceAtEverySmallSize) {
  for (size_t offset : harness::everyOffsetIn32Bytes<double>())
    checkAgainstReference<double>(offset, harness::smallSizes());
  for (size_t offset : harness::everyOffsetIn32Bytes<float>())
    checkAgainstReference<float>(offset, harness::smallSizes());
}

// Results past the caches, at both offsets: planes a multiple of 32 bytes
// long, and planes of an odd length.
TEST(QuatmulDifferential, MatchesScalarReferenceOnLargeArrays) {
  const std::vector<std::pair<int, int>> sizes = {{2000, 1400}, {1, 2800001}};
  checkAgainstReference<double>(0, sizes);
  checkAgainstReference<double>(sizeof(double), sizes);
  checkAgainstReference<float>(0, sizes);
  checkAgainstReference<float>(sizeof(float), sizes);
}

TEST(QuatmulCalls, NoOutputRequestedStillFillsSlotZero) {
  Array A(mxSINGLE_CLASS, {1, 1, 4}), B(mxSINGLE_CLASS, {1, 1, 4});
  A.set<float>({0, 1, 0, 0});
  B.set<float>({0, 0, 1, 0});
  const Outcome outcome = call(0, {&A, &B});
  ASSERT_FALSE(outcome.raised) << outcome.message;
  ASSERT_TRUE(outcome.slotTouched);
  EXPECT_TRUE(harness::sameElements<float>({0, 0, 0, 1}, outcome.result.data<float>()));
}

TEST(QuatmulCalls, TwoDimensionalBIsReadAsPlanesInStorageOrder) {
  std::mt19937_64 random(7);
  const std::vector<double> a = harness::specialRichValues<double>(2 * 3 * 3, random);
  const std::vector<double> b = harness::specialRichValues<double>(2 * 3 * 3, random);
  Array A(mxDOUBLE_CLASS, {2, 3, 3}), B3(mxDOUBLE_CLASS, {2, 3, 3}), B2(mxDOUBLE_CLASS, {2, 9});
  A.set(a);
  B3.set(b);
  B2.set(b);
  const Outcome flat = call(1, {&A, &B2});
  ASSERT_FALSE(flat.raised) << flat.message;
  EXPECT_EQ(flat.result.extents(), (std::vector<int>{2, 3, 4}));
  EXPECT_TRUE(harness::sameElements(referenceProduct(3, a, b, 6), flat.result.data<double>()));
  // The same numbers as a 3-D B: the same result, bit for bit, NaNs
  // included.
  const Outcome planes = call(1, {&A, &B3});
  ASSERT_FALSE(planes.raised) << planes.message;
  ASSERT_EQ(planes.result.extents(), flat.result.extents());
  EXPECT_EQ(std::memcmp(planes.result.data<double>(), flat.result.data<double>(),
                        2 * 3 * 4 * sizeof(double)),
            0);
}

TEST(QuatmulCalls, EmptyArraysGiveEmptyResults) {
  struct Empty {
    mxClassID classid;
    std::vector<int> a, b, result;
  };
  const Empty cases[] = {
      {mxDOUBLE_CLASS, {0, 5, 3}, {0, 15}, {0, 5, 4}},
      {mxSINGLE_CLASS, {4, 0, 4}, {4, 0, 4}, {4, 0, 4}},
      {mxDOUBLE_CLASS, {0, 0, 4}, {0, 0, 4}, {0, 0, 4}},
  };
  for (const Empty &e : cases) {
    Array A(e.classid, e.a), B(e.classid, e.b);
    const Outcome outcome = call(1, {&A, &B});
    ASSERT_FALSE(outcome.raised) << outcome.message;
    EXPECT_EQ(outcome.result.extents(), e.result);
    EXPECT_EQ(mxGetClassID(outcome.result.get()), e.classid);
  }
}

}  // namespace
