function file = toolbox(folder, outputFolder)
% TOOLBOX  Makes the MATLAB toolbox file quaternion-mex-VERSION.mltbx.
% FILE = TOOLBOX(FOLDER, OUTPUTFOLDER) packages, from FOLDER (by its full
% path: the folder quaternion-mex of quaternion-mex-VERSION-with-macos.zip,
% unzipped), the toolbox file in OUTPUTFOLDER and returns its name.
% MATLAB R2023a or later
% (matlab.addons.toolbox.ToolboxOptions and packageToolbox); the CI
% workflow's job toolbox runs it (docs/release.md).
%
% Every option stands here, readable without MATLAB, and a test holds the
% version to the project's (CMakeLists.txt), the identifier to the one
% below and the file list to docs/release.md. The identifier never
% changes: by it an installed version is replaced by a newer one. The
% toolbox holds MATLAB's files only: the module files of every platform,
% the M code that serves where none does (with its warning, the list of
% the functions and the reader of the records of built files in private/),
% their help text, Contents.m and the licence; not Octave's PKG_ADD,
% PKG_DEL, loader or CPU folders, whose help-only NAME.m would shadow a
% module on MATLAB's path. Only the top folder goes on the path.
version = "1.3.0";
identifier = "5c37cde7-3efb-4de1-b9ba-8d5834152e2f";
files = [
  "Contents.m"
  "LICENSE"
  "private/quat_functions.m"
  "private/quat_m_code_warning.m"
  "private/quat_read_record.m"
  "quatmul.m"
  "quatmul.mexa64"
  "quatmul.mexmaca64"
  "quatmul.mexmaci64"
  "quatmul.mexw64"
  "quatrot.m"
  "quatrot.mexa64"
  "quatrot.mexmaca64"
  "quatrot.mexmaci64"
  "quatrot.mexw64"
  "signum.m"
  "signum.mexa64"
  "signum.mexmaca64"
  "signum.mexmaci64"
  "signum.mexw64"
];

if ~isfolder(folder)
  error('toolbox:folder', 'no folder %s', folder);
end
contents = fileread(fullfile(folder, 'Contents.m'));
if ~contains(contents, "% Version " + version + " ")
  error('toolbox:version', '%s is not the folder of version %s', folder, version);
end
opts = matlab.addons.toolbox.ToolboxOptions(folder, identifier);
opts.ToolboxName = "quaternion-mex";
opts.ToolboxVersion = version;
opts.AuthorName = "The quaternion-mex authors";
opts.Summary = "Quaternion arrays: position-wise product, signum and rotation";
opts.Description = "quatmul(A, B), the position-wise quaternion product, signum(A), " + ...
  "each quaternion divided by its norm, on M-by-N-by-4 or M-by-N-by-3 arrays of double " + ...
  "or single, and quatrot(Q, V), vectors turned by quaternions with implicit expansion: " + ...
  "module files for Linux x86-64, Windows x64 and macOS (Apple silicon and Intel), " + ...
  "results exact to the bit and the same on every machine.";
opts.ToolboxFiles = fullfile(folder, files);
opts.ToolboxMatlabPath = string(folder);
% Every platform: each has its module files, and the M code serves anywhere else.
platforms = fieldnames(opts.SupportedPlatforms);
for k = 1:numel(platforms)
  opts.SupportedPlatforms.(platforms{k}) = true;
end
% The oldest MATLAB release the CI workflow tests.
opts.MinimumMatlabRelease = "R2024b";
opts.MaximumMatlabRelease = "";
if ~isfolder(outputFolder)
  mkdir(outputFolder);
end
file = fullfile(outputFolder, "quaternion-mex-" + version + ".mltbx");
opts.OutputFile = file;
matlab.addons.toolbox.packageToolbox(opts);
fprintf('%s: version %s, identifier %s, %d files\n', file, version, identifier, numel(files));
end
