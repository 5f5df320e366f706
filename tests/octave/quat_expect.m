## quat_expect (OK, FORMAT, ...): counts and reports a failed check; the
## test script ends with quat_finish, which fails the run if any did.
function quat_expect (ok, varargin)
  global QUAT_FAILURES QUAT_CHECKS
  if (isempty (QUAT_FAILURES))
    QUAT_FAILURES = 0;
    QUAT_CHECKS = 0;
  endif
  QUAT_CHECKS += 1;
  if (! ok)
    QUAT_FAILURES += 1;
    fprintf ("FAIL: %s\n", sprintf (varargin{:}));
  endif
endfunction
