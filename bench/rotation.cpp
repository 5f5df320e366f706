// quatrot's speed: its module file against the arithmetic bound of its
// formulas (rotation_bound.cpp, the same two products by hand in AVX2), the
// same-bytes limit (movement.cpp reading Q and V and writing R, computing
// nothing), its SSE2 variant and the peers (Eigen's q * v, Boost's q·v·q̄),
// on Q and V of one size (P×1×4 and P×1×3); and with expansion, Q T×1×4
// over V 1×K×3 (a T×K×3 result), per result position. Loaded and called
// through the stand-in host as a host does; each call creates a fresh
// result. Cases are named rotate/TYPE/IMPLEMENTATION/POSITIONS and
// expand/TYPE/module/TxK; the table at the end gives ns per result position
// and the ratios the benchmark is read for.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <Eigen/Geometry>
#include <boost/math/quaternion.hpp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <new>
#include <random>
#include <string>
#include <vector>

#include "bench.h"
#include "load.h"
#include "standin.h"

namespace {

using bench::load;
using bench::setCounters;

template <class T>
constexpr mxClassID classOf() {
  return sizeof(T) == 8 ? mxDOUBLE_CLASS : mxSINGLE_CLASS;
}

// A host array of M×N×K random values of ordinary size.
template <class T>
mxArray *randomArray(int M, int N, int K, unsigned seed) {
  const int extents[3] = {M, N, K};
  mxArray *array = mxCreateNumericArray_700(3, extents, classOf<T>(), mxREAL);
  std::mt19937_64 random(seed);
  std::uniform_real_distribution<T> value(-2, 2);
  T *x = static_cast<T *>(mxGetData(array));
  for (size_t i = 0; i < size_t(M) * N * K; ++i) x[i] = value(random);
  return array;
}

// Q M×N×4 and V K×L×3, made once per case.
struct Inputs {
  mxArray *Q, *V;
};

template <class T>
Inputs inputs(int M, int N, int K, int L) {
  return {randomArray<T>(M, N, 4, 1), randomArray<T>(K, L, 3, 2)};
}

void destroy(const Inputs &in) {
  mxDestroyArray(in.Q);
  mxDestroyArray(in.V);
}

void callModule(benchmark::State &state, MexFunction f, const Inputs &in, double positions,
                double bytes) {
  const mxArray *prhs[2] = {in.Q, in.V};
  const auto once = [&] {
    mxArray *plhs[1] = {nullptr};
    if (const char *message = standinCall(f, 1, plhs, 2, prhs)) {
      std::fprintf(stderr, "%s\n", message);
      std::exit(1);
    }
    mxDestroyArray(plhs[0]);
  };
  once();
  for (auto _ : state) once();
  setCounters(state, positions, bytes);
}

template <class T>
void eigenRotation(benchmark::State &state, std::ptrdiff_t P) {
  using Q = Eigen::Quaternion<T>;
  using V = Eigen::Matrix<T, 3, 1>;
  const Inputs in = inputs<T>(int(P), 1, int(P), 1);
  const T *q = static_cast<const T *>(mxGetData(in.Q)),
          *v = static_cast<const T *>(mxGetData(in.V));
  std::vector<Q> qs(P);
  std::vector<V> vs(P);
  for (std::ptrdiff_t p = 0; p < P; ++p) {
    qs[p] = Q(q[p], q[p + P], q[p + 2 * P], q[p + 3 * P]);
    vs[p] = V(v[p], v[p + P], v[p + 2 * P]);
  }
  destroy(in);
  const int extents[3] = {int(P), 1, 3};
  const auto once = [&] {
    mxArray *result = mxCreateNumericArray_700(3, extents, classOf<T>(), mxREAL);
    V *r = static_cast<V *>(mxGetData(result));
    for (std::ptrdiff_t p = 0; p < P; ++p) new (r + p) V(qs[p] * vs[p]);
    benchmark::ClobberMemory();
    mxDestroyArray(result);
  };
  once();
  for (auto _ : state) once();
  setCounters(state, double(P), 10 * sizeof(T));
}

template <class T>
void boostRotation(benchmark::State &state, std::ptrdiff_t P) {
  using Q = boost::math::quaternion<T>;
  const Inputs in = inputs<T>(int(P), 1, int(P), 1);
  const T *q = static_cast<const T *>(mxGetData(in.Q)),
          *v = static_cast<const T *>(mxGetData(in.V));
  std::vector<Q> qs(P), vs(P);
  for (std::ptrdiff_t p = 0; p < P; ++p) {
    qs[p] = Q(q[p], q[p + P], q[p + 2 * P], q[p + 3 * P]);
    vs[p] = Q(T(0), v[p], v[p + P], v[p + 2 * P]);
  }
  destroy(in);
  const int extents[3] = {int(P), 1, 3};
  const auto once = [&] {
    mxArray *result = mxCreateNumericArray_700(3, extents, classOf<T>(), mxREAL);
    T *r = static_cast<T *>(mxGetData(result));
    for (std::ptrdiff_t p = 0; p < P; ++p) {
      const Q c = qs[p] * vs[p] * boost::math::conj(qs[p]);
      r[3 * p] = c.R_component_2();
      r[3 * p + 1] = c.R_component_3();
      r[3 * p + 2] = c.R_component_4();
    }
    benchmark::ClobberMemory();
    mxDestroyArray(result);
  };
  once();
  for (auto _ : state) once();
  setCounters(state, double(P), 10 * sizeof(T));
}

// The bound must compute what the module computes: one comparison, bit for
// bit, before anything is measured.
template <class T>
void checkBound(MexFunction module, MexFunction bound) {
  const Inputs in = inputs<T>(1003, 1, 1003, 1);
  const mxArray *prhs[2] = {in.Q, in.V};
  mxArray *a[1] = {nullptr}, *b[1] = {nullptr};
  if (standinCall(module, 1, a, 2, prhs) || standinCall(bound, 1, b, 2, prhs) ||
      std::memcmp(mxGetData(a[0]), mxGetData(b[0]), 3 * 1003 * sizeof(T)) != 0) {
    std::fprintf(stderr, "the bound computes other bits than quatrot\n");
    std::exit(1);
  }
  mxDestroyArray(a[0]);
  mxDestroyArray(b[0]);
  destroy(in);
}

template <class T>
void registerCases(std::ptrdiff_t P, const std::map<std::string, MexFunction> &files) {
  const std::string type = sizeof(T) == 8 ? "double" : "single";
  const double bytes = 10 * sizeof(T);  // 4 + 3 read, 3 written
  const std::pair<const char *, const char *> modules[] = {{"limit", "movement"},
                                                           {"bound", "rotation_bound"},
                                                           {"module", "quatrot"},
                                                           {"sse2", "quatrot_sse2"}};
  for (const auto &[impl, file] : modules) {
    const MexFunction f = files.at(file);
    benchmark::RegisterBenchmark(("rotate/" + type + "/" + impl + "/" + std::to_string(P)).c_str(),
                                 [=](benchmark::State &state) {
                                   const Inputs in = inputs<T>(int(P), 1, int(P), 1);
                                   callModule(state, f, in, double(P), bytes);
                                   destroy(in);
                                 })
        ->Unit(benchmark::kMicrosecond)
        ->UseRealTime();
  }
  benchmark::RegisterBenchmark(("rotate/" + type + "/eigen/" + std::to_string(P)).c_str(),
                               [=](benchmark::State &state) { eigenRotation<T>(state, P); })
      ->Unit(benchmark::kMicrosecond)
      ->UseRealTime();
  benchmark::RegisterBenchmark(("rotate/" + type + "/boost/" + std::to_string(P)).c_str(),
                               [=](benchmark::State &state) { boostRotation<T>(state, P); })
      ->Unit(benchmark::kMicrosecond)
      ->UseRealTime();
  // The same number of result positions from T rotations over K vectors.
  for (int T_ : {8, 250, 1000}) {
    if (P % T_ != 0 || P / T_ < 1) continue;
    const int K = int(P / T_);
    const MexFunction f = files.at("quatrot");
    benchmark::RegisterBenchmark(
        ("expand/" + type + "/module/" + std::to_string(T_) + "x" + std::to_string(K)).c_str(),
        [=](benchmark::State &state) {
          const Inputs in = inputs<T>(T_, 1, 1, K);
          callModule(state, f, in, double(P), 3 * sizeof(T));
          destroy(in);
        })
        ->Unit(benchmark::kMicrosecond)
        ->UseRealTime();
  }
}

// The console report, then ns per result position and the ratios.
class SummaryReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run> &runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run &run : runs) {
      if (run.error_occurred) continue;
      const bool aggregate = run.run_type == Run::RT_Aggregate;
      if (aggregate && run.aggregate_name != "median") continue;
      const std::string name = run.run_name.function_name;
      if (!aggregate && medians_.count(name)) continue;
      if (aggregate) medians_[name] = true;
      ns_[name] = aggregate ? run.GetAdjustedRealTime() * 1e3 / run.counters.at("positions")
                            : run.real_accumulated_time * 1e9 / double(run.iterations) /
                                  run.counters.at("positions");
    }
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    std::printf("\n%-36s %10s %12s %12s %14s\n", "case", "ns/pos", "bound/case", "limit/case",
                "equal/case");
    for (const auto &[name, ns] : ns_) {
      const size_t a = name.find('/'), b = name.find('/', a + 1), c = name.find('/', b + 1);
      const std::string op = name.substr(0, a), type = name.substr(a + 1, b - a - 1);
      std::string positions = name.substr(c + 1);
      if (op == "expand") {
        const size_t x = positions.find('x');
        positions = std::to_string(std::stoll(positions.substr(0, x)) *
                                   std::stoll(positions.substr(x + 1)));
      }
      const auto ratio = [&](const std::string &impl) {
        const auto it = ns_.find("rotate/" + type + "/" + impl + "/" + positions);
        return it == ns_.end() ? 0.0 : it->second / ns;
      };
      std::printf("%-36s %10.3f", name.c_str(), ns);
      if (op == "rotate")
        std::printf(" %12.2f %12.2f\n", ratio("bound"), ratio("limit"));
      else
        std::printf(" %12s %12s %14.2f\n", "", "", ratio("module"));
    }
  }

 private:
  std::map<std::string, double> ns_;
  std::map<std::string, bool> medians_;
};

}  // namespace

int main(int argc, char **argv) {
  benchmark::Initialize(&argc, argv);
  // The host keeps freed memory for its next arrays (bench.cpp's first case).
  mallopt(M_MMAP_THRESHOLD, 1 << 30);
  mallopt(M_TRIM_THRESHOLD, -1);
  std::vector<std::ptrdiff_t> sizes = {1000, 10000000};
  if (!bench::readSizes(argc, argv, &sizes)) return 2;
  if (!__builtin_cpu_supports("avx2")) {
    std::fprintf(stderr, "the arithmetic bound needs AVX2\n");
    return 1;
  }
  const std::map<std::string, MexFunction> files = {{"quatrot", load(QUATROT_FILE)},
                                                    {"quatrot_sse2", load(QUATROT_SSE2_FILE)},
                                                    {"rotation_bound", load(ROTATION_BOUND_FILE)},
                                                    {"movement", load(MOVEMENT_FILE)}};
  checkBound<double>(files.at("quatrot"), files.at("rotation_bound"));
  checkBound<float>(files.at("quatrot"), files.at("rotation_bound"));
  for (std::ptrdiff_t P : sizes) {
    registerCases<double>(P, files);
    registerCases<float>(P, files);
  }
  SummaryReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
}
