#!/usr/bin/env bash
# matlab_mockup.sh linux|windows SOURCE WORK LIBMX LIBMEX MODULE...
# Runs the documented commands for building against a MATLAB installation
# (Linux: the README's; Windows: those of docs/windows.md for MinGW-w64), as
# written, with their Matlab_ROOT_DIR replaced by a mock-up installation made
# in WORK: a folder laid out as CMake's FindMatlab expects MATLAB to be,
# holding our own mex.h and the stand-in host's libmx and libmex (LIBMX,
# LIBMEX: the shared libraries on Linux, their import libraries on Windows).
# Then checks that FindMatlab took its libraries from there and that each
# module file so made is in the build's mex/ beside its help file and has the
# properties of ours (MODULE..., the files of this build): the checks of
# check_module_file.sh or check_windows_module.sh, with the dependencies ours
# have, and on Linux the same glibc versions.
#
# On Linux, .ci/build-matlab, the build the CI's MATLAB job runs, runs the
# README's commands: the README's block runs with a cmake that only records
# its working folder and arguments, then .ci/build-matlab with one that
# records them and runs cmake, and both records must be the same; so the one
# build is both, and its modules must need libmx.so and libmex.so only (with
# the C library). With OCTAVE_CLI set, the host tests then run in Octave on
# those modules, through the build's octave/ folder.
#
# The Windows build here is a cross-build, which needs two additions to the
# documented command line: this build's toolchain file (CMAKE_TOOLCHAIN_FILE,
# with the mock-up added to its search roots), and the file extension, which
# FindMatlab cannot learn by running bin/mexext.bat on Linux (it gives the
# script Windows' NUL as input).
set -euo pipefail
platform=$1 source=$2 work=$3 libmx=$4 libmex=$5
shift 5
here=$(cd "$(dirname "$0")" && pwd)
source "$here/doc_block.sh"

# make_mockup linux|windows ROOT LIBMX LIBMEX: the mock-up installation in
# ROOT, the layout FindMatlab searches, as a real one has it.
make_mockup() {
  local root=$2 libdir
  mkdir -p "$root/extern/include" "$root/bin"
  cp "$source/host/mex.h" "$root/extern/include/mex.h"
  case $1 in
    linux)
      libdir=$root/bin/glnxa64
      printf '#!/bin/sh\necho mexa64\n' >"$root/bin/mexext"
      chmod +x "$root/bin/mexext"
      mkdir -p "$libdir"
      cp "$3" "$libdir/libmx.so"
      cp "$4" "$libdir/libmex.so"
      ;;
    windows)
      libdir=$root/extern/lib/win64/mingw64
      printf '@echo mexw64\n' >"$root/bin/mexext.bat"
      mkdir -p "$libdir"
      cp "$3" "$libdir/libmx.lib"
      cp "$4" "$libdir/libmex.lib"
      ;;
  esac
}

rm -rf "$work"
mkdir -p "$work/clone"
root=$work/MATLAB
extra=()
case $platform in
  linux)
    doc=$source/README.md
    mxlib=$root/bin/glnxa64/libmx.so mexlib=$root/bin/glnxa64/libmex.so
    extension=mexa64
    ;;
  windows)
    doc=$source/docs/windows.md
    mxlib=$root/extern/lib/win64/mingw64/libmx.lib mexlib=$root/extern/lib/win64/mingw64/libmex.lib
    extension=mexw64
    objdump=${OBJDUMP:?the Windows checks need OBJDUMP}
    toolchain=$work/toolchain.cmake
    printf 'include("%s")\nlist(APPEND CMAKE_FIND_ROOT_PATH "%s")\n' \
      "${TOOLCHAIN:?the Windows cross-build needs TOOLCHAIN}" "$root" >"$toolchain"
    extra=(-DCMAKE_TOOLCHAIN_FILE="$toolchain" -DMatlab_MEX_EXTENSION=mexw64)
    ;;
  *)
    echo "usage: $0 linux|windows SOURCE WORK LIBMX LIBMEX MODULE..." >&2
    exit 2
    ;;
esac
make_mockup "$platform" "$root" "$libmx" "$libmex"

