% clear all clears the bridge's loader along with every function and
% variable; the bridge itself stays loaded, and the modules are served.
i = cat(3, 0, 1, 0, 0);
j = cat(3, 0, 0, 1, 0);
quatmul(i, j);
signum(cat(3, 0, 3, 4));
clear all
i = cat(3, 0, 1, 0, 0);
j = cat(3, 0, 0, 1, 0);
if ~isequal(quatmul(i, j), cat(3, 0, 0, 0, 1)) || ~isequal(signum(cat(3, 0, 3, 4)), cat(3, 0, 0.6, 0.8))
  error('quatmul or signum wrong after clear all');
end
fprintf('quatmul and signum served after clear all\n');
