## X = quat_random (CLS, SZ): an array of class CLS ("double" or "single")
## and size SZ, rich in special values: signed zeros, infinities, NaN,
## subnormals, the extremes of the class, small integers that cancel
## exactly, and values of every magnitude, overflowing and underflowing
## ones included. Seed rand ("twister", ...) first.
function X = quat_random (cls, sz)
  n = prod (sz);
  if (strcmp (cls, "double"))
    specials = [0, -0, Inf, -Inf, NaN, realmin, -realmin, realmin / 1024, ...
                2^-1074, -2^-1074, realmax, -realmax, 1, -1, 2^53, -2^53, 3 * 2^25];
    range = 1100;
  else
    specials = [0, -0, Inf, -Inf, NaN, realmin("single"), -realmin("single"), ...
                realmin("single") / 64, 2^-149, -2^-149, realmax("single"), ...
                -realmax("single"), 1, -1, 2^24, -2^24, 3 * 2^11 + 2];
    range = 160;
  endif
  kind = rand (n, 1);
  mantissa = 2 * rand (n, 1) - 1;
  wide = mantissa .* 2 .^ floor ((2 * rand (n, 1) - 1) * range);
  moderate = mantissa .* 2 .^ floor ((2 * rand (n, 1) - 1) * 20);
  small = floor (17 * rand (n, 1)) - 8;
  pick = specials(1 + floor (numel (specials) * rand (n, 1)));
  x = wide;
  x(kind < 0.7) = moderate(kind < 0.7);
  x(kind < 0.45) = small(kind < 0.45);
  x(kind < 0.25) = pick(kind < 0.25);
  X = reshape (cast (x, cls), sz);
endfunction
