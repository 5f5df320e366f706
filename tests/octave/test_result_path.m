## How the bridge makes a result. In Octave 6 to 9 (no liboctmex), which
## copy a plain result on return: small ones by mxCreateNumericArray, large
## real ones as arrays of Octave's own, which Octave hands back with no
## copy. In Octave 10 and later (liboctmex.so.N), which hand back every
## result as it is: all by mxCreateNumericArray. Bits as before on both
## sides of the threshold; what Octave does with such an array (its data
## written through mxGetData arrive in the value returned, at the same
## address); no result sharing storage with any other value; a user's
## zeros.m and sum.m on the path; clear all.
1;

## The MEX interface of this Octave, as the process shows it: "octmexN" for
## liboctmex.so.N, "octinterp" without one.
function name = interface ()
  so = regexp (fileread ("/proc/self/maps"), 'liboctmex\.so\.(\d+)', "tokens", "once");
  if (isempty (so))
    name = "octinterp";
  else
    name = ["octmex" so{1}];
  endif
endfunction

## The thresholds of the bridge for Octave 6 to 9: a result of at least so
## many elements is made by the interpreter.
function n = made_from (cls)
  if (strcmp (cls, "double"))
    n = 20480;
  else
    n = 16384;
  endif
endfunction

## From how many elements Octave hands the result back with no copy: from
## the threshold in Octave 6 to 9, every result in Octave 10 and later.
function n = returned_as_is_from (cls)
  if (strcmp (interface (), "octinterp"))
    n = made_from (cls);
  else
    n = 0;
  endif
endfunction

## The interface is the one this version has, and the bridge loaded is its
## own (the folder's PKG_ADD chose it).
loaded = regexp (fileread ("/proc/self/maps"), '/private/(\w+)/libmx\.so', "tokens", "once");
quat_expect (strcmp (interface (), "octinterp") == compare_versions (OCTAVE_VERSION, "10", "<"),
             "Octave %s with the MEX interface %s", OCTAVE_VERSION, interface ());
quat_expect (! isempty (loaded) && strcmp (loaded{1}, interface ()), "Octave %s (%s) loaded the bridge %s",
             OCTAVE_VERSION, interface (), strjoin (loaded, ""));
printf ("GNU Octave %s, MEX interface %s\n", OCTAVE_VERSION, interface ());

## Extents M x N of P positions, as square as P's divisors allow.
function mn = extents_of (p)
  d = max ([1, find(rem (p, 1:floor (sqrt (p))) == 0)]);
  mn = [p / d, d];
endfunction

## The id the host gives the class.
function id = class_id (cls)
  id = 6 + strcmp (cls, "single");
endfunction

function yes = all_plus_zero (X)
  if (isa (X, "double"))
    yes = all (typecast (X(:), "uint64") == 0);
  else
    yes = all (typecast (X(:), "uint32") == 0);
  endif
endfunction

classes = {"double", "single"};
seed = 100;

## Both modules, both classes, both plane counts, results from empty to
## large: on each side of the threshold, at it, and well past it.
for c = 1:2
  cls = classes{c};
  for K = [3 4]
    for module = {"quatmul", "signum"}
      f = module{1};
      planes = K;
      if (strcmp (f, "quatmul"))
        planes = 4;
      endif
      edge = ceil (made_from (cls) / planes);
      shapes = {[0 5], [1 1], [5 6], extents_of(edge - 1), extents_of(edge), [150 170]};
      for s = 1:numel (shapes)
        seed += 2;
        A = quat_random (cls, [shapes{s} K], seed);
        B = quat_random (cls, [shapes{s} K], seed + 1);
        if (strcmp (f, "quatmul"))
          [ok, why] = quat_same_bits (quatmul (A, B), quat_ref_quatmul (A, B));
        else
          [ok, why] = quat_same_bits (signum (A), quat_ref_signum (A));
        endif
        quat_expect (ok, "%s %s %s: %s", f, cls, mat2str (size (A)), why);
      endfor
    endfor
  endfor
endfor

## What the bridge relies on in Octave, through a probe module that makes
## its result as the modules do and writes 1, 2, 3, ... into it: the data
## pointer of an array of Octave's own is writable and what was written is
## the value returned; from where Octave hands a result back as it is, that
## value is the very array made (its data where it was written), not a copy.
for c = 1:2
  cls = classes{c};
  for dims = {[1 1 4], [5 6 3], [extents_of(made_from (cls) / 4 - 1) 4], ...
              [extents_of(made_from (cls) / 4) 4], [300 300 4]}
    [X, at] = quat_result_probe (dims{1}, class_id (cls));
    expected = reshape (cast (1:prod (dims{1}), cls), dims{1});
    [ok, why] = quat_same_bits (X, expected);
    quat_expect (ok, "probe %s %s: %s", cls, mat2str (dims{1}), why);
    if (prod (dims{1}) >= returned_as_is_from (cls))
      seen = quat_result_probe (X);
      quat_expect (at == seen, "probe %s %s: made at %x, returned at %x (a copy)", cls,
                   mat2str (dims{1}), at, seen);
    endif
  endfor
