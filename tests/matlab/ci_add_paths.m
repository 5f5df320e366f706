function ci_add_paths(folder)
% CI_ADD_PATHS(FOLDER)  For the CI workflow's MATLAB steps, run from the
% checkout's top folder: FOLDER (relative to it), then the host tests'
% folders (tests/host, and check/ for what they share with the build's
% check), added to the path, the tests' folders ahead. CI_ADD_PATHS() adds
% the tests' folders alone.
if nargin > 0
  addpath(fullfile(pwd, folder));
end
addpath(fullfile(pwd, 'tests', 'host'), fullfile(pwd, 'check'));
end
