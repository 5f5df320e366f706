function ci_host_tests(folder, serves)
% CI_HOST_TESTS(FOLDER)  The host tests (RUN_HOST_TESTS) on what FOLDER,
% relative to the checkout's top folder, serves: module files, or its M
% files where none serves. CI_HOST_TESTS(FOLDER, SERVES) also checks which
% serves, 'module' or 'M code'; with 'module', where FOLDER holds module
% files for this host (NAME.mexext), that those are the ones bound.
ci_add_paths(folder);
if nargin < 2
  run_host_tests();
  return;
end
if strcmp(serves, 'module')
  names = {'quatmul', 'signum'};
  for k = 1:numel(names)
    own = fullfile(pwd, folder, [names{k}, '.', mexext]);
    if exist(own, 'file') && ~strcmp(which(names{k}), own)
      error('ci_host_tests:where', '%s is %s, not %s', names{k}, which(names{k}), own);
    end
  end
end
run_host_tests(serves);
end
