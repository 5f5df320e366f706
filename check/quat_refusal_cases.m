function [refusals, A3, A4] = quat_refusal_cases()
% [REFUSALS, A3, A4] = QUAT_REFUSAL_CASES(): every refusal of both
% functions as rows {call, message}, in the order the checks are tried; a
% call is code that may use A3, a 3-plane double array, and A4, a 4-plane
% one. In GNU Octave also the bridge's refusal of an extent past 2^31 - 1,
% tried on each of A's three extents once A has three, before the plane
% count (where this Octave can make such an array: one that indexes in 32
% bits cannot).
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

if quat_in_octave() && quat_can_make('zeros(2^31, 0, 3)')
  extent = 'array extent exceeds 2^31-1 (2147483647): too large for this function';
  refusals = [refusals; {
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
  }];
end
end
