function [no_code, read_only] = quat_folder_limits(folder)
% [NO_CODE, READ_ONLY] = QUAT_FOLDER_LIMITS(FOLDER): what this process may
% do in FOLDER, as far as GNU Octave on Linux can tell without trying: the
% mount that holds FOLDER (the longest mount point of /proc/self/mountinfo
% above it, the last mounted there) and FOLDER's own mode bits.
% NO_CODE: "" where code in FOLDER can be mapped; else, for the loader's
% and the build's messages alike, the words "the folder is on a file
% system that does not run code (MOUNT is mounted noexec)".
% READ_ONLY: whether this process cannot write FOLDER (its mount read-only,
% or FOLDER's mode bits for this user, who is not root). Elsewhere (no
% /proc, MATLAB) "" and false.
no_code = '';
read_only = false;
if exist('OCTAVE_VERSION', 'builtin') == 0
  return;
end
where = canonicalize_file_name(make_absolute_filename(folder));
if isempty(where)
  return;
end
try
  text = fileread('/proc/self/mountinfo');
catch
  return;
end
mount = '';
options = {};
for line = strsplit(text, "\n")
  % ID PARENT MAJOR:MINOR ROOT MOUNT_POINT OPTIONS [TAGS...] - TYPE SOURCE SUPER_OPTIONS
  fields = strsplit(line{1}, ' ');
  if numel(fields) < 6
    continue;
  end
  point = unescape(fields{5});
  inside = strcmp(point, '/') || strcmp(where, point) || strncmp(where, [point '/'], numel(point) + 1);
  if inside && numel(point) >= numel(mount)
    mount = point;
    options = strsplit(fields{6}, ',');
    dash = find(strcmp(fields, '-'), 1);
    if ~isempty(dash) && numel(fields) >= dash + 3
      options = [options, strsplit(fields{dash + 3}, ',')];
    end
  end
end
if any(strcmp(options, 'noexec'))
  no_code = sprintf('the folder is on a file system that does not run code (%s is mounted noexec)', mount);
end
if any(strcmp(options, 'ro'))
  read_only = true;
  return;
end
[st, err] = stat(where);
if err == 0 && getuid() ~= 0
  if st.uid == getuid()
    bit = 128;  % S_IWUSR
  elseif st.gid == getgid()
    bit = 16;   % S_IWGRP
  else
    bit = 2;    % S_IWOTH
  end
  read_only = bitand(st.mode, bit) == 0;
end
end

function text = unescape(text)
% A mount point as mountinfo writes it: space, tab, newline and backslash
% as octal escapes.
for code = {'\040', ' '; '\011', "\t"; '\012', "\n"; '\134', '\'}'
  text = strrep(text, code{1}, code{2});
end
end
