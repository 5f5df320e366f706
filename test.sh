#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test.
set -euo pipefail
cd "$(dirname "$0")"
source cmake/deps.sh
source cmake/presets.sh
deps_install build tests windows arm64 macos sanitize release
deps_arm64_binfmt
# The Linux modules, then the Windows ones, cross-built with MinGW-w64,
# whose tests run under Wine.
build_and_test release windows

# The Linux arm64 modules and Octave folder, cross-built with GCC and again
# with clang, whose tests run under QEMU.
build_and_test arm64 arm64-clang

# The macOS (Apple silicon) modules, cross-built with clang and lld against
# a stand-in SDK, only to check their files: those shipped are built and
# tested on macOS by the CI workflow.
build_and_test macos-arm64-cross

# The release archives, made from the two builds just tested and checked as
# users get them (release.sh ships the same).
ctest --preset package

# Robustness: the whole test suite again with ASan and UBSan (preset asan),
# then each module's libFuzzer target for a bounded time (preset fuzz). The
# release run above has already run the test programs under valgrind.
build_and_test asan
cmake --preset fuzz
cmake --build --preset fuzz
fuzz/run.sh build-fuzz 45
