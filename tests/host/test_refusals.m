function test_refusals()
% Every refusal of each function, with its message, in the order the checks
% are tried; no output assigned by a refused call; and the next call served.
[refusals, A3, A4] = quat_refusal_cases();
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
R = 7;
try
  R = quatrot(A4, A4);
catch
end
quat_expect(isequal(R, 7), 'a refused quatrot assigned its output');
end
