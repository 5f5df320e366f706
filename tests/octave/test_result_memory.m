## The process size over long loops of calls, on both of the bridge's paths
## and through refusals, and calls whose result the interpreter cannot make
## (out of memory): Octave's error, the session goes on, nothing leaks.
1;

## The process size and its resident part, in MiB (Linux /proc).
function mib = process_size ()
  pages = sscanf (fileread ("/proc/self/statm"), "%d");
  mib = pages(1:2)' * 4096 / 2^20;
endfunction

## Runs F CALLS times, after a tenth as many to warm up: how much the
## process grew, in MiB, size and resident part, and the C library's heap in
## use, in KiB (which the size alone can hide: a heap with room to spare
## grows inside it).
function growth = growth_over (f, calls)
  for c = 1:calls / 10
    f ();
  endfor
  before = [process_size(), quat_result_probe() / 2^10];
  for c = 1:calls
    f ();
  endfor
  growth = [process_size(), quat_result_probe() / 2^10] - before;
endfunction

## Flat: the size within 1 MiB, the heap in use within 64 KiB, over 1e4
## calls (a leak of 7 bytes a call would show; over 1e3, one of 66); the
## resident part within 4 MiB, since the C library may first touch, during
## the loop, pages of its heap mapped before it (seen in Octave 11.3 under
## QEMU: 2 MiB of large results' pages, the size and the heap in use flat).
function yes = flat (growth)
  yes = growth(1) <= 1 && growth(2) <= 4 && growth(3) <= 64;
endfunction

## One refusal of each kind: by the module (shapes), by the bridge (an
## extent past 2^31 - 1) and by the module's driver (complex data).
function refusals (A, P)
  try
    quatmul (A, P);
  catch
  end_try_catch
  try
    signum (zeros (2^31, 0, 3));
  catch
  end_try_catch
  try
    signum (complex (P));
  catch
  end_try_catch
endfunction

## Each call's own error message, or "" when it succeeded.
function message = error_of (f)
  message = "";
  try
    f ();
  catch err
    message = err.message;
  end_try_catch
endfunction

## 1e4 calls a loop; 1e3 where the caller says the CPU is emulated
## (emulated = true), where each call takes some 40 times as long.
emulated = exist ("emulated", "var") && emulated;
calls = 1e4;
if (emulated)
  calls = 1e3;
endif
A = quat_random ("double", [130 130 4], 201);
B = quat_random ("double", [130 130 4], 202);
P = quat_random ("single", [90 90 3], 203);
Q = P(1:10, 1:10, :);
a = quat_random ("double", [2 3 4], 204);
b = quat_random ("single", [2 3 3], 205);
loops = {
  "quatmul, large results",              @() quatmul (A, B)
  "signum, large results",               @() signum (P)
  "quatmul and signum, small results",    @() {quatmul(a, a), signum(b)}
  "refusals of the modules and the bridge", @() refusals (A, Q)
};
for k = 1:rows (loops)
  growth = growth_over (loops{k, 2}, calls);
  printf ("%s: %d calls, the process grew by %.3f MiB (resident %.3f), the heap by %.1f KiB\n",
          loops{k, 1}, calls, growth);
  quat_expect (flat (growth), "%s: not flat", loops{k, 1});
endfor

## Not where the CPU is emulated: the limit would cut the emulator's own
## address space, not Octave's.
if (emulated)
  printf ("out of memory: not tried on an emulated CPU\n");
else
  ## Out of memory: the address space limited (prlimit, this process only, to
  ## the end of the script) to what the process uses now and 8 MiB more, and
  ## what room is left inside it (the C library's free blocks, which Octave 11
  ## has tens of MiB of) taken by blocks of 4 MiB, so that no result of
  ## 1000x1000x4 (32 MB double, 16 MB single) can be made; each call fails
  ## with Octave's own error and the session goes on.
  A = randn (1000, 1000, 4);
  B = randn (1000, 1000, 4);
  P = randn (1000, 1000, 4, "single");
  limit = round ((process_size ()(1) + 8) * 2^20);
  status = system (sprintf ("prlimit --pid %d --as=%d:", getpid (), limit));
  quat_expect (status == 0, "prlimit failed: %d", status);
  room = {};
  do
    try
      room{end + 1} = zeros (2^19, 1);
      full = false;
    catch
      full = true;
    end_try_catch
  until (full)
  ## Octave's own words: those of its sum, where the interpreter makes the
  ## result (Octave 6 to 9), those of its mxCreateNumericArray from Octave 10.
  if (compare_versions (OCTAVE_VERSION, "10", "<"))
    words = "out of memory or dimension too large for Octave's index type";
  else
    words = "failed to allocate";
  endif
  messages = {error_of(@() quatmul (A, B)), error_of(@() signum (A)), error_of(@() signum (P))};
  quat_expect (all (! cellfun (@isempty, strfind (messages, words))),
               "out of memory, the errors are: %s", strjoin (messages, " | "));
  growth = growth_over (@() {error_of(@() quatmul (A, B)), error_of(@() signum (P))}, calls);
  printf ("out of memory: %d calls, the process grew by %.3f MiB (resident %.3f), the heap by %.1f KiB\n",
          calls, growth);
  quat_expect (flat (growth), "out of memory: not flat");
  ## Then with room again, both paths serve.
  clear room
  a = A(1:300, 1:300, :);
  b = B(1:300, 1:300, :);
  clear A B P
  quat_expect (quat_same_bits (quatmul (a, b), quat_ref_quatmul (a, b)), "quatmul after running out of memory");
  quat_expect (quat_same_bits (signum (a(1:2, 1:3, :)), quat_ref_signum (a(1:2, 1:3, :))),
               "signum after running out of memory");
endif
quat_finish ();
