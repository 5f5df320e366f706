function [X, found] = quat_store(key, X)
% [X, FOUND] = QUAT_STORE(KEY): the array kept under KEY (a string) in the
% check's input cache, the folder the environment variable QUAT_INPUTS
% names, bit for bit; FOUND is false and X empty where no cache is named or
% it holds no such array. QUAT_STORE(KEY, X): keeps the double or single
% array X under KEY in the folder QUAT_INPUTS_RECORD names, where one is
% named and holds nothing under KEY yet (else nothing).
% Making the inputs takes most of the check's time on an emulated CPU: a
% cache that the same check filled on a faster host serves there. A cache
% cannot pass off other numbers: the check holds every input to its stored
% digest (QUAT_MODULE_DIGESTS) and names the inputs that differ.
name = regexprep(key, '[^A-Za-z0-9]+', '_');
if nargin > 1
  folder = getenv('QUAT_INPUTS_RECORD');
  if ~isempty(folder)
    keep(fullfile(folder, [name, '.mat']), X);
  end
  return;
end
X = [];
found = false;
folder = getenv('QUAT_INPUTS');
if isempty(folder)
  return;
end
file = fullfile(folder, [name, '.mat']);
if exist(file, 'file') ~= 2
  return;
end
S = load(file);
if strcmp(S.cls, 'double')
  X = reshape(typecast(S.bits, 'double'), S.sz);
else
  X = reshape(typecast(S.bits, 'single'), S.sz);
end
found = true;
end

function keep(file, X)
% As bit patterns (a MAT file may store integer-valued doubles in a
% narrower type, which loses -0), written beside the file and renamed into
% place, so that a reader never meets half a file.
if exist(file, 'file') == 2
  return;
end
cls = class(X);
sz = size(X);
if strcmp(cls, 'double')
  bits = typecast(X(:), 'uint64');
else
  bits = typecast(X(:), 'uint32');
end
folder = fileparts(file);
if exist(folder, 'dir') ~= 7
  mkdir(folder);
end
part = [tempname(folder), '.mat'];
save(part, '-v6', 'cls', 'sz', 'bits');
movefile(part, file, 'f');
end
