function run_digest_tests(folder)
% RUN_DIGEST_TESTS(FOLDER)  The results of quatmul, signum and quatrot as FOLDER
% (added to the path) serves them, module files or the M code, against the
% modules' own on the same inputs, kept as digests (QUAT_MODULE_DIGESTS):
% for a host with no module file of its own, such as 32-bit x86. Every
% single result must match. So must every double result where the host
% rounds each double operation once; where it rounds twice (the x87 unit
% computes in a wider format first, which this run tries on one sum), an
% element may be 1 ulp off the module's, and so more after a cancellation:
% then the modules' results are rebuilt from the host's and the lowest two
% bits the table holds (up to 1000 positions), and what differs is
% reported as counts, not as a failure. First the inputs themselves,
% against their digests in the same table: whether made here or read from
% where the tests keep them (QUAT_STORE), bit for bit those the modules'
% digests were made from. Prints 'N passed, N failed' and ends with an
% error when a check failed.
global QUAT_PASSED QUAT_FAILED
QUAT_PASSED = 0;
QUAT_FAILED = 0;
if nargin > 0
  addpath(folder);
end
one = 1;
twice = (one + (2^-53 + 2^-78)) == one;    % the exact sum lies just past a tie
if twice
  rounding = 'twice (in a wider format first)';
else
  rounding = 'once';
end
fprintf('%s on %s, functions from %s, %s and %s; this host rounds a double sum %s\n', version, ...
        computer(), which('quatmul'), which('signum'), which('quatrot'), rounding);
warning_state = warning('query', 'quaternion_mex:portable');
warning('off', 'quaternion_mex:portable');
[random, ~, ~, rotations] = quat_value_cases();
[table, rotation_table] = quat_module_digests();
quat_expect(size(table, 1) == size(random, 1) && all(strcmp(table(:, 1), random(:, 1))), ...
            'the digest table does not hold the inputs of quat_value_cases');
quat_expect(size(rotation_table, 1) == size(rotations, 1) && ...
            all(strcmp(rotation_table(:, 1), rotations(:, 1))), ...
            'the digest table does not hold the rotations of quat_value_cases');
% {function, label, inputs and their stored digests, result, its expected
% size, stored digest and lowest bits} for each result.
results = cell(0, 7);
for r = 1:min(size(table, 1), size(random, 1))
  [label, A, B] = random{r, :};
  results(end + 1, :) = {'quatmul', label, {A, B; table{r, 6:7}}, quatmul(A, B), ...
                         [size(A, 1), size(A, 2), 4], table{r, 2}, table{r, 4}};
  results(end + 1, :) = {'signum', label, {A, B; table{r, 6:7}}, signum(A), size(A), table{r, 3}, ...
                         table{r, 5}};
end
for r = 1:min(size(rotation_table, 1), size(rotations, 1))
  [label, Q, V] = rotations{r, :};
  shape = max([size(Q, 1), size(Q, 2); size(V, 1), size(V, 2)]) .* ...
          ([size(Q, 1), size(Q, 2)] > 0 & [size(V, 1), size(V, 2)] > 0);
  results(end + 1, :) = {'quatrot', label, {Q, V; rotation_table{r, 4:5}}, quatrot(Q, V), [shape, 3], ...
                         rotation_table{r, 2}, rotation_table{r, 3}};
end
names = {'quatmul', 'signum', 'quatrot'};
% Per function and class: arrays, arrays that differ, elements 1 ulp off,
% elements off by more, arrays that differ with no low bits to count by.
counts = zeros(3, 2, 5);
for r = 1:size(results, 1)
  [name, label, inputs, X, shape, stored_digest, stored] = results{r, :};
  f = find(strcmp(names, name));
  A = inputs{1, 1};
  quat_expect(all(strcmp(cellfun(@quat_digest, inputs(1, :), 'UniformOutput', false), inputs(2, :))), ...
              '%s, %s: the inputs are not those of the table', name, label);
  c = 1 + isa(A, 'single');
  quat_expect(strcmp(class(X), class(A)) && isequal(size(X), shape), '%s, %s: %s %s', ...
              name, label, class(X), mat2str(size(X)));
  counts(f, c, 1) = counts(f, c, 1) + 1;
  [digest, low] = quat_digest(X);
  if strcmp(digest, stored_digest)
    quat_expect(true);
    continue;
  end
  counts(f, c, 2) = counts(f, c, 2) + 1;
  if ~(twice && isa(A, 'double'))
    quat_expect(false, '%s, %s: digest %s, the modules'' %s', name, label, digest, stored_digest);
    continue;
  end
  if isempty(stored)
    counts(f, c, 5) = counts(f, c, 5) + 1;
    continue;
  end
  [one_ulp, more] = rebuilt(X, low, stored, stored_digest);
  counts(f, c, 3) = counts(f, c, 3) + one_ulp;
  counts(f, c, 4) = counts(f, c, 4) + more;
end
classes = {'double', 'single'};
for f = 1:numel(names)
  for c = 1:2
    n = squeeze(counts(f, c, :));
    fprintf('%s %s: %d arrays, %d differ from the modules''', names{f}, classes{c}, n(1), n(2));
    if n(2) > 0 && twice && c == 1
      fprintf(': %d elements 1 ulp apart, %d off by more (after a cancellation), %d arrays not counted', ...
              n(3), n(4), n(5));
    end
    fprintf('\n');
  end
end
warning(warning_state);
quat_finish();
end

function [one_ulp, more] = rebuilt(X, low, stored, digest)
% The elements of the double array X 1 ulp off the module's, found from the
% module's lowest two bits: an element whose own differ by 1 or 3 (mod 4)
% is taken 1 ulp the other way; if the array so rebuilt has the module's
% digest, that accounts for every difference and MORE is 0, and otherwise
% MORE counts the elements whose lowest bits still differ (at least those
% are off by more).
module = zeros(2 * numel(stored), 1);
nibbles = hex2dec(stored(:));
module(1:2:end) = floor(nibbles / 4);
module(2:2:end) = mod(nibbles, 4);
module = module(1:numel(X));
step = mod(module - low, 4);
u = typecast(X(:), 'uint64');
up = step == 1 & ~isnan(X(:));
down = step == 3 & ~isnan(X(:));
u(up) = u(up) + 1;
u(down) = u(down) - 1;
if strcmp(quat_digest(typecast(u, 'double')), digest)
  one_ulp = nnz(up | down);
  more = 0;
else
  one_ulp = 0;
  more = nnz(step ~= 0);
end
end
