// quatmul past the 32-bit bound and from several threads at once, through
// its built module file and the stand-in host.
#include "messages.h"
#include "reference.h"
#include "robust.h"

using harness::Array;
using harness::call;
using harness::classOf;
using harness::Outcome;

namespace {

// Positions P = M·N with 3·P, the offset of the last result plane (and the
// element count of a pure input), past 2^31 - 1.
template <class T>
void checkPastTheBound(int K, int M, int N) {
  robust::checkPastTheBound<T>("quatmul", {K, K}, 4, 3, M, N, [K](const T *a, const T *b, T *c) {
    reference::product(K, a, b, c);
  });
}

TEST(QuatmulBeyond32Bit, PureSingle) { checkPastTheBound<float>(3, 683, 1 << 20); }
TEST(QuatmulBeyond32Bit, FullDouble) { checkPastTheBound<double>(4, 2731, 1 << 18); }

// One call of random shape and data, or one refused for B's class; returns
// what went wrong, or nothing.
template <class T>
std::string oneCall(std::mt19937_64 &random) {
  using Other = typename std::conditional<sizeof(T) == 8, float, double>::type;
  const auto &sizes = harness::oddSizes();
  const auto [M, N] = sizes[random() % sizes.size()];
  const int K = random() % 2 ? 3 : 4;
  const size_t P = static_cast<size_t>(M) * N;
  const bool refused = random() % 6 == 0;
  Array A(classOf<T>(), {M, N, K}), B(refused ? classOf<Other>() : classOf<T>(), {M, N, K});
  const std::vector<T> a = harness::specialRichValues<T>(K * P, random);
  const std::vector<T> b = harness::specialRichValues<T>(K * P, random);
  A.set(a);
  if (!refused) B.set(b);
  const Outcome outcome = call(1, {&A, &B});
  std::ostringstream shape;
  shape << M << "x" << N << "x" << K << (sizeof(T) == 8 ? " double" : " single") << ": ";
  if (refused) {
    if (!outcome.raised || outcome.message != messages::quatmul::kSameClass || outcome.slotTouched)
      return shape.str() + "B of another class not refused as such: " + outcome.message;
    return "";
  }
  if (outcome.raised) return shape.str() + "raised " + outcome.message;
  if (outcome.result.extents() != std::vector<int>{M, N, 4}) return shape.str() + "extents";
  std::vector<T> expected(4 * P);
  reference::productArray(K, a.data(), b.data(), expected.data(), P);
  const auto same = harness::sameElements(expected, outcome.result.data<T>());
  if (!same) return shape.str() + same.message();
  if (std::memcmp(A.data<T>(), a.data(), a.size() * sizeof(T)) != 0 ||
      std::memcmp(B.data<T>(), b.data(), b.size() * sizeof(T)) != 0)
    return shape.str() + "an input changed";
  return "";
}

TEST(QuatmulThreads, ConcurrentCallsEachGetTheirOwnResult) {
  robust::expectConcurrentCalls(4242, [](std::mt19937_64 &random, bool single) {
    return single ? oneCall<float>(random) : oneCall<double>(random);
  });
}

}  // namespace
