function [digest, low] = quat_digest(X)
% [DIGEST, LOW] = QUAT_DIGEST(X): a digest of the bits of every element of
% X (double or single), a string of 18 hex digits, the same on a host of
% either byte order (the bits are taken as integers, never as bytes); any
% NaN counts as the positive quiet NaN without payload. Each element's
% 16-bit pieces are weighed by pseudo-random weights (QUAT_WORDS) modulo
% three primes below 2^21, every sum exact in double: a change of any one
% element always changes the digest. LOW: the lowest two bits of each
% element (after the NaNs are made one), a column of doubles from 0 to 3.
if isa(X, 'double')
  u = typecast(X(:), 'uint64');
  u(isnan(X(:))) = bitshift(uint64(32760), 48);        % 0x7ff8000000000000
  pieces = 4;
else
  u = typecast(X(:), 'uint32');
  u(isnan(X(:))) = bitshift(uint32(32704), 16);        % 0x7fc00000
  pieces = 2;
end
n = numel(u);
words = zeros(n, pieces);
for k = 1:pieces
  words(:, k) = double(bitand(bitshift(u, -16 * (k - 1)), 65535));
end
low = mod(words(:, 1), 4);
primes_ = [2097143, 2097133, 2097131];
weights = quat_words(pieces, 3 * n * pieces);
digest = '';
for j = 1:3
  w = mod(weights((j - 1) * n * pieces + 1:j * n * pieces), primes_(j) - 1) + 1;
  digest = [digest, sprintf('%06x', mod(sum(mod(words(:) .* w, primes_(j))), primes_(j)))];
end
end