commands=$(doc_block "$doc" "tests/build/matlab_mockup.sh runs the next block")
grep -q -- '-DMatlab_ROOT_DIR=' <<<"$commands" || {
  echo "no Matlab_ROOT_DIR set in the block of $doc:"
  echo "$commands"
  exit 1
}
# The root, quoted or not, replaced; the cross-build's additions after it.
commands=$(sed -E "s%-DMatlab_ROOT_DIR=(\"[^\"]*\"|[^ ]*)%-DMatlab_ROOT_DIR=\"$root\"${extra[*]:+ ${extra[*]}}%" <<<"$commands")
echo "$commands"

cd "$work/clone"
link_sources "$source"
if [[ $platform == linux ]]; then
  ln -s "$source/.ci" .
  mkdir "$work/bin"
  cat >"$work/bin/cmake" <<'END'
#!/usr/bin/env bash
{ pwd -P; printf '%q\n' "$@"; echo; } >>"$CMAKE_LOG"
[[ -z $CMAKE_RUN ]] || exec "$CMAKE_RUN" "$@"
END
  chmod +x "$work/bin/cmake"
  CMAKE_LOG=$work/readme.cmake CMAKE_RUN='' PATH=$work/bin:$PATH bash -euo pipefail -c "$commands"
  CMAKE_LOG=$work/ci.cmake CMAKE_RUN=$(command -v cmake) PATH=$work/bin:$PATH .ci/build-matlab "$root"
  diff "$work/readme.cmake" "$work/ci.cmake" || {
    echo "FAIL: the README's commands (<) are not those of .ci/build-matlab (>)"
    exit 1
  }
else
  bash -euo pipefail -c "$commands"
fi

failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}
# The glibc symbol versions a Linux module file needs.
versions() { readelf -VW "$1" | sed -n 's/.*Name: \(GLIBC_[^ ]*\).*/\1/p' | sort -u | tr '\n' ' '; }
cache=$(find . -maxdepth 2 -name CMakeCache.txt)
build=$(cd "$(dirname "$cache")" && pwd)
for entry in "Matlab_MX_LIBRARY:FILEPATH=$mxlib" "Matlab_MEX_LIBRARY:FILEPATH=$mexlib"; do
  grep -qxF "$entry" "$cache" || fail "$cache has no $entry"
done
grep -qxE "Matlab_MEX_EXTENSION:[A-Z]+=$extension" "$cache" || fail "$cache has no extension $extension"

for ours in "$@"; do
  name=$(basename "$ours")
  made=$build/mex/$name
  if [[ ! -f "$made" ]]; then
    fail "no $made"
    continue
  fi
  stem=${name%.*}
  cmp -s "$source/$stem/$stem.m" "$build/mex/$stem.m" || fail "no help file $build/mex/$stem.m"
  if [[ $platform == linux ]]; then
    readarray -t needed < <(readelf -dW "$ours" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')
    bash "$here/../files/check_module_file.sh" x86_64 "$made" "${needed[@]}" || failures=$((failures + 1))
    # Beside the C library, libmx and libmex only, which MATLAB provides.
    hosts=$(readelf -dW "$made" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p' | grep -v '^lib[cm]\.so\.6$' | tr '\n' ' ')
    [[ "$hosts" == "libmx.so libmex.so " ]] || fail "$made needs '$hosts' beside the C library"
    # The symbol versions it needs from the C library, as ours.
    [[ "$(versions "$made")" == "$(versions "$ours")" ]] ||
      fail "$made needs versions '$(versions "$made")', ours '$(versions "$ours")'"
  else
    readarray -t imports < <("$objdump" -p "$ours" | sed -n 's/^[[:space:]]*DLL Name: //p')
    bash "$here/../files/check_windows_module.sh" "$objdump" "$made" "${imports[@]}" ||
      failures=$((failures + 1))
  fi
done
if [[ $platform == linux && -n ${OCTAVE_CLI:-} ]]; then
  "$OCTAVE_CLI" --norc --no-history --quiet --no-window-system --eval \
    "addpath('$build/quaternion-mex'); addpath('$source/tests/host', '$source/check'); run_host_tests" || fail "host tests in Octave"
fi
exit $((failures != 0))
