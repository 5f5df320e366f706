function ok = quaternion_mex_build(mode)
%QUATERNION_MEX_BUILD  Builds quatmul and signum with this host's own compiler.
%   QUATERNION_MEX_BUILD builds the modules quatmul and signum from the
%   sources in this folder's source/ where no module file shipped in this
%   folder serves the running host: in GNU Octave with that Octave's
%   mkoctfile --mex (on Debian and Ubuntu it comes with the package
%   octave-dev), in MATLAB with mex (a compiler that mex -setup knows;
%   Apple's clang on a Mac). Every operation is rounded on its own, with no
%   contraction and no fast maths (and SSE2 arithmetic on 32-bit x86).
%
%   It builds in a hidden work folder of its own inside this folder and
%   checks the modules there, in a session of the host of their own: every
%   result of the check's inputs in both classes must equal the shipped
%   modules' bit for bit (their digests are in source/check/), and every
%   refusal must come with the module's message. Only then does it put them
%   where the host finds them first: in GNU Octave in this folder's
%   built-HOST-api-vNN/ (the host type and API version of this Octave),
%   which this folder's PKG_ADD adds for that Octave alone; in MATLAB as
%   quatmul.MEXEXT and signum.MEXEXT in this folder, which MATLAB takes
%   before the M files. The files are placed whole under a lock held in
%   this folder, so that builds running at once leave one complete build,
%   and a record of their sizes and digests comes last: GNU Octave uses
%   built modules only where every file matches that record, so a build
%   cut short (a full disk, an interrupt) leaves the previous build or the
%   M code serving, and calling QUATERNION_MEX_BUILD again mends it. The
%   modules serve at once in Octave, from the next session on in MATLAB;
%   which quatmul names the file that serves. Where the build or the check
%   fails it raises an error saying why, and what served before goes on
%   serving. Every way out, an interrupt included, leaves the current folder
%   and the environment as they were and removes the work folder. Nothing
%   outside this folder is written, listed or removed; flags the
%   environment gives the compiler (CPPFLAGS, LDFLAGS, ...) are not used,
%   the compiler it names (CXX) is.
%
%   It never replaces or shadows a module file shipped for this platform:
%   where one serves, it says so and builds nothing. A folder it cannot
%   write is an error, with nothing changed.
%
%   OK = QUATERNION_MEX_BUILD returns true where the built modules now
%   serve. QUATERNION_MEX_BUILD('install') is what the GNU Octave package
%   runs at pkg install: the same, but it never raises an error, it prints
%   one line saying what was built or why the M code serves, and a failure
%   is recorded for the M code's warning to give.
%
%   See also QUATMUL, SIGNUM.
installing = nargin > 0 && strcmp(mode, 'install');
folder = fileparts(mfilename('fullpath'));
config = quat_build_config();
if exist('OCTAVE_VERSION', 'builtin') ~= 0
  host = quat_build_octave(folder, config);
else
  host = quat_build_matlab(folder, config);
end
try
  [ok, said] = build(folder, host, config);
catch err
  if ~installing
    rethrow(err);
  end
  ok = false;
  reason = regexprep(err.message, '^quaternion_mex_build: ', '');
  said = sprintf('quaternion-mex: %s run as M code in %s: %s', words(config.functions), ...
                 host.name, reason);
  % Kept for the M code's warning in later sessions.
  note_failure(host, reason);
end
if ok || ~installing || exist('err', 'var')
  fprintf('%s\n', said);
end
if ok && ~installing
  host.serve(folder);
end
% Called for no output, nothing is shown of it.
if nargout == 0
  clear ok;
end
end

function [ok, said] = build(folder, host, config)
% Builds, checks and puts the modules in place; OK false, with SAID, where
% shipped module files serve. Errors name what failed; what served before
% serves on.
ok = false;
said = host.shipped();
if ~isempty(said)
  said = sprintf('quaternion_mex_build: %s %s: nothing to build', said, host.name);
  return;
end
writable(folder);
if isfolder(host.target)
  writable(host.target);
end
me = host.owner();
remove_leftovers(folder, host, me);

% The work folder, hidden in this folder, and whatever happens next its
% removal; the current folder never changes: each command starts in it.
work = make_work(folder, host, me);
cleanup = onCleanup(@() remove_tree(work, host));
source = fullfile(folder, 'source');
for f = config.sources
  copy_bytes(fullfile(source, f{1}), fullfile(work, f{1}), host);
end
check_files = host.list(fullfile(source, 'check'));
check_files = check_files(~cellfun('isempty', regexp(check_files, '\.m$', 'once')));
for f = 1:numel(check_files)
  copy_bytes(fullfile(source, 'check', check_files{f}), fullfile(work, check_files{f}), host);
end
for sub = {'out', 'stage', 'aside'}
  if ~mkdir(work, sub{1})
    error('quaternion_mex_build:folder', 'quaternion_mex_build: cannot make %s: nothing changed', ...
          fullfile(work, sub{1}));
  end
end

% The modules are linked into out/, which no session has as its current
% folder or on its path before the check.
compiler = host.compile(work);
check(work, host, config);
waited = place(work, host, source, folder, me);
ok = true;
said = sprintf('quaternion-mex: %s built for %s with %s; they serve from %s', ...
               words(config.functions), host.name, compiler, host.target);
if waited >= 1
  said = sprintf('%s (placed after %d s waiting for another build)', said, round(waited));
end
clear cleanup;
end

% ------------------------------------------------------------ the check

function check(work, host, config)
% The built modules in a session of their own (a module that crashes ends
% that one alone), started in the work folder, which holds the check, the
% modules in its out/; they pass only if it ends well and says so.
program = host.check{1};
if ~isfile(program)
  error('quaternion_mex_build:check', 'quaternion_mex_build: cannot check the built modules: no %s', ...
        program);
end
[status, text] = host.run(work, host.check{2}, {'QUAT_BUILD_CHECK', program});
verdict = regexp(text, 'quat_check_build: (\d+) of (\d+) checks failed', 'tokens', 'once');
if status == 0 && ~isempty(verdict) && strcmp(verdict{1}, '0')
  return;
end
% The check's own first failure, else the host's first error: never the
% host's last lines (its exit noise).
failed = regexp(text, '(?<=FAIL: )[^\r\n]*', 'match', 'once');
if isempty(failed)
  failed = first_error(text);
end
why = host.why(failed);
if ~isempty(why)
  % The host's reason: the last clause of its message.
  clauses = strsplit(failed, '; ');
  error('quaternion_mex_build:check', 'quaternion_mex_build: the built modules do not load: %s (%s)', ...
        why, clauses{end});
end
if ~isempty(verdict) && ~strcmp(verdict{1}, '0') && isempty(regexp(failed, '^the check stopped: ', 'once'))
  error('quaternion_mex_build:check', ['quaternion_mex_build: the built modules'' results differ ' ...
        'from the shipped modules'': %s of %s checks failed (%s)%s'], verdict{1}, verdict{2}, failed, ...
        host.chosen());
end
error('quaternion_mex_build:check', ['quaternion_mex_build: the check of the built %s failed ' ...
      '(status %d): %s%s'], words(config.functions), status, ...
      regexprep(failed, '^the check stopped: ', ''), host.chosen());
end

% ------------------------------------------------------------ placement

function waited = place(work, host, source, folder, me)
% The checked files where the host finds them, under the folder's lock.
% Each is first written whole under a name in the work folder's stage/,
% unique to this build, and so is the record of every file's size and
% digest; only once all are written are they renamed into place, the
% record last. A failure before the renames leaves what was there as it
% was. Another build placing at the same time is waited for.
files = host.files(work, source);
target = host.target;
[~, record_name, record_ext] = fileparts(host.record);
stage = fullfile(work, 'stage');
lines = '';
try
  for f = 1:size(files, 1)
    [bytes, digest] = copy_bytes(files{f, 1}, fullfile(stage, files{f, 2}), host);
    lines = [lines sprintf('%s %d %s\n', files{f, 2}, bytes, digest)]; %#ok<AGROW>
  end
  write_whole(fullfile(stage, [record_name record_ext]), uint8(lines), host);
catch err
  error('quaternion_mex_build:place', 'quaternion_mex_build: %s: nothing changed', ...
        regexprep(err.message, '^quaternion_mex_build: ', ''));
end

[lock, waited] = take_lock(folder, host, me);
held = onCleanup(@() release_lock(lock, host, me));
if ~isfolder(target)
  [made, message] = mkdir(target);
  if ~made
    error('quaternion_mex_build:place', 'quaternion_mex_build: cannot make %s (%s)', target, message);
  end
end

% The renames. A module this session has loaded is let go first. Where the
% host cannot rename over a file (Windows, where a file in use cannot be
% replaced either), each file there is first moved aside into the work
% folder, and where one cannot be, those moved go back and nothing
% changes.
for f = 1:size(files, 1)
  [~, name, ext] = fileparts(files{f, 2});
  if strcmp(ext, ['.' host.ext])
    host.clear(name);
  end
end
names = [files(:, 2); {[record_name record_ext]}];
places = [fullfile(target, files(:, 2)); {host.record}];
staged = fullfile(stage, names);
if host.aside_first
  aside = {};
  for f = 1:numel(places)
    if isfile(places{f})
      moved = fullfile(work, 'aside', names{f});
      if ~host.rename(places{f}, moved)
        for a = size(aside, 1):-1:1
          host.rename(aside{a, 2}, aside{a, 1});
        end
        error('quaternion_mex_build:place', ['quaternion_mex_build: cannot replace %s (a session has ' ...
              'it loaded?): nothing changed'], places{f});
      end
      aside(end + 1, :) = {places{f}, moved}; %#ok<AGROW>
    end
  end
end
for f = 1:numel(places)
  if ~host.rename(staged{f}, places{f})
    error('quaternion_mex_build:place', 'quaternion_mex_build: cannot rename %s into place', places{f});
  end
end
% A failure recorded before is no longer true.
if ~isempty(host.note) && isfile(host.note)
  host.remove(host.note);
end
clear held;
end

function [lock, waited] = take_lock(folder, host, me)
% The folder's lock: a folder made with mkdir (which one process alone can
% make), holding its owner (host, PID namespace, process). One whose owner
% is provably gone is broken; else it is waited for, two minutes at most,
% after which the build fails naming who holds it.
lock = fullfile(folder, '.quaternion-mex-build.lock');
started = clock();
waited = 0;
while true
  [made, message] = mkdir(lock);
  if made && isempty(message)
    try
      write_whole(fullfile(lock, 'owner'), uint8(sprintf('%s\n', me)), host);
    catch err
      remove_tree(lock, host);
      rethrow(err);
    end
    return;
  end
  if ~made && strcmp(host.kind(lock), 'none')
    error('quaternion_mex_build:place', 'quaternion_mex_build: cannot make the lock %s (%s)', lock, message);
  end
  owner = owner_of(lock, host);
  if host.gone(owner)
    break_lock(lock, owner, host);
    continue;
  end
  waited = etime(clock(), started);
  if waited > 120
    if isempty(owner)
      owner = 'no owner written (not a lock of this function?)';
    end
    error('quaternion_mex_build:place', ['quaternion_mex_build: another build holds %s (%s) and has ' ...
          'for %d s: nothing changed; call quaternion_mex_build again once it has ended'], lock, owner, ...
          round(waited));
  end
  pause(0.2);
