function record = quat_read_record(file)
% RECORD = QUAT_READ_RECORD(FILE): the rows of a record of module files
% (a line each: NAME SIZE SHA256, NAME relative to the record's folder), as
% an n-by-3 cell array {name, size, sha256}, size a double. None (0-by-3)
% where FILE is not there or cannot be read, or holds none (a record of an
% earlier version, names alone). The one reader of the shipped and the
% built records, for the loader and the build.
record = cell(0, 3);
if exist(file, 'file') ~= 2
  return;
end
try
  text = fileread(file);
catch
  return;
end
rows = regexp(text, '([^\s]+) (\d+) ([0-9a-f]{64})', 'tokens');
for r = 1:numel(rows)
  record(end + 1, :) = {rows{r}{1}, str2double(rows{r}{2}), rows{r}{3}}; %#ok<AGROW>
end
end
