// The modules' speed, beside the data-movement limit, the SSE2 variants, a
// plain scalar loop and the peers (Eigen, Boost.Math). The module files are
// loaded and called through the stand-in host exactly as a host does: the
// inputs are made once, each call creates a fresh result, which the
// benchmark frees.
//
// Every result is created either in memory the host has used before, its
// pages already mapped in (the host's allocator keeps freed memory), or, for
// results of at least 128 KiB, as untouched zero pages that the module's
// first stores fault in (as glibc's calloc gives a large block). A case is
// named operation/type/implementation/positions, with /untouched after it in
// the second case: full/double/module/1000, full/double/module/10000000/untouched.
// At the end a table gives, per case, ns per position, GB/s (bytes read plus
// bytes written, 10^9 bytes per second) and the throughput relative to the
// data-movement limit of the same size and pages; with
// --benchmark_repetitions it uses the medians.
#include "bench.h"

#include <dlfcn.h>
#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <tuple>

#include "load.h"
#include "standin.h"

namespace bench {

namespace {

using bench::load;

// The smallest result the stand-in host creates as untouched pages when
// asked to (glibc's first threshold for mapping a block for itself).
constexpr std::ptrdiff_t untouchedFrom = std::ptrdiff_t(128) << 10;

enum Operation { kFull, kPure, kSignum4, kSignum3 };
const char *const operationNames[] = {"full", "pure", "signum4", "signum3"};
constexpr bool isProduct(Operation op) { return op == kFull || op == kPure; }
constexpr int planesOf(Operation op) { return op == kFull || op == kSignum4 ? 4 : 3; }

// The inputs of the case being measured: kept until a case needs others, so
// that the largest arrays exist once.
template <class T>
const Planes<T> &planesFor(int K, std::ptrdiff_t P) {
  static Planes<T> planes;
  if (planes.K != K || planes.P != P) {
    planes = Planes<T>();
    std::mt19937_64 random(K * 1000003 + P);
    std::uniform_real_distribution<T> value(-2, 2);
    planes.a.resize(K * P);
    planes.b.resize(K * P);
    for (T &x : planes.a) x = value(random);
    for (T &x : planes.b) x = value(random);
    planes.K = K;
    planes.P = P;
  }
  return planes;
}

template <class T>
mxArray *hostArray(const std::vector<T> &values, int K, std::ptrdiff_t P) {
  const int extents[3] = {static_cast<int>(P), 1, K};
  mxArray *array = mxCreateNumericArray_700(
      3, extents, sizeof(T) == 8 ? mxDOUBLE_CLASS : mxSINGLE_CLASS, mxREAL);
  std::memcpy(mxGetData(array), values.data(), values.size() * sizeof(T));
  return array;
}

// A module file called as the host calls it.
template <class T>
void moduleCall(benchmark::State &state, MexFunction f, Operation op, std::ptrdiff_t P) {
  const Planes<T> &planes = planesFor<T>(planesOf(op), P);
  const mxArray *inputs[2] = {hostArray(planes.a, planes.K, P), nullptr};
  const int nrhs = isProduct(op) ? 2 : 1;
  if (nrhs == 2) inputs[1] = hostArray(planes.b, planes.K, P);
  timeCalls(state, [&] {
    mxArray *outputs[1] = {nullptr};
    if (const char *message = standinCall(f, 1, outputs, nrhs, inputs)) {
      std::fprintf(stderr, "%s\n", message);
      std::exit(1);
    }
    mxDestroyArray(outputs[0]);
  });
  for (const mxArray *input : inputs) mxDestroyArray(const_cast<mxArray *>(input));
  setCounters(state, P, bytesPerPosition(isProduct(op), planes.K, sizeof(T)));
}

// The plain scalar loop, on the host's arrays like the modules.
template <class T>
void scalarLoop(benchmark::State &state, Operation op, std::ptrdiff_t P) {
  const Planes<T> &planes = planesFor<T>(planesOf(op), P);
  timeCalls(state, [&] {
    mxArray *result = freshArray<T>(P, isProduct(op) ? 4 : planes.K);
    T *r = static_cast<T *>(mxGetData(result));
    switch (op) {
      case kFull: scalarMultiplyFull(planes.a.data(), planes.b.data(), r, P); break;
      case kPure: scalarMultiplyPure(planes.a.data(), planes.b.data(), r, P); break;
      case kSignum4: scalarNormalizeFull(planes.a.data(), r, P); break;
      case kSignum3: scalarNormalizePure(planes.a.data(), r, P); break;
    }
    benchmark::ClobberMemory();
    mxDestroyArray(result);
  });
  setCounters(state, P, bytesPerPosition(isProduct(op), planes.K, sizeof(T)));
}

// The cases of one operation, type and size, in memory used before or, with
// untouched, on untouched pages (set while each case runs).
template <class T>
void registerCase(Operation op, std::ptrdiff_t P, bool untouched,
                  const std::map<std::string, MexFunction> &files) {
  const std::string prefix =
      std::string(operationNames[op]) + "/" + (sizeof(T) == 8 ? "double" : "single") + "/";
  const std::string suffix = "/" + std::to_string(P) + (untouched ? "/untouched" : "");
  const auto add = [&](const std::string &what, auto &&run) {
    benchmark::RegisterBenchmark((prefix + what + suffix).c_str(),
                                 [=](benchmark::State &state) {
                                   standinSetUntouchedPages(untouched);
                                   run(state);
                                   standinSetUntouchedPages(0);
                                 })
        ->Unit(benchmark::kMicrosecond)
        ->UseRealTime();
  };
  const std::string module = isProduct(op) ? "quatmul" : "signum";
  const std::pair<const char *, std::string> variants[] = {{"limit", "movement"},
                                                           {"limit_sse2", "movement_sse2"},
                                                           {"limit_nt", "movement_nt"},
                                                           {"module", module},
                                                           {"sse2", module + "_sse2"}};
  for (const auto &[variant, file] : variants) {
    MexFunction f = files.at(file);
    add(variant, [=](benchmark::State &state) { moduleCall<T>(state, f, op, P); });
  }
  add("scalar", [=](benchmark::State &state) { scalarLoop<T>(state, op, P); });
  if (isProduct(op)) {
    add("eigen",
        [=](benchmark::State &state) { eigenProduct<T>(state, planesFor<T>(planesOf(op), P)); });
    add("boost",
        [=](benchmark::State &state) { boostProduct<T>(state, planesFor<T>(planesOf(op), P)); });
  } else {
    add("eigen",
        [=](benchmark::State &state) { eigenNormalize<T>(state, planesFor<T>(planesOf(op), P)); });
  }
}

// The CPU measured on, as the system names it (its first processor in
// /proc/cpuinfo), and whether the modules take their AVX2 path on it: in
// the report's context, so that a run's file names its machine.
void describeCpu() {
  std::ifstream cpuinfo("/proc/cpuinfo");
  for (std::string line; std::getline(cpuinfo, line) && !line.empty();) {
    const size_t colon = line.find(':');
    if (colon == std::string::npos) continue;
    std::string key = line.substr(0, colon);
    key.erase(key.find_last_not_of(" \t") + 1);
    const std::string value = line.substr(std::min(line.size(), colon + 2));
    if (key == "model name" || key == "cpu family" || key == "model")
      benchmark::AddCustomContext("cpu " + key, value);
  }
  benchmark::AddCustomContext("cpu avx2", __builtin_cpu_supports("avx2") ? "yes" : "no");
}

// The console report, then the table of every case beside its limit.
class SummaryReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run> &runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run &run : runs) {
      if (run.error_occurred) continue;
      const bool aggregate = run.run_type == Run::RT_Aggregate;
      if (aggregate && run.aggregate_name != "median") continue;
      Entry &entry = entries_[run.run_name.function_name];
      if (aggregate)
        entry.median = true;
      else if (entry.median)
        continue;
      const double seconds = run.real_accumulated_time / static_cast<double>(run.iterations);
      entry.nsPerPosition = aggregate
                                ? run.GetAdjustedRealTime() * 1e3 / run.counters.at("positions")
                                : seconds * 1e9 / run.counters.at("positions");
      entry.bytes = run.counters.at("bytes_per_position");
    }
  }

  void Finalize() override {
    ConsoleReporter::Finalize();
    // operation/type/implementation/positions, ordered by operation, type,
    // size and implementation as registered
    struct Key {
      std::string op, type, impl;
      double positions;
      bool untouched;
      const Entry *entry;
    };
    std::vector<Key> keys;
    for (const auto &[name, entry] : entries_) {
      const size_t first = name.find('/'), second = name.find('/', first + 1),
                   third = name.find('/', second + 1);
      char *end;
      const double positions = std::strtod(name.c_str() + third + 1, &end);
      keys.push_back({name.substr(0, first), name.substr(first + 1, second - first - 1),
                      name.substr(second + 1, third - second - 1), positions,
                      std::strcmp(end, "/untouched") == 0, &entry});
    }
    const auto rank = [](const std::string &s, std::initializer_list<const char *> order) {
      int i = 0;
      for (const char *o : order) {
        if (s == o) return i;
        ++i;
      }
      return i;
    };
    const auto tuple = [&](const Key &k) {
      return std::make_tuple(rank(k.op, {"full", "pure", "signum4", "signum3"}),
                             rank(k.type, {"double", "single"}), k.positions, k.untouched,
                             rank(k.impl, {"limit", "limit_sse2", "limit_nt", "module", "sse2",
                                           "scalar", "eigen", "boost"}));
    };
    std::sort(keys.begin(), keys.end(),
              [&](const Key &x, const Key &y) { return tuple(x) < tuple(y); });
    std::printf("\n%-44s %10s %8s %9s\n", "case", "ns/pos", "GB/s", "vs limit");
    for (const Key &k : keys) {
      const Entry *limit = nullptr;
      for (const Key &l : keys)
        if (l.op == k.op && l.type == k.type && l.positions == k.positions &&
            l.untouched == k.untouched && l.impl == "limit")
          limit = l.entry;
      const std::string name = k.op + "/" + k.type + "/" + k.impl + "/" +
                               std::to_string(static_cast<long long>(k.positions)) +
                               (k.untouched ? "/untouched" : "");
      std::printf("%-44s %10.3f %8.2f", name.c_str(), k.entry->nsPerPosition,
                  k.entry->bytes / k.entry->nsPerPosition);
      if (limit) std::printf(" %9.2f", limit->nsPerPosition / k.entry->nsPerPosition);
      std::printf("\n");
    }
  }

 private:
  struct Entry {
    double nsPerPosition = 0, bytes = 0;
    bool median = false;
  };
  std::map<std::string, Entry> entries_;
};

}  // namespace
}  // namespace bench

