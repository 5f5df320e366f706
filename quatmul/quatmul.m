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
%   From MATLAB's N-by-4 layout (one quaternion a row, as QUATMULTIPLY takes
%   them and COMPACT of a quaternion array gives them), reshape to
%   N-by-1-by-4, which copies nothing, and back:
%     C = reshape(quatmul(reshape(Q, [], 1, 4), reshape(R, [], 1, 4)), [], 4);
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

function varargout = quatmul(varargin)
% Where a module file serves the host (quatmul.mexa64 in MATLAB on Linux,
% quatmul.mex in GNU Octave), the host runs it and not this code (beside a
% .mex stands this file without it: folder/help_file.cmake).
% Everywhere else this code serves: the module's
% checks in the module's order, with its messages (in GNU Octave prefixed
% with the name and with no identifier, as Octave shows a module's), then
% the module's formulas as element-wise operations on whole planes, each
% rounded to the class on its own and grouped as the kernels group them.
% The first call served warns once (private/quat_m_code_warning.m).
% In GNU Octave, the first call in a session asks the folder's loader
% (private/quat_load_bridge.m) first, where the folder's PKG_ADD left no
% module bound (a cd into the folder, Octave started there), and hands the
% call on to the module it binds; asked once, so that where it binds none
% this code serves without asking again. Not in MATLAB, which has no loader
% of ours, nor in a folder of the M code alone.
persistent asked
if isempty(asked) && exist('OCTAVE_VERSION', 'builtin') ~= 0
  asked = true;
  % Asked only where there is one: in Octave 11 even a call of an
  % undefined function leaves a warning in lastwarn.
  loader = regexprep(mfilename('fullpath'), '[^/\\]+$', 'private/quat_load_bridge.m');
  if exist(loader, 'file') == 2 && quat_load_bridge('serve')
    [varargout{1:max(nargout, 1)}] = feval('quatmul', varargin{:});
    return;
  end
end
if nargin ~= 2
  refuse('input arguments: A B (A and B are MxNx3 or MxNx4 matrices)');
end
if nargout > 1
  refuse('Wrong number of output arguments.');
end
A = varargin{1};
B = varargin{2};
% The shape as the module reads it: A of three extents, the last 3 or 4; B
% with as many rows (mxGetM) and as many elements per row (mxGetN, the
% product of the extents after the first: with no row, B still needs them).
% In GNU Octave the bridge narrows A's three extents to 32 bits when the
% module first asks for them, after the dimension count and before the
% plane count.
extents = size(A);
if numel(extents) ~= 3
  refuse('A and B have to be MxNx3 or MxNx4 matrices');
end
if any(extents > 2147483647) && exist('OCTAVE_VERSION', 'builtin') ~= 0
  refuse('array extent exceeds 2^31-1 (2147483647): too large for this function');
end
K = extents(3);
rows_and_rest = size(B);
if (K ~= 3 && K ~= 4) || rows_and_rest(1) ~= extents(1) || ...
   prod(rows_and_rest(2:end)) ~= extents(2) * K
  refuse('A and B have to be MxNx3 or MxNx4 matrices');
end
cls = class(A);
if ~strcmp(cls, 'double') && ~strcmp(cls, 'single')
  refuse('Only float and double input arguments are supported.');
end
if ~isreal(A)
  refuse('only real data allowed');
end
if ~strcmp(class(B), cls)
  refuse('A and B have to be of the same class');
end
if issparse(B)
  refuse('only full (non-sparse) data allowed');
end
if ~isreal(B)
  refuse('only real data allowed');
end

% B's elements in storage order, as planes of A's shape.
B = reshape(B, extents);
if K == 4
  % The product (a0 + a1 i + a2 j + a3 k)(b0 + b1 i + b2 j + b3 k).
  a0 = A(:, :, 1); a1 = A(:, :, 2); a2 = A(:, :, 3); a3 = A(:, :, 4);
  b0 = B(:, :, 1); b1 = B(:, :, 2); b2 = B(:, :, 3); b3 = B(:, :, 4);
  C = cat(3, ((a0 .* b0 - a1 .* b1) - a2 .* b2) - a3 .* b3, ...
          ((a1 .* b0 + a0 .* b1) + a2 .* b3) - a3 .* b2, ...
          ((a0 .* b2 - a1 .* b3) + a2 .* b0) + a3 .* b1, ...
          ((a1 .* b2 + a0 .* b3) - a2 .* b1) + a3 .* b0);
else
  % The product of the pure quaternions (0, a) and (0, b): minus the dot
  % product, then the cross product a x b. The leading -(a0 .* b0) flips
  % the sign of the rounded product, so two zero vectors give -0.
  a0 = A(:, :, 1); a1 = A(:, :, 2); a2 = A(:, :, 3);
  b0 = B(:, :, 1); b1 = B(:, :, 2); b2 = B(:, :, 3);
  C = cat(3, ((-(a0 .* b0)) - a1 .* b1) - a2 .* b2, ...
          a1 .* b2 - a2 .* b1, ...
          a2 .* b0 - a0 .* b2, ...
          a0 .* b1 - a1 .* b0);
