#!/usr/bin/env bash
# The main job: installs what is missing (a compiler, CMake, Ninja, lld and
# GNU Octave), then builds the modules into build/mex and the Octave folder
# (preset modules: no tests, so none of their packages).
set -euo pipefail
cd "$(dirname "$0")"
source scripts/deps.sh
deps_install build
cmake --preset modules
cmake --build --preset modules
echo
echo "Modules built: $(ls "$PWD"/build/mex/*.mexa64 | tr '\n' ' ')"

# GNU Octave: a short demo through the folder a user adds to the path, then
# how to use that folder. (Octave 7.3 prints a harmless "ignoring const
# execution_exception&" line on every exit; it is left out here.)
folder=$PWD/build/quaternion-mex
echo
octave-cli --norc --no-history --quiet --no-window-system \
  --eval "addpath('$folder'); source('$PWD/demo/demo.m')" \
  2> >(grep -v "ignoring const execution_exception& while preparing to exit" >&2)
cat <<EOF

The module files: $PWD/build/mex/quatmul.mexa64, signum.mexa64 and quatrot.mexa64.
The folder to add to the path, in MATLAB and in GNU Octave alike: $folder
(the release zip's folder for Linux: the modules, their help files and M code,
and x86_64/ with Octave's module files and bridges; cmake --install build
--prefix DIR lays out the same folder as DIR/quaternion-mex).
  MATLAB:  addpath('$folder'); C = quatmul(A, B); S = signum(A); R = quatrot(Q, V); help quatrot
  Octave:  octave --eval "addpath('$folder'); C = quatmul(A, B)"
EOF
