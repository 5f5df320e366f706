function yes = quat_in_octave()
% QUAT_IN_OCTAVE() is true in GNU Octave and false in MATLAB.
yes = exist('OCTAVE_VERSION', 'builtin') ~= 0;
end
