function test_refusals()
% Every refusal of both modules, with its message, in the order the checks
% are tried; no output assigned by a refused call; and the next call served.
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
  'signum(int32(A3))',                                class_
  'signum(uint8(A4))',                                class_
  'signum(true(2, 3, 4))',                            class_
  'signum(single(A4) + 1i)',                          real_
  'signum(A3 + 1i)',                                  real_
};

quat_check_refusals(refusals, A3, A4);

% A refused call assigns nothing.
C = 7;
try
  C = quatmul(A4, A3);
catch
end
quat_expect(isequal(C, 7), 'a refused quatmul assigned its output');
S = 7;
try
  S = signum(int32(A3));
catch
end
quat_expect(isequal(S, 7), 'a refused signum assigned its output');
end
