function host = quat_build_matlab(folder, config)
% HOST = QUAT_BUILD_MATLAB(FOLDER, CONFIG): what QUATERNION_MEX_BUILD needs
% of MATLAB to build the modules of FOLDER (CONFIG: QUAT_BUILD_CONFIG), a
% struct of values and functions. What mex and MATLAB write to their own
% temporary and preference folders is theirs; the build's own work stays in
% FOLDER.
host.name = sprintf('MATLAB %s on %s', version, computer());
host.ext = mexext;
host.target = folder;
host.record = fullfile(folder, 'private', 'quat_built_modules.txt');
host.note = '';
host.shipped = @() shipped(folder, config);
host.compile = @(work) compile(work, config);
program = fullfile(matlabroot, 'bin', 'matlab');
% The check session without the user's MATLABPATH (MATLAB still runs a
% startup.m of the user's folder, which no option turns off).
if ispc
  program = [program '.exe'];
  check = 'cd /d "%QUAT_BUILD_WORK%" && set "MATLABPATH=" && "%QUAT_BUILD_CHECK%"';
else
  check = 'cd "$QUAT_BUILD_WORK" && env -u MATLABPATH "$QUAT_BUILD_CHECK"';
end
host.check = {program, [check ' -batch quat_check_build 2>&1']};
host.files = @(work, source) files(work, config);
host.clear = @(name) clear(name);
host.rename = @rename;
host.aside_first = ispc;
host.remove = @(file) delete(file);
host.remove_folder = @remove_folder;
host.digest = @digest;
host.list = @list;
host.kind = @kind;
host.owner = @owner;
host.gone = @gone;
host.run = @run;
host.why = @why;
host.chosen = @() '';
host.serve = @(folder) rehash();
end

function said = shipped(folder, config)
% A module file here that this function did not build (its digest not in
% the record) was shipped: it is never replaced.
said = '';
record = quat_read_record(fullfile(folder, 'private', 'quat_built_modules.txt'));
for name = config.functions
  file = [name{1} '.' mexext];
  if isfile(fullfile(folder, file)) && ~replaceable(folder, file, record)
    said = sprintf('%s shipped in %s serves', file, folder);
    return;
  end
end
end

function yes = replaceable(folder, name, record)
% Whether the file NAME in FOLDER is one this function built: the record
% holds its size and digest.
yes = false;
row = find(strcmp(record(:, 1), name), 1);
if ~isempty(row)
  in = fopen(fullfile(folder, name), 'r');
  if in >= 0
    data = fread(in, Inf, '*uint8');
    fclose(in);
    yes = numel(data) == record{row, 2} && strcmp(digest(data), record{row, 3});
  end
end
end

function compiler = compile(work, config)
% Each module by MATLAB's mex into out/, its own libraries holding the
% operations with 32-bit extents; the flags added to mex's own.
compiler = 'the compiler mex -setup chose';
try
  selected = mex.getCompilerConfigurations('C++', 'Selected');
  compiler = sprintf('%s %s', selected(1).Name, selected(1).Version);
catch
end
flags = ['CXXFLAGS=$CXXFLAGS ' config.matlab_flags];
out = fullfile(work, 'out');
for name = config.functions
  try
    evalc('mex(''-outdir'', out, ''-output'', name{1}, flags, fullfile(work, [name{1} ''.cpp'']))');
  catch err
    error('quaternion_mex_build:compile', 'quaternion_mex_build: building %s with %s failed: %s', ...
          name{1}, compiler, first_error(err.message));
  end
end
end

function list = files(work, config)
% The modules; their help text is the folder's own.
list = {};
for name = config.functions
  list(end + 1, :) = {fullfile(work, 'out', [name{1} '.' mexext]), [name{1} '.' mexext]}; %#ok<AGROW>
end
end

function ok = rename(from, to)
% FROM renamed TO; on Windows MATLAB refuses where TO is there.
ok = false;
if exist(to, 'file') == 0
  ok = movefile(from, to);
elseif ~ispc
  ok = movefile(from, to, 'f');
end
end

function remove_folder(path)
[~] = rmdir(path);
end

function value = digest(data)
engine = java.security.MessageDigest.getInstance('SHA-256');
engine.update(typecast(data(:), 'int8'));
value = lower(reshape(dec2hex(typecast(engine.digest(), 'uint8'), 2)', 1, []));
end

function names = list(folder)
entries = dir(folder);
names = setdiff({entries.name}, {'.', '..'});
end

function what = kind(path)
% What PATH itself is, never what a link points to.
file = java.io.File(path).toPath();
if java.nio.file.Files.isSymbolicLink(file)
  what = 'link';
elseif isfolder(path)
  what = 'folder';
elseif isfile(path)
  what = 'file';
elseif java.nio.file.Files.exists(file, javaArray('java.nio.file.LinkOption', 0))
  what = 'other';
else
  what = 'none';
end
end

function me = owner()
me = sprintf('%s %s %d', host_name(), pid_namespace(), feature('getpid'));
end

function name = host_name()
name = regexprep(char(java.net.InetAddress.getLocalHost().getHostName()), '\s', '');
end

function ns = pid_namespace()
ns = '-';
try
  ns = char(java.nio.file.Files.readSymbolicLink(java.io.File('/proc/self/ns/pid').toPath()).toString());
catch
end
end

function yes = gone(who)
% Whether the owner WHO is provably gone: this host, this PID namespace,
% and no such process (on Windows it cannot be told: never).
yes = false;
parts = regexp(who, '^(\S+) (\S+) (\d+)$', 'tokens', 'once');
if isempty(parts) || ispc || ~strcmp(parts{1}, host_name()) || ~strcmp(parts{2}, pid_namespace())
  return;
end
pid = str2double(parts{3});
if pid == feature('getpid')
  return;
end
if isfolder('/proc/self')
  yes = ~isfolder(sprintf('/proc/%d', pid));
else
  [status, text] = system(sprintf('kill -0 %d 2>&1', pid));
  yes = status ~= 0 && ~isempty(regexpi(text, 'no such process', 'once'));
end
end

function [status, text] = run(work, command, variables)
% COMMAND by the system's shell, with QUAT_BUILD_WORK (WORK) and the
% VARIABLES ({name, value, ...}) set for it alone.
variables = [{'QUAT_BUILD_WORK', work}, variables];
restore = onCleanup(@() unset(variables(1:2:end)));
for v = 1:2:numel(variables)
  setenv(variables{v}, variables{v + 1});
end
[status, text] = system(command);
clear restore;
end

function unset(names)
for n = 1:numel(names)
  setenv(names{n}, '');
end
end

function said = why(failure)
said = '';
if ~isempty(regexp(failure, 'failed to map segment|Operation not permitted', 'once'))
  said = 'the folder is on a file system that does not run code (mounted noexec?)';
end
end

function line = first_error(text)
line = regexp(text, '[^\r\n]*[Ee]rror[^\r\n]*', 'match', 'once');
if isempty(line)
  lines = regexp(strtrim(text), '[^\r\n]+', 'match');
  line = '(no output)';
  if ~isempty(lines)
    line = lines{1};
  end
end
line = strtrim(line);
end
