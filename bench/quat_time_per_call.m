## ms = quat_time_per_call (OP, A, B, CALLS): one call of OP untimed, then
## CALLS timed ones; the time per call, in ms. OP is "quatmul" (A, B),
## "quatrot" (A, B), "signum" (A), "A + B", "2*A" or a function handle
## called as OP (A, B), each result kept as a user's loop keeps it. Used by
## octave_speed.m, octave_m_code_speed.m and octave_quatrot_speed.m.
function ms = quat_time_per_call (op, A, B, calls)
  if (is_function_handle (op))
    C = op (A, B);
    tic ();
    for c = 1:calls
      C = op (A, B);
    endfor
    ms = 1000 * toc () / calls;
    return;
  endif
  switch (op)
    case "quatrot"
      C = quatrot (A, B);
      tic ();
      for c = 1:calls
        C = quatrot (A, B);
      endfor
    case "quatmul"
      C = quatmul (A, B);
      tic ();
      for c = 1:calls
        C = quatmul (A, B);
      endfor
    case "signum"
      C = signum (A);
      tic ();
      for c = 1:calls
        C = signum (A);
      endfor
    case "A + B"
      C = A + B;
      tic ();
      for c = 1:calls
        C = A + B;
      endfor
    case "2*A"
      C = 2 * A;
      tic ();
      for c = 1:calls
        C = 2 * A;
      endfor
    otherwise
      error ("quat_time_per_call: unknown operation %s", op);
  endswitch
  ms = 1000 * toc () / calls;
endfunction
