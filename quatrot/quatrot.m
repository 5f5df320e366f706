%QUATROT  Vectors turned by quaternions, position by position.
%   R = QUATROT(Q, V) turns each vector of V by the quaternion of Q at its
%   position: R is the vector part of Q*V*conj(Q), V taken as the pure
%   quaternion (0, V). For a unit quaternion Q = (cos(t/2), sin(t/2)*u)
%   that is the rotation by the angle t about the unit axis u.
%
%   Q is an M-by-N-by-4 array of full quaternions (planes: scalar, i, j, k
%   parts) and V a K-by-L-by-3 array of vectors (planes: x, y, z), real,
%   both double or both single. They expand as the host's own arithmetic
%   expands: for the first extents M and K, and for the second N and L,
%   each pair is equal, or one of the two is 1 and the result takes the
%   other (so 1 against 0 gives 0). R is that-by-that-by-3, of the class
%   of Q. A series of T rotations, T-by-1-by-4, over a row of P points,
%   1-by-P-by-3, gives all T-by-P turned points, copying neither input.
%
%   From the N-by-3 and N-by-4 layouts (one vector or one quaternion a row),
%   reshape, which copies nothing, and back:
%     R = reshape(quatrot(reshape(q, [], 1, 4), reshape(P, [], 1, 3)), [], 3);
%   turns each row of P by the quaternion in the same row of q, and
%     R = quatrot(reshape(q, [], 1, 4), reshape(P, 1, [], 3));
%   turns every row of P by every row of q (R(t,k,:) is point k by q(t,:)).
%
%   Exactly defined: with X and W the copies of Q and V expanded to one
%   shape (REPMAT), R is bit for bit C(:,:,2:4) of
%     C = quatmul(quatmul(X, cat(3, zeros(size(W,1), size(W,2)), W)), ...
%                 X .* cat(3, 1, -1, -1, -1))
%   that is two applications of the full product formula of QUATMUL, the
%   first with a scalar part of +0, the second with the conjugate, every
%   product and sum rounded to the class on its own in that order, with no
%   fused multiply-add (any NaN stands for any NaN).
%
%   For a Q that is not of unit norm the result is scaled by its squared
%   norm: |Q|^2 times the rotation. To turn by the direction of Q alone,
%   make it unit first:
%     R = quatrot(signum(Q), V);
%   Empty Q or V (an extent of the result zero) give an empty result.
%
%   Errors, tried in this order, each with the identifier
%   quaternion_mex:quatrot:NAME (NAME as below):
%     quatrot takes two inputs, Q and V (R = quatrot(Q, V)); it was given N
%         (inputs) not exactly two inputs
%     quatrot gives one output; N were requested
%         (outputs) more than one output requested
%     Q must be an MxNx4 array of quaternions; it is SIZE
%         (Qshape) Q has not exactly 3 dimensions, or its third extent is
%         not 4; for a 2-D Q of 4 elements the message ends
%         ": reshape(Q, 1, 1, 4) makes one quaternion", for an N-by-4 one
%         ": reshape(Q, [], 1, 4) makes an Nx1x4 array of its rows"
%     V must be an MxNx3 array of vectors; it is SIZE
%         (Vshape) V has not exactly 3 dimensions, or its third extent is
%         not 3; for a 2-D V of 3 elements the message ends
%         ": reshape(v, 1, 1, 3) makes one vector", for an N-by-3 one
%         ": reshape(V, 1, [], 3) makes a 1xNx3 array of its rows"
%     Q (SIZE) and V (SIZE) do not expand to one size: ...
%         (sizes) a pair of first or second extents neither equal nor 1
%     Q must be double or single; it is CLASS
%         (class) also for V: "V must be double or single; it is CLASS"
%     Q must be real; it is complex
%         (complex) also for V: "V must be real; it is complex"
%     Q and V must be of one class; Q is CLASS and V is CLASS
%         (classes) Q and V of different classes
%   SIZE is the extents joined by x (as 2x3x4), CLASS the class name. In
%   GNU Octave, where the message reads "quatrot: MESSAGE", an extent of Q
%   past 2^31 - 1 is refused before Q's shape check, and one of V before
%   V's, with "array extent exceeds 2^31-1 (2147483647): too large for
%   this function" and no identifier, as for QUATMUL and SIGNUM.
%
%   Example:
%     k90 = cat(3, cos(pi/4), 0, 0, sin(pi/4));   % 90 degrees about z
%     squeeze(quatrot(k90, cat(3, 1, 0, 0)))'      % about 0 1 0
%
%   See also QUATMUL, SIGNUM.

