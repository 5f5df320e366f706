function quat_check_refusals(refusals, A3, A4)
% QUAT_CHECK_REFUSALS(REFUSALS, A3, A4): each row of the cell array
% REFUSALS, {call, message, identifier}, a call (code that may use A3, a
% 3-plane double array, and A4, a 4-plane one), the message it must be
% refused with, as QUAT_ERROR_OF gives it, and the identifier ('' for
% none; none either where a row has no third column). After each refusal the session goes on, and the next calls of
% every function are served.
expected_C = quat_ref_quatmul(A4, A4);
expected_S = quat_ref_signum(A3);
expected_R = quat_ref_quatrot(A4, A3);
names = ['(' strjoin(quat_functions(), '|') ')'];
if size(refusals, 2) < 3
  refusals(:, 3) = {''};
end
for r = 1:size(refusals, 1)
  call = refusals{r, 1};
  name = regexp(call, names, 'match', 'once');
  [message, identifier] = quat_error_of(call, name);
  quat_expect(strcmp(message, refusals{r, 2}) && strcmp(identifier, refusals{r, 3}), ...
              '%s: ''%s'' (identifier ''%s''), expected ''%s'' (''%s'')', call, message, identifier, ...
              refusals{r, 2}, refusals{r, 3});
  quat_expect(isequal(quatmul(A4, A4), expected_C), 'quatmul after %s', call);
  quat_expect(isequal(signum(A3), expected_S), 'signum after %s', call);
  quat_expect(quat_same_bits(quatrot(A4, A3), expected_R), 'quatrot after %s', call);
end
end
