function run_m_code_tests(modules, m_code, served)
% RUN_M_CODE_TESTS(MODULES, M_CODE)  The M code of each function
% (QUAT_FUNCTIONS) against the modules in one session: the folder MODULES
% (whose module files serve) on the path, every input of the host tests
% (QUAT_VALUE_CASES, and the shapes and empty arrays of TEST_CALLS) and
% every refusal (QUAT_REFUSAL_CASES) through the modules; then MODULES off
% the path, the names cleared, and the folder M_CODE (the M code, no
% module file) on it: the same calls, each result the same bit for bit,
% each refusal the same message and identifier. Then the M code's one-time
% warning. Ends with MODULES on the path again, prints 'N passed, N
% failed', and ends with an error when a check failed.
% RUN_M_CODE_TESTS(MODULES, M_CODE, SERVED): SERVED names the functions
% that MODULES serves by module files, the others by their M code there
% (by default all are modules).
global QUAT_PASSED QUAT_FAILED
QUAT_PASSED = 0;
QUAT_FAILED = 0;
[random, products, signums] = quat_value_cases();
A4 = quat_random('double', [5 6 4], 7);
B4 = quat_random('double', [5 6 4], 8);
A3 = quat_random('single', [5 6 3], 9);
B3 = quat_random('single', [5 6 3], 10);
% {label, A, B}: quatmul(A, B) and signum(A) of each.
inputs = [random; products(:, 1:3); signums(:, [1 2 2]); {
  '2-D B',                A3,                        reshape(B3, 5, 18)
  '4-D B',                A4,                        reshape(B4, 5, 6, 2, 2)
  'empty 0x5x3',          zeros(0, 5, 3),            zeros(0, 15)
  'empty 4x0x4 single',   zeros(4, 0, 4, 'single'),  zeros(4, 0, 'single')
  'empty 0x0x3',          zeros(0, 0, 3),            zeros(0, 0, 3)
}];
if quat_can_make('zeros(2^31 - 1, 0, 2^31)')
  inputs = [inputs; {
    'empty of 2^31-1 rows', zeros(2^31 - 1, 0, 4),   zeros(2^31 - 1, 0, 2^31)}];
end
[refusals, R3, R4] = quat_refusal_cases();
% {label, Q, V}: quatrot(Q, V) of each.
[~, ~, ~, rotations, turns] = quat_value_cases();
rotations = [rotations; turns(:, 1:3); {
  'empty 0x5x4 over 1x5x3',   zeros(0, 5, 4),            zeros(1, 5, 3)
  'empty 1x1x4 over 4x0x3',   zeros(1, 1, 4, 'single'),  zeros(4, 0, 3, 'single')
}];
names = quat_functions();
if nargin < 3
  served = names;
end

warning_state = warning('query', 'quaternion_mex:portable');
warning('off', 'quaternion_mex:portable');
serve(modules, m_code, served);
[results, raised] = outcomes(inputs, rotations, refusals, R3, R4);
serve(m_code, modules, {});
[m_results, m_raised] = outcomes(inputs, rotations, refusals, R3, R4);
warning(warning_state);
for r = 1:size(inputs, 1)
  for f = 1:2
    [ok, why] = quat_same_bits(m_results{r, f}, results{r, f});
    quat_expect(ok, '%s, %s: the M code''s result against the module''s: %s', names{f}, ...
                inputs{r, 1}, why);
  end
end
for r = 1:size(rotations, 1)
  [ok, why] = quat_same_bits(m_results{size(inputs, 1) + r, 1}, results{size(inputs, 1) + r, 1});
  quat_expect(ok, 'quatrot, %s: the M code''s result against the module''s: %s', rotations{r, 1}, why);
end
for r = 1:size(refusals, 1)
  quat_expect(isequal(m_raised(r, :), raised(r, :)), '%s: the M code raises ''%s'' (''%s''), the module ''%s'' (''%s'')', ...
              refusals{r, 1}, m_raised{r, 1}, m_raised{r, 2}, raised{r, 1}, raised{r, 2});
end

check_warning(A3, A4, B4);
rmpath(m_code);
clear(names{:});
addpath(modules);
quat_finish();
end

function serve(folder, other, served)
% FOLDER serves the names from now on, OTHER off the path: those of
% SERVED by module files, the others by their M code.
if any(strcmp(strsplit(path(), pathsep()), other))
  rmpath(other);
end
names = quat_functions();
clear(names{:});
addpath(folder);
kinds = {'M code', 'module'};
for k = 1:numel(names)
  f = names{k};
  module = any(strcmp(served, f));
  quat_expect(exist(f) == 2 + module && strncmp(which(f), folder, numel(folder)), ...
              '%s: the %s of %s expected, found %s (exist gives %d)', f, kinds{1 + module}, folder, ...
              which(f), exist(f));
end
end

function [results, raised] = outcomes(inputs, rotations, refusals, A3, A4)
% The results of quatmul(A, B) and signum(A) for each row of INPUTS, then
% of quatrot(Q, V) for each row of ROTATIONS, and the message and
% identifier each call of REFUSALS raises.
results = cell(size(inputs, 1) + size(rotations, 1), 2);
for r = 1:size(inputs, 1)
  results{r, 1} = quatmul(inputs{r, 2}, inputs{r, 3});
  results{r, 2} = signum(inputs{r, 2});
end
for r = 1:size(rotations, 1)
  results{size(inputs, 1) + r, 1} = quatrot(rotations{r, 2}, rotations{r, 3});
end
raised = cell(size(refusals, 1), 2);
for r = 1:size(refusals, 1)
  raised(r, :) = {'(no error)', ''};
  try
    eval([refusals{r, 1} ';']);
  catch err
    raised(r, :) = {err.message, err.identifier};
  end
end
end

function check_warning(A3, A4, B4)
% The M code's warning: at the first call served in the process, by
% either function, never at a refused call; once; again after clear
% functions; none shown once turned off by its identifier.
id = 'quaternion_mex:portable';
state = warning('query', id);
warning('on', id);
clear functions
lastwarn('', '');
try
  quatmul(A4);
catch
end
try
  signum(int8(A3));
catch
end
[message, got] = lastwarn();
quat_expect(isempty(got), 'a refused call warned: %s', message);
C = signum(A3);
[message, got] = lastwarn();
if quat_in_octave()
  host = OCTAVE_VERSION;
else
  host = version;
end
quat_expect(strcmp(got, id), 'the first call served warned ''%s'' (%s)', message, got);
quat_expect(~isempty(strfind(message, computer())) && ~isempty(strfind(message, host)), ...
            'the warning does not name %s %s: %s', computer(), host, message);
off = 'warning(''off'', ''quaternion_mex:portable'')';
quat_expect(numel(message) > numel(off) && strcmp(message(end - numel(off) + 1:end), off), ...
            'the warning does not end with %s: %s', off, message);
lastwarn('', '');
C = quatmul(A4, B4);
C = signum(A3);
[message, got] = lastwarn();
quat_expect(isempty(got), 'a second warning: %s', message);
clear functions
C = quatmul(A4, B4);
[message, got] = lastwarn();
quat_expect(strcmp(got, id), 'no warning after clear functions (''%s'')', got);
% (Octave 11 sets lastwarn for a warning turned off, which it does not show.)
warning('off', id);
clear functions
shown = evalc('C = quatmul(A4, B4);');
quat_expect(isempty(shown), 'a warning turned off showed: %s', shown);
warning(state);
end
