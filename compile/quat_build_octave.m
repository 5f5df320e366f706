function host = quat_build_octave(folder, config)
% HOST = QUAT_BUILD_OCTAVE(FOLDER, CONFIG): what QUATERNION_MEX_BUILD
% needs of GNU Octave to build the modules of FOLDER (CONFIG:
% QUAT_BUILD_CONFIG), a struct of values and functions. Each command runs
% in the build's work folder, the paths it needs handed to the shell as
% variables set for that one call, never as text of the command; of the
% variables that mkoctfile reads, only those the build sets and the
% compiler the user chose (CXX, and CXXLD) reach it.
octave_config = @(key) feval('__octave_config_info__', key);
host.name = sprintf('GNU Octave %s on %s', OCTAVE_VERSION, octave_config('canonical_host_type'));
host.ext = 'mex';
host.target = quat_load_bridge('built folder');
host.record = fullfile(host.target, 'quat_built_modules.txt');
host.note = fullfile(host.target, 'quat_build_failed.txt');
host.shipped = @() shipped(folder);
host.compile = @(work) compile(work, config);
% The check session: its path its own (no OCTAVE_PATH, no start-up files).
if ispc
  start = 'cd /d "%QUAT_BUILD_WORK%" && set "TMPDIR=." && set "TMP=." && set "TEMP=."';
  for v = startup_variables()
    start = sprintf('%s && set "%s="', start, v{1});
  end
  check = [start ' && "%QUAT_BUILD_CHECK%"'];
else
  unset = startup_variables();
  check = ['cd "$QUAT_BUILD_WORK" && env' sprintf(' -u %s', unset{:}) ' TMPDIR=. "$QUAT_BUILD_CHECK"'];
end
host.check = {fullfile(octave_config('bindir'), ['octave-cli' octave_config('EXEEXT')]), ...
              [check ' --norc --no-history --quiet --no-window-system --eval quat_check_build 2>&1']};
