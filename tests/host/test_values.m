function test_values()
% quatmul and signum bit for bit against the host's own element-wise
% arithmetic written out in the modules' grouping, on random data rich in
% special values, in both classes, with both plane counts and at odd sizes;
% then the documented cases (QUAT_VALUE_CASES). Where the host rounds a
% double operation twice (32-bit x86's x87 unit), its own arithmetic is the
% M code's but not the modules': a module's double results (built there
% with SSE2 arithmetic) are held to the shipped modules' digests instead.
% quatrot bit for bit against its definition, two quatmul calls on the
% inputs expanded by repmat (QUAT_REF_QUATROT), on its random inputs and
% on more of both classes with every kind of expansion; then its
% documented turns.
[random, products, signums, rotations, turns] = quat_value_cases();
one = 1;
twice = (one + (2^-53 + 2^-78)) == one;
digests = {};
if twice && exist('quatmul') == 3
  digests = quat_module_digests();
end
for r = 1:size(random, 1)
  [label, A, B] = random{r, :};
  if ~isempty(digests) && isa(A, 'double')
    quat_expect(strcmp(quat_digest(quatmul(A, B)), digests{r, 2}), ...
                'quatmul, %s: not the shipped modules'' results', label);
    quat_expect(strcmp(quat_digest(signum(A)), digests{r, 3}), ...
                'signum, %s: not the shipped modules'' results', label);
    continue;
  end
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
      rotations(end + 1, :) = {sprintf('%s %s over %s', c{1}, mat2str(size(Q)), mat2str(size(V))), Q, V};
    end
  end
end
for r = 1:size(rotations, 1)
  [label, Q, V] = rotations{r, :};
  [ok, why] = quat_same_bits(quatrot(Q, V), quat_ref_quatrot(Q, V));
  quat_expect(ok, 'quatrot, %s: %s', label, why);
end
for r = 1:size(turns, 1)
  [label, Q, V, R] = turns{r, :};
  [ok, why] = quat_same_bits(quatrot(Q, V), R);
  quat_expect(ok, 'quatrot %s: %s', label, why);
end
end
