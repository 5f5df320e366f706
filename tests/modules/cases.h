// What the module tests' tables share: an input of any class, shape,
// complexity and sparsity, and a refused call with the message (and, where
// the module gives one, the identifier) it must raise, creating nothing.
#ifndef QUAT_TESTS_CASES_H
#define QUAT_TESTS_CASES_H

#include <string>
#include <vector>

#include "harness.h"

namespace cases {

// One input: full with these extents, or sparse (nzmax > 0) with extents
// {M, N}.
struct Input {
  mxClassID classid;
  std::vector<int> extents;
  mxComplexity complexity = mxREAL;
  size_t nzmax = 0;

  harness::Array make() const {
    if (nzmax > 0)
      return harness::Array::sparse(classid, extents[0], extents[1], nzmax, complexity);
    return harness::Array(classid, extents, complexity);
  }
};

struct Refusal {
  const char *name;
  int nlhs;
  std::vector<Input> inputs;
  std::string message;
  std::string identifier = "";  // empty: raised by mexErrMsgTxt
};

// Each case raises its message and identifier, leaves output slot 0 alone
// and creates no array.
inline void expectRefusals(const std::vector<Refusal> &refusals) {
  for (const Refusal &refusal : refusals) {
    SCOPED_TRACE(refusal.name);
    std::vector<harness::Array> in;
    for (const Input &input : refusal.inputs) in.push_back(input.make());
    std::vector<const mxArray *> prhs;
    for (const harness::Array &a : in) prhs.push_back(a.get());
    const harness::Outcome outcome = harness::call(refusal.nlhs, prhs);
    EXPECT_TRUE(outcome.raised);
    EXPECT_EQ(outcome.message, refusal.message);
    EXPECT_EQ(outcome.identifier, refusal.identifier);
    EXPECT_FALSE(outcome.slotTouched);
    EXPECT_EQ(outcome.arraysCreated, 0);
  }
}

}  // namespace cases

#endif