function varargout = quatrot(varargin)
% Where a module file serves the host (quatrot.mexa64 in MATLAB on Linux,
% quatrot.mex in GNU Octave), the host runs it and not this code (beside a
% .mex stands this file without it: folder/help_file.cmake).
% Everywhere else this code serves: the module's
% checks in the module's order, with its messages and identifiers (in GNU
% Octave prefixed with the name, as Octave shows a module's), then the
% definition itself: two applications of the full product formula, as
% element-wise operations on whole planes that expand as the host's own
% arithmetic expands, each rounded to the class on its own.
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
    [varargout{1:max(nargout, 1)}] = feval('quatrot', varargin{:});
    return;
  end
end
if nargin ~= 2
  refuse('inputs', 'quatrot takes two inputs, Q and V (R = quatrot(Q, V)); it was given %d', nargin);
end
if nargout > 1
  refuse('outputs', 'quatrot gives one output; %d were requested', nargout);
end
Q = varargin{1};
V = varargin{2};
% The shapes as the module reads them. In GNU Octave the bridge narrows an
% array's extents to 32 bits when the module first asks for them, before
% its shape is checked.
in_octave = exist('OCTAVE_VERSION', 'builtin') ~= 0;
q_extents = size(Q);
if in_octave && any(q_extents > 2147483647)
  refuse('', 'array extent exceeds 2^31-1 (2147483647): too large for this function');
end
if numel(q_extents) ~= 3 || q_extents(3) ~= 4
  refuse('Qshape', 'Q must be an MxNx4 array of quaternions; it is %s%s', size_text(q_extents), ...
         hint(q_extents, 4, ': reshape(Q, 1, 1, 4) makes one quaternion', ...
              ': reshape(Q, [], 1, 4) makes an Nx1x4 array of its rows'));
end
v_extents = size(V);
if in_octave && any(v_extents > 2147483647)
  refuse('', 'array extent exceeds 2^31-1 (2147483647): too large for this function');
end
if numel(v_extents) ~= 3 || v_extents(3) ~= 3
  refuse('Vshape', 'V must be an MxNx3 array of vectors; it is %s%s', size_text(v_extents), ...
         hint(v_extents, 3, ': reshape(v, 1, 1, 3) makes one vector', ...
              ': reshape(V, 1, [], 3) makes a 1xNx3 array of its rows'));
end
pairs = [q_extents(1:2); v_extents(1:2)];
if any(pairs(1, :) ~= pairs(2, :) & pairs(1, :) ~= 1 & pairs(2, :) ~= 1)
  refuse('sizes', ['Q (%s) and V (%s) do not expand to one size: each of their first two extents ' ...
                   'must be equal, or 1 in one of them'], size_text(q_extents), size_text(v_extents));
end
cls = class(Q);
if ~strcmp(cls, 'double') && ~strcmp(cls, 'single')
  refuse('class', 'Q must be double or single; it is %s', cls);
end
if ~strcmp(class(V), 'double') && ~strcmp(class(V), 'single')
  refuse('class', 'V must be double or single; it is %s', class(V));
end
if ~isreal(Q)
  refuse('complex', 'Q must be real; it is complex');
end
if ~isreal(V)
  refuse('complex', 'V must be real; it is complex');
end
if ~strcmp(class(V), cls)
  refuse('classes', 'Q and V must be of one class; Q is %s and V is %s', cls, class(V));
end

