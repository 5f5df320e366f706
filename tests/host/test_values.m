function test_values()
% Both functions as they serve here, module files or the M code, bit for
% bit against the modules' own results kept as digests (QUAT_MODULE_DIGESTS)
% on the random inputs of QUAT_VALUE_CASES, rich in special values, in both
% classes, with both plane counts and at odd sizes; then the documented
% cases. Where the host rounds a double operation twice (32-bit x86's x87
% unit) and the M code serves, its doubles have no exact reference: the
% modules' differ from them by design, and the host's own arithmetic is the
% M code itself. They are left out here, saying so (RUN_DIGEST_TESTS counts
% how far they are from the modules'); a module built there computes with
% SSE2 and is held to the digests like any other. quatrot likewise, held
% to its digests, and on more inputs of both classes with every kind of
% expansion to its definition: two quatmul calls on the inputs expanded by
% repmat (QUAT_REF_QUATROT); then its documented turns.
[random, products, signums, rotations, turns] = quat_value_cases();
[digests, rotation_digests] = quat_module_digests();
quat_expect(size(digests, 1) == size(random, 1) && all(strcmp(digests(:, 1), random(:, 1))), ...
            'the digest table does not hold the inputs of quat_value_cases');
one = 1;
twice = (one + (2^-53 + 2^-78)) == one;
m_code_doubles = twice && (exist('quatmul') ~= 3 || exist('signum') ~= 3 || exist('quatrot') ~= 3);
if m_code_doubles
  fprintf(['test_values: this host rounds a double sum twice and the M code serves: ', ...
           'no exact reference for its double results, left out here\n']);
end
for r = 1:min(size(random, 1), size(digests, 1))
  [label, A, B] = random{r, :};
  if m_code_doubles && isa(A, 'double')
    continue;
  end
  quat_expect(strcmp(quat_digest(quatmul(A, B)), digests{r, 2}), ...
              'quatmul, %s: not the modules'' results (QUAT_MODULE_DIGESTS)', label);
  quat_expect(strcmp(quat_digest(signum(A)), digests{r, 3}), ...
              'signum, %s: not the modules'' results (QUAT_MODULE_DIGESTS)', label);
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

quat_expect(size(rotation_digests, 1) == size(rotations, 1) && ...
            all(strcmp(rotation_digests(:, 1), rotations(:, 1))), ...
            'the digest table does not hold the rotations of quat_value_cases');
for r = 1:min(size(rotations, 1), size(rotation_digests, 1))
  [label, Q, V] = rotations{r, :};
  if m_code_doubles && isa(Q, 'double')
    continue;
  end
  quat_expect(strcmp(quat_digest(quatrot(Q, V)), rotation_digests{r, 2}), ...
              'quatrot, %s: not the modules'' results (QUAT_MODULE_DIGESTS)', label);
end
% Each first extent of Q against each of V, and so for the second: equal,
% a 1 against 0, 1 and more, and 0 against 0.
extents = [0 0; 1 1; 2 2; 1 0; 0 1; 1 3; 3 1];
seed = 31;
for c = {'double', 'single'}
  for m = 1:size(extents, 1)
    for n = 1:size(extents, 1)
      Q = quat_random(c{1}, [extents(m, 1), extents(n, 1), 4], seed);
      V = quat_random(c{1}, [extents(m, 2), extents(n, 2), 3], seed + 1);
      seed = seed + 2;
      label = sprintf('%s %s over %s', c{1}, mat2str(size(Q)), mat2str(size(V)));
      [ok, why] = quat_same_bits(quatrot(Q, V), quat_ref_quatrot(Q, V));
      quat_expect(ok, 'quatrot, %s: %s', label, why);
    end
  end
end
for r = 1:size(turns, 1)
  [label, Q, V, R] = turns{r, :};
  [ok, why] = quat_same_bits(quatrot(Q, V), R);
  quat_expect(ok, 'quatrot %s: %s', label, why);
end
end
