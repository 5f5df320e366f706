// What quatrot must give, by the idiom it replaces: with X and W the copies
// of Q and V expanded to the result's shape (repmat), planes 2 to 4 of
// quatmul(quatmul(X, cat(3, zeros, W)), X .* [1 -1 -1 -1]), computed by
// quatmul's own module file, the first named after the module under test.
#ifndef QUAT_TESTS_TWO_QUATMULS_H
#define QUAT_TESTS_TWO_QUATMULS_H

#include <algorithm>
#include <vector>

#include "harness.h"

namespace two_quatmuls {

// x expanded from M×N to rows×columns (each of M, N equal to its extent or
// 1), plane by plane: repmat.
template <class T>
std::vector<T> expanded(const std::vector<T> &x, int M, int N, int planes, int rows, int columns) {
  std::vector<T> out(size_t(rows) * columns * planes);
  for (int k = 0; k < planes; ++k)
    for (int n = 0; n < columns; ++n)
      for (int m = 0; m < rows; ++m)
        out[(size_t(k) * columns + n) * rows + m] =
            x[(size_t(k) * N + (N == 1 ? 0 : n)) * M + (M == 1 ? 0 : m)];
  return out;
}

// quatmul's module called on two rows×columns×K arrays.
template <class T>
std::vector<T> quatmulOf(const std::vector<T> &a, const std::vector<T> &b, int rows, int columns) {
  harness::Array A(harness::classOf<T>(), {rows, columns, 4}),
      B(harness::classOf<T>(), {rows, columns, 4});
  A.set(a);
  B.set(b);
  const harness::Outcome outcome = harness::call(harness::otherModule(0), 1, {A.get(), B.get()});
  EXPECT_FALSE(outcome.raised) << outcome.message;
  return outcome.raised ? std::vector<T>() : outcome.result.values<T>();
}

// What quatrot must give for Q (M×N×4) and V (K×L×3), by the two-quatmul
// idiom on their expanded copies: planes 2 to 4 of
// quatmul(quatmul(X, cat(3, zeros, W)), X .* [1 -1 -1 -1]).
template <class T>
std::vector<T> rotation(const std::vector<T> &q, const std::vector<T> &v, int M, int N, int K,
                        int L, int rows, int columns) {
  const size_t P = size_t(rows) * columns;
  const std::vector<T> X = expanded(q, M, N, 4, rows, columns);
  std::vector<T> pure(4 * P, T(0));
  const std::vector<T> W = expanded(v, K, L, 3, rows, columns);
  std::copy(W.begin(), W.end(), pure.begin() + P);
  std::vector<T> conjugate = X;
  for (size_t i = P; i < 4 * P; ++i) conjugate[i] = X[i] * T(-1);
  const std::vector<T> product =
      quatmulOf(quatmulOf(X, pure, rows, columns), conjugate, rows, columns);
  if (product.empty()) return {};
  return std::vector<T>(product.begin() + P, product.end());
}

}  // namespace two_quatmuls

#endif
