function [refusals, A3, A4] = quat_refusal_cases()
% [REFUSALS, A3, A4] = QUAT_REFUSAL_CASES(): every refusal of each
% function as rows {call, message, identifier}, in the order the checks
% are tried; a call is code that may use A3, a 3-plane double array, and
% A4, a 4-plane one. quatmul and signum refuse with no identifier, quatrot
% with quaternion_mex:quatrot:NAME, its messages naming the sizes and
% classes received. In GNU Octave also the bridge's refusal of an extent
% past 2^31 - 1 (no identifier): for quatmul and signum tried on each of
% A's three extents once A has three, before the plane count; for quatrot
% on any extent of Q before Q's shape is checked, and of V before V's
% (where this Octave can make such an array: one that indexes in 32 bits
% cannot).
A3 = reshape(1:18, 2, 3, 3) / 7;
A4 = reshape(1:24, 2, 3, 4) / 7;
inputs_quatmul = 'input arguments: A B (A and B are MxNx3 or MxNx4 matrices)';
inputs_signum = 'input arguments: A';
shape = 'A and B have to be MxNx3 or MxNx4 matrices';
class_ = 'Only float and double input arguments are supported.';
outputs = 'Wrong number of output arguments.';
real_ = 'only real data allowed';
same_class = 'A and B have to be of the same class';
full_ = 'only full (non-sparse) data allowed';

% {call, message}, in the order the checks are tried.
refusals = {
  'quatmul()',                                        inputs_quatmul
  'quatmul(A4)',                                      inputs_quatmul
  'quatmul(A4, A4, A4)',                              inputs_quatmul
  '[a, b] = quatmul(A4)',                             inputs_quatmul
  '[a, b] = quatmul(A4, A4)',                         outputs
  '[a, b, c] = quatmul(int32(1), 2)',                 outputs
  'quatmul(rand(2, 3), rand(2, 3))',                  shape
  'quatmul(rand(2, 3, 2), rand(2, 3, 2))',            shape
  'quatmul(rand(2, 3, 5), rand(2, 3, 5))',            shape
  'quatmul(rand(2, 3, 3, 2), rand(2, 3, 3, 2))',      shape
  'quatmul(int32(ones(2, 3)), A3)',                   shape
  'quatmul(complex(rand(2, 3), 1), A3)',              shape
  'quatmul(A4, A3)',                                  shape
  'quatmul(A4, rand(3, 3, 4))',                       shape
  'quatmul(A3, rand(2, 3, 4))',                       shape
  'quatmul(int32(A3), int32(A3))',                    class_
  'quatmul(true(2, 3, 3), A3)',                       class_
  'quatmul(repmat(''a'', [2, 3, 4]), A4)',            class_
  'quatmul(single(A4) + 1i, single(A4))',             real_
  'quatmul(A4 + 1i, int8(A4))',                       real_
  'quatmul(A4, single(A4))',                          same_class
  'quatmul(single(A4), A4)',                          same_class
  'quatmul(A3, int32(A3))',                           same_class
  'quatmul(A3, sparse(rand(2, 9)))',                  full_
  'quatmul(A3, sparse(complex(rand(2, 9), 1)))',      full_
  'quatmul(A3, A3 + 1i)',                             real_
  'quatmul(zeros(0, 5, 3), zeros(0, 14))',            shape
  'quatmul(zeros(0, 5, 3), zeros(1, 0))',             shape
  'quatmul(sparse(rand(2, 3)), A3)',                  shape
  'quatmul(ones(1, 1, 3), {1, 2, 3})',                same_class
  'quatmul(A3, true(2, 9))',                          same_class
  'signum()',                                         inputs_signum
  'signum(A3, A3)',                                   inputs_signum
  '[a, b] = signum(A3, A3)',                          inputs_signum
  '[a, b] = signum(A3)',                              outputs
  '[a, b] = signum(''x'')',                           outputs
  'signum(rand(2, 3))',                               shape
  'signum(rand(2, 3, 2))',                            shape
  'signum(rand(2, 3, 5))',                            shape
  'signum(rand(2, 3, 3, 2))',                         shape
  'signum(int32(ones(2, 3)))',                        shape
  'signum(complex(rand(2, 3), 1))',                   shape
  'signum(sparse(rand(2, 3)))',                       shape
  'signum(cell(2, 3, 4))',                            class_
  'signum(int32(A3))',                                class_
  'signum(uint8(A4))',                                class_
  'signum(true(2, 3, 4))',                            class_
  'signum(single(A4) + 1i)',                          real_
  'signum(A3 + 1i)',                                  real_
};
refusals(:, 3) = {''};

