// What the robustness tests of the modules share: arrays past the 32-bit
// bound on aliased pages, a module called on aliased inputs of any number,
// and running calls from several threads at once.
#ifndef QUAT_TESTS_ROBUST_H
#define QUAT_TESTS_ROBUST_H

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "harness.h"
#include "messages.h"

namespace robust {

// The buffer behind each plane of an aliased array, in bytes: large enough
// that the mappings stay far below the kernel's limit on their number.
constexpr size_t kPeriod = size_t(2) << 20;

// An aliased array of M×N×K elements of class T whose plane k repeats the
// values planes[k] (kPeriod bytes each); an empty Array where the address
// space does not allow it.
template <class T>
harness::Array aliased(int M, int N, int K, const std::vector<std::vector<T>> &planes) {
  const int extents[3] = {M, N, K};
  harness::Array array(standinCreateAliased(harness::classOf<T>(), 3, extents, kPeriod));
  if (array.get() == nullptr) return array;
  const size_t P = static_cast<size_t>(M) * static_cast<size_t>(N);
  for (int k = 0; k < K; ++k) std::memcpy(array.data<T>() + k * P, planes[k].data(), kPeriod);
  return array;
}

// Ordinary values, of magnitude below 2 and none of them special: the
// arrays past the bound test where the module reads and writes, which any
// distinct values show, and under QEMU such values take the host's own
// floating point rather than its slower emulation of special cases (a
// quarter of the time). Special values are the value tables' and the fuzz
// targets' to test.
template <class T>
std::vector<T> ordinaryValues(size_t count, std::mt19937_64 &random) {
  std::uniform_real_distribution<double> value(-2.0, 2.0);
  std::vector<T> values(count);
  for (T &v : values) v = static_cast<T>(value(random));
  return values;
}

// Ordinary values for each of K aliased planes.
template <class T>
std::vector<std::vector<T>> planeValues(int K, std::mt19937_64 &random) {
  std::vector<std::vector<T>> planes;
  for (int k = 0; k < K; ++k) planes.push_back(ordinaryValues<T>(kPeriod / sizeof(T), random));
  return planes;
}

// Calls the module with aliased results, returning the outcome and the
// seconds the call took.
inline harness::Outcome aliasedCall(std::initializer_list<const harness::Array *> inputs,
                                    double *seconds) {
  const harness::StandinSettings settings;
  settings.fillByte(0x5A);  // a slot the module never writes shows
  settings.aliasPeriod(kPeriod);
  const auto start = std::chrono::steady_clock::now();
  harness::Outcome outcome = harness::call(1, inputs);
  *seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return outcome;
}

inline std::string gib(double bytes) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f GiB", bytes / double(size_t(1) << 30));
  return text;
}

// Runs body(thread, failures) on several threads at once, released
// together; each failure is a line of text. Returns all failures.
inline std::vector<std::string> onThreads(
    int threads, const std::function<void(int, std::vector<std::string> &)> &body) {
  std::atomic<bool> go{false};
  std::vector<std::vector<std::string>> failures(threads);
  std::vector<std::thread> pool;
  for (int t = 0; t < threads; ++t)
    pool.emplace_back([&, t] {
      while (!go.load()) std::this_thread::yield();
      body(t, failures[t]);
    });
  go = true;
  for (std::thread &thread : pool) thread.join();
  std::vector<std::string> all;
  for (auto &list : failures) all.insert(all.end(), list.begin(), list.end());
  return all;
}

// The first few failures of a list, for a test's message.
inline std::string firstOf(const std::vector<std::string> &failures) {
  std::string text;
  for (size_t i = 0; i < failures.size() && i < 5; ++i) text += "\n  " + failures[i];
  return text + "\n  " + std::to_string(failures.size()) + " failures";
}

// 150 calls on each of 8 threads at once, oneCall(random, single) making
// each and returning what went wrong or nothing: none may fail, and every
// array they made is gone after.
template <class OneCall>
void expectConcurrentCalls(uint64_t seed, OneCall oneCall) {
  const long before = standinLiveArrays();
  const auto failures = onThreads(8, [&](int thread, std::vector<std::string> &failed) {
    std::mt19937_64 random(seed + thread);
    for (int i = 0; i < 150; ++i) {
      const std::string failure = oneCall(random, random() % 2 == 0);
      if (!failure.empty()) failed.push_back(failure);
    }
  });
  EXPECT_TRUE(failures.empty()) << firstOf(failures);
  EXPECT_EQ(standinLiveArrays(), before);
}

