#!/usr/bin/env bash
# check_matlab_build.sh WORK MX MEX [OCTAVE_CLI]
# Runs .ci/build-matlab, the build the MATLAB CI job runs, against a stand-in
# MATLAB installation made in WORK: the layout CMake's FindMatlab searches
# (bin/mexext, bin/glnxa64/libmx.so and libmex.so, here the stand-in host's
# MX and MEX; extern/include/mex.h, here our own declarations). Checks that
# FindMatlab took that installation's libraries, that the modules and their
# help files are in the build's mex/ and link against libmx.so and libmex.so
# only (with the C library), and runs the host tests in Octave on the same
# modules through the build's octave/ folder.
set -eu
work=$1 mx=$2 mex=$3 octave=${4:-}
source_dir=$(cd "$(dirname "$0")/.." && pwd)
root=$work/matlab
build=$work/build
rm -rf "$work"
mkdir -p "$root/bin/glnxa64" "$root/extern/include"
printf '#!/bin/sh\necho mexa64\n' >"$root/bin/mexext"
chmod +x "$root/bin/mexext"
cp "$mx" "$root/bin/glnxa64/libmx.so"
cp "$mex" "$root/bin/glnxa64/libmex.so"
cp "$source_dir/host/mex.h" "$root/extern/include/mex.h"

# Ninja, which our dependencies include (make may be missing).
CMAKE_GENERATOR=Ninja "$source_dir/.ci/build-matlab" "$root" "$build" >"$work/build.log" 2>&1 || {
  cat "$work/build.log"
  echo "FAIL: .ci/build-matlab"
  exit 1
}
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}
for lib in MX MEX; do
  grep -q "^Matlab_${lib}_LIBRARY:FILEPATH=$root/bin/glnxa64/" "$build/CMakeCache.txt" ||
    fail "Matlab_${lib}_LIBRARY is not the installation's: $(grep "^Matlab_${lib}_LIBRARY:" "$build/CMakeCache.txt")"
done
for name in quatmul signum; do
  module=$build/mex/$name.mexa64
  [[ -f "$module" ]] || { fail "no $module"; continue; }
  cmp -s "$source_dir/$name/$name.m" "$build/mex/$name.m" || fail "no help file $build/mex/$name.m"
  needed=$(readelf -dW "$module" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p' | grep -v '^lib[cm]\.so\.6$' | tr '\n' ' ')
  [[ "$needed" == "libmx.so libmex.so " ]] || fail "$module needs '$needed'"
done
if [[ -n "$octave" ]]; then
  "$octave" --norc --no-history --quiet --no-window-system --eval \
    "addpath('$build/octave'); addpath('$source_dir/tests/host'); run_host_tests" || fail "host tests"
fi
((failures == 0)) && echo "OK: built against $root"
exit $((failures != 0))
