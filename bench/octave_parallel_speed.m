## The modules in local worker processes of GNU Octave's parallel package
## (parcellfun) against one process (cellfun), on JOBS jobs of SIZE(1) x
## SIZE(2) x 4 double arrays, two ways:
##   sent      the client makes every A and B, hands them to the workers and
##             gets every C = quatmul (A, B) back (each job moves 96 bytes a
##             position through the workers' pipes);
##   in place  a job gets only its number, makes its A and B itself, computes
##             S = signum (quatmul (A, B)) and sends back one number, sum (S(:)).
## Each figure is the wall time of one run (the minimum over ROUNDS runs),
## the workers started beforehand. Run with the built folder on the path:
##   octave-cli --norc --eval "addpath('build/quaternion-mex'); source('bench/octave_parallel_speed.m')"
## Set SIZE, JOBS, WORKERS or ROUNDS before sourcing to change them.
pkg load parallel

if (! exist ("SIZE", "var"))
  SIZE = [1000 1000];
endif
if (! exist ("JOBS", "var"))
  JOBS = 32;
endif
if (! exist ("WORKERS", "var"))
  WORKERS = min (8, nproc ());
endif
if (! exist ("ROUNDS", "var"))
  ROUNDS = 1;
endif

sz = [SIZE 4];
## Anonymous functions, which the workers receive whole (a function local
## to this script would not be seen there).
make = @(s) reshape (cos ((1:prod (sz))' + s), sz);
in_place = @(k) sum (reshape (signum (quatmul (make (2 * k), make (2 * k + 1))), [], 1));
opts = {"UniformOutput", false, "VerboseLevel", 0};

printf ("GNU Octave %s, parallel %s, %d cores; modules from %s\n", OCTAVE_VERSION,
        pkg ("list", "parallel"){1}.version, nproc (), fileparts (which ("quatmul")));
printf ("%d jobs of %dx%dx4 double, %d workers, wall time (minimum of %d run(s)):\n", JOBS,
        sz(1), sz(2), WORKERS, ROUNDS);

## The workers start on the first call and stay.
parcellfun (WORKERS, @(k) quatmul (make (k), make (k)), num2cell (1:WORKERS), opts{:});

As = arrayfun (make, 2 * (1:JOBS), "UniformOutput", false);
Bs = arrayfun (make, 2 * (1:JOBS) + 1, "UniformOutput", false);
t = inf (2, 2);
for r = 1:ROUNDS
  tic (); C1 = cellfun (@quatmul, As, Bs, opts{1:2}); t(1, 1) = min (t(1, 1), toc ());
  tic (); C2 = parcellfun (WORKERS, @quatmul, As, Bs, opts{:}); t(1, 2) = min (t(1, 2), toc ());
  tic (); s1 = cellfun (in_place, num2cell (1:JOBS)); t(2, 1) = min (t(2, 1), toc ());
  tic (); s2 = parcellfun (WORKERS, in_place, num2cell (1:JOBS), opts{3:4}); t(2, 2) = min (t(2, 2), toc ());
endfor
## What one job of the second way spends its time on, in one process.
tic (); A = make (2); B = make (3); t_make = toc ();
tic (); C = quatmul (A, B); t_mul = toc ();
tic (); S = signum (C); t_sig = toc ();
same = isequal (C1, C2) && isequal (s1, s2);
names = {"sent", "in place"};
printf ("%10s %12s %12s %8s\n", "", "one process", "workers", "speed-up");
for v = 1:2
  printf ("%10s %10.3f s %10.3f s %7.2fx\n", names{v}, t(v, 1), t(v, 2), t(v, 1) / t(v, 2));
endfor
printf ("one job in one process: making A and B %.1f ms, quatmul %.1f ms, signum %.1f ms\n",
        1000 * t_make, 1000 * t_mul, 1000 * t_sig);
printf ("the same results from the workers as from one process: %s\n", ifelse (same, "yes", "NO"));
if (! same)
  error ("the workers' results differ from one process's");
endif
