%SIGNUM  Each quaternion of a quaternion array divided by its norm.
%   S = SIGNUM(A) divides the quaternion at each position of A by its norm,
%   and gives zeros at positions where the norm is zero or NaN.
%
%   A is an M-by-N-by-4 array of full quaternions (planes: scalar, i, j, k
%   parts) or an M-by-N-by-3 array of pure quaternions (planes: i, j, k
%   parts), real, double or single.
%
%   S has the size and class of A. The norm is the square root of the plain
%   sum of squares, every operation rounded to the class on its own, in a
%   fixed order, with no fused multiply-add, so the result is the same bit
%   for bit on every machine:
%     n = sqrt(((a0.*a0 + a1.*a1) + a2.*a2) + a3.*a3)
%     S(:,:,k+1) = ak ./ n  where n > 0, and +0 elsewhere
%   where ak = A(:,:,k+1) (for pure quaternions the last term is left out).
%   There is no rescaling: a square that overflows makes the norm infinite
%   (finite components then give zeros), squares that all underflow make it
%   zero, and a NaN component makes the whole position zero. Empty A gives
%   an empty S.
%
%   Errors, tried in this order:
%     input arguments: A
%         not exactly one input
%     Wrong number of output arguments.
%         more than one output requested
%     A and B have to be MxNx3 or MxNx4 matrices
%         A is not M-by-N-by-3 or M-by-N-by-4 (the message is shared with
%         QUATMUL)
%     array extent exceeds 2^31-1 (2147483647): too large for this function
%         in GNU Octave, with the shape check: an extent of A exceeds
%         2^31 - 1, more than the module's 32-bit extents can hold
%     Only float and double input arguments are supported.
%         A is neither double nor single
%     only real data allowed
%         A is complex
%
%   Example:
%     squeeze(signum(cat(3, 3, 4, 0)))'   % 0.6 0.8 0
%
%   See also QUATMUL.

% The function itself is the MEX file signum.mexa64 in this folder (in GNU
% Octave signum.mex); this file only holds its help text.
