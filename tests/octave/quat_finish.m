## quat_finish (): ends a test script, with an error (and so a non-zero exit
## status of octave-cli) when any check failed.
function quat_finish ()
  global QUAT_FAILURES QUAT_CHECKS
  if (isempty (QUAT_CHECKS) || QUAT_CHECKS == 0)
    error ("no checks ran");
  elseif (QUAT_FAILURES > 0)
    error ("%d of %d checks failed", QUAT_FAILURES, QUAT_CHECKS);
  endif
  printf ("all %d checks passed\n", QUAT_CHECKS);
endfunction
