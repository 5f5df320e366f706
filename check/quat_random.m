function X = quat_random(cls, sz, seed)
% X = QUAT_RANDOM(CLS, SZ, SEED): an array of class CLS ('double' or
% 'single') and size SZ, the same in every host for the same SEED, made
% from the bit patterns of QUAT_WORDS and rich in special values. Of the
% elements about
%   25%  special values: signed zeros, infinities, NaN, the smallest
%        normal and subnormal values, the largest finite ones, +-1, the
%        powers and sums where rounding shows;
%   20%  small integers from -8 to 8, whose sums cancel exactly;
%   25%  values of moderate magnitude, 2^-20 to 2^21;
%   10%  normal values of any magnitude, whose products overflow and
%        underflow;
%   10%  subnormal values;
%   10%  any bit pattern at all, NaNs with payloads included.
% Where the tests keep their inputs (QUAT_STORE), read from there.
key = sprintf('random %s %s %d', cls, mat2str(sz), seed);
[X, found] = quat_store(key);
if found
  return;
end
n = prod(sz);
w = quat_words(seed, 3 * n);
kind = w(1:n) / 2^32;
hi = w(n + 1:2 * n);
lo = w(2 * n + 1:end);
if strcmp(cls, 'double')
  specials = [0, -0, Inf, -Inf, NaN, realmin, -realmin, realmin / 1024, 2^-1074, -2^-1074, ...
              realmax, -realmax, 1, -1, 2^53, -2^53, 3 * 2^25];
  bits = 20;     % of the mantissa in the high word
  bias = 1023;
else
  specials = single([0, -0, Inf, -Inf, NaN, realmin('single'), -realmin('single'), ...
                     realmin('single') / 64, 2^-149, -2^-149, realmax('single'), ...
                     -realmax('single'), 1, -1, 2^24, -2^24, 3 * 2^11 + 2]);
  bits = 23;
  bias = 127;
end
% The high word (for single the only one): sign, exponent field, mantissa.
sign_bit = floor(hi / 2^31) * 2^31;
mantissa = mod(hi, 2^bits);
field = mod(floor(hi / 2^bits), 2^(31 - bits));
moderate = sign_bit + (bias - 20 + mod(field, 41)) * 2^bits + mantissa;
normal = sign_bit + (1 + mod(field, 2 * bias)) * 2^bits + mantissa;
subnormal = sign_bit + mantissa;
top = hi;
top(kind < 0.9) = subnormal(kind < 0.9);
top(kind < 0.8) = normal(kind < 0.8);
top(kind < 0.7) = moderate(kind < 0.7);
if strcmp(cls, 'double')
  x = typecast(uint32(reshape([lo, top]', [], 1)), 'double');
else
  x = typecast(uint32(top), 'single');
end
small = cast(mod(lo, 17) - 8, cls);
pick = specials(1 + mod(lo, numel(specials)));
x(kind < 0.45) = small(kind < 0.45);
x(kind < 0.25) = pick(kind < 0.25);
X = reshape(x, sz);
quat_store(key, X);
end