% The first product X*(0, W), the full formula with b0 = +0; then that
% times conj(X), the full formula with b = (a0, -a1, -a2, -a3), of which
% the vector part. The planes of Q and V expand in each operation as the
% host's arithmetic expands them: an operand with an extent of 1 stands
% for its copies, so each element is the one the expanded copies give.
a0 = Q(:, :, 1); a1 = Q(:, :, 2); a2 = Q(:, :, 3); a3 = Q(:, :, 4);
w1 = V(:, :, 1); w2 = V(:, :, 2); w3 = V(:, :, 3);
zero = zeros(1, 1, cls);
p0 = ((a0 .* zero - a1 .* w1) - a2 .* w2) - a3 .* w3;
p1 = ((a1 .* zero + a0 .* w1) + a2 .* w3) - a3 .* w2;
p2 = ((a0 .* w2 - a1 .* w3) + a2 .* zero) + a3 .* w1;
p3 = ((a1 .* w2 + a0 .* w3) - a2 .* w1) + a3 .* zero;
b0 = a0; b1 = -a1; b2 = -a2; b3 = -a3;
R = cat(3, ((p1 .* b0 + p0 .* b1) + p2 .* b3) - p3 .* b2, ...
        ((p0 .* b2 - p1 .* b3) + p2 .* b0) + p3 .* b1, ...
        ((p1 .* b2 + p0 .* b3) - p2 .* b1) + p3 .* b0);
quat_m_code_warning();
varargout{1} = R;
end

function text = size_text(extents)
% The extents in decimal joined by x; past 16 dimensions the first 16,
% then x...
shown = extents(1:min(end, 16));
text = sprintf('%dx', shown);
text = text(1:end - 1);
if numel(extents) > 16
  text = [text 'x...'];
end
end

function text = hint(extents, planes, one, of_rows)
% How to reshape a 2-D array of PLANES elements (ONE) or of PLANES columns
% (OF_ROWS); else nothing.
text = '';
if numel(extents) == 2 && prod(extents) == planes
  text = one;
elseif numel(extents) == 2 && extents(2) == planes
  text = of_rows;
end
end

function refuse(name, varargin)
% Ends the call as the module's refusal does in this host: in GNU Octave
% 'quatrot: MESSAGE', in MATLAB the bare message; with the identifier
% quaternion_mex:quatrot:NAME, or none where NAME is empty (the bridge's
% refusal in GNU Octave).
message = sprintf(varargin{:});
if exist('OCTAVE_VERSION', 'builtin') ~= 0
  message = ['quatrot: ' message];
end
if isempty(name)
  error('%s', message);
end
error(['quaternion_mex:quatrot:' name], '%s', message);
end

% Tests, run by Octave's test and pkg test (MATLAB reads them as comments):
% the definition's relation to quatmul bit for bit, with expansion, and
% each refusal's message and identifier as Octave shows them.

%!function same_bits (R, expected)
%!  ## Class, size and the bits of every element, signed zeros told apart;
%!  ## any NaN matches any NaN.
%!  assert (class (R), class (expected));
%!  assert (size (R), size (expected));
%!  if (isa (R, "single"))
%!    bits = "uint32";
%!  else
%!    bits = "uint64";
%!  endif
%!  x = R(:);
%!  y = expected(:);
%!  assert (isnan (x), isnan (y));
%!  assert (typecast (x(! isnan (x)), bits), typecast (y(! isnan (y)), bits));
%!endfunction

%!function R = by_quatmul (Q, V)
%!  ## The definition: Q and V expanded by repmat, then two quatmul calls.
%!  ## Each of the first two extents is Q's, or V's where Q's is 1.
%!  extents = size (Q)(1:2);
%!  extents(extents == 1) = size (V)(find (extents == 1));
%!  X = repmat (Q, extents .^ (size (Q)(1:2) == 1));
%!  W = repmat (V, extents .^ (size (V)(1:2) == 1));
%!  C = quatmul (quatmul (X, cat (3, zeros (extents, class (W)), W)), X .* cat (3, 1, -1, -1, -1));
%!  R = C(:, :, 2:4);
%!endfunction

%!test
%! ## A quarter turn about z takes x to y, about x takes y to z; a unit
%! ## quaternion's turn of one vector.
%! for cls = {"double", "single"}
%!   q = @(x) cast (reshape (x, 1, 1, []), cls{1});
%!   same_bits (quatrot (q ([0 0 0 1]), q ([1 0 0])), q ([-1 0 0]));
%!   same_bits (quatrot (q ([1 0 0 0]), q ([1 2 3])), q ([1 2 3]));
%!   same_bits (quatrot (q ([2 0 0 0]), q ([1 2 3])), q ([4 8 12]));
%!   same_bits (quatrot (q ([1 0 0 1]), q ([1 0 0])), q ([0 2 0]));
%!   same_bits (quatrot (q ([1 1 0 0]), q ([0 1 0])), q ([0 0 2]));
%! endfor

