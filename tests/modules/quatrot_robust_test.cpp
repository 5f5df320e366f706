// quatrot past the 32-bit bound and from several threads at once, through
// its built module file and the stand-in host, held to quatmul's module
// file (two_quatmuls.h).
#include "messages.h"
#include "robust.h"
#include "two_quatmuls.h"

using harness::Array;
using harness::call;
using harness::classOf;
using harness::Outcome;

namespace {

// A result of rows×columns×3 elements, 3·P past 2^31 - 1 (its last plane's
// elements at offsets past the bound), on aliased pages: rows E, the elements in a plane's
// buffer, so that slot j of each result plane is row j of every column.
// With expandV, Q rows×1×4 over V 1×columns×3, where slot j holds the last
// column's rotation; else Q 1×1×4 over an aliased V of rows×columns×3.
template <class T>
void checkPastTheBound(int rows, int columns, bool expandV) {
  const size_t P = static_cast<size_t>(rows) * static_cast<size_t>(columns);
  const size_t E = robust::kPeriod / sizeof(T);
  ASSERT_GT(3 * P, size_t(INT32_MAX));
  ASSERT_EQ(size_t(rows), E);
  std::mt19937_64 random(rows + sizeof(T));
  // Q: one quaternion per slot (rows×1×4), or one for all (1×1×4) against
  // an aliased V.
  const int qRows = expandV ? rows : 1;
  const std::vector<T> q = robust::ordinaryValues<T>(size_t(qRows) * 4, random);
  Array Q(classOf<T>(), {qRows, 1, 4});
  Q.set(q);
  const auto planes = robust::planeValues<T>(3, random);
  std::vector<T> v(3 * size_t(columns));
  Array V;
  if (expandV) {
    V = Array(classOf<T>(), {1, columns, 3});
    v = robust::ordinaryValues<T>(v.size(), random);
    V.set(v);
  } else {
    V = robust::aliased<T>(rows, columns, 3, planes);
    if (V.get() == nullptr) GTEST_SKIP() << "no address space for the aliased V";
  }
  double seconds = 0;
  const Outcome outcome = robust::aliasedCall({&Q, &V}, &seconds);
  if (outcome.raised && outcome.message == messages::kOutOfMemory)
    GTEST_SKIP() << "no address space for the " << rows << "x" << columns << "x3 result";
  ASSERT_FALSE(outcome.raised) << outcome.message;
  ASSERT_EQ(outcome.result.extents(), (std::vector<int>{rows, columns, 3}));
  ASSERT_EQ(mxGetClassID(outcome.result.get()), classOf<T>());
  std::printf("quatrot %dx1x4 over %dx%dx3 %s: %zu positions, last result element at %zu, %.2f s\n",
              qRows, expandV ? 1 : rows, columns, sizeof(T) == 8 ? "double" : "single", P,
              3 * P - 1, seconds);
  ::testing::Test::RecordProperty("seconds", std::to_string(seconds));

  // Slot j of each result plane: Q's quaternion of slot j (or its one)
  // turning V's last column's vector (or V's slot j), by two quatmuls on E
  // positions.
  std::vector<T> qSlots(4 * E), vSlots(3 * E);
  for (size_t j = 0; j < E; ++j) {
    for (int k = 0; k < 4; ++k) qSlots[j + k * E] = q[k * size_t(qRows) + (expandV ? j : 0)];
    for (int k = 0; k < 3; ++k)
      vSlots[j + k * E] = expandV ? v[k * size_t(columns) + columns - 1] : planes[k][j];
  }
  const std::vector<T> expected =
      two_quatmuls::rotation(qSlots, vSlots, int(E), 1, int(E), 1, int(E), 1);
  std::vector<T> actual(3 * E);
  const T *r = outcome.result.data<T>();
  for (size_t j = 0; j < E; ++j)
    for (int k = 0; k < 3; ++k) actual[j + k * E] = r[j + k * P];
  EXPECT_TRUE(harness::sameElements(expected, actual.data()));
  EXPECT_TRUE(Q.holds(q)) << "Q changed";
}

// One quaternion over an aliased grid, and rows of quaternions over a row
// of vectors (the expansion), each past the bound.
TEST(QuatrotBeyond32Bit, OneQuaternionOverAGridSingle) {
  checkPastTheBound<float>(1 << 19, 1366, false);
}
TEST(QuatrotBeyond32Bit, RowsOverColumnsDouble) { checkPastTheBound<double>(1 << 18, 2732, true); }

// One call of random shapes, expansion and data, or one refused for V's
// class; returns what went wrong, or nothing.
template <class T>
std::string oneCall(std::mt19937_64 &random) {
  using Other = typename std::conditional<sizeof(T) == 8, float, double>::type;
  const int extents[] = {0, 1, 2, 3, 5, 8, 17, 33};
  const int rows = extents[random() % 8], columns = extents[random() % 8];
  const int M = random() % 3 ? rows : 1, K = M == 1 || random() % 2 ? rows : 1;
  const int N = random() % 3 ? columns : 1, L = N == 1 || random() % 2 ? columns : 1;
  const bool refused = random() % 6 == 0;
  const std::vector<T> q = harness::specialRichValues<T>(size_t(M) * N * 4, random);
  const std::vector<T> v = harness::specialRichValues<T>(size_t(K) * L * 3, random);
  Array Q(classOf<T>(), {M, N, 4}), V(refused ? classOf<Other>() : classOf<T>(), {K, L, 3});
  Q.set(q);
  if (!refused) V.set(v);
  const Outcome outcome = call(1, {&Q, &V});
  std::ostringstream shape;
  shape << M << "x" << N << "x4 over " << K << "x" << L << "x3"
        << (sizeof(T) == 8 ? " double" : " single") << ": ";
  if (refused) {
    if (!outcome.raised || outcome.identifier != messages::quatrot::kClassesId ||
        outcome.slotTouched)
      return shape.str() + "V of another class not refused as such: " + outcome.message;
    return "";
  }
  if (outcome.raised) return shape.str() + "raised " + outcome.message;
  if (outcome.result.extents() != std::vector<int>{rows, columns, 3})
    return shape.str() + "extents";
  const std::vector<T> expected = two_quatmuls::rotation(q, v, M, N, K, L, rows, columns);
  const auto same = harness::sameElements(expected, outcome.result.data<T>());
  if (!same) return shape.str() + same.message();
  if (!Q.holds(q) || !V.holds(v)) return shape.str() + "an input changed";
  return "";
}

TEST(QuatrotThreads, ConcurrentCallsEachGetTheirOwnResult) {
  robust::expectConcurrentCalls(4343, [](std::mt19937_64 &random, bool single) {
    return single ? oneCall<float>(random) : oneCall<double>(random);
  });
}

}  // namespace
