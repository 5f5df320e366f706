function C = quat_ref_quatmul(A, B)
% C = QUAT_REF_QUATMUL(A, B): the position-wise product A*B in the host's
% own element-wise arithmetic, each operation rounded on its own, grouped
% as the module groups it. B is taken in storage order in A's shape.
B = reshape(B, size(A));
if size(A, 3) == 4
  a0 = A(:, :, 1); a1 = A(:, :, 2); a2 = A(:, :, 3); a3 = A(:, :, 4);
  b0 = B(:, :, 1); b1 = B(:, :, 2); b2 = B(:, :, 3); b3 = B(:, :, 4);
  C = cat(3, ((a0 .* b0 - a1 .* b1) - a2 .* b2) - a3 .* b3, ...
          ((a1 .* b0 + a0 .* b1) + a2 .* b3) - a3 .* b2, ...
          ((a0 .* b2 - a1 .* b3) + a2 .* b0) + a3 .* b1, ...
          ((a1 .* b2 + a0 .* b3) - a2 .* b1) + a3 .* b0);
else
  a0 = A(:, :, 1); a1 = A(:, :, 2); a2 = A(:, :, 3);
  b0 = B(:, :, 1); b1 = B(:, :, 2); b2 = B(:, :, 3);
  C = cat(3, ((-(a0 .* b0)) - a1 .* b1) - a2 .* b2, ...
          a1 .* b2 - a2 .* b1, ...
          a2 .* b0 - a0 .* b2, ...
          a0 .* b1 - a1 .* b0);
end
end
