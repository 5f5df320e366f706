function test_calls(serves, modules)
% How the host calls the functions: which file serves each name, its help
% text, calls with no output, B of another shape, empty arrays, inputs left
% alone, and the functions after errors and after they are cleared. They
% are those on the path, wherever they are: module files (exist gives 3,
% which NAME.mexext) or the M code where no module file serves (exist 2,
% NAME.m), the same kind for every name of the list (QUAT_FUNCTIONS);
% SERVES, where the caller knows, says which must: 'module' or 'M code';
% with 'module', MODULES names those served by modules, the others by
% their M code (by default all are modules).
folder = fileparts(which('quatmul'));
names = quat_functions();
kinds = {'module', 'M code'};
codes = [3 2];
files = {['.' mexext], '.m'};
kind = find(exist('quatmul') == codes);
quat_expect(numel(kind) == 1, 'quatmul is served by neither a module nor the M code (exist gives %d)', ...
            exist('quatmul'));
if numel(kind) ~= 1
  kind = 1;
end
if nargin > 0
  quat_expect(strcmp(kinds{kind}, serves), 'quatmul is served by the %s, expected the %s', ...
              kinds{kind}, serves);
end
if nargin < 2
  modules = names;
end
for k = 1:numel(names)
  f = names{k};
  expected = kind;
  if kind == 1 && ~any(strcmp(modules, f))
    expected = 2;
  end
  quat_expect(exist(f) == codes(expected), '%s is not served by the %s (exist gives %d)', ...
              f, kinds{expected}, exist(f));
  % An M file beside modules lies in the top folder, which in GNU Octave
  % holds the CPU's folder of the modules.
  places = {fullfile(folder, [f files{expected}])};
  if expected ~= kind
    places{2} = fullfile(fileparts(folder), [f files{expected}]);
  end
  quat_expect(any(strcmp(which(f), places)), '%s comes from %s', f, which(f));
  % MATLAB may show the function's name in lower case, marked up in bold.
  text = evalc(['help ' f]);
  plain = lower(regexprep(text, '<[^>]*>', ''));
  quat_expect(~isempty(strfind(text, 'Errors, tried in this order')) && ...
              ~isempty(strfind(plain, [f '('])), 'help %s prints: %s', f, text);
end

A4 = quat_random('double', [5 6 4], 7);
B4 = quat_random('double', [5 6 4], 8);
A3 = quat_random('single', [5 6 3], 9);
B3 = quat_random('single', [5 6 3], 10);

% No output requested: the result becomes ans.
quatmul(A4, B4);
got = ans;
[ok, why] = quat_same_bits(got, quat_ref_quatmul(A4, B4));
quat_expect(ok, 'quatmul with no output, ans: %s', why);
signum(A3);
got = ans;
[ok, why] = quat_same_bits(got, quat_ref_signum(A3));
quat_expect(ok, 'signum with no output, ans: %s', why);

% Result class and size; B of another shape with as many elements.
[ok, why] = quat_same_bits(quatmul(A3, B3), quat_ref_quatmul(A3, B3));
quat_expect(ok && isequal(size(quatmul(A3, B3)), [5 6 4]), 'pure single: %s', why);
[ok, why] = quat_same_bits(quatmul(A3, reshape(B3, 5, 18)), quat_ref_quatmul(A3, B3));
quat_expect(ok, '2-D B: %s', why);
[ok, why] = quat_same_bits(quatmul(A4, reshape(B4, 5, 6, 2, 2)), quat_ref_quatmul(A4, B4));
quat_expect(ok, '4-D B: %s', why);

% MATLAB's N-by-4 layout (quatmultiply's, compact of a quaternion array's):
% a quaternion a row, reshaped to N-by-1-by-4 and back, as the help text
% shows: the bits of the M-by-N-by-4 call, and the products themselves.
Q = reshape(A4, [], 4);
R = reshape(B4, [], 4);
C = reshape(quatmul(reshape(Q, [], 1, 4), reshape(R, [], 1, 4)), [], 4);
[ok, why] = quat_same_bits(C, reshape(quatmul(A4, B4), [], 4));
quat_expect(ok && isequal(size(C), [30 4]), 'N-by-4 quatmul: %s', why);
S = reshape(signum(reshape(Q, [], 1, 4)), [], 4);
[ok, why] = quat_same_bits(S, reshape(signum(A4), [], 4));
quat_expect(ok && isequal(size(S), [30 4]), 'N-by-4 signum: %s', why);
Q = [0 1 0 0; 0 0 1 0; 1 2 3 4];
R = [0 0 1 0; 0 1 0 0; 5 6 7 8];
C = reshape(quatmul(reshape(Q, [], 1, 4), reshape(R, [], 1, 4)), [], 4);
[ok, why] = quat_same_bits(C, [0 0 0 1; 0 0 0 -1; -60 12 30 24]);
quat_expect(ok, 'N-by-4 quatmul, i*j, j*i and (1,2,3,4)*(5,6,7,8): %s', why);

