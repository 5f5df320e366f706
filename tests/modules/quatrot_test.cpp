// quatrot through its built module file and the stand-in host, held to
// quatmul's module file (the second on the command line): two_quatmuls.h.
#include <cstdio>
#include <limits>
#include <string>

#include "cases.h"
#include "harness.h"
#include "messages.h"
#include "two_quatmuls.h"

using harness::Array;
using harness::call;
using harness::classOf;
using harness::Outcome;

namespace {

using namespace messages::quatrot;

const mxClassID D = mxDOUBLE_CLASS, S = mxSINGLE_CLASS, I32 = mxINT32_CLASS;
const mxComplexity R = mxREAL, C = mxCOMPLEX;

// A refusal's expected text: its format with the received sizes or classes.
constexpr auto &text = messages::formatted;

using cases::Refusal;

// In the order the checks are tried: each case passes every check before
// the one it fails.
std::vector<Refusal> refusals() {
  const std::vector<int> q = {2, 3, 4}, v = {2, 3, 3};
  std::vector<int> many(17, 1);
  many[2] = 4;
  many[16] = 2;
  return {
      {"no inputs", 1, {}, text(kInputs, 0), kInputsId},
      {"one input", 1, {{D, q}}, text(kInputs, 1), kInputsId},
      {"three inputs, two outputs", 2, {{D, q}, {D, v}, {D, v}}, text(kInputs, 3), kInputsId},
      {"two outputs", 2, {{D, q}, {D, v}}, text(kOutputs, 2), kOutputsId},
      {"three outputs, Q malformed", 3, {{I32, {2}}, {D, {2}}}, text(kOutputs, 3), kOutputsId},
      {"Q 1x4", 1, {{D, {1, 4}}, {D, {1, 1, 3}}}, text(kQshape, "1x4", kQhintOne), kQshapeId},
      {"Q 4x1", 1, {{D, {4, 1}}, {D, {1, 1, 3}}}, text(kQshape, "4x1", kQhintOne), kQshapeId},
      {"Q 2x2", 1, {{D, {2, 2}}, {D, {1, 1, 3}}}, text(kQshape, "2x2", kQhintOne), kQshapeId},
      {"Q 5x4", 1, {{S, {5, 4}}, {S, v}}, text(kQshape, "5x4", kQhintRows), kQshapeId},
      {"Q 0x4", 1, {{D, {0, 4}}, {D, v}}, text(kQshape, "0x4", kQhintRows), kQshapeId},
      {"Q 1x8", 1, {{D, {1, 8}}, {D, v}}, text(kQshape, "1x8", ""), kQshapeId},
      {"Q 2x3x3", 1, {{D, {2, 3, 3}}, {D, v}}, text(kQshape, "2x3x3", ""), kQshapeId},
      {"Q 2x2x4x2", 1, {{D, {2, 2, 4, 2}}, {D, v}}, text(kQshape, "2x2x4x2", ""), kQshapeId},
      {"Q of 17 dimensions",
       1,
       {{D, many}, {D, v}},
       text(kQshape, "1x1x4x1x1x1x1x1x1x1x1x1x1x1x1x1x...", ""),
       kQshapeId},
      {"Q sparse 2x4", 1, {{D, {2, 4}, R, 1}, {D, v}}, text(kQshape, "2x4", kQhintRows), kQshapeId},
      {"Q int32 1x4, V malformed",
       1,
       {{I32, {1, 4}}, {I32, {3}}},
       text(kQshape, "1x4", kQhintOne),
       kQshapeId},
      {"V 1x3", 1, {{D, q}, {D, {1, 3}}}, text(kVshape, "1x3", kVhintOne), kVshapeId},
      {"V 3x1", 1, {{D, q}, {D, {3, 1}}}, text(kVshape, "3x1", kVhintOne), kVshapeId},
      {"V 7x3", 1, {{D, q}, {D, {7, 3}}}, text(kVshape, "7x3", kVhintRows), kVshapeId},
      {"V 1x6", 1, {{D, q}, {D, {1, 6}}}, text(kVshape, "1x6", ""), kVshapeId},
      {"V 2x3x4", 1, {{D, q}, {D, q}}, text(kVshape, "2x3x4", ""), kVshapeId},
      {"V sparse", 1, {{D, q}, {D, {7, 3}, R, 2}}, text(kVshape, "7x3", kVhintRows), kVshapeId},
      {"first extents 2 and 3",
       1,
       {{D, {2, 3, 4}}, {D, {3, 1, 3}}},
       text(kSizes, "2x3x4", "3x1x3"),
       kSizesId},
      {"second extents 3 and 2",
       1,
       {{D, {1, 3, 4}}, {D, {1, 2, 3}}},
       text(kSizes, "1x3x4", "1x2x3"),
       kSizesId},
      {"second extents 3 and 0",
       1,
       {{S, {1, 3, 4}}, {S, {5, 0, 3}}},
       text(kSizes, "1x3x4", "5x0x3"),
       kSizesId},
      {"first extents 0 and 2, int32",
       1,
       {{I32, {0, 1, 4}}, {D, {2, 1, 3}}},
       text(kSizes, "0x1x4", "2x1x3"),
       kSizesId},
      {"Q int32", 1, {{I32, q}, {D, v}}, text(kQclass, "int32"), kClassId},
      {"Q logical, V int32",
       1,
       {{mxLOGICAL_CLASS, q}, {I32, v}},
       text(kQclass, "logical"),
       kClassId},
      {"Q complex int32", 1, {{I32, q, C}, {D, v}}, text(kQclass, "int32"), kClassId},
      {"V uint8", 1, {{D, q}, {mxUINT8_CLASS, v}}, text(kVclass, "uint8"), kClassId},
      {"V char, Q complex", 1, {{D, q, C}, {mxCHAR_CLASS, v}}, text(kVclass, "char"), kClassId},
      {"Q complex", 1, {{D, q, C}, {D, v}}, kQcomplex, kComplexId},
      {"Q complex, V single", 1, {{D, q, C}, {S, v}}, kQcomplex, kComplexId},
      {"V complex", 1, {{S, q}, {S, v, C}}, kVcomplex, kComplexId},
      {"V complex, no output", 0, {{D, {1, 1, 4}}, {D, {1, 1, 3}, C}}, kVcomplex, kComplexId},
      {"Q double, V single", 1, {{D, q}, {S, v}}, text(kClasses, "double", "single"), kClassesId},
      {"Q single, V double",
       1,
       {{S, {1, 1, 4}}, {D, {4, 5, 3}}},
       text(kClasses, "single", "double"),
       kClassesId},
  };
}

TEST(QuatrotRefusals, EachRaisesItsMessageAndIdentifierAndCreatesNothing) {
  cases::expectRefusals(refusals());
}

// The class names of the class refusals, one per class id.
TEST(QuatrotRefusals, NameEveryClass) {
  const std::pair<int, const char *> names[] = {
      {1, "cell"},    {2, "struct"},  {3, "logical"},          {4, "char"},    {8, "int8"},
      {9, "uint8"},   {10, "int16"},  {11, "uint16"},          {12, "int32"},  {13, "uint32"},
      {14, "int64"},  {15, "uint64"}, {16, "function_handle"}, {0, "unknown"}, {5, "unknown"},
      {17, "unknown"}};
  for (const auto &[id, name] : names) {
    SCOPED_TRACE(name);
    Array Q(static_cast<mxClassID>(id), {1, 1, 4}), V(D, {1, 1, 3});
    const Outcome outcome = call(1, {&Q, &V});
    EXPECT_EQ(outcome.message, text(kQclass, name));
    EXPECT_EQ(outcome.identifier, kClassId);
  }
}

template <class T>
struct Rotation {
  const char *name;
  std::vector<int> q;  // Q's extents, then V's and the result's
  std::vector<T> qValues;
  std::vector<int> v;
  std::vector<T> vValues;
  std::vector<int> r;
  std::vector<T> rValues;
};

template <class T>
std::vector<Rotation<T>> rotations() {
  const T z = T(0);
  return {
      {"the identity", {1, 1, 4}, {1, 0, 0, 0}, {1, 1, 3}, {1, 2, 3}, {1, 1, 3}, {1, 2, 3}},
      {"(1,1,0,0): a quarter turn about i, scaled by 2",
       {1, 1, 4},
       {1, 1, 0, 0},
       {1, 1, 3},
       {1, 2, 3},
       {1, 1, 3},
       {2, -6, 4}},
      {"two rotations over two points",
       {2, 1, 4},
       {1, 1, 0, 1, 0, 0, 0, 0},
       {1, 2, 3},
       {1, 0, 2, 0, 3, 1},
       {2, 2, 3},
       {1, 2, z, z, 2, -6, z, -2, 3, 4, 1, z}},
      {"one rotation over a 2x1 grid",
       {1, 1, 4},
       {1, 1, 0, 0},
       {2, 1, 3},
       {1, 0, 2, 0, 3, 1},
       {2, 1, 3},
       {2, z, -6, -2, 4, z}},
      {"0 rows against 1", {0, 1, 4}, {}, {1, 5, 3}, std::vector<T>(15, 1), {0, 5, 3}, {}},
      {"1 column against 0", {2, 1, 4}, std::vector<T>(8, 1), {1, 0, 3}, {}, {2, 0, 3}, {}},
      {"no positions", {0, 0, 4}, {}, {0, 0, 3}, {}, {0, 0, 3}, {}},
  };
}

template <class T>
void checkRotations() {
  for (const Rotation<T> &rotation : rotations<T>()) {
    SCOPED_TRACE(std::string(rotation.name) + (sizeof(T) == 8 ? ", double" : ", single"));
    Array Q(classOf<T>(), rotation.q), V(classOf<T>(), rotation.v);
    Q.set(rotation.qValues);
    V.set(rotation.vValues);
    const Outcome outcome = call(1, {&Q, &V});
    ASSERT_FALSE(outcome.raised) << outcome.message;
    EXPECT_EQ(mxGetClassID(outcome.result.get()), classOf<T>());
    EXPECT_FALSE(mxIsComplex(outcome.result.get()));
    ASSERT_EQ(outcome.result.extents(), rotation.r);
    EXPECT_TRUE(harness::sameElements(rotation.rValues, outcome.result.data<T>()));
  }
}

TEST(QuatrotValues, DocumentedCasesBitForBit) {
  checkRotations<double>();
  checkRotations<float>();
}

TEST(QuatrotCalls, NoOutputRequestedStillFillsSlotZero) {
  Array Q(S, {1, 1, 4}), V(S, {1, 1, 3});
  Q.set<float>({1, 1, 0, 0});
  V.set<float>({1, 2, 3});
  const Outcome outcome = call(0, {&Q, &V});
  ASSERT_FALSE(outcome.raised) << outcome.message;
  ASSERT_TRUE(outcome.slotTouched);
  EXPECT_TRUE(harness::sameElements<float>({2, -6, 4}, outcome.result.data<float>()));
}

// Q and V of random data rich in special values, with their first two
// extents in every way they expand (equal, or one of the two 1) to each
// result size (rows and columns from sizes), at a data offset: quatrot's
// result bit for bit the two-quatmul idiom's, and the inputs unchanged.
template <class T>
void checkAgainstQuatmul(size_t offset, const std::vector<std::pair<int, int>> &sizes) {
  std::mt19937_64 random(20270102 + offset);
  const harness::StandinSettings settings;
  settings.fillByte(0x5A);  // an element the module fails to write shows
  for (auto [rows, columns] : sizes) {
    const std::pair<int, int> rowPairs[] = {{rows, rows}, {1, rows}, {rows, 1}};
    const std::pair<int, int> columnPairs[] = {{columns, columns}, {1, columns}, {columns, 1}};
    for (auto [M, K] : rowPairs)
      for (auto [N, L] : columnPairs) {
        SCOPED_TRACE(::testing::Message()
                     << "Q " << M << "x" << N << "x4, V " << K << "x" << L << "x3"
                     << (sizeof(T) == 8 ? " double" : " single") << ", data offset " << offset);
        const std::vector<T> q = harness::specialRichValues<T>(size_t(M) * N * 4, random);
        const std::vector<T> v = harness::specialRichValues<T>(size_t(K) * L * 3, random);
        const std::vector<T> expected = two_quatmuls::rotation(q, v, M, N, K, L, rows, columns);
        settings.dataOffset(offset);
        Array Q(classOf<T>(), {M, N, 4}), V(classOf<T>(), {K, L, 3});
        Q.set(q);
        V.set(v);
        const Outcome outcome = call(1, {&Q, &V});
        settings.dataOffset(0);
        ASSERT_FALSE(outcome.raised) << outcome.message;
        ASSERT_EQ(outcome.result.extents(), (std::vector<int>{rows, columns, 3}));
        EXPECT_TRUE(harness::sameElements(expected, outcome.result.data<T>()));
        EXPECT_TRUE(Q.holds(q)) << "Q changed";
        EXPECT_TRUE(V.holds(v)) << "V changed";
      }
  }
}

// Every count of positions from 0 to 40 along either extent, the other 1 to
// 3: the vector paths' tails in every layout of the expansion.
std::vector<std::pair<int, int>> everySmallSize() {
  std::vector<std::pair<int, int>> sizes;
  for (int count = 0; count <= 40; ++count)
    for (int other = 1; other <= 3; ++other) {
      sizes.push_back({count, other});
      if (other != 1 || count != 1) sizes.push_back({other, count});
    }
  return sizes;
}

TEST(QuatrotDifferential, MatchesTwoQuatmulsAtEverySmallSize) {
  for (size_t offset : {size_t(0), sizeof(double)})
    checkAgainstQuatmul<double>(offset, everySmallSize());
  for (size_t offset : {size_t(0), sizeof(float)})
    checkAgainstQuatmul<float>(offset, everySmallSize());
}

TEST(QuatrotDifferential, MatchesTwoQuatmulsOnSpecialValues) {
  const std::vector<std::pair<int, int>> sizes = {{61, 67}, {1, 1021}, {97, 5}, {1, 8199}};
  checkAgainstQuatmul<double>(0, sizes);
  checkAgainstQuatmul<float>(sizeof(float), sizes);
}

}  // namespace
