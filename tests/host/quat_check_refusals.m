function quat_check_refusals(refusals, A3, A4)
% QUAT_CHECK_REFUSALS(REFUSALS, A3, A4): each row of the cell array
% REFUSALS, {call, message}, a call (code that may use A3, a 3-plane double
% array, and A4, a 4-plane one) and the message it must be refused with, as
% QUAT_ERROR_OF gives it. After each refusal the session goes on, and the
% next calls of both modules are served.
expected_C = quat_ref_quatmul(A4, A4);
expected_S = quat_ref_signum(A3);
for r = 1:size(refusals, 1)
  call = refusals{r, 1};
  name = regexp(call, '(quatmul|signum)', 'match', 'once');
  message = quat_error_of(call, name);
  quat_expect(strcmp(message, refusals{r, 2}), '%s: ''%s'', expected ''%s''', call, message, ...
              refusals{r, 2});
  quat_expect(isequal(quatmul(A4, A4), expected_C), 'quatmul after %s', call);
  quat_expect(isequal(signum(A3), expected_S), 'signum after %s', call);
end
end
