function test_values()
% Both functions bit for bit against the host's own element-wise
% arithmetic written out in the modules' grouping, on random data rich in
% special values, in both classes, with both plane counts and at odd sizes;
% then the documented cases (QUAT_VALUE_CASES).
[random, products, signums] = quat_value_cases();
for r = 1:size(random, 1)
  [label, A, B] = random{r, :};
  [ok, why] = quat_same_bits(quatmul(A, B), quat_ref_quatmul(A, B));
  quat_expect(ok, 'quatmul, %s: %s', label, why);
  [ok, why] = quat_same_bits(signum(A), quat_ref_signum(A));
  quat_expect(ok, 'signum, %s: %s', label, why);
end
for r = 1:size(products, 1)
  [label, A, B, C] = products{r, :};
  [ok, why] = quat_same_bits(quatmul(A, B), C);
  quat_expect(ok, 'quatmul %s: %s', label, why);
end
for r = 1:size(signums, 1)
  [label, A, S] = signums{r, :};
  [ok, why] = quat_same_bits(signum(A), S);
  quat_expect(ok, 'signum %s: %s', label, why);
end
end
