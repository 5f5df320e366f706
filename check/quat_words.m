function w = quat_words(seed, n)
% W = QUAT_WORDS(SEED, N): N pseudo-random 32-bit words (doubles holding
% integers from 0 to 2^32 - 1), a column, the same in every host for the
% same SEED and N: word i is a 32-bit integer hash of i mixed with SEED,
% computed in double arithmetic that stays exact (every intermediate below
% 2^53), so that no host's random number generator is involved.
key = quat_mix32(mod(seed, 2^32));
w = quat_mix32(bitxor((0:n - 1)', key));
end

function x = quat_mix32(x)
% A bijection of the 32-bit integers whose output bits each depend on all
% input bits: xor-shifts and multiplications by odd constants mod 2^32.
x = bitxor(x, floor(x / 2^16));
x = quat_mulmod32(x, 2146121005);   % 0x7feb352d
x = bitxor(x, floor(x / 2^15));
x = quat_mulmod32(x, 2221713035);   % 0x846ca68b
x = bitxor(x, floor(x / 2^16));
end

function p = quat_mulmod32(x, a)
% X*A mod 2^32, from the 16-bit halves of X, every product below 2^48.
p = mod(mod(floor(x / 2^16) * a, 2^16) * 2^16 + mod(x, 2^16) * a, 2^32);
end
