%SIGNUM  Each quaternion of a quaternion array divided by its norm.
%   S = SIGNUM(A) divides the quaternion at each position of A by its norm,
%   and gives zeros at positions where the norm is zero or NaN.
%
%   A is an M-by-N-by-4 array of full quaternions (planes: scalar, i, j, k
%   parts) or an M-by-N-by-3 array of pure quaternions (planes: i, j, k
%   parts), real, double or single. From MATLAB's N-by-4 layout (one
%   quaternion a row, as COMPACT of a quaternion array gives them), reshape
%   to N-by-1-by-4, which copies nothing, and back:
%     S = reshape(signum(reshape(Q, [], 1, 4)), [], 4);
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

function varargout = signum(varargin)
% Where a module file serves the host (signum.mexa64 in MATLAB on Linux,
% signum.mex in GNU Octave), the host runs it and not this code (beside a
% .mex stands this file without it: folder/help_file.cmake).
% Everywhere else this code serves: the module's
% checks in the module's order, with its messages (in GNU Octave prefixed
% with the name and with no identifier, as Octave shows a module's), then
% the module's formulas as element-wise operations on whole planes, each
% rounded to the class on its own and grouped as the kernel groups them.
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
    [varargout{1:max(nargout, 1)}] = feval('signum', varargin{:});
    return;
  end
end
if nargin ~= 1
  refuse('input arguments: A');
end
if nargout > 1
  refuse('Wrong number of output arguments.');
end
A = varargin{1};
% The shape as the module reads it: three extents, the last 3 or 4. In GNU
% Octave the bridge narrows the three extents to 32 bits when the module
% first asks for them, after the dimension count and before the plane
% count.
extents = size(A);
if numel(extents) ~= 3
  refuse('A and B have to be MxNx3 or MxNx4 matrices');
end
if any(extents > 2147483647) && exist('OCTAVE_VERSION', 'builtin') ~= 0
  refuse('array extent exceeds 2^31-1 (2147483647): too large for this function');
end
K = extents(3);
if K ~= 3 && K ~= 4
  refuse('A and B have to be MxNx3 or MxNx4 matrices');
end
cls = class(A);
if ~strcmp(cls, 'double') && ~strcmp(cls, 'single')
  refuse('Only float and double input arguments are supported.');
end
if ~isreal(A)
  refuse('only real data allowed');
end

% The norm: the square root of the plain sum of squares, no rescaling;
% each component truly divided by it where it is positive, and +0 in
% every component where it is zero or NaN.
q = A .* A;
s = (q(:, :, 1) + q(:, :, 2)) + q(:, :, 3);
if K == 4
  s = s + q(:, :, 4);
end
n = sqrt(s);
S = A ./ n;
zero = ~(n > 0);
if any(zero(:))
  S(repmat(zero, [1, 1, K])) = 0;
end
quat_m_code_warning();
varargout{1} = S;
end

function refuse(message)
% Ends the call as the module's refusal does in this host: in GNU Octave
% 'signum: MESSAGE', in MATLAB the bare message; no identifier in either.
if exist('OCTAVE_VERSION', 'builtin') ~= 0
  message = ['signum: ' message];
end
error('%s', message);
end

% Tests, run by Octave's test and pkg test (MATLAB reads them as comments):
% the documented signums bit for bit, and each refusal's message as Octave
% shows it.

%!function same_bits (S, expected)
%!  ## Class, size and the bits of every element, signed zeros told apart;
%!  ## any NaN matches any NaN.
%!  assert (class (S), class (expected));
%!  assert (size (S), size (expected));
%!  if (isa (S, "single"))
%!    bits = "uint32";
%!  else
%!    bits = "uint64";
%!  endif
%!  x = S(:);
%!  y = expected(:);
%!  assert (isnan (x), isnan (y));
%!  assert (typecast (x(! isnan (x)), bits), typecast (y(! isnan (y)), bits));
%!endfunction

%!test
%! ## Each component divided by the norm, the quotient rounded in the class;
%! ## zeros, a NaN component, or an infinite one.
%! for cls = {"double", "single"}
%!   q = @(x) cast (reshape (x, 1, 1, []), cls{1});
%!   same_bits (signum (q ([3 4 0])), q ([3 4 0]) ./ q (5));
%!   same_bits (signum (q ([3 0 4 12])), q ([3 0 4 12]) ./ q (13));
%!   same_bits (signum (q ([-0 -0 -0])), q ([0 0 0]));
%!   same_bits (signum (q ([1 2 2 NaN])), q ([0 0 0 0]));
%!   same_bits (signum (q ([Inf 1 -2])), q ([NaN 0 -0]));
%! endfor

%!test
%! ## No rescaling: squares that overflow make the norm infinite, squares
%! ## that underflow make it zero.
%! same_bits (signum (reshape ([1e200 0 0], 1, 1, 3)), zeros (1, 1, 3));
%! same_bits (signum (reshape ([1e-200 0 0], 1, 1, 3)), zeros (1, 1, 3));
%! same_bits (signum (single (reshape ([1e20 -1 0], 1, 1, 3))), single (reshape ([0 -0 0], 1, 1, 3)));

%!test
%! ## Each position on its own; empty arrays.
%! same_bits (signum (reshape ([3 4 0; 0 0 0], 2, 1, 3)), reshape ([3 4 0; 0 0 0] / 5, 2, 1, 3));
%! same_bits (signum (zeros (4, 0, 4, "single")), zeros (4, 0, 4, "single"));

%!error <^signum: input arguments: A$> signum ()
%!error <^signum: Wrong number of output arguments\.$> [S, T] = signum (ones (1, 1, 3))
%!error <^signum: A and B have to be MxNx3 or MxNx4 matrices$> signum (ones (2, 3))
%!testif ; sizemax () >= 2^31
%! ## Only where Octave can make such an array: not where it indexes in 32 bits.
%! fail ("signum (zeros (2^31, 0, 3))",
%!       "^signum: array extent exceeds 2\\^31-1 \\(2147483647\\): too large for this function$");
%!error <^signum: Only float and double input arguments are supported\.$> signum (int32 (ones (1, 1, 3)))
%!error <^signum: only real data allowed$> signum (complex (ones (1, 1, 4)))
