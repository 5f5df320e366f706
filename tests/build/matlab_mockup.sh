#!/usr/bin/env bash
# matlab_mockup.sh SOURCE WORK LIBMX LIBMEX MODULE...
# Runs the README's commands for building against a MATLAB installation, as
# written, with their Matlab_ROOT_DIR replaced by a mock-up installation made
# in WORK: a folder laid out as CMake's FindMatlab expects a MATLAB for Linux
# to be, holding our own mex.h and the stand-in host's libmx.so and libmex.so
# (LIBMX, LIBMEX). Then checks that FindMatlab took its libraries from there
# and that each module file so made has the properties of ours (MODULE..., the
# files of this build): check_module_file.sh with their NEEDED lists.
set -euo pipefail
source=$1 work=$2 libmx=$3 libmex=$4
shift 4
here=$(cd "$(dirname "$0")" && pwd)
source "$here/doc_block.sh"

rm -rf "$work"
mkdir -p "$work/clone"
root=$work/MATLAB
mkdir -p "$root/extern/include" "$root/bin/glnxa64"
cp "$source/host/mex.h" "$root/extern/include/mex.h"
cp "$libmx" "$root/bin/glnxa64/libmx.so"
cp "$libmex" "$root/bin/glnxa64/libmex.so"
printf '#!/bin/sh\necho mexa64\n' >"$root/bin/mexext"
chmod +x "$root/bin/mexext"

commands=$(doc_block "$source/README.md" "tests/build/matlab_mockup.sh runs the next block")
grep -q -- '-DMatlab_ROOT_DIR=' <<<"$commands" || {
  echo "the README's block sets no Matlab_ROOT_DIR:"
  echo "$commands"
  exit 1
}
commands=$(sed "s|-DMatlab_ROOT_DIR=[^ ]*|-DMatlab_ROOT_DIR=$root|" <<<"$commands")
echo "$commands"

cd "$work/clone"
link_sources "$source"
bash -euo pipefail -c "$commands"

failures=0
cache=$(find . -maxdepth 2 -name CMakeCache.txt)
for entry in "Matlab_MX_LIBRARY:FILEPATH=$root/bin/glnxa64/libmx.so" \
  "Matlab_MEX_LIBRARY:FILEPATH=$root/bin/glnxa64/libmex.so" \
  "Matlab_MEX_EXTENSION:STRING=mexa64"; do
  grep -qxF "$entry" "$cache" || {
    echo "FAIL: $cache has no $entry"
    failures=$((failures + 1))
  }
done

for ours in "$@"; do
  made=$(find . -path "*/mex/$(basename "$ours")" | head -n 1)
  if [[ -z "$made" ]]; then
    echo "FAIL: no $(basename "$ours") made"
    failures=$((failures + 1))
    continue
  fi
  readarray -t needed < <(readelf -dW "$ours" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')
  bash "$here/../check_module_file.sh" "$made" "${needed[@]}" || failures=$((failures + 1))
done
exit $((failures != 0))