// The module on aliased inputs of M×N×planes[i] elements each, past the
// 32-bit bound (lastPlane·P, the offset of the last plane that matters,
// past 2^31 - 1; P = M·N a multiple of E, the elements of a plane's buffer):
// a result of M×N×resultPlanes of T, whose slot j of each plane must be
// reference(the input components of slot j, the result's components). The
// inputs come back unchanged. Skipped where the address space is short.
template <class T, class Reference>
void checkPastTheBound(const char *module, const std::vector<int> &planes, int resultPlanes,
                       int lastPlane, int M, int N, Reference reference) {
  const size_t P = static_cast<size_t>(M) * static_cast<size_t>(N);
  const size_t E = kPeriod / sizeof(T);
  ASSERT_GT(lastPlane * P, size_t(INT32_MAX));
  ASSERT_EQ(P % E, 0u);
  std::mt19937_64 random(planes[0] * 1000 + sizeof(T));
  std::vector<std::vector<std::vector<T>>> values;
  std::vector<harness::Array> inputs;
  for (int K : planes) {
    values.push_back(planeValues<T>(K, random));
    inputs.push_back(aliased<T>(M, N, K, values.back()));
    if (inputs.back().get() == nullptr)
      GTEST_SKIP() << "no address space for " << M << "x" << N << "x" << K << " aliased arrays";
  }
  std::vector<const harness::Array *> pointers;
  for (const harness::Array &a : inputs) pointers.push_back(&a);
  double seconds = 0;
  const harness::StandinSettings settings;
  settings.fillByte(0x5A);  // a slot the module never writes shows
  settings.aliasPeriod(kPeriod);
  std::vector<const mxArray *> prhs;
  for (const harness::Array *a : pointers) prhs.push_back(a->get());
  const auto start = std::chrono::steady_clock::now();
  const harness::Outcome outcome = harness::call(1, prhs);
  seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  settings.aliasPeriod(0);
  if (outcome.raised && outcome.message == messages::kOutOfMemory)
    GTEST_SKIP() << "no address space for the " << M << "x" << N << "x" << resultPlanes
                 << " result";
  ASSERT_FALSE(outcome.raised) << outcome.message;
  ASSERT_EQ(outcome.result.extents(), (std::vector<int>{M, N, resultPlanes}));
  ASSERT_EQ(mxGetClassID(outcome.result.get()), harness::classOf<T>());
  double bytes = double(P) * sizeof(T) * resultPlanes;
  for (int K : planes) bytes += double(P) * sizeof(T) * K;
  std::printf("%s %dx%dx%d %s: %zu positions, last plane at %zu, %s of arrays, %.2f s\n", module, M,
              N, planes[0], sizeof(T) == 8 ? "double" : "single", P, lastPlane * P,
              gib(bytes).c_str(), seconds);
  ::testing::Test::RecordProperty("seconds", std::to_string(seconds));

  // Every position p holds the inputs of slot p mod E, so slot j of each
  // result plane holds the reference's result on slot j of the inputs.
  std::vector<T> expected(resultPlanes * E), actual(resultPlanes * E);
  const T *r = outcome.result.data<T>();
  for (size_t j = 0; j < E; ++j) {
    T in[2][4], out[4];
    for (size_t i = 0; i < planes.size() && i < 2; ++i)
      for (int k = 0; k < planes[i]; ++k) in[i][k] = values[i][k][j];
    reference(in[0], in[1], out);
    for (int k = 0; k < resultPlanes; ++k) {
      expected[j + k * E] = out[k];
      actual[j + k * E] = r[j + k * P];
    }
  }
  EXPECT_TRUE(harness::sameElements(expected, actual.data()));
  for (size_t i = 0; i < planes.size(); ++i)
    for (int k = 0; k < planes[i]; ++k)
      EXPECT_EQ(std::memcmp(inputs[i].data<T>() + k * P, values[i][k].data(), kPeriod), 0)
          << "input " << i + 1 << " changed";
}

}  // namespace robust

#endif
