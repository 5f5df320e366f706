function ci_toolbox_tests(pattern)
% CI_TOOLBOX_TESTS(PATTERN)  The toolbox file that PATTERN (a DIR pattern
% relative to the checkout's top folder) names, installed as a user
% installs it (matlab.addons.install); the host tests then run from where
% it installed, with only the tests' folders added, expecting the modules;
% it is uninstalled, also when they fail, and quatmul must then be gone.
f = dir(pattern);
if isempty(f)
  error('ci_toolbox_tests:none', 'no file matches %s', pattern);
end
t = matlab.addons.install(fullfile(f(1).folder, f(1).name));
disp(t);
try
  if startsWith(which('quatmul'), pwd)
    error('ci_toolbox_tests:where', 'quatmul is %s, not the installed one', which('quatmul'));
  end
  ci_add_paths();
  run_host_tests('module');
catch err
  matlab.addons.uninstall(t.Identifier(1));
  rethrow(err);
end
matlab.addons.uninstall(t.Identifier(1));
if ~isempty(which('quatmul'))
  error('ci_toolbox_tests:left', 'quatmul stays after uninstalling: %s', which('quatmul'));
end
end
