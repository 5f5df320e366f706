% clear all clears the bridge's loader along with every function and
% variable; the bridge itself stays loaded, and the modules are served, also
% from within the folder, whose M files of the same names are then in the
% current folder.
i = cat(3, 0, 1, 0, 0);
j = cat(3, 0, 0, 1, 0);
quatmul(i, j);
signum(cat(3, 0, 3, 4));
served = {which('quatmul'), which('signum')};
cd(fileparts(fileparts(served{1})));
clear all
i = cat(3, 0, 1, 0, 0);
j = cat(3, 0, 0, 1, 0);
if ~isequal(quatmul(i, j), cat(3, 0, 0, 0, 1)) || ~isequal(signum(cat(3, 0, 3, 4)), cat(3, 0, 0.6, 0.8))
  error('quatmul or signum wrong after clear all');
end
served = {which('quatmul'), which('signum')};
if ~strcmp(served{1}(end-3:end), '.mex') || ~strcmp(served{2}(end-3:end), '.mex')
  error('in %s after clear all, quatmul comes from %s, signum from %s', pwd, served{:});
end
fprintf('quatmul and signum served after clear all, in %s, by %s and %s\n', pwd, served{:});