endfor

## A result never shares storage: not with an array the user has just made
## of the same extents and class (by zeros, or by the very call the bridge
## makes: a sum over an empty extent), not with earlier results still
## held, not with their copies.
for c = 1:2
  cls = classes{c};
  sz = [150 170 4];
  seed += 4;
  A = quat_random (cls, sz, seed);
  B = quat_random (cls, sz, seed + 1);
  A2 = quat_random (cls, sz, seed + 2);
  B2 = quat_random (cls, sz, seed + 3);
  Z = zeros (sz, cls);
  Zb = builtin ("sum", zeros ([sz 0], cls), numel (sz) + 1);
  C = quatmul (A, B);
  D = C;
  C2 = quatmul (A2, B2);
  quatmul (A2, B2);
  held = cell (1, 4);
  for k = 1:4
    held{k} = signum (A + k);
  endfor
  S = signum (A);
  quat_expect (all_plus_zero (Z) && all_plus_zero (Zb), "%s: a user's zeros array was written", cls);
  quat_expect (quat_same_bits (C, quat_ref_quatmul (A, B)) && quat_same_bits (D, C),
               "%s: an earlier result or its copy was written", cls);
  quat_expect (quat_same_bits (C2, quat_ref_quatmul (A2, B2)) && quat_same_bits (ans, C2),
               "%s: a later result is wrong", cls);
  for k = 1:4
    quat_expect (quat_same_bits (held{k}, quat_ref_signum (A + k)), "%s: held result %d written", cls, k);
  endfor
  quat_expect (quat_same_bits (S, quat_ref_signum (A)), "%s: signum after held results", cls);
  ## Each new result at an address of its own, while the others live.
  X1 = quat_result_probe (sz, class_id (cls));
  X2 = quat_result_probe (sz, class_id (cls));
  at = [quat_result_probe(X1), quat_result_probe(X2), quat_result_probe(Z), quat_result_probe(Zb), ...
        quat_result_probe(C), quat_result_probe(C2)];
  quat_expect (numel (unique (at)) == numel (at), "%s: a new result shares its data with a live array", cls);
endfor

## A user's zeros.m and sum.m on the path (each handing out one shared
## array) never stand in for Octave's own.
global QUAT_USER_ZEROS_CALLED QUAT_USER_SUM_CALLED
shadow = fullfile (fileparts (mfilename ("fullpath")), "shadow");
warning ("off", "Octave:shadowed-function");
addpath (shadow);
quat_expect (isequal (zeros (1, 2), [7 7]), "the user's zeros.m is not in effect: %s", which ("zeros"));
quat_expect (isequal (sum ([1 2]), 10), "the user's sum.m is not in effect: %s", which ("sum"));
QUAT_USER_ZEROS_CALLED = [];
QUAT_USER_SUM_CALLED = [];
for c = 1:2
  seed += 2;
  A = quat_random (classes{c}, [150 170 4], seed);
  B = quat_random (classes{c}, [150 170 4], seed + 1);
  C1 = quatmul (A, B);
  C2 = quatmul (B, A);
  S = signum (A);
  quat_expect (quat_same_bits (C1, quat_ref_quatmul (A, B)) && quat_same_bits (C2, quat_ref_quatmul (B, A))
               && quat_same_bits (S, quat_ref_signum (A)), "%s with a user's zeros.m and sum.m: wrong result",
               classes{c});
endfor
quat_expect (isempty (QUAT_USER_ZEROS_CALLED), "the bridge called the user's zeros.m");
quat_expect (isempty (QUAT_USER_SUM_CALLED), "the bridge called the user's sum.m");
rmpath (shadow);
quat_finish ();

## clear all, again and again: the modules and the probe still served on
## both paths (clear all also clears the checks' counter).
for cycle = 1:3
  clear all
  for cls = {"double", "single"}
    for sz = {[2 3 4], [150 170 4], [150 170 3]}
      A = quat_random (cls{1}, sz{1}, 10);
      B = quat_random (cls{1}, sz{1}, 11);
      if (! quat_same_bits (quatmul (A, B), quat_ref_quatmul (A, B))
          || ! quat_same_bits (signum (A), quat_ref_signum (A)))
        error ("%s %s wrong after clear all", cls{1}, mat2str (sz{1}));
      endif
    endfor
  endfor
  [X, at] = quat_result_probe ([300 300 4], 6);
  if (quat_result_probe (X) != at || X(end) != 360000)
    error ("the probe's result copied or wrong after clear all");
  endif
endfor
printf ("quatmul, signum and the probe served after clear all, three times\n");
