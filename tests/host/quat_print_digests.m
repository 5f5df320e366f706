function quat_print_digests()
% QUAT_PRINT_DIGESTS() prints the file quat_module_digests.m: the digests
% (QUAT_DIGEST) of the results of the functions on the path, which must be
% the modules, on the random inputs of QUAT_VALUE_CASES, and for doubles of
% up to 1000 positions the lowest two bits of every element, two elements
% to a hex digit; then the digests of the inputs themselves. quatrot's
% from its definition, two quatmul calls on the expanded inputs
% (QUAT_REF_QUATROT), through the quatmul module.
quat_expect(exist('quatmul') == 3 && exist('signum') == 3, 'the modules do not serve');
[random, ~, ~, rotations] = quat_value_cases();
fprintf('function [table, rotations] = quat_module_digests()\n');
fprintf('%% [TABLE, ROTATIONS] = QUAT_MODULE_DIGESTS(): TABLE, rows {label, digest\n');
fprintf('%% of quatmul(A, B), of signum(A), lowest bits of quatmul(A, B), of\n');
fprintf('%% signum(A), digest of A, of B} for the random inputs of\n');
fprintf('%% QUAT_VALUE_CASES, as the modules give them; ROTATIONS, rows {label,\n');
fprintf('%% digest of quatrot(Q, V), its lowest bits, digest of Q, of V} for its\n');
fprintf('%% rotations, as quatrot''s definition gives them through the quatmul\n');
fprintf('%% module (printed by QUAT_PRINT_DIGESTS with the modules on the path).\n');
fprintf('table = {\n');
for r = 1:size(random, 1)
  [label, A, B] = random{r, :};
  [dC, lowC] = quat_digest(quatmul(A, B));
  [dS, lowS] = quat_digest(signum(A));
  if isa(A, 'double') && size(A, 1) * size(A, 2) <= 1000
    hexC = packed(lowC);
    hexS = packed(lowS);
  else
    hexC = '';
    hexS = '';
  end
  fprintf('  ''%s'', ''%s'', ''%s'', ...\n    %s, ...\n    %s, ...\n    ''%s'', ''%s''\n', label, dC, dS, ...
          wrapped(hexC), wrapped(hexS), quat_digest(A), quat_digest(B));
end
fprintf('};\nrotations = {\n');
for r = 1:size(rotations, 1)
  [label, Q, V] = rotations{r, :};
  [dR, lowR] = quat_digest(quat_ref_quatrot(Q, V));
  hexR = '';
  if isa(Q, 'double') && numel(lowR) <= 3000
    hexR = packed(lowR);
  end
  fprintf('  ''%s'', ''%s'', ...\n    %s, ...\n    ''%s'', ''%s''\n', label, dR, wrapped(hexR), ...
          quat_digest(Q), quat_digest(V));
end
fprintf('};\nend\n');
end

function hex = packed(low)
% Two elements' lowest bits to a hex digit, the first in the upper half.
if mod(numel(low), 2) == 1
  low(end + 1) = 0;
end
hex = sprintf('%x', 4 * low(1:2:end) + low(2:2:end));
end

function text = wrapped(hex)
% A string literal of HEX, in pieces of 64 digits a line.
if numel(hex) <= 64
  text = ['''' hex ''''];
  return;
end
pieces = {};
for p = 1:64:numel(hex)
  pieces{end + 1} = ['''' hex(p:min(p + 63, end)) ''''];
end
text = ['[' strjoin(pieces, sprintf(', ...\n     ')) ']'];
end
