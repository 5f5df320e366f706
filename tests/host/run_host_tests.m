function run_host_tests(serves, modules)
% RUN_HOST_TESTS  Runs the host tests of the functions (QUAT_FUNCTIONS), in
% MATLAB or GNU Octave, on the functions found on the path (put their
% folder and this one on the path first): module files, or the M code
% where none serves. RUN_HOST_TESTS(SERVES) also checks which serves:
% 'module' or 'M code'; RUN_HOST_TESTS('module', MODULES) that the
% functions named in the cell array MODULES are served by module files
% and the others by their M code (by default all are modules).
% Prints each failed check, then 'N passed, N failed' last, and ends with
% an error when a check failed, so that the caller (a CI step, octave-cli,
% matlab -batch) fails.
global QUAT_PASSED QUAT_FAILED
QUAT_PASSED = 0;
QUAT_FAILED = 0;
if quat_in_octave()
  host = 'GNU Octave';
else
  host = 'MATLAB';
end
names = quat_functions();
fprintf('%s %s in %s, functions from %s\n', host, version, matlabroot, ...
        strjoin(cellfun(@which, names, 'UniformOutput', false), ', '));
tests = {'test_values', 'test_refusals', 'test_calls'};
for t = 1:numel(tests)
  try
    if strcmp(tests{t}, 'test_calls') && nargin > 1
      test_calls(serves, modules);
    elseif strcmp(tests{t}, 'test_calls') && nargin > 0
      test_calls(serves);
    else
      feval(tests{t});
    end
  catch err
    quat_expect(false, '%s stopped: %s', tests{t}, err.message);
  end
end
quat_finish();
end
