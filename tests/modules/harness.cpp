#include "harness.h"

#include <cstdio>
#include <cstdlib>

#ifdef _WIN32
#include <windows.h>
#else
#include <dlfcn.h>
#endif

namespace harness {
namespace {

std::string path;
std::vector<std::string> otherPaths;

MexFunction load(const std::string &file) {
#ifdef _WIN32
  HMODULE handle = LoadLibraryA(file.c_str());
  if (handle == nullptr) {
    std::fprintf(stderr, "LoadLibrary failed with error %lu\n", GetLastError());
    return nullptr;
  }
  return reinterpret_cast<MexFunction>(
      reinterpret_cast<void *>(GetProcAddress(handle, "mexFunction")));
#else
  void *handle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) {
    std::fprintf(stderr, "%s\n", dlerror());
    return nullptr;
  }
  return reinterpret_cast<MexFunction>(dlsym(handle, "mexFunction"));
#endif
}

}  // namespace

MexFunction module() {
  static MexFunction f = load(path);
  if (f == nullptr) {
    std::fprintf(stderr, "cannot load mexFunction from %s\n", path.c_str());
    std::abort();
  }
  return f;
}

MexFunction otherModule(int index) {
  static std::vector<MexFunction> loaded(otherPaths.size(), nullptr);
  if (index < 0 || static_cast<size_t>(index) >= otherPaths.size()) {
    std::fprintf(stderr, "no module file %d after the one under test on the command line\n", index);
    std::abort();
  }
  if (loaded[index] == nullptr) loaded[index] = load(otherPaths[index]);
  if (loaded[index] == nullptr) {
    std::fprintf(stderr, "cannot load mexFunction from %s\n", otherPaths[index].c_str());
    std::abort();
  }
  return loaded[index];
}

Array::Array(mxClassID classid, std::initializer_list<int> extents, mxComplexity complexity)
    : Array(classid, std::vector<int>(extents), complexity) {}

Array::Array(mxClassID classid, const std::vector<int> &extents, mxComplexity complexity)
    : array_(mxCreateNumericArray_700(static_cast<int>(extents.size()), extents.data(), classid,
                                      complexity)) {}

Array Array::sparse(mxClassID classid, int m, int n, size_t nzmax, mxComplexity complexity) {
  return Array(standinCreateSparse(classid, m, n, nzmax, complexity));
}

Array &Array::operator=(Array &&other) noexcept {
  if (this != &other) {
    mxDestroyArray(array_);
    array_ = other.release();
  }
  return *this;
}

std::vector<int> Array::extents() const {
  const int *e = mxGetDimensions_700(array_);
  return std::vector<int>(e, e + mxGetNumberOfDimensions_700(array_));
}

size_t Array::count() const {
  if (mxIsSparse(array_)) return 0;
  return mxGetM(array_) * mxGetN(array_);
}

Outcome call(int nlhs, std::initializer_list<const Array *> inputs) {
  std::vector<const mxArray *> prhs;
  for (const Array *a : inputs) prhs.push_back(a->get());
  return call(nlhs, prhs);
}

Outcome call(int nlhs, const std::vector<const mxArray *> &inputs) {
  return call(module(), nlhs, inputs);
}

Outcome call(MexFunction f, int nlhs, const std::vector<const mxArray *> &inputs) {
  // Slot 0 always exists; a sentinel shows whether the module stored there.
  static char sentinelByte;
  mxArray *const sentinel = reinterpret_cast<mxArray *>(&sentinelByte);
  mxArray *plhs[4] = {sentinel, sentinel, sentinel, sentinel};
  std::vector<const mxArray *> prhs(inputs);
  prhs.push_back(nullptr);  // never read: nrhs bounds it

  const long before = standinLiveArrays();
  const char *message =
      standinCall(f, nlhs, plhs, static_cast<int>(inputs.size()), prhs.data());
  Outcome outcome;
  outcome.raised = message != nullptr;
  if (message != nullptr) {
    outcome.message = message;
    outcome.identifier = standinLastIdentifier();
  }
  outcome.slotTouched = plhs[0] != sentinel;
  if (outcome.slotTouched) outcome.result = Array(plhs[0]);
  outcome.arraysCreated = standinLiveArrays() - before - (outcome.slotTouched ? 1 : 0);
  return outcome;
}

const std::vector<std::pair<int, int>> &oddSizes() {
  // The larger ones leave positions for an SSE2 vector and for single
  // elements after the AVX2 vectors.
  static const std::vector<std::pair<int, int>> sizes = {
      {1, 1},    {1, 2},   {3, 1},   {1, 5},     {7, 1},   {3, 3},   {2, 4},
      {4, 4},    {5, 7},   {1, 17},  {31, 1},    {8, 8},   {11, 13}, {33, 3},
      {1, 1021}, {61, 67}, {97, 89}, {1, 12289}, {1, 8199}};
  return sizes;
}

const std::vector<std::pair<int, int>> &smallSizes() {
  static const std::vector<std::pair<int, int>> sizes = [] {
    std::vector<std::pair<int, int>> list;
    for (int P = 1; P <= 40; ++P) list.push_back(P % 2 ? std::pair(P, 1) : std::pair(1, P));
    return list;
  }();
  return sizes;
}

}  // namespace harness

int main(int argc, char **argv) {
  ::testing::InitGoogleTest(&argc, argv);
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s [gtest options] MODULE_FILE [OTHER_MODULE_FILE...]\n", argv[0]);
    return 2;
  }
  harness::path = argv[1];
  harness::otherPaths.assign(argv + 2, argv + argc);
  return RUN_ALL_TESTS();
}
