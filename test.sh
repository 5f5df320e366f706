#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test.
set -euo pipefail
cd "$(dirname "$0")"
source cmake/deps.sh
deps_install
cmake --preset release
cmake --build --preset release
ctest --preset release

# The Windows modules, cross-built with MinGW-w64; their tests run under Wine.
cmake --preset windows
cmake --build --preset windows
ctest --preset windows
