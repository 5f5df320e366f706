function ci_build_in_copy(folder, copy)
% CI_BUILD_IN_COPY(FOLDER, COPY)  Where no module file of the folder
% serves: FOLDER (relative to the checkout's top folder) copied to COPY
% without its Linux module files (*.mexa64), COPY added to the path, and
% its quaternion_mex_build, which builds the modules with MATLAB's mex and
% keeps them only if they pass its check, must report them built.
copyfile(fullfile(pwd, folder), fullfile(pwd, copy));
delete(fullfile(pwd, copy, '*.mexa64'));
addpath(fullfile(pwd, copy));
if ~quaternion_mex_build()
  error('ci_build_in_copy:failed', 'quaternion_mex_build in %s built nothing', copy);
end
end