%!test
%! ## The definition bit for bit, with expansion, 0 and 1 extents included.
%! shapes = {[3 4], [3 4]; [3 1], [1 5]; [1 1], [2 3]; [2 3], [1 1]; [1 4], [3 1];
%!           [0 1], [1 5]; [1 0], [4 1]; [1 1], [0 0]; [0 3], [0 1]};
%! for cls = {"double", "single"}
%!   for s = 1:rows (shapes)
%!     Q = cast (randn ([shapes{s, 1}, 4]), cls{1});
%!     V = cast (randn ([shapes{s, 2}, 3]), cls{1});
%!     same_bits (quatrot (Q, V), by_quatmul (Q, V));
%!   endfor
%! endfor

%!test
%! ## Special values as the definition has them: a zero scalar of +0, the
%! ## products of an infinity with it NaN.
%! Q = reshape ([-1 0 0 0; 1 -0 0 0; Inf 0 0 0; 0 NaN 0 0; 0 0 0 0], 5, 1, 4);
%! V = reshape ([0 -0 0; -0 0 -0; 1 1 1], 1, 3, 3);
%! same_bits (quatrot (Q, V), by_quatmul (Q, V));

%!shared Q4, V3
%! Q4 = ones (1, 1, 4);
%! V3 = ones (1, 1, 3);
%!error <^quatrot: quatrot takes two inputs, Q and V \(R = quatrot\(Q, V\)\); it was given 1$> quatrot (Q4)
%!error id=quaternion_mex:quatrot:inputs quatrot (Q4, V3, V3)
%!error <^quatrot: quatrot gives one output; 2 were requested$> [R, S] = quatrot (Q4, V3)
%!error id=quaternion_mex:quatrot:outputs [R, S] = quatrot (Q4, V3)
%!error <^quatrot: Q must be an MxNx4 array of quaternions; it is 1x4: reshape\(Q, 1, 1, 4\) makes one quaternion$> quatrot (ones (1, 4), V3)
%!error <^quatrot: Q must be an MxNx4 array of quaternions; it is 5x4: reshape\(Q, \[\], 1, 4\) makes an Nx1x4 array of its rows$> quatrot (ones (5, 4), V3)
%!error <^quatrot: Q must be an MxNx4 array of quaternions; it is 2x2x3$> quatrot (ones (2, 2, 3), V3)
%!error id=quaternion_mex:quatrot:Qshape quatrot (ones (2, 2, 4, 2), V3)
%!error <^quatrot: V must be an MxNx3 array of vectors; it is 3x1: reshape\(v, 1, 1, 3\) makes one vector$> quatrot (Q4, ones (3, 1))
%!error <^quatrot: V must be an MxNx3 array of vectors; it is 7x3: reshape\(V, 1, \[\], 3\) makes a 1xNx3 array of its rows$> quatrot (Q4, ones (7, 3))
%!error id=quaternion_mex:quatrot:Vshape quatrot (Q4, ones (1, 1, 4))
%!error <^quatrot: Q \(2x3x4\) and V \(3x1x3\) do not expand to one size: each of their first two extents must be equal, or 1 in one of them$> quatrot (ones (2, 3, 4), ones (3, 1, 3))
%!error id=quaternion_mex:quatrot:sizes quatrot (ones (2, 3, 4), ones (2, 0, 3))
%!testif ; sizemax () >= 2^31
%! ## Only where Octave can make such an array: not where it indexes in 32 bits.
%! fail ("quatrot (zeros (2^31, 0, 4), V3)",
%!       "^quatrot: array extent exceeds 2\\^31-1 \\(2147483647\\): too large for this function$");
%!error <^quatrot: Q must be double or single; it is int32$> quatrot (int32 (Q4), V3)
%!error <^quatrot: V must be double or single; it is logical$> quatrot (Q4, true (1, 1, 3))
%!error id=quaternion_mex:quatrot:class quatrot (Q4, int8 (V3))
%!error <^quatrot: Q must be real; it is complex$> quatrot (complex (Q4), V3)
%!error <^quatrot: V must be real; it is complex$> quatrot (Q4, complex (V3))
%!error id=quaternion_mex:quatrot:complex quatrot (Q4, complex (V3))
%!error <^quatrot: Q and V must be of one class; Q is double and V is single$> quatrot (Q4, single (V3))
%!error id=quaternion_mex:quatrot:classes quatrot (single (Q4), V3)