end
end

function break_lock(lock, owner, host)
% The lock of a gone OWNER moved aside under a name of this build's own,
% then removed; were it another's by then (taken in between), it goes back.
broken = fullfile(fileparts(lock), ['.quaternion-mex-build-' random_name(fileparts(lock))]);
if ~host.rename(lock, broken)
  return;
end
if strcmp(owner_of(broken, host), owner)
  remove_tree(broken, host);
elseif ~host.rename(broken, lock)
  remove_tree(broken, host);
end
end

function release_lock(lock, host, me)
if strcmp(owner_of(lock, host), me)
  remove_tree(lock, host);
end
end

function owner = owner_of(folder, host)
% The owner written in FOLDER (a work folder or the lock), '' where there
% is none, or where FOLDER or its owner file is no plain folder and file.
owner = '';
file = fullfile(folder, 'owner');
if strcmp(host.kind(folder), 'folder') && strcmp(host.kind(file), 'file')
  [data, readable] = read_bytes(file);
  if readable
    owner = strtrim(char(data(:)'));
  end
end
end

% ------------------------------------------------------------ the work folder

function work = make_work(folder, host, me)
% A new hidden folder in FOLDER, named as no function can be, with this
% build's owner in it.
for attempt = 1:10
  work = fullfile(folder, ['.quaternion-mex-build-' random_name(folder)]);
  if ~strcmp(host.kind(work), 'none')
    continue;
  end
  [made, message] = mkdir(work);
  if ~made
    error('quaternion_mex_build:folder', 'quaternion_mex_build: cannot make %s (%s): nothing changed', ...
          work, message);
  end
  if isempty(message)
    write_whole(fullfile(work, 'owner'), uint8(sprintf('%s\n', me)), host);
    return;
  end
end
error('quaternion_mex_build:folder', 'quaternion_mex_build: cannot make a work folder in %s', folder);
end

function remove_leftovers(folder, host, me)
% The work folders that earlier builds left in FOLDER (killed, say), where
% their owner is provably gone: only plain folders named as this function
% names them, each entry tested itself and never removed through a link.
% One whose owner cannot be proved gone (another machine, another PID
% namespace) stays, hidden and off the path.
for entry = host.list(folder)
  if isempty(regexp(entry{1}, '^\.quaternion-mex-build-\w+$', 'once'))
    continue;
  end
  leftover = fullfile(folder, entry{1});
  owner = owner_of(leftover, host);
  if ~strcmp(owner, me) && host.gone(owner)
    remove_tree(leftover, host);
  end
end
end

function remove_tree(path, host)
% PATH and all it holds where PATH is a plain folder; a link or file there
% is removed itself, never what a link points to.
kind = host.kind(path);
if strcmp(kind, 'folder')
  for entry = host.list(path)
    remove_tree(fullfile(path, entry{1}), host);
  end
  host.remove_folder(path);
elseif ~strcmp(kind, 'none')
  host.remove(path);
end
end

% ------------------------------------------------------------ files

function note_failure(host, reason)
% Why the build failed, for the M code's warning in later sessions; kept
% whole (written under a name of its own and renamed) like the built
% files; nothing where the folder cannot take it.
if isempty(host.note)
  return;
end
try
  folder = fileparts(host.note);
  if ~isfolder(folder)
    mkdir(folder);
  end
  [~, name, ext] = fileparts(host.note);
  part = fullfile(folder, ['.' name ext '.' random_name(folder) '.part']);
  write_whole(part, uint8(sprintf('%s\n', reason)), host);
  if ~host.rename(part, host.note)
    host.remove(part);
  end
catch
end
end

function [bytes, digest] = copy_bytes(from, to, host)
% FROM's bytes to TO, checked as written (WRITE_WHOLE).
[data, readable] = read_bytes(from);
if ~readable
  error('quaternion_mex_build:place', 'quaternion_mex_build: cannot read %s', from);
end
[bytes, digest] = write_whole(to, data, host);
end

function [bytes, digest] = write_whole(file, data, host)
% The bytes DATA to FILE (its name not globbed), checked as written: read
% back, its size and digest must be DATA's. Gives them.
out = fopen(file, 'w');
if out < 0
  error('quaternion_mex_build:place', 'quaternion_mex_build: cannot write %s', file);
end
count = fwrite(out, data, 'uint8');
closed = fclose(out);
[written, readable] = read_bytes(file);
bytes = numel(data);
digest = host.digest(data);
if count ~= bytes || closed ~= 0 || ~readable || numel(written) ~= bytes || ...
   ~strcmp(host.digest(written), digest)
  error('quaternion_mex_build:place', 'quaternion_mex_build: cannot write %s whole (the disk full?)', file);
end
end

function [data, readable] = read_bytes(file)
% FILE's bytes (its name not globbed); READABLE false where it cannot be
% opened.
data = zeros(0, 1, 'uint8');
in = fopen(file, 'r');
readable = in >= 0;
if readable
  data = fread(in, Inf, '*uint8');
  fclose(in);
end
end

function name = random_name(folder)
% A name no other build takes, made without the random generators'
% state (the session's own) and without the temporary folder.
[~, name] = fileparts(tempname(folder));
name = regexprep(name, '\W', '');
end

function writable(folder)
% Whether FOLDER takes a new entry: tried with an empty folder, removed.
probe = ['.' random_name(folder)];
[made, message] = mkdir(folder, probe);
if ~made
  error('quaternion_mex_build:folder', 'quaternion_mex_build: cannot write %s (%s): nothing changed', ...
        folder, message);
end
rmdir(fullfile(folder, probe));
end

function text = words(names)
% NAMES as a sentence names them: 'a', 'a and b', 'a, b and c'.
text = names{end};
if numel(names) > 1
  text = [strjoin(names(1:end - 1), ', ') ' and ' text];
end
end

function line = first_error(text)
% The host's first line that says error (its own exit noise aside), or
% else the text's first line.
lines = regexp(text, '[^\r\n]+', 'match');
lines = lines(cellfun('isempty', regexp(lines, 'ignoring const execution_exception|called from', 'once')));
said = lines(~cellfun('isempty', regexp(lines, '[Ee]rror', 'once')));
if ~isempty(said)
  line = said{1};
elseif ~isempty(lines)
  line = lines{1};
else
  line = '(no output)';
end
line = strtrim(regexprep(line, '^error: ', ''));
end
