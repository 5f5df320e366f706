#!/usr/bin/env bash
# Makes the release: installs what is missing, builds the Linux modules
# (preset release) and the Windows modules (preset windows), runs both
# builds' tests, then makes the two archives from those very files and
# checks them (test preset package). Writes exactly
#   dist/quaternion-mex-VERSION.zip     for MATLAB (Linux, Windows) and Octave (Linux)
#   dist/quaternion-mex-VERSION.tar.gz  the Octave package
# the archives just checked; VERSION is the project's version (CMakeLists.txt)
# and the date that of its entry in CHANGELOG.md.
set -euo pipefail
cd "$(dirname "$0")"
source cmake/deps.sh
source cmake/presets.sh
deps_install build tests windows release
build_and_test release windows
ctest --preset package

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' build/CMakeCache.txt)
rm -rf dist
mkdir dist
cp "build/dist/quaternion-mex-$version.zip" "build/dist/quaternion-mex-$version.tar.gz" dist/
echo
echo "The release, version $version:"
ls -l "$PWD"/dist/*
