#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test.
set -euo pipefail
cd "$(dirname "$0")"
source cmake/deps.sh
deps_install build tests windows sanitize release
cmake --preset release
cmake --build --preset release
ctest --preset release

# The Windows modules, cross-built with MinGW-w64; their tests run under Wine.
cmake --preset windows
cmake --build --preset windows
ctest --preset windows

# The release archives, made from the two builds just tested and checked as
# users get them (release.sh ships the same).
ctest --preset package

# Robustness: the whole test suite again with ASan and UBSan (preset asan),
# then each module's libFuzzer target for a bounded time (preset fuzz). The
# release run above has already run the test programs under valgrind.
cmake --preset asan
cmake --build --preset asan
ctest --preset asan
cmake --preset fuzz
cmake --build --preset fuzz
fuzz/run.sh build-fuzz 45
