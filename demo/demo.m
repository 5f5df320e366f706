## A short tour of quatmul, signum and quatrot in GNU Octave: run by build.sh with
## the built folder on the path, as
##   octave-cli --norc --eval "addpath('build/quaternion-mex'); source('demo/demo.m')"
1;

## Octave's own vectorised product of two M-by-N-by-4 quaternion arrays, in
## the grouping quatmul uses.
function C = octave_product (A, B)
  a0 = A(:,:,1); a1 = A(:,:,2); a2 = A(:,:,3); a3 = A(:,:,4);
  b0 = B(:,:,1); b1 = B(:,:,2); b2 = B(:,:,3); b3 = B(:,:,4);
  C = cat (3, ((a0 .* b0 - a1 .* b1) - a2 .* b2) - a3 .* b3, ...
              ((a1 .* b0 + a0 .* b1) + a2 .* b3) - a3 .* b2, ...
              ((a0 .* b2 - a1 .* b3) + a2 .* b0) + a3 .* b1, ...
              ((a1 .* b2 + a0 .* b3) - a2 .* b1) + a3 .* b0);
endfunction

## The median time of RUNS calls of F, in milliseconds.
function ms = time_of (f, runs)
  t = zeros (runs, 1);
  for r = 1:runs
    tic ();
    f ();
    t(r) = toc ();
  endfor
  ms = 1000 * median (t);
endfunction

function yes = same_bits (X, Y)
  yes = isequal (size (X), size (Y)) && strcmp (class (X), class (Y)) ...
        && all (typecast (X(:), "uint64") == typecast (Y(:), "uint64") | (isnan (X(:)) & isnan (Y(:))));
endfunction

printf ("quatmul, signum and quatrot in %s %s, from %s\n\n", "GNU Octave", OCTAVE_VERSION,
        fileparts (which ("quatmul")));

i = cat (3, 0, 1, 0, 0);
j = cat (3, 0, 0, 1, 0);
printf ("i*j = quatmul(i, j) = [%s]   (k)\n", num2str (squeeze (quatmul (i, j))'));
printf ("j*i = quatmul(j, i) = [%s]  (-k)\n\n", num2str (squeeze (quatmul (j, i))'));

rand ("twister", 1);
randn ("twister", 1);
A = randn (1000, 1000, 4);
B = randn (1000, 1000, 4);
C = quatmul (A, B);
R = octave_product (A, B);
if (! same_bits (C, R))
  error ("quatmul(A, B) differs from Octave's own expression");
endif
printf ("two 1000x1000 quaternion images: quatmul(A, B) equals Octave's own expression bit for bit\n");
P = randn (1000, 1000, 3);
S4 = signum (A);
S3 = signum (P);
n4 = sqrt (sum (S4 .^ 2, 3));
n3 = sqrt (sum (S3 .^ 2, 3));
printf ("norms of signum of random data: full %.17g to %.17g, pure %.17g to %.17g\n\n",
        min (n4(:)), max (n4(:)), min (n3(:)), max (n3(:)));

pkg load quaternion
qa = quaternion (A(:,:,1), A(:,:,2), A(:,:,3), A(:,:,4));
qb = quaternion (B(:,:,1), B(:,:,2), B(:,:,3), B(:,:,4));
qc = qa .* qb;
Q = cat (3, qc.w, qc.x, qc.y, qc.z);
if (same_bits (Q, C))
  printf ("the quaternion package's qa .* qb equals quatmul(A, B) bit for bit\n\n");
else
  printf ("the quaternion package's qa .* qb: %d of %d elements rounded otherwise, largest difference %g\n\n",
          nnz (Q != C), numel (C), max (abs (Q(:) - C(:))));
endif

runs = 7;
t_mex = time_of (@() quatmul (A, B), runs);
t_vec = time_of (@() octave_product (A, B), runs);
t_pkg = time_of (@() qa .* qb, runs);
printf ("time of one product of two 1000x1000x4 double arrays (median of %d runs):\n", runs);
printf ("  quatmul(A, B)                          %8.2f ms\n", t_mex);
printf ("  Octave's vectorised expression         %8.2f ms  (%.1f times quatmul's)\n", t_vec, t_vec / t_mex);
printf ("  quaternion package, qa .* qb           %8.2f ms  (%.1f times quatmul's)\n", t_pkg, t_pkg / t_mex);
t_add = time_of (@() A + B, runs);
printf ("  Octave's A + B, the same bytes moved   %8.2f ms  (quatmul %.2f times this)\n", t_add, t_mex / t_add);
t_sig = time_of (@() signum (A), runs);
t_dbl = time_of (@() 2 * A, runs);
printf ("time of signum of a 1000x1000x4 double array:\n");
printf ("  signum(A)                              %8.2f ms\n", t_sig);
printf ("  Octave's 2*A, the same bytes moved     %8.2f ms  (signum %.2f times this)\n", t_dbl, t_sig / t_dbl);

## quatrot: a point cloud turned by a series of rotations, every point by
## every rotation, without copies: 500 unit quaternions (500x1x4) over
## 2000 points (1x2000x3) give 500x2000x3, held to two quatmul calls on
## the expanded copies, and timed against a loop of rotation matrices.
Qs = signum (randn (500, 1, 4));
Pts = randn (1, 2000, 3);
Rot = quatrot (Qs, Pts);
X = repmat (Qs, 1, 2000);
W = repmat (Pts, 500, 1);
Cw = quatmul (quatmul (X, cat (3, zeros (500, 2000), W)), X .* cat (3, 1, -1, -1, -1));
if (! same_bits (Rot, Cw(:,:,2:4)))
  error ("quatrot(Q, P) differs from two quatmul calls on the expanded copies");
endif
printf ("\n500 rotations of 2000 points: quatrot(Q, P) equals two quatmul calls on repmat copies bit for bit\n");
function R = matrix_loop (Qs, Pts)
  K = reshape (Pts, [], 3);
  R = zeros (rows (Qs), rows (K), 3);
  for t = 1:rows (Qs)
    q = squeeze (Qs(t, 1, :));
    a = q(1); b = q(2); c = q(3); d = q(4);
    M = [a^2+b^2-c^2-d^2, 2*(b*c-a*d), 2*(b*d+a*c);
         2*(b*c+a*d), a^2-b^2+c^2-d^2, 2*(c*d-a*b);
         2*(b*d-a*c), 2*(c*d+a*b), a^2-b^2-c^2+d^2];
    R(t, :, :) = reshape (K * M', 1, [], 3);
  endfor
endfunction
t_rot = time_of (@() quatrot (Qs, Pts), runs);
t_loop = time_of (@() matrix_loop (Qs, Pts), runs);
printf ("  quatrot(Q, P)                          %8.2f ms\n", t_rot);
printf ("  a loop of rotation matrices            %8.2f ms  (%.1f times quatrot's)\n", t_loop, t_loop / t_rot);