% quatrot's messages, formatted as the module formats them: each check's
% text with what was received.
id = @(name) ['quaternion_mex:quatrot:' name];
inputs = @(n) sprintf('quatrot takes two inputs, Q and V (R = quatrot(Q, V)); it was given %d', n);
outputs_ = @(n) sprintf('quatrot gives one output; %d were requested', n);
q_shape = @(size_, hint) sprintf('Q must be an MxNx4 array of quaternions; it is %s%s', size_, hint);
v_shape = @(size_, hint) sprintf('V must be an MxNx3 array of vectors; it is %s%s', size_, hint);
[q_one, q_rows, v_one, v_rows] = deal(': reshape(Q, 1, 1, 4) makes one quaternion', ...
                                      ': reshape(Q, [], 1, 4) makes an Nx1x4 array of its rows', ...
                                      ': reshape(v, 1, 1, 3) makes one vector', ...
                                      ': reshape(V, 1, [], 3) makes a 1xNx3 array of its rows');
sizes = @(q, v) sprintf(['Q (%s) and V (%s) do not expand to one size: each of their first two ' ...
                         'extents must be equal, or 1 in one of them'], q, v);
q_class = @(c) sprintf('Q must be double or single; it is %s', c);
v_class = @(c) sprintf('V must be double or single; it is %s', c);
q_real = sprintf('Q must be real; it is complex');
v_real = sprintf('V must be real; it is complex');
classes = @(q, v) sprintf('Q and V must be of one class; Q is %s and V is %s', q, v);
ones16 = repmat('1x', 1, 16);
refusals = [refusals; {
  'quatrot()',                                        inputs(0),                          id('inputs')
  'quatrot(A4)',                                      inputs(1),                          id('inputs')
  'quatrot(A4, A3, A3)',                              inputs(3),                          id('inputs')
  '[a, b] = quatrot(A4)',                             inputs(1),                          id('inputs')
  '[a, b] = quatrot(A4, A3)',                         outputs_(2),                        id('outputs')
  '[a, b, c] = quatrot(int32(1), 2)',                 outputs_(3),                        id('outputs')
  'quatrot(ones(1, 4), A3)',                          q_shape('1x4', q_one),              id('Qshape')
  'quatrot(ones(4, 1), A3)',                          q_shape('4x1', q_one),              id('Qshape')
  'quatrot(rand(2, 2), A3)',                          q_shape('2x2', q_one),              id('Qshape')
  'quatrot(rand(5, 4), A3)',                          q_shape('5x4', q_rows),             id('Qshape')
  'quatrot(zeros(0, 4), A3)',                         q_shape('0x4', q_rows),             id('Qshape')
  'quatrot(rand(4, 5), A3)',                          q_shape('4x5', ''),                 id('Qshape')
  'quatrot(A3, A3)',                                  q_shape('2x3x3', ''),               id('Qshape')
  'quatrot(rand(1, 1, 1, 4), A3)',                    q_shape('1x1x1x4', ''),             id('Qshape')
  'quatrot(rand(2, 3, 4, 2), A3)',                    q_shape('2x3x4x2', ''),             id('Qshape')
  'quatrot(zeros([ones(1, 15), 2]), A3)',             q_shape([ones16(1:30) '2'], ''),    id('Qshape')
  'quatrot(zeros([ones(1, 16), 2]), A3)',             q_shape([ones16(1:31) 'x...'], ''), id('Qshape')
  'quatrot(sparse(rand(2, 4)), A3)',                  q_shape('2x4', q_rows),             id('Qshape')
  'quatrot({1, 2, 3, 4}, A3)',                        q_shape('1x4', q_one),              id('Qshape')
  'quatrot(''abcd'', A3)',                            q_shape('1x4', q_one),              id('Qshape')
  'quatrot(int8(ones(2, 3)), A3)',                    q_shape('2x3', ''),                 id('Qshape')
  'quatrot(A3, rand(1, 3))',                          q_shape('2x3x3', ''),               id('Qshape')
  'quatrot(A4, ones(1, 3))',                          v_shape('1x3', v_one),              id('Vshape')
  'quatrot(A4, ones(3, 1))',                          v_shape('3x1', v_one),              id('Vshape')
  'quatrot(A4, rand(7, 3))',                          v_shape('7x3', v_rows),             id('Vshape')
  'quatrot(A4, zeros(0, 3))',                         v_shape('0x3', v_rows),             id('Vshape')
  'quatrot(A4, rand(3, 7))',                          v_shape('3x7', ''),                 id('Vshape')
  'quatrot(A4, rand(1, 1, 4))',                       v_shape('1x1x4', ''),               id('Vshape')
  'quatrot(A4, A4)',                                  v_shape('2x3x4', ''),               id('Vshape')
  'quatrot(A4, rand(2, 3, 3, 2))',                    v_shape('2x3x3x2', ''),             id('Vshape')
  'quatrot(int32(A4), rand(2, 3))',                   v_shape('2x3', v_rows),             id('Vshape')
  'quatrot(A4, sparse(rand(1, 3)))',                  v_shape('1x3', v_one),              id('Vshape')
  'quatrot(rand(2, 3, 4), rand(3, 1, 3))',            sizes('2x3x4', '3x1x3'),            id('sizes')
  'quatrot(A4, rand(2, 2, 3))',                       sizes('2x3x4', '2x2x3'),            id('sizes')
  'quatrot(rand(0, 1, 4), rand(2, 1, 3))',            sizes('0x1x4', '2x1x3'),            id('sizes')
  'quatrot(rand(1, 0, 4), rand(1, 2, 3))',            sizes('1x0x4', '1x2x3'),            id('sizes')
  'quatrot(int8(A4), single(rand(3, 3, 3)))',         sizes('2x3x4', '3x3x3'),            id('sizes')
  'quatrot(int32(A4), A3)',                           q_class('int32'),                   id('class')
  'quatrot(true(2, 3, 4), A3)',                       q_class('logical'),                 id('class')
  'quatrot(repmat(''a'', [2, 3, 4]), A3)',            q_class('char'),                    id('class')
  'quatrot(cell(2, 3, 4), A3)',                       q_class('cell'),                    id('class')
  'quatrot(uint64(A4), int8(A3))',                    q_class('uint64'),                  id('class')
  'quatrot(A4, int16(A3))',                           v_class('int16'),                   id('class')
  'quatrot(A4 + 1i, uint8(A3))',                      v_class('uint8'),                   id('class')
  'quatrot(A4, cell(1, 3, 3))',                       v_class('cell'),                    id('class')
  'quatrot(A4, struct(''a'', cell(2, 1, 3)))',        v_class('struct'),                  id('class')
  'quatrot(A4 + 1i, A3)',                             q_real,                             id('complex')
  'quatrot(complex(A4), single(A3))',                 q_real,                             id('complex')
  'quatrot(single(A4) + 1i, A3 + 1i)',                q_real,                             id('complex')
  'quatrot(A4, A3 + 1i)',                             v_real,                             id('complex')
  'quatrot(A4, complex(single(A3)))',                 v_real,                             id('complex')
  'quatrot(A4, single(A3))',                          classes('double', 'single'),        id('classes')
  'quatrot(single(A4), rand(1, 3, 3))',               classes('single', 'double'),        id('classes')
}];

