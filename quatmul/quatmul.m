%QUATMUL  Position-wise quaternion product of two quaternion arrays.
%   C = QUATMUL(A, B) multiplies the quaternion at each position of A by the
%   quaternion at the same position of B, A the left factor (the product
%   does not commute: i*j = k, but j*i = -k).
%
%   A and B are both M-by-N-by-4 arrays of full quaternions (planes: scalar,
%   i, j, k parts) or both M-by-N-by-3 arrays of pure quaternions (planes:
%   i, j, k parts, scalar part zero), real, both double or both single. B
%   may also be any array of the same class with M rows and as many elements
%   as A, such as an M-by-(3*N) matrix: its elements are then taken in
%   storage order as the planes of A's shape.
%
%   C is an M-by-N-by-4 array of full quaternions of the class of A, also
%   for pure inputs, since the product of two pure quaternions has a scalar
%   part in general. Every product and sum is rounded to the class on its
%   own, in a fixed order, with no fused multiply-add, so the result is the
%   same bit for bit on every machine:
%     C(:,:,1) = ((a0.*b0 - a1.*b1) - a2.*b2) - a3.*b3
%     C(:,:,2) = ((a1.*b0 + a0.*b1) + a2.*b3) - a3.*b2
%     C(:,:,3) = ((a0.*b2 - a1.*b3) + a2.*b0) + a3.*b1
%     C(:,:,4) = ((a1.*b2 + a0.*b3) - a2.*b1) + a3.*b0
%   where ak = A(:,:,k+1) and bk = B(:,:,k+1); for pure quaternions
%     C(:,:,1) = ((-(a0.*b0)) - a1.*b1) - a2.*b2
%     C(:,:,2) = a1.*b2 - a2.*b1
%     C(:,:,3) = a2.*b0 - a0.*b2
%     C(:,:,4) = a0.*b1 - a1.*b0
%   with a0, a1, a2 the i, j, k planes of A (and so for B). Empty A and B
%   (M or N zero) give an empty M-by-N-by-4 result.
%
%   Errors, tried in this order:
%     input arguments: A B (A and B are MxNx3 or MxNx4 matrices)
%         not exactly two inputs
%     Wrong number of output arguments.
%         more than one output requested
%     A and B have to be MxNx3 or MxNx4 matrices
%         A is not M-by-N-by-3 or M-by-N-by-4, or B has another row count or
%         another number of elements
%     array extent exceeds 2^31-1 (2147483647): too large for this function
%         in GNU Octave, with the shape check: an extent of A exceeds
%         2^31 - 1, more than the module's 32-bit extents can hold
%     Only float and double input arguments are supported.
%         A is neither double nor single
%     only real data allowed
%         A is complex
%     A and B have to be of the same class
%         B's class differs from A's
%     only full (non-sparse) data allowed
%         B is sparse
%     only real data allowed
%         B is complex
%
%   Example:
%     i = cat(3, 0, 1, 0, 0);  j = cat(3, 0, 0, 1, 0);
%     squeeze(quatmul(i, j))'   % 0 0 0 1, that is k
%
%   See also SIGNUM.

% The function itself is the MEX file quatmul.mexa64 in this folder (in GNU
% Octave quatmul.mex); this file only holds its help text.