host.files = @(work, source) files(work, source, config);
host.clear = @let_go;
host.rename = @(from, to) rename(from, to) == 0;
host.aside_first = ispc;
host.remove = @(file) unlink(file);
host.remove_folder = @remove_folder;
host.digest = @(data) hash('sha256', char(data(:)'));
host.list = @list;
host.kind = @kind;
host.owner = @owner;
host.gone = @gone;
host.run = @run;
host.why = @why;
host.chosen = @chosen;
host.serve = @serve;
end

function said = shipped(folder)
said = '';
if ~isempty(quat_load_bridge('shipped'))
  said = sprintf('the module files shipped in %s serve', folder);
end
end

function names = mkoctfile_variables()
% The variables that mkoctfile of Octave 6 to 11 takes from the
% environment (mkoctfile --help: those that users may override, and
% OCTAVE_HOME and OCTAVE_EXEC_HOME). Revisit with each new Octave.
names = {'ALL_CFLAGS', 'ALL_CXXFLAGS', 'ALL_FFLAGS', 'ALL_LDFLAGS', 'BLAS_LIBS', 'CC', 'CFLAGS', ...
         'CPICFLAG', 'CPPFLAGS', 'CXX', 'CXXFLAGS', 'CXXLD', 'CXXPICFLAG', 'DL_LDFLAGS', 'F77', ...
         'F77_INTEGER8_FLAG', 'FFLAGS', 'FPICFLAG', 'INCFLAGS', 'INCLUDEDIR', 'LAPACK_LIBS', 'LDFLAGS', ...
         'LD_STATIC_FLAG', 'LIBDIR', 'LIBOCTAVE', 'LIBOCTINTERP', 'LIBOCTMEX', 'OCTAVE_LIBS', ...
         'OCTAVE_LINK_DEPS', 'OCTAVE_LINK_OPTS', 'OCTINCLUDEDIR', 'OCTLIBDIR', 'OCT_LINK_DEPS', ...
         'OCT_LINK_OPTS', 'RDYNAMIC_FLAG', 'SPECIAL_MATH_LIB', 'XTRA_CFLAGS', 'XTRA_CXXFLAGS', ...
         'OCTAVE_HOME', 'OCTAVE_EXEC_HOME'};
end

function names = startup_variables()
% The variables by which Octave adds path entries or runs start-up code.
names = {'OCTAVE_PATH', 'OCTAVE_SITE_INITFILE', 'OCTAVE_VERSION_INITFILE', 'OCTAVE_INITFILE'};
end

function start = tool_start(flags)
% The start of a command that runs mkoctfile ($QUAT_BUILD_TOOL) in the work
% folder: every variable of mkoctfile's unset but CXX and CXXLD where the
% user set them (CXXLD following CXX), and CXXFLAGS set to FLAGS.
kept = {'CXX', 'CXXLD'};
unset = setdiff(mkoctfile_variables(), kept);
follow = ~isempty(getenv('CXX')) && isempty(getenv('CXXLD'));
if ispc
  start = 'cd /d "%QUAT_BUILD_WORK%"';
  for v = unset
    start = sprintf('%s && set "%s="', start, v{1});
  end
  start = sprintf('%s && set "TMPDIR=." && set "TMP=." && set "TEMP=." && set "CXXFLAGS=%s"', start, flags);
  if follow
    start = [start ' && set "CXXLD=%CXX%"'];
  end
  start = [start ' && "%QUAT_BUILD_TOOL%"'];
else
  start = ['cd "$QUAT_BUILD_WORK" && env' sprintf(' -u %s', unset{:}) ' TMPDIR=.'];
  if follow
    start = [start ' CXXLD="$CXX"'];
  end
  start = sprintf('%s CXXFLAGS=''%s'' "$QUAT_BUILD_TOOL"', start, flags);
end
end

function compiler = compile(work, config)
% Each source compiled on its own, then each module linked with the bridge
% to Octave's extents, by the running Octave's own mkoctfile, in the work
% folder by relative names: no path reaches mkoctfile's own command lines,
% and mkoctfile's own temporary files (Octave 11's link compiles one) stay
% in the work folder (TMPDIR=.). CXXFLAGS, set for these commands alone,
% replaces Octave's default flags.
octave_config = @(key) feval('__octave_config_info__', key);
tool = '';
for candidate = {['mkoctfile-' OCTAVE_VERSION], 'mkoctfile'}
  file = fullfile(octave_config('bindir'), [candidate{1} octave_config('EXEEXT')]);
  if isfile(file)
    tool = file;
    break;
  end
end
if isempty(tool)
  error('quaternion_mex_build:compiler', ['quaternion_mex_build: no compiler: this Octave has no ' ...
        'mkoctfile (on Debian and Ubuntu install octave-dev)']);
end
flags = config.octave_flags;
if ~isempty(regexp(octave_config('canonical_host_type'), '^i[3-7]86-', 'once'))
  flags = [flags ' ' config.octave_x86_32_flags];
end
start = tool_start(flags);
[status, text] = run(work, [start ' -p CXX 2>&1'], {'QUAT_BUILD_TOOL', tool});
compiler = first_line(text);
if status == 0
  if ispc
    version = '%QUAT_BUILD_CXX% --version 2>&1';
  else
    version = '$QUAT_BUILD_CXX --version 2>&1';
  end
  [status, text] = run(work, version, {'QUAT_BUILD_CXX', compiler});
  if status == 0
    compiler = first_line(text);
  end
end
definitions = '';
if ~index_64(octave_config)
  definitions = [definitions ' -DQUAT_OCTAVE_SIZE=int'];
end
if compare_versions(OCTAVE_VERSION, '10.0.0', '<')
  % Octave 6 to 9 copy a plain result on return: large ones come from the
  % interpreter, as the shipped bridge for that interface makes them. This
  % Octave's own mkoctfile links its own interface, so its version tells.
  definitions = [definitions ' -DQUAT_RESULTS_FROM_INTERPRETER=1'];
end
sources = [strcat(config.functions, '.cpp'), {config.bridge}];
for s = 1:numel(sources)
  [status, text] = run(work, sprintf('%s --mex%s -c %s 2>&1', start, definitions, sources{s}), ...
                       {'QUAT_BUILD_TOOL', tool});
  object = regexprep(sources{s}, '\.cpp$', '.o');
  if status ~= 0 || ~isfile(fullfile(work, object))
    error('quaternion_mex_build:compile', 'quaternion_mex_build: building %s with %s failed: %s%s', ...
          regexprep(sources{s}, '\.cpp$', ''), compiler, first_error(text), chosen());
  end
end
bridge = regexprep(config.bridge, '\.cpp$', '.o');
for name = config.functions
  [status, text] = run(work, sprintf('%s --mex -o out/%s.mex %s.o %s 2>&1', start, name{1}, name{1}, ...
                                     bridge), {'QUAT_BUILD_TOOL', tool});
  if status ~= 0 || ~isfile(fullfile(work, 'out', [name{1} '.mex']))
    error('quaternion_mex_build:compile', 'quaternion_mex_build: building %s with %s failed: %s%s', ...
          name{1}, compiler, first_error(text), chosen());
  end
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
  unsetenv(names{n});
end
end

function said = chosen()
% What of the user's environment a failure may come from: the compiler
% chosen there, and the flags there that the build did not use.
said = '';
for v = {'CXX', 'CXXLD'}
  if ~isempty(getenv(v{1}))
    said = sprintf('%s; %s=%s from the environment', said, v{1}, getenv(v{1}));
  end
end
ignored = setdiff(mkoctfile_variables(), {'CXX', 'CXXLD'});
ignored = ignored(~cellfun('isempty', cellfun(@getenv, ignored, 'UniformOutput', false)));
if ~isempty(ignored)
  said = sprintf('%s; %s from the environment not used', said, strjoin(ignored, ', '));
end
if ~isempty(said)
  said = [' (' said(3:end) ')'];
end
end

function said = why(failure)
% Where a check's FAILURE says the host could not map the built code.
said = '';
if ~isempty(regexp(failure, 'failed to map segment|cannot open shared object.*Operation not permitted', 'once'))
  said = 'the folder is on a file system that does not run code (mounted noexec?)';
end
end

function yes = index_64(octave_config)
% Whether this Octave's extents (mwSize) are 64 bits.
try
  yes = logical(octave_config('ENABLE_64'));
catch
  [~, largest] = computer();
  yes = largest > 2^31;
end
end

function list = files(work, source, config)
% The modules with their help text, and the PKG_ADD of a module folder:
% rows {from, name}.
list = {};
for name = config.functions
  list(end + 1, :) = {fullfile(work, 'out', [name{1} '.mex']), [name{1} '.mex']};
  list(end + 1, :) = {fullfile(source, 'help', [name{1} '.m']), [name{1} '.m']};
end
list(end + 1, :) = {fullfile(source, 'PKG_ADD.cpu'), 'PKG_ADD'};
end

function let_go(name)
% The module NAME let go, should this session have loaded it.
clear('-f', name);
end

function remove_folder(path)
% An empty folder, itself.
[~] = rmdir(path);
end

function names = list(folder)
% The entries of FOLDER, not globbed (a name may hold [ ] or *).
[names, err] = readdir(folder);
if err ~= 0
  names = {};
end
names = names(~ismember(names, {'.', '..'}))';
end

function what = kind(path)
% What PATH itself is ('none', 'link', 'folder', 'file', 'other'), never
% what a link points to.
[info, err] = lstat(path);
if err ~= 0
  what = 'none';
elseif S_ISLNK(info.mode)
  what = 'link';
elseif S_ISDIR(info.mode)
  what = 'folder';
elseif S_ISREG(info.mode)
  what = 'file';
else
  what = 'other';
end
end

function me = owner()
% This process as a build's owner: host, PID namespace, process.
me = sprintf('%s %s %d', gethostname(), pid_namespace(), getpid());
end

function ns = pid_namespace()
[ns, err] = readlink('/proc/self/ns/pid');
if err ~= 0 || isempty(ns)
  ns = '-';
end
ns = regexprep(ns, '\s', '');
end

function yes = gone(who)
% Whether the owner WHO is provably gone: this host, this PID namespace,
% and no such process. Anything else (another machine sharing the folder,
% a container, no owner written) may still run.
yes = false;
parts = regexp(who, '^(\S+) (\S+) (\d+)$', 'tokens', 'once');
if isempty(parts) || ~strcmp(parts{1}, gethostname()) || ~strcmp(parts{2}, pid_namespace())
  return;
end
pid = str2double(parts{3});
if pid == getpid()
  return;
end
if isfolder('/proc/self')
  yes = ~isfolder(sprintf('/proc/%d', pid));
else
  try
    [err, message] = kill(pid, 0);
    yes = err ~= 0 && ~isempty(regexpi(message, 'no such process', 'once'));
  catch
  end
end
end

function serve(folder)
% Where this folder is on the path or the current folder, as the host
% resolves paths, the modules now serve in this session.
here = resolved(folder);
entries = strsplit(path(), pathsep());
if strcmp(resolved(pwd()), here) || any(strcmp(cellfun(@resolved, entries, 'UniformOutput', false), here))
  quat_load_bridge();
end
end

function path = resolved(path)
path = make_absolute_filename(path);
[real, status] = canonicalize_file_name(path);
if status == 0
  path = real;
end
end

function line = first_error(text)
% The compiler's first line that says error, or else its first line.
line = regexp(text, '[^\r\n]*[Ee]rror[^\r\n]*', 'match', 'once');
if isempty(line)
  line = first_line(text);
end
line = strtrim(line);
end

function line = first_line(text)
lines = regexp(strtrim(text), '[^\r\n]+', 'match');
if isempty(lines)
  line = '(no output)';
else
  line = strtrim(lines{1});
end
end