int main(int argc, char **argv) {
  using namespace bench;
  benchmark::Initialize(&argc, argv);
  // In the first case the host keeps freed memory for its next arrays. Left
  // to its defaults, glibc would map fresh pages for some results past 128
  // KiB and for every one past 32 MiB; the second case, untouched pages,
  // has the stand-in host map those itself.
  mallopt(M_MMAP_THRESHOLD, 1 << 30);
  mallopt(M_TRIM_THRESHOLD, -1);
  // --sizes=1000,30000: the sizes to measure (positions), instead of all.
  std::vector<std::ptrdiff_t> sizes = {1000, 30000, 300000, 10000000};
  if (!bench::readSizes(argc, argv, &sizes)) return 2;
  const std::map<std::string, MexFunction> files = {
      {"quatmul", load(QUATMUL_FILE)},           {"signum", load(SIGNUM_FILE)},
      {"quatmul_sse2", load(QUATMUL_SSE2_FILE)}, {"signum_sse2", load(SIGNUM_SSE2_FILE)},
      {"movement", load(MOVEMENT_FILE)},         {"movement_sse2", load(MOVEMENT_SSE2_FILE)},
      {"movement_nt", load(MOVEMENT_NT_FILE)}};
  // Each size in used memory, then on untouched pages where the result is
  // large enough to be mapped for itself.
  for (std::ptrdiff_t P : sizes)
    for (bool untouched : {false, true})
      for (Operation op : {kFull, kSignum4, kPure, kSignum3}) {
        const std::ptrdiff_t resultElements = P * (isProduct(op) ? 4 : planesOf(op));
        if (!untouched || resultElements * sizeof(double) >= untouchedFrom)
          registerCase<double>(op, P, untouched, files);
        if (!untouched || resultElements * sizeof(float) >= untouchedFrom)
          registerCase<float>(op, P, untouched, files);
      }
  describeCpu();
  SummaryReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
}
