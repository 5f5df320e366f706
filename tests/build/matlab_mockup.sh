#!/usr/bin/env bash
# matlab_mockup.sh linux|windows SOURCE WORK LIBMX LIBMEX MODULE...
# Runs the documented commands for building against a MATLAB installation
# (Linux: the README's; Windows: those of docs/windows.md for MinGW-w64), as
# written, with their Matlab_ROOT_DIR replaced by a mock-up installation made
# in WORK: a folder laid out as CMake's FindMatlab expects MATLAB to be,
# holding our own mex.h and the stand-in host's libmx and libmex (LIBMX,
# LIBMEX: the shared libraries on Linux, their import libraries on Windows).
# Then checks that FindMatlab took its libraries from there and that each
# module file so made has the properties of ours (MODULE..., the files of
# this build): the checks of check_module_file.sh or check_windows_module.sh,
# with the dependencies ours have, and on Linux the same glibc versions.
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

rm -rf "$work"
mkdir -p "$work/clone"
root=$work/MATLAB
mkdir -p "$root/extern/include" "$root/bin"
cp "$source/host/mex.h" "$root/extern/include/mex.h"
extra=()
case $platform in
  linux)
    doc=$source/README.md
    libdir=$root/bin/glnxa64
    mxlib=$libdir/libmx.so mexlib=$libdir/libmex.so
    extension=mexa64
    printf '#!/bin/sh\necho mexa64\n' >"$root/bin/mexext"
    chmod +x "$root/bin/mexext"
    ;;
  windows)
    doc=$source/docs/windows.md
    libdir=$root/extern/lib/win64/mingw64
    mxlib=$libdir/libmx.lib mexlib=$libdir/libmex.lib
    extension=mexw64
    printf '@echo mexw64\n' >"$root/bin/mexext.bat"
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
mkdir -p "$libdir"
cp "$libmx" "$mxlib"
cp "$libmex" "$mexlib"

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
bash -euo pipefail -c "$commands"

failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}
# The glibc symbol versions a Linux module file needs.
versions() { readelf -VW "$1" | sed -n 's/.*Name: \(GLIBC_[^ ]*\).*/\1/p' | sort -u | tr '\n' ' '; }
cache=$(find . -maxdepth 2 -name CMakeCache.txt)
for entry in "Matlab_MX_LIBRARY:FILEPATH=$mxlib" "Matlab_MEX_LIBRARY:FILEPATH=$mexlib"; do
  grep -qxF "$entry" "$cache" || fail "$cache has no $entry"
done
grep -qxE "Matlab_MEX_EXTENSION:[A-Z]+=$extension" "$cache" || fail "$cache has no extension $extension"

for ours in "$@"; do
  made=$(find . -path "*/mex/$(basename "$ours")" | head -n 1)
  if [[ -z "$made" ]]; then
    fail "no $(basename "$ours") made"
    continue
  fi
  if [[ $platform == linux ]]; then
    readarray -t needed < <(readelf -dW "$ours" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')
    bash "$here/../check_module_file.sh" "$made" "${needed[@]}" || failures=$((failures + 1))
    # The symbol versions it needs from the C library, as ours.
    [[ "$(versions "$made")" == "$(versions "$ours")" ]] ||
      fail "$made needs versions '$(versions "$made")', ours '$(versions "$ours")'"
  else
    readarray -t imports < <("$objdump" -p "$ours" | sed -n 's/^[[:space:]]*DLL Name: //p')
    bash "$here/../check_windows_module.sh" "$objdump" "$made" "${imports[@]}" ||
      failures=$((failures + 1))
  fi
done
exit $((failures != 0))
