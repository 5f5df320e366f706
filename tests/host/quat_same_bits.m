function [ok, why] = quat_same_bits(X, R)
% [OK, WHY] = QUAT_SAME_BITS(X, R): X is R bit for bit: same class, size,
% realness and fullness, and every element of the same bits (signed zeros
% told apart), except that any NaN matches any NaN. WHY says what differs.
ok = false;
if ~strcmp(class(X), class(R))
  why = sprintf('class %s, expected %s', class(X), class(R));
elseif ~isequal(size(X), size(R))
  why = sprintf('size %s, expected %s', mat2str(size(X)), mat2str(size(R)));
elseif ~isreal(X) || issparse(X)
  why = 'not real and full';
else
  if isa(X, 'double')
    word = 'uint64';
  else
    word = 'uint32';
  end
  x = X(:);
  r = R(:);
  differ = (typecast(x, word) ~= typecast(r, word)) & ~(isnan(x) & isnan(r));
  ok = ~any(differ);
  why = '';
  if ~ok
    p = find(differ, 1);
    why = sprintf('%d elements differ, first element %d: %s, expected %s', nnz(differ), p, ...
                  num2str(x(p), 17), num2str(r(p), 17));
  end
end
end
