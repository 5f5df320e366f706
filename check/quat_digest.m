function [digest, low] = quat_digest(X)
% [DIGEST, LOW] = QUAT_DIGEST(X): a digest of the bits of every element of
% X (double or single), a string of 18 hex digits, the same on a host of
% either byte order (the pieces are the integer's, lowest first); any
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
% The 16-bit pieces of each element, lowest first, as the integer's own
% (on a big-endian host its lowest piece comes last in memory).
words = double(reshape(typecast(u, 'uint16'), pieces, n)');
[~, ~, endian] = computer();
if endian == 'B'
  words = words(:, end:-1:1);
end
low = mod(words(:, 1), 4);
primes_ = [2097143, 2097133, 2097131];
% The weights are the first words of one sequence per piece count; where
% the tests keep their inputs (QUAT_STORE), read from there, kept for
% element counts up to each power of two.
length_ = 3 * pieces * 2^ceil(log2(max(n, 1)));
key = sprintf('weights %d %d', pieces, length_);
[weights, found] = quat_store(key);
if found
  weights = weights(1:3 * n * pieces);
elseif isempty(getenv('QUAT_INPUTS_RECORD'))
  weights = quat_words(pieces, 3 * n * pieces);
else
  weights = quat_words(pieces, length_);
  quat_store(key, weights);
  weights = weights(1:3 * n * pieces);
end
digest = '';
for j = 1:3
  w = mod(weights((j - 1) * n * pieces + 1:j * n * pieces), primes_(j) - 1) + 1;
  digest = [digest, sprintf('%06x', mod(sum(mod(words(:) .* w, primes_(j))), primes_(j)))];
end
end