end
quat_m_code_warning();
varargout{1} = C;
end

function refuse(message)
% Ends the call as the module's refusal does in this host: in GNU Octave
% 'quatmul: MESSAGE', in MATLAB the bare message; no identifier in either.
if exist('OCTAVE_VERSION', 'builtin') ~= 0
  message = ['quatmul: ' message];
end
error('%s', message);
end

% Tests, run by Octave's test and pkg test (MATLAB reads them as comments):
% the documented products bit for bit, and each refusal's message as Octave
% shows it.

%!function same_bits (C, expected)
%!  ## Class, size and the bits of every element, signed zeros told apart;
%!  ## any NaN matches any NaN.
%!  assert (class (C), class (expected));
%!  assert (size (C), size (expected));
%!  if (isa (C, "single"))
%!    bits = "uint32";
%!  else
%!    bits = "uint64";
%!  endif
%!  x = C(:);
%!  y = expected(:);
%!  assert (isnan (x), isnan (y));
%!  assert (typecast (x(! isnan (x)), bits), typecast (y(! isnan (y)), bits));
%!endfunction

%!test
%! ## i*j = k, but j*i = -k.
%! i = cat (3, 0, 1, 0, 0);
%! j = cat (3, 0, 0, 1, 0);
%! same_bits (quatmul (i, j), cat (3, 0, 0, 0, 1));
%! same_bits (quatmul (j, i), cat (3, 0, 0, 0, -1));

%!test
%! ## Full and pure products in both classes; the product of two zero pure
%! ## quaternions has the scalar part -(0*0) - 0 - 0 = -0.
%! for cls = {"double", "single"}
%!   q = @(x) cast (reshape (x, 1, 1, []), cls{1});
%!   same_bits (quatmul (q ([1 2 3 4]), q ([5 6 7 8])), q ([-60 12 30 24]));
%!   same_bits (quatmul (q ([1 2 3]), q ([4 5 6])), q ([-32 -3 6 -3]));
%!   same_bits (quatmul (q ([0 0 0]), q ([0 0 0])), q ([-0 0 0 0]));
%! endfor

%!test
%! ## Sums rounded one by one, left to right: (2^53 + 1) + 1 stays 2^53.
%! same_bits (quatmul (reshape ([2^53 -1 -1 0], 1, 1, 4), reshape ([1 1 1 0], 1, 1, 4)),
%!            reshape ([2^53, 2^53-1, 2^53-1, 0], 1, 1, 4));
%! same_bits (quatmul (single (reshape ([2^24 1 1], 1, 1, 3)), single (reshape ([-1 -1 -1], 1, 1, 3))),
%!            single (reshape ([2^24, 0, 2^24-1, -(2^24-1)], 1, 1, 4)));

%!test
%! ## Each position on its own; B of another shape with as many elements;
%! ## empty arrays.
%! A = reshape ([1 2 3 4; 0 1 0 0], 2, 1, 4);
%! B = reshape ([5 6 7 8; 0 0 1 0], 2, 1, 4);
%! C = reshape ([-60 12 30 24; 0 0 0 1], 2, 1, 4);
%! same_bits (quatmul (A, B), C);
%! same_bits (quatmul (A, reshape (B, 2, 4)), C);
%! same_bits (quatmul (zeros (0, 5, 3, "single"), zeros (0, 15, "single")), zeros (0, 5, 4, "single"));

%!shared A4
%! A4 = ones (1, 1, 4);
%!error <^quatmul: input arguments: A B \(A and B are MxNx3 or MxNx4 matrices\)$> quatmul (A4)
%!error <^quatmul: Wrong number of output arguments\.$> [C, D] = quatmul (A4, A4)
%!error <^quatmul: A and B have to be MxNx3 or MxNx4 matrices$> quatmul (A4, ones (1, 1, 3))
%!error <^quatmul: A and B have to be MxNx3 or MxNx4 matrices$> quatmul (zeros (0, 5, 3), zeros (0, 14))
%!testif ; sizemax () >= 2^31
%! ## Only where Octave can make such an array: not where it indexes in 32 bits.
%! fail ("quatmul (zeros (2^31, 0, 3), zeros (2^31, 0))",
%!       "^quatmul: array extent exceeds 2\\^31-1 \\(2147483647\\): too large for this function$");
%!error <^quatmul: Only float and double input arguments are supported\.$> quatmul (int32 (A4), int32 (A4))
%!error <^quatmul: only real data allowed$> quatmul (complex (A4), A4)
%!error <^quatmul: A and B have to be of the same class$> quatmul (A4, single (A4))
%!error <^quatmul: only full \(non-sparse\) data allowed$> quatmul (ones (2, 1, 3), sparse (ones (2, 3)))
%!error <^quatmul: only real data allowed$> quatmul (A4, complex (A4))
