## A user's zeros.m, on the path ahead of Octave's: it notes that it was
## called and hands out, for as long as the extents and class stay the same,
## one and the same array filled with 7 (Octave shares it with every value
## it was handed out to). The modules' results must never come from it.
function Z = zeros (varargin)
  global QUAT_USER_ZEROS_CALLED
  persistent shared
  QUAT_USER_ZEROS_CALLED = true;
  fresh = 7 * ones (varargin{:});
  if (! (isequal (size (shared), size (fresh)) && strcmp (class (shared), class (fresh))))
    shared = fresh;
  endif
  Z = shared;
endfunction
