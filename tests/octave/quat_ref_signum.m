## S = quat_ref_signum (A): each quaternion divided by its norm, zeros where
## the norm is zero or NaN, in Octave's own element-wise arithmetic grouped
## as the module groups it.
function S = quat_ref_signum (A)
  s = A(:,:,1) .* A(:,:,1) + A(:,:,2) .* A(:,:,2);
  for k = 3:size (A, 3)
    s = s + A(:,:,k) .* A(:,:,k);
  endfor
  n = sqrt (s);
  S = A;
  for k = 1:size (A, 3)
    r = A(:,:,k) ./ n;
    r(! (n > 0)) = 0;
    S(:,:,k) = r;
  endfor
endfunction
