function yes = quat_can_make(code)
% QUAT_CAN_MAKE(CODE) is true where evaluating CODE, which makes an array,
% raises no error: an Octave that indexes in 32 bits cannot make an array
% with an extent past 2^31 - 1 at all.
yes = true;
try
  eval([code ';']);
catch
  yes = false;
end
end
