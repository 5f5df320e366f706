## A user's sum.m, on the path ahead of Octave's: it notes that it was
## called and hands out, for as long as the extents and class of what
## Octave's sum gives stay the same, one and the same array, that plus 7
## (Octave shares it with every value it was handed out to). The modules'
## results must never come from it.
function S = sum (varargin)
  global QUAT_USER_SUM_CALLED
  persistent shared
  QUAT_USER_SUM_CALLED = true;
  fresh = 7 + builtin ("sum", varargin{:});
  if (! (isequal (size (shared), size (fresh)) && strcmp (class (shared), class (fresh))))
    shared = fresh;
  endif
  S = shared;
endfunction
