## The modules' time in GNU Octave against Octave's own operations on the
## same bytes: quatmul(A, B) against A + B (reads two arrays, writes one of
## the same size) and signum(A) against 2*A (reads one, writes one), on
## M-by-N-by-4 arrays, in steady loops that keep each result as a user's loop
## does. Each figure is the median over ROUNDS rounds of the time per call of
## a batch of calls (about 40 ms, at least five); the four operations take turns, round by round, so that a
## busy machine weighs on all of them alike. Run with the built folder on
## the path:
##   octave-cli --norc --eval "addpath('build/quaternion-mex'); source('bench/octave_speed.m')"
## Set SIZES (rows of [M N]), ROUNDS or CLASS ("double" or "single") before
## sourcing to change them.
1;

addpath (fileparts (mfilename ("fullpath")));   # quat_time_per_call
ops = {"quatmul", "A + B", "signum", "2*A"};

if (! exist ("SIZES", "var"))
  SIZES = [1 1; 30 30; 100 100; 300 300; 1000 1000];
endif
if (! exist ("ROUNDS", "var"))
  ROUNDS = 15;
endif
if (! exist ("CLASS", "var"))
  CLASS = "double";
endif

printf ("GNU Octave %s, modules from %s\n", OCTAVE_VERSION, fileparts (which ("quatmul")));
printf ("median time per call over %d rounds, %s MxNx4:\n", ROUNDS, CLASS);
printf ("%11s %11s %11s %7s %11s %11s %7s\n", "M x N", "quatmul", "A + B", "ratio",
        "signum", "2*A", "ratio");
randn ("twister", 1);
for s = 1:rows (SIZES)
  sz = [SIZES(s, :) 4];
  A = randn (sz, CLASS);
  B = randn (sz, CLASS);
  ## About 40 ms a batch, at least five calls.
  calls = max (5, round (40e-3 / (4e-6 + 2e-9 * prod (sz))));
  t = zeros (ROUNDS, 4);
  for op = 1:4
    quat_time_per_call (ops{op}, A, B, calls);
  endfor
  for r = 1:ROUNDS
    for op = 1:4
      t(r, op) = quat_time_per_call (ops{op}, A, B, calls);
    endfor
  endfor
  m = median (t, 1);
  label = sprintf ("%dx%d", sz(1), sz(2));
  if (m(1) < 0.1)
    printf ("%11s %8.2f us %8.2f us %6.2fx %8.2f us %8.2f us %6.2fx\n", label, 1000 * m(1),
            1000 * m(2), m(1) / m(2), 1000 * m(3), 1000 * m(4), m(3) / m(4));
  else
    printf ("%11s %8.3f ms %8.3f ms %6.2fx %8.3f ms %8.3f ms %6.2fx\n", label, m(1), m(2),
            m(1) / m(2), m(3), m(4), m(3) / m(4));
  endif
endfor
