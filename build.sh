#!/usr/bin/env bash
# The main job: installs what is missing, then builds the modules into
# build/mex.
set -euo pipefail
cd "$(dirname "$0")"
source cmake/deps.sh
deps_install
cmake --preset release
cmake --build --preset release
echo
echo "Modules built: $(ls "$PWD"/build/mex/*.mexa64 | tr '\n' ' ')"
