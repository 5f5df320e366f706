% clear all clears the bridge's loader along with every function and
% variable; the bridge itself stays loaded, and the modules are served, also
% from within the folder, whose M files of the same names are then in the
% current folder.
i = cat(3, 0, 1, 0, 0);
j = cat(3, 0, 0, 1, 0);
quatmul(i, j);
signum(cat(3, 0, 3, 4));
quatrot(cat(3, 0, 0, 0, 1), cat(3, 1, 0, 0));
served = {which('quatmul'), which('signum'), which('quatrot')};
cd(fileparts(fileparts(served{1})));
clear all
i = cat(3, 0, 1, 0, 0);
j = cat(3, 0, 0, 1, 0);
if ~isequal(quatmul(i, j), cat(3, 0, 0, 0, 1)) ...
    || ~isequal(signum(cat(3, 0, 3, 4)), cat(3, 0, 0.6, 0.8)) ...
    || ~isequal(quatrot(cat(3, 0, 0, 0, 1), cat(3, 1, 0, 0)), cat(3, -1, 0, 0))
  error('quatmul, signum or quatrot wrong after clear all');
end
served = {which('quatmul'), which('signum'), which('quatrot')};
if ~all(cellfun(@(s) strcmp(s(end-3:end), '.mex'), served))
  error('in %s after clear all, quatmul comes from %s, signum from %s, quatrot from %s', ...
        pwd, served{:});
end
fprintf('quatmul, signum and quatrot served after clear all, in %s, by %s, %s and %s\n', ...
        pwd, served{:});
