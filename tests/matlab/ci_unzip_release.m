function folder = ci_unzip_release(pattern)
% FOLDER = CI_UNZIP_RELEASE(PATTERN)  The release zip that PATTERN (a DIR
% pattern relative to the checkout's top folder, such as
% 'dist/quaternion-mex-*.zip') names, unzipped with MATLAB's own unzip
% into release/, as a user unzips it; FOLDER is the folder a user adds to
% the path, 'release/quaternion-mex', relative to the same top folder.
z = dir(pattern);
if isempty(z)
  error('ci_unzip_release:none', 'no file matches %s', pattern);
end
unzip(fullfile(z(1).folder, z(1).name), fullfile(pwd, 'release'));
folder = fullfile('release', 'quaternion-mex');
end
