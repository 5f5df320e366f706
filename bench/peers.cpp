// The peers a user might pick instead of the modules: Eigen's and
// Boost.Math's quaternion types, over arrays of quaternions.
#include <Eigen/Geometry>
#include <boost/math/quaternion.hpp>
#include <new>

#include "bench.h"

namespace bench {
namespace {

// Component k of position p of the planes; 0 for the scalar part of a pure
// quaternion.
template <class T>
T component(const std::vector<T> &planes, int K, std::ptrdiff_t P, std::ptrdiff_t p, int k) {
  if (K == 3) return k == 0 ? T(0) : planes[p + (k - 1) * P];
  return planes[p + k * P];
}

template <class T>
std::vector<Eigen::Quaternion<T>> eigenArray(const std::vector<T> &planes, int K,
                                             std::ptrdiff_t P) {
  std::vector<Eigen::Quaternion<T>> q(P);
  for (std::ptrdiff_t p = 0; p < P; ++p)
    q[p] = Eigen::Quaternion<T>(component(planes, K, P, p, 0), component(planes, K, P, p, 1),
                                component(planes, K, P, p, 2), component(planes, K, P, p, 3));
  return q;
}

}  // namespace

template <class T>
void eigenProduct(benchmark::State &state, const Planes<T> &planes) {
  using Q = Eigen::Quaternion<T>;
  const std::vector<Q> a = eigenArray(planes.a, planes.K, planes.P);
  const std::vector<Q> b = eigenArray(planes.b, planes.K, planes.P);
  const std::ptrdiff_t P = planes.P;
  timeCalls(state, [&] {
    mxArray *result = freshArray<T>(P, 4);
    Q *c = static_cast<Q *>(mxGetData(result));
    for (std::ptrdiff_t p = 0; p < P; ++p) new (c + p) Q(a[p] * b[p]);
    benchmark::ClobberMemory();
    mxDestroyArray(result);
  });
  setCounters(state, P, bytesPerPosition(true, planes.K, sizeof(T)));
}

template <class T>
void eigenNormalize(benchmark::State &state, const Planes<T> &planes) {
  using Q = Eigen::Quaternion<T>;
  const std::vector<Q> a = eigenArray(planes.a, planes.K, planes.P);
  const std::ptrdiff_t P = planes.P;
  timeCalls(state, [&] {
    mxArray *result = freshArray<T>(P, 4);
    Q *r = static_cast<Q *>(mxGetData(result));
    for (std::ptrdiff_t p = 0; p < P; ++p) new (r + p) Q(a[p].normalized());
    benchmark::ClobberMemory();
    mxDestroyArray(result);
  });
  setCounters(state, P, bytesPerPosition(false, planes.K, sizeof(T)));
}

template <class T>
void boostProduct(benchmark::State &state, const Planes<T> &planes) {
  using Q = boost::math::quaternion<T>;
  const int K = planes.K;
  const std::ptrdiff_t P = planes.P;
  std::vector<Q> a(P), b(P);
  for (std::ptrdiff_t p = 0; p < P; ++p) {
    a[p] = Q(component(planes.a, K, P, p, 0), component(planes.a, K, P, p, 1),
             component(planes.a, K, P, p, 2), component(planes.a, K, P, p, 3));
    b[p] = Q(component(planes.b, K, P, p, 0), component(planes.b, K, P, p, 1),
             component(planes.b, K, P, p, 2), component(planes.b, K, P, p, 3));
  }
  timeCalls(state, [&] {
    mxArray *result = freshArray<T>(P, 4);
    Q *c = static_cast<Q *>(mxGetData(result));
    for (std::ptrdiff_t p = 0; p < P; ++p) new (c + p) Q(a[p] * b[p]);
    benchmark::ClobberMemory();
    mxDestroyArray(result);
  });
  setCounters(state, P, bytesPerPosition(true, K, sizeof(T)));
}

#define INSTANTIATE(T)                                                    \
  template void eigenProduct<T>(benchmark::State &, const Planes<T> &);   \
  template void eigenNormalize<T>(benchmark::State &, const Planes<T> &); \
  template void boostProduct<T>(benchmark::State &, const Planes<T> &);
INSTANTIATE(double)
INSTANTIATE(float)

}  // namespace bench
