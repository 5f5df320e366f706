function [random, products, signums, rotations, turns] = quat_value_cases()
% [RANDOM, PRODUCTS, SIGNUMS, ROTATIONS, TURNS] = QUAT_VALUE_CASES(): the inputs of the
% value tests, in both classes. RANDOM: rows {label, A, B}, seeded random
% data rich in special values (QUAT_RANDOM), with both plane counts and at
% odd sizes. PRODUCTS: rows {label, A, B, C}, the documented products, C
% the exact result. SIGNUMS: rows {label, A, S}, the documented signums, S
% the expected quotients computed in the class itself (a quotient of two
% exact values is the nearest one). ROTATIONS: rows {label, Q, V}, seeded
% random data as RANDOM's for quatrot, Q of 4 planes and V of 3, in both
% classes, of one shape and expanding (a 1 against any extent, 0 extents
% included). TURNS: rows {label, Q, V, R}, the documented turns, R the
% exact result.
sizes = [1 1; 7 13; 33 5; 1 37; 64 1; 100 101];
classes = {'double', 'single'};
seed = 20261218;
random = cell(0, 3);
for c = 1:numel(classes)
  cls = classes{c};
  for K = [3 4]
    for s = 1:size(sizes, 1)
      sz = [sizes(s, :), K];
      A = quat_random(cls, sz, seed);
      B = quat_random(cls, sz, seed + 1);
      seed = seed + 2;
      random(end + 1, :) = {sprintf('random %s %s', cls, mat2str(sz)), A, B};
    end
  end
end

% quatrot's: {extents of Q, extents of V}, each pair equal or one of them 1.
shapes = {
  [1 1],     [1 1]
  [7 13],    [7 13]
  [33 1],    [1 5]
  [1 37],    [64 1]
  [1 1],     [100 101]
  [100 101], [1 1]
  [64 1],    [64 37]
  [0 5],     [1 5]
  [3 1],     [3 0]
  [1 0],     [0 1]
};
seed = 20270102;
rotations = cell(0, 3);
for c = 1:numel(classes)
  cls = classes{c};
  for s = 1:size(shapes, 1)
    Q = quat_random(cls, [shapes{s, 1}, 4], seed);
    V = quat_random(cls, [shapes{s, 2}, 3], seed + 1);
    seed = seed + 2;
    rotations(end + 1, :) = {sprintf('random %s %s over %s', cls, mat2str(size(Q)), mat2str(size(V))), Q, V};
  end
end

% The documented products: {A, B, C} as rows of components.
common = {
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
products = cell(0, 4);
signums = cell(0, 3);
for c = 1:numel(classes)
  cls = classes{c};
  if strcmp(cls, 'double')
    table = [common; products_double];
  else
    table = [common; products_single];
  end
  for r = 1:size(table, 1)
    products(end + 1, :) = {sprintf('%s %s * %s', cls, mat2str(table{r, 1}), mat2str(table{r, 2})), ...
                            cast(reshape(table{r, 1}, 1, 1, []), cls), ...
                            cast(reshape(table{r, 2}, 1, 1, []), cls), ...
                            cast(reshape(table{r, 3}, 1, 1, []), cls)};
  end

  % The documented signums: {A, S}.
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
    signums(end + 1, :) = {sprintf('%s %s', cls, mat2str(double(table{r, 1}))), ...
                           reshape(table{r, 1}, 1, 1, []), reshape(table{r, 2}, 1, 1, [])};
  end
end

% The documented turns: {Q, V, R} as rows of components; a Q not of unit
% norm scales by its squared norm.
table = {
  [1 0 0 0],        [1 2 3],       [1 2 3]
  [-1 0 0 0],       [1 -2 3],      [1 -2 3]
  [0 0 0 1],        [1 0 0],       [-1 0 0]
  [1 0 0 1],        [1 0 0],       [0 2 0]
  [1 1 0 0],        [0 1 0],       [0 0 2]
  [0 1 1 0],        [0 0 1],       [0 0 -2]
  [2 0 0 0],        [1 2 3],       [4 8 12]
  [1 2 3 4],        [1 0 0],       [-20 20 10]
  [0 0 0 0],        [1 2 3],       [0 0 0]
};
turns = cell(0, 4);
for c = 1:numel(classes)
  cls = classes{c};
  for r = 1:size(table, 1)
    turns(end + 1, :) = {sprintf('%s %s on %s', cls, mat2str(table{r, 1}), mat2str(table{r, 2})), ...
                         cast(reshape(table{r, 1}, 1, 1, []), cls), ...
                         cast(reshape(table{r, 2}, 1, 1, []), cls), ...
                         cast(reshape(table{r, 3}, 1, 1, []), cls)};
  end
end
end
