function ci_package_tests(folder, serves)
% CI_PACKAGE_TESTS(FOLDER, SERVES)  FOLDER (relative to the checkout's top
% folder) installed as a MATLAB package: mpminstall copies it to MATLAB's
% package area and puts its top folder on the path. The host tests then
% run from where it installed, checking that SERVES ('module' or 'M code')
% serves; the package is uninstalled, also when they fail, and quatmul must
% then be gone.
p = mpminstall(fullfile(pwd, folder), 'Prompt', false);
disp(p);
try
  if startsWith(which('quatmul'), pwd)
    error('ci_package_tests:where', 'quatmul is %s, not the installed package''s', which('quatmul'));
  end
  ci_add_paths();
  run_host_tests(serves);
catch err
  mpmuninstall('quaternion_mex', 'Prompt', false);
  rethrow(err);
end
mpmuninstall('quaternion_mex', 'Prompt', false);
if ~isempty(which('quatmul'))
  error('ci_package_tests:left', 'quatmul stays after mpmuninstall: %s', which('quatmul'));
end
end
