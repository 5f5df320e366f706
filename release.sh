#!/usr/bin/env bash
# Makes the release, on a fresh clone as on a used one; test.sh runs this
# very script first, so that what makes the release and what tests it
# cannot drift apart. It installs what is missing and sets the machine up to
# run arm64 and s390x programs through QEMU (the package's checks run in
# arm64 and s390x Debian trees); builds the Linux x86-64 modules (preset release, in
# build-release/, a tree of its own: build.sh's preset modules keeps build/),
# the Windows x64 modules (preset windows, tested under Wine) and the Linux
# arm64 modules (preset arm64, tested under QEMU) and runs those builds'
# tests; then makes the two archives from those very files and checks them
# (test preset package). The Debian trees the tests need are made meanwhile,
# in the background (or found in their cache: docs/testing.md). Writes
# exactly
#   dist/quaternion-mex-VERSION.zip     for MATLAB (Linux, Windows) and Octave
#   dist/quaternion-mex-VERSION.tar.gz  the Octave package
#   dist/SHA256SUMS                     their SHA-256 by bare file name
#                                       (sha256sum -c SHA256SUMS in dist/)
# the archives just checked; VERSION is the project's version (CMakeLists.txt)
# and the date that of its entry in CHANGELOG.md.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/deps.sh
source scripts/presets.sh
deps_install build tests windows arm64 release
deps_qemu_binfmt

cmake --preset release
cmake --build --preset release
# Making a tree is mostly waiting for the registry: all of them at once,
# beside the tests. A test that needs a tree waits for its maker (make.sh),
# and a failure shows again, with its output, in the test that needs it.
ctest --test-dir build-release -R '^chroot_' -j 4 >build-release/trees.log 2>&1 &
trees=$!
ctest --preset release
build_and_test windows arm64
wait "$trees" || echo "note: a Debian tree could not be made in the background (build-release/trees.log)"
ctest --preset package

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' build-release/CMakeCache.txt)
rm -rf dist
mkdir dist
cp "build-release/dist/quaternion-mex-$version.zip" "build-release/dist/quaternion-mex-$version.tar.gz" dist/
bash release/checksums.sh dist
echo
echo "The release, version $version:"
ls -l "$PWD"/dist/*
