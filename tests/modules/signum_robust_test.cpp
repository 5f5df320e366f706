// signum past the 32-bit bound and from several threads at once, through
// its built module file and the stand-in host.
#include "messages.h"
#include "reference.h"
#include "robust.h"

using harness::Array;
using harness::call;
using harness::classOf;
using harness::Outcome;

namespace {

// Positions P = M·N with (K - 1)·P, the offset of the last plane, past
// 2^31 - 1.
template <class T>
void checkPastTheBound(int K, int M, int N) {
  robust::checkPastTheBound<T>("signum", {K}, K, K - 1, M, N,
                               [K](const T *a, const T *, T *r) { reference::signum(K, a, r); });
}

TEST(SignumBeyond32Bit, FullSingle) { checkPastTheBound<float>(4, 683, 1 << 20); }
TEST(SignumBeyond32Bit, PureDouble) { checkPastTheBound<double>(3, 1 << 12, 1 << 18); }

// One call of random shape and data, or one refused for complexity;
// returns what went wrong, or nothing.
template <class T>
std::string oneCall(std::mt19937_64 &random) {
  const auto &sizes = harness::oddSizes();
  const auto [M, N] = sizes[random() % sizes.size()];
  const int K = random() % 2 ? 3 : 4;
  const size_t P = static_cast<size_t>(M) * N;
  const bool refused = random() % 6 == 0;
  Array A(classOf<T>(), {M, N, K}, refused ? mxCOMPLEX : mxREAL);
  const std::vector<T> a = harness::specialRichValues<T>(K * P, random);
  A.set(a);
  const Outcome outcome = call(1, {&A});
  std::ostringstream shape;
  shape << M << "x" << N << "x" << K << (sizeof(T) == 8 ? " double" : " single") << ": ";
  if (refused) {
    if (!outcome.raised || outcome.message != messages::kReal || outcome.slotTouched)
      return shape.str() + "complex A not refused as such: " + outcome.message;
    return "";
  }
  if (outcome.raised) return shape.str() + "raised " + outcome.message;
  if (outcome.result.extents() != std::vector<int>{M, N, K}) return shape.str() + "extents";
  std::vector<T> expected(K * P);
  reference::signumArray(K, a.data(), expected.data(), P);
  const auto same = harness::sameElements(expected, outcome.result.data<T>());
  if (!same) return shape.str() + same.message();
  if (std::memcmp(A.data<T>(), a.data(), a.size() * sizeof(T)) != 0)
    return shape.str() + "the input changed";
  return "";
}

TEST(SignumThreads, ConcurrentCallsEachGetTheirOwnResult) {
  robust::expectConcurrentCalls(2424, [](std::mt19937_64 &random, bool single) {
    return single ? oneCall<float>(random) : oneCall<double>(random);
  });
}

}  // namespace
