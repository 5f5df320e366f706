function names = quat_functions()
% NAMES = QUAT_FUNCTIONS(): the names of the functions that quaternion-mex
% serves, as a row cell array of strings: each is a module NAME/NAME.cpp
% and its M twin NAME/NAME.m. The one list of them: the loader, the check
% of what was built, the build and the M code's warning read it here, and
% the CMake build reads the line below.
names = {'quatmul', 'signum', 'quatrot'};
