function S = quat_ref_signum(A)
% S = QUAT_REF_SIGNUM(A): each quaternion divided by its norm, zeros where
% the norm is zero or NaN, in the host's own element-wise arithmetic
% grouped as the module groups it.
s = A(:, :, 1) .* A(:, :, 1) + A(:, :, 2) .* A(:, :, 2);
for k = 3:size(A, 3)
  s = s + A(:, :, k) .* A(:, :, k);
end
n = sqrt(s);
S = A;
for k = 1:size(A, 3)
  r = A(:, :, k) ./ n;
  r(~(n > 0)) = 0;
  S(:, :, k) = r;
end
end
