function test_bridge()
% The bridge's own refusal in GNU Octave: an extent past 2^31 - 1, which
% the module's 32-bit extents cannot hold, ends the call where the module
% asks for the extents, within its shape check: after the number of
% dimensions (which needs only their count), before the plane count and B.
% The session goes on after many such errors.
A3 = reshape(1:18, 2, 3, 3) / 7;
A4 = reshape(1:24, 2, 3, 4) / 7;
extent = 'array extent exceeds 2^31-1 (2147483647): too large for this function';
shape = 'A and B have to be MxNx3 or MxNx4 matrices';
refusals = {
  'quatmul(zeros(2^31, 0, 3), zeros(2^31, 0))',                     extent
  'quatmul(zeros(1, 2^31, 0, ''single''), zeros(1, 0, ''single''))', extent
  'quatmul(zeros(1, 2^31, 0, 2), zeros(1, 0))',                     shape
  'signum(zeros(2^31, 0, 3))',                                      extent
  'signum(zeros(3, 2^31, 0, 4))',                                   shape
};
quat_check_refusals(refusals, A3, A4);

for attempt = 1:50
  try
    quatmul(zeros(2^31, 0, 4), zeros(2^31, 0));
  catch
  end
  try
    signum(zeros(2^31, 0, 3));
  catch
  end
end
quat_expect(isequal(quatmul(A4, A4), quat_ref_quatmul(A4, A4)), 'quatmul after the bridge''s errors');
quat_expect(isequal(signum(A3), quat_ref_signum(A3)), 'signum after the bridge''s errors');
quat_finish();
end
