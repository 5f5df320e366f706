#!/usr/bin/env bash
# Sourced by test.sh and release.sh, after scripts/deps.sh.

# Both build every preset before the tests that need its files: there a test
# that finds another preset's output missing fails rather than skips
# (tests/needs_presets.sh), so that a broken order cannot hide.
export QUAT_REQUIRE_PRESETS=1

# build_and_test PRESET...: configures, builds and runs the tests of each
# preset in turn; the first failure ends the script.
build_and_test() {
  local preset
  for preset in "$@"; do
    cmake --preset "$preset"
    cmake --build --preset "$preset"
    ctest --preset "$preset"
  done
}
