function test_values()
% Both modules bit for bit against the host's own element-wise arithmetic
% written out in the modules' grouping, on random data rich in special
% values, in both classes, with both plane counts and at odd sizes; then
% the documented cases.
sizes = [1 1; 7 13; 33 5; 1 37; 64 1; 100 101];
classes = {'double', 'single'};
seed = 20261218;
for c = 1:numel(classes)
  cls = classes{c};
  for K = [3 4]
    for s = 1:size(sizes, 1)
      sz = [sizes(s, :), K];
      A = quat_random(cls, sz, seed);
      B = quat_random(cls, sz, seed + 1);
      seed = seed + 2;
      [ok, why] = quat_same_bits(quatmul(A, B), quat_ref_quatmul(A, B));
      quat_expect(ok, 'quatmul, random %s %s: %s', cls, mat2str(sz), why);
      [ok, why] = quat_same_bits(signum(A), quat_ref_signum(A));
      quat_expect(ok, 'signum, random %s %s: %s', cls, mat2str(sz), why);
    end
  end
end

% The documented products: {A, B, C} as rows of components.
products = {
  [1 2 3 4],        [5 6 7 8],     [-60 12 30 24]
  [0 1 0 0],        [0 0 1 0],     [0 0 0 1]
  [0 0 1 0],        [0 1 0 0],     [0 0 0 -1]
  [1 2 3],          [4 5 6],       [-32 -3 6 -3]
  [1 0 0],          [1 0 0],       [-1 0 0 0]
  [0 0 0],          [0 0 0],       [-0 0 0 0]
  [0 0 0 0],        [0 0 0 0],     [0 0 0 0]
  [1 0 0 0],        [2 -0 3 -4],   [2 0 3 -4]
};
products_double = {
  [2^53 -1 -1 0],   [1 1 1 0],     [2^53, 2^53-1, 2^53-1, 0]
  [2^53 1 1],       [-1 -1 -1],    [2^53, 0, 2^53-1, -(2^53-1)]
};
products_single = {
  [2^24 -1 -1 0],   [1 1 1 0],     [2^24, 2^24-1, 2^24-1, 0]
  [2^24 1 1],       [-1 -1 -1],    [2^24, 0, 2^24-1, -(2^24-1)]
};
for c = 1:numel(classes)
  cls = classes{c};
  if strcmp(cls, 'double')
    table = [products; products_double];
  else
    table = [products; products_single];
  end
  for r = 1:size(table, 1)
    A = cast(reshape(table{r, 1}, 1, 1, []), cls);
    B = cast(reshape(table{r, 2}, 1, 1, []), cls);
    C = cast(reshape(table{r, 3}, 1, 1, []), cls);
    [ok, why] = quat_same_bits(quatmul(A, B), C);
    quat_expect(ok, 'quatmul %s %s * %s: %s', cls, mat2str(table{r, 1}), mat2str(table{r, 2}), why);
  end
end

% The documented signums: {A, S}, the expected quotients computed in the
% class itself (a quotient of two exact values is the nearest one).
for c = 1:numel(classes)
  cls = classes{c};
  t = @(x) cast(x, cls);
  table = {
    t([3 4 0]),          t([3 4 0]) ./ t(5)
    t([1 2 2]),          t([1 2 2]) ./ t(3)
    t([3 0 4 12]),       t([3 0 4 12]) ./ t(13)
    t([-0 3 4]),         t([-0 3 4]) ./ t(5)
    t([0 0 0]),          t([0 0 0])
    t([-0 -0 -0]),       t([0 0 0])
    t([0 0 0 0]),        t([0 0 0 0])
    t([1 2 2 NaN]),      t([0 0 0 0])
    t([Inf 1 -2]),       t([NaN 0 -0])
    t([-Inf 1 -2]),      t([NaN 0 -0])
  };
  if strcmp(cls, 'double')
    table = [table; {
      [1e200 0 0],        [0 0 0]
      [1e-200 0 0],       [0 0 0]
      [3*2^25 1 1],       [1, 1 / (3*2^25), 1 / (3*2^25)]}];
  else
    table = [table; {
      single([1e20 -1 0]),    single([0 -0 0])
      single([1e-30 0 0]),    single([0 0 0])
      single([3*2^11+2 1 1]), single([1, 1, 1]) ./ single([1, 3*2^11+2, 3*2^11+2])}];
  end
  for r = 1:size(table, 1)
    A = reshape(table{r, 1}, 1, 1, []);
    [ok, why] = quat_same_bits(signum(A), reshape(table{r, 2}, 1, 1, []));
    quat_expect(ok, 'signum %s %s: %s', cls, mat2str(double(table{r, 1})), why);
  end
end
end