% quatrot: no output requested, the result becomes ans; the N-by-3 and
% N-by-4 recipes of its help text: a row each against the same row, and
% every row of P turned by every row of q.
Q = quat_random('double', [5 6 4], 11);
V = quat_random('double', [5 6 3], 12);
quatrot(Q, V);
got = ans;
[ok, why] = quat_same_bits(got, quat_ref_quatrot(Q, V));
quat_expect(ok, 'quatrot with no output, ans: %s', why);
q = reshape(quat_random('single', [7 1 4], 13), [], 4);
P = reshape(quat_random('single', [7 1 3], 14), [], 3);
R = reshape(quatrot(reshape(q, [], 1, 4), reshape(P, [], 1, 3)), [], 3);
[ok, why] = quat_same_bits(R, reshape(quat_ref_quatrot(reshape(q, [], 1, 4), reshape(P, [], 1, 3)), [], 3));
quat_expect(ok && isequal(size(R), [7 3]), 'N-by-3 quatrot row by row: %s', why);
R = quatrot(reshape(q, [], 1, 4), reshape(P, 1, [], 3));
[ok, why] = quat_same_bits(R(3, 5, :), quat_ref_quatrot(reshape(q(3, :), 1, 1, 4), reshape(P(5, :), 1, 1, 3)));
quat_expect(ok && isequal(size(R), [7 7 3]) && isa(R, 'single'), 'N-by-3 quatrot, every row by every row: %s', why);

% Empty arrays, of extents up to 2^31 - 1: {A, B, size of quatmul(A, B)}.
empties = {
  zeros(0, 5, 3),            zeros(0, 15),              [0 5 4]
  zeros(4, 0, 4, 'single'),  zeros(4, 0, 'single'),     [4 0 4]
  zeros(0, 0, 3),            zeros(0, 0, 3),            [0 0 4]
};
% Where this host can make them (an Octave that indexes in 32 bits may not):
% the largest extent, and B's extents never narrowed (B has no element).
if quat_can_make('zeros(2^31 - 1, 0, 2^31)')
  empties = [empties; {
    zeros(2^31 - 1, 0, 4),     zeros(2^31 - 1, 0),        [2^31-1 0 4]
    zeros(2^31 - 1, 0, 3),     zeros(2^31 - 1, 0, 2^31),  [2^31-1 0 4]}];
else
  fprintf('not tried: extents of 2^31 - 1 and more, which this host cannot make\n');
end
for r = 1:size(empties, 1)
  A = empties{r, 1};
  B = empties{r, 2};
  C = quatmul(A, B);
  quat_expect(isequal(size(C), empties{r, 3}) && strcmp(class(C), class(A)), ...
              'quatmul empty %s: %s %s', mat2str(size(A)), mat2str(size(C)), class(C));
  S = signum(A);
  quat_expect(isequal(size(S), size(A)) && strcmp(class(S), class(A)), ...
              'signum empty %s: %s %s', mat2str(size(A)), mat2str(size(S)), class(S));
end
% quatrot's: {Q, V, size of quatrot(Q, V)}, a 1 against 0 giving 0.
empties = {
  zeros(0, 5, 4),            zeros(1, 5, 3),            [0 5 3]
  zeros(1, 1, 4, 'single'),  zeros(4, 0, 3, 'single'),  [4 0 3]
  zeros(1, 0, 4),            zeros(0, 1, 3),            [0 0 3]
};
if quat_can_make('zeros(2^31 - 1, 0, 4)')
  empties = [empties; {
    zeros(2^31 - 1, 0, 4),     zeros(1, 1, 3),            [2^31-1 0 3]}];
end
for r = 1:size(empties, 1)
  R = quatrot(empties{r, 1}, empties{r, 2});
  quat_expect(isequal(size(R), empties{r, 3}) && strcmp(class(R), class(empties{r, 1})), ...
              'quatrot empty %s over %s: %s %s', mat2str(size(empties{r, 1})), ...
              mat2str(size(empties{r, 2})), mat2str(size(R)), class(R));
end

% Inputs are only read: the host hands the module its own data, shared
% with every copy of the variable.
keep = {A4, B4, A3, Q, V};
C = quatmul(A4, B4);
S = signum(A3);
R = quatrot(Q, V);
quat_expect(quat_same_bits(A4, keep{1}) && quat_same_bits(B4, keep{2}) && ...
            quat_same_bits(A3, keep{3}) && quat_same_bits(Q, keep{4}) && quat_same_bits(V, keep{5}), ...
            'an input was changed');

% After many errors the modules go on.
for attempt = 1:50
  try
    quatmul(A4, B3);
  catch
  end
  try
    signum(zeros(2, 3, 5));
  catch
  end
  try
    quatrot(Q, A3);
  catch
  end
end
expected_C = quat_ref_quatmul(A4, B4);
expected_S = quat_ref_signum(A3);
expected_R = quat_ref_quatrot(Q, V);
quat_expect(quat_same_bits(quatmul(A4, B4), expected_C), 'quatmul after errors');
quat_expect(quat_same_bits(signum(A3), expected_S), 'signum after errors');
quat_expect(quat_same_bits(quatrot(Q, V), expected_R), 'quatrot after errors');

% Cleared modules are loaded again on their next call.
clear quatmul
quat_expect(quat_same_bits(quatmul(A4, B4), expected_C), 'quatmul after clear quatmul');
clear signum
quat_expect(quat_same_bits(signum(A3), expected_S), 'signum after clear signum');
clear quatrot
quat_expect(quat_same_bits(quatrot(Q, V), expected_R), 'quatrot after clear quatrot');
clear functions
quat_expect(quat_same_bits(quatmul(A4, B4), expected_C), 'quatmul after clear functions');
quat_expect(quat_same_bits(signum(A3), expected_S), 'signum after clear functions');
quat_expect(quat_same_bits(quatrot(Q, V), expected_R), 'quatrot after clear functions');
try
  quatmul(A4);
catch
end
try
  quatrot(Q);
catch
end
clear quatmul signum quatrot
quat_expect(quat_same_bits(quatmul(A4, B4), expected_C), 'quatmul after an error and a clear');
quat_expect(quat_same_bits(signum(A3), expected_S), 'signum after an error and a clear');
quat_expect(quat_same_bits(quatrot(Q, V), expected_R), 'quatrot after an error and a clear');
end
