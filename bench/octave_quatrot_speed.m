## quatrot in GNU Octave, as FOLDER serves it (its module where one serves,
## else its M code), against what users write without it, in one session:
##   cloud  a point cloud, POINTS points (1xKx3) turned by each of ROTATIONS
##          unit quaternions (Tx1x4), a TxKx3 result: quatrot(Q, P) against
##          a loop of rotation matrices (one 3x3 matrix a rotation, the
##          points as a Kx3 matrix times its transpose) and against repmat
##          of both to TxK, a zero scalar plane added, the conjugate by
##          hand, two quatmul calls and C(:,:,2:4);
##   large  N vectors by N quaternions (an NxNx3 V by an NxNx4 Q, N = 1000:
##          10^6 of each) against Octave's own A + B on two arrays of V's
##          size;
##   one    one vector by one quaternion a call, against quatmul's call on
##          two 1x1x4 quaternions.
## Each figure is the median over ROUNDS rounds of the time per call of a
## batch of calls (about 40 ms, at least three); the ways take turns, round
## by round. Run as
##   octave-cli --norc --eval "FOLDER = 'build-release/quaternion-mex'; source('bench/octave_quatrot_speed.m')"
## Set POINTS, ROTATIONS, N, ROUNDS or CLASS ("double" or "single") before
## sourcing to change them. The M code's one-time warning is turned off.
1;

## The time per call of way WAY, in ms (quat_time_per_call).
function ms = time_per_call (way, calls, Q, P, Pm, M)
  switch (way)
    case {"quatrot", "quatmul"}
      ms = quat_time_per_call (way, Q, P, calls);
    case "matrices"
      ms = quat_time_per_call (@matrices, Pm, M, calls);
    case "two quatmul"
      ms = quat_time_per_call (@two_quatmul, Q, P, calls);
    case "A + B"
      ms = quat_time_per_call (way, P, Pm, calls);
    otherwise
      error ("time_per_call: unknown way %s", way);
  endswitch
endfunction

## The loop of rotation matrices: M(:,:,t) turns the rows of Pm.
function R = matrices (Pm, M)
  T = size (M, 3);
  K = rows (Pm);
  R = zeros (T, K, 3, class (Pm));
  for t = 1:T
    R(t, :, :) = reshape (Pm * M(:, :, t).', 1, K, 3);
  endfor
endfunction

## The way without quatrot: both arrays copied to TxK, then two quatmul.
function R = two_quatmul (Q, P)
  X = repmat (Q, 1, size (P, 2));
  W = repmat (P, size (Q, 1), 1);
  C = quatmul (quatmul (X, cat (3, zeros (rows (W), columns (W), class (W)), W)), ...
               X .* cat (3, 1, -1, -1, -1));
  R = C(:, :, 2:4);
endfunction

## The median time per call of each of WAYS, round by round in turn.
function m = medians (ways, rounds, Q, P, Pm, M)
  calls = zeros (1, numel (ways));
  for w = 1:numel (ways)
    tic ();
    time_per_call (ways{w}, 1, Q, P, Pm, M);
    calls(w) = max (3, round (40e-3 / max (toc () / 2, 1e-7)));
  endfor
  t = zeros (rounds, numel (ways));
  for r = 1:rounds
    for w = 1:numel (ways)
      t(r, w) = time_per_call (ways{w}, calls(w), Q, P, Pm, M);
    endfor
  endfor
  m = median (t, 1);
endfunction

function text = shown (ms)
  if (ms < 0.1)
    text = sprintf ("%.2f us", 1000 * ms);
  else
    text = sprintf ("%.2f ms", ms);
  endif
endfunction

if (! exist ("POINTS", "var"))
  POINTS = 2000;
endif
if (! exist ("ROTATIONS", "var"))
  ROTATIONS = 500;
endif
if (! exist ("N", "var"))
  N = 1000;
endif
if (! exist ("ROUNDS", "var"))
  ROUNDS = 11;
endif
if (! exist ("CLASS", "var"))
  CLASS = "double";
endif
FOLDER = canonicalize_file_name (FOLDER);
addpath (FOLDER);
addpath (fileparts (mfilename ("fullpath")));   # quat_time_per_call
warning ("off", "quaternion_mex:portable");
if (exist ("quatrot") == 3)
  serves = "module";
else
  serves = "M code";
endif
printf ("GNU Octave %s (%s), quatrot from %s (%s), quatmul from %s\n", OCTAVE_VERSION, computer (),
        which ("quatrot"), serves, which ("quatmul"));
printf ("median time per call over %d rounds, %s\n", ROUNDS, CLASS);

randn ("twister", 1);
## The cloud: unit quaternions about random axes, their rotation matrices.
Q = randn (ROTATIONS, 1, 4, CLASS);
Q = Q ./ sqrt (sum (Q .^ 2, 3));
P = randn (1, POINTS, 3, CLASS);
Pm = reshape (P, [], 3);
[a, b, c, d] = deal (Q(:, 1, 1), Q(:, 1, 2), Q(:, 1, 3), Q(:, 1, 4));
M = permute (reshape ([a.^2+b.^2-c.^2-d.^2, 2*(b.*c+a.*d), 2*(b.*d-a.*c), ...
                       2*(b.*c-a.*d), a.^2-b.^2+c.^2-d.^2, 2*(c.*d+a.*b), ...
                       2*(b.*d+a.*c), 2*(c.*d-a.*b), a.^2-b.^2-c.^2+d.^2], [], 3, 3), [2 3 1]);
R = quatrot (Q, P);
if (max (abs (R(:) - reshape (matrices (Pm, M), [], 1))) > 1e-4 * max (abs (R(:))))
  error ("the loop of rotation matrices does not turn the points as quatrot does");
endif
m = medians ({"quatrot", "matrices", "two quatmul"}, ROUNDS, Q, P, Pm, M);
printf ("cloud %dx1x4 over 1x%dx3: quatrot %s, loop of matrices %s (%.1fx), repmat + two quatmul %s (%.1fx)\n",
        ROTATIONS, POINTS, shown (m(1)), shown (m(2)), m(2) / m(1), shown (m(3)), m(3) / m(1));

## Large: N x N vectors by as many quaternions, against A + B on V's size.
Q = randn (N, N, 4, CLASS);
V = randn (N, N, 3, CLASS);
m = medians ({"quatrot", "A + B"}, ROUNDS, Q, V, V + 1, []);
printf ("%dx%dx4 over %dx%dx3: quatrot %s, A + B on %dx%dx3 %s; quatrot / (A + B) %.2f\n", N, N, N, N,
        shown (m(1)), N, N, shown (m(2)), m(1) / m(2));
clear Q V

## One vector by one quaternion, against quatmul's call.
q = randn (1, 1, 4, CLASS);
v = randn (1, 1, 3, CLASS);
m1 = medians ({"quatrot"}, ROUNDS, q, v, [], []);
m2 = medians ({"quatmul"}, ROUNDS, q, q, [], []);
printf ("one: quatrot(1x1x4, 1x1x3) %s, quatmul(1x1x4, 1x1x4) %s; quatrot / quatmul %.2f\n",
        shown (m1), shown (m2), m1 / m2);