if quat_in_octave() && quat_can_make('zeros(2^31, 0, 3)')
  extent = 'array extent exceeds 2^31-1 (2147483647): too large for this function';
  extents = {
    'quatmul(zeros(2^31, 0, 3), zeros(2^31, 0))',                     extent
    'quatmul(zeros(0, 2^31, 5), A4)',                                 extent
    'quatmul(zeros(0, 0, 2^31), zeros(0, 0))',                        extent
    'quatmul(zeros(1, 2^31, 0, ''single''), int8(1))',                extent
    'quatmul(zeros(2^31, 0), zeros(2^31, 0))',                        shape
    'quatmul(zeros(2^31, 0, 3, 2), zeros(2^31, 0))',                  shape
    'quatmul(zeros(0, 5, 3), zeros(0, 2^31))',                        shape
    'quatmul(zeros(0, 5, 3), zeros(2^31, 0, 15))',                    shape
    'signum(zeros(2^31, 0, 3))',                                      extent
    'signum(zeros(0, 2^31, 2))',                                      extent
    'signum(zeros(0, 0, 2^31))',                                      extent
    'signum(zeros(3, 2^31, 0, 4))',                                   shape
    '[a, b] = signum(zeros(0, 0, 2^31))',                             outputs
  };
  extents(:, 3) = {''};
  refusals = [refusals; extents; {
    'quatrot(zeros(2^31, 0, 4), A3)',                 extent,                     ''
    'quatrot(zeros(2^31, 0), A3)',                    extent,                     ''
    'quatrot(zeros(0, 2^31, 5), A3)',                 extent,                     ''
    'quatrot(zeros(0, 1, 2^31), int8(1))',            extent,                     ''
    'quatrot(A4, zeros(0, 2^31, 3))',                 extent,                     ''
    'quatrot(zeros(0, 1, 4), zeros(2^31, 0))',        extent,                     ''
    'quatrot(A3, zeros(2^31, 0))',                    q_shape('2x3x3', ''),       id('Qshape')
    '[a, b] = quatrot(zeros(2^31, 0, 4), A3)',        outputs_(2),                id('outputs')
    'quatrot(zeros(2^31 - 1, 0, 4), zeros(2, 0, 3))', sizes('2147483647x0x4', '2x0x3'), id('sizes')
  }];
end
end
