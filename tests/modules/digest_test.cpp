// Each module gives the same bytes on every platform: its results on one
// fixed input set rich in special values have the digests held here, which
// the Linux and the Windows module both must match. One program for every
// module, its tests picked by the module's name (--gtest_filter).
#include "digest.h"

#include <cinttypes>
#include <cstdio>

#include "harness.h"

using harness::Array;
using harness::classOf;

namespace {

// The inputs' extents (each M×N×planes or as given), the result's planes,
// and the digest of its data for double and for single.
struct Case {
  std::vector<std::vector<int>> inputs;
  int resultPlanes;
  uint64_t seed;
  bool single;
  uint64_t expected;
};

const int M = 37, N = 29;

template <class T>
uint64_t resultDigest(const Case &c) {
  std::vector<Array> in;
  std::vector<const mxArray *> prhs;
  uint64_t seed = c.seed;
  size_t resultCount = 1;
  for (const std::vector<int> &extents : c.inputs) {
    in.emplace_back(classOf<T>(), extents);
    in.back().set(digest::seededValues<T>(in.back().count(), seed++));
    prhs.push_back(in.back().get());
  }
  const harness::StandinSettings settings;
  settings.fillByte(0x5A);  // an element the module fails to write shows
  const harness::Outcome outcome = harness::call(1, prhs);
  EXPECT_FALSE(outcome.raised) << outcome.message;
  if (outcome.raised) return 0;
  for (int e : outcome.result.extents()) resultCount *= size_t(e);
  EXPECT_EQ(outcome.result.extents().back(), c.resultPlanes);
  return digest::of(outcome.result.data<T>(), resultCount);
}

void checkDigests(const char *module, const std::vector<Case> &cases) {
  for (const Case &c : cases) {
    const uint64_t actual = c.single ? resultDigest<float>(c) : resultDigest<double>(c);
    std::string shape;
    for (const std::vector<int> &extents : c.inputs) {
      shape += shape.empty() ? "" : " and ";
      for (size_t i = 0; i < extents.size(); ++i)
        shape += (i ? "x" : "") + std::to_string(extents[i]);
    }
    std::printf("%s %s %s: digest 0x%016" PRIx64 "\n", module, shape.c_str(),
                c.single ? "single" : "double", actual);
    EXPECT_EQ(actual, c.expected) << shape << (c.single ? ", single" : ", double");
  }
}

// Seeds as the tests had them: 5000 (quatmul) or 7000 (signum), plus 10·K,
// plus 1 for single; quatmul's B from the next seed.
TEST(QuatmulSameBytes, SeededSpecialValuesGiveTheKnownDigests) {
  checkDigests("quatmul", {
                              {{{M, N, 3}, {M, N, 3}}, 4, 5030, false, 0x5e64dacc17b614a2ull},
                              {{{M, N, 4}, {M, N, 4}}, 4, 5040, false, 0xecacfdd5eaf110b3ull},
                              {{{M, N, 3}, {M, N, 3}}, 4, 5031, true, 0xf626ec8250957c4full},
                              {{{M, N, 4}, {M, N, 4}}, 4, 5041, true, 0x51c7d7cd78a626ebull},
                          });
}

TEST(SignumSameBytes, SeededSpecialValuesGiveTheKnownDigests) {
  checkDigests("signum", {
                             {{{M, N, 3}}, 3, 7030, false, 0xfe128d24adbe559bull},
                             {{{M, N, 4}}, 4, 7040, false, 0x9d608e5698ec6e2eull},
                             {{{M, N, 3}}, 3, 7031, true, 0x5391e51b33b2e20eull},
                             {{{M, N, 4}}, 4, 7041, true, 0x97c371bae0a6d69full},
                         });
}

// Q and V of one size, and Q M×1×4 over V 1×N×3.
TEST(QuatrotSameBytes, SeededSpecialValuesGiveTheKnownDigests) {
  checkDigests("quatrot", {
                              {{{M, N, 4}, {M, N, 3}}, 3, 9000, false, 0xa1587af64bffc672ull},
                              {{{M, 1, 4}, {1, N, 3}}, 3, 9010, false, 0x0d2f067ffe1d463eull},
                              {{{M, N, 4}, {M, N, 3}}, 3, 9001, true, 0xc8edfa8a6c1b0848ull},
                              {{{M, 1, 4}, {1, N, 3}}, 3, 9011, true, 0x1bd1e93462fb68e0ull},
                          });
}

}  // namespace
