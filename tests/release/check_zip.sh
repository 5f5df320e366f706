#!/usr/bin/env bash
# check_zip.sh ZIP VERSION FOLDER WINDOWS_MODULES OBJDUMP OCTAVE_CLI TESTS_DIR SUITE ARM64_FOLDER [SERVES]
# The zip as a user gets it, unzipped into a scratch folder: every file of
# the Linux build's FOLDER, of the arm64 build's ARM64_FOLDER's aarch64/ and
# the Windows build's modules there byte for byte, as plain files; the
# Windows modules passing the Windows module checks; LICENSE and Contents.m
# with VERSION. Then, in Octave with nothing but addpath: which file serves
# quatmul, as SERVES says (modules: the running CPU's folder's module
# file, the default; m-files: the top folder's M file, as test_not_served.m
# checks it); the host tests (SUITE, Octave code run with TESTS_DIR on the
# path too), the help files' own tests, and help for the folder.
set -u
zip=$1 version=$2 folder=$3 windows=$4 objdump=$5 octave=$6 tests=$(realpath "$7") suite=$8 arm64=$9
serves=${10:-modules}
here=$(cd "$(dirname "$0")" && pwd)
source_dir=$(cd "$here/../.." && pwd)
# The functions, from the one list of them (check/quat_functions.m).
read -r -a functions <<<"$(sed -n "s/^names = {\(.*\)};$/\1/p" "$source_dir/check/quat_functions.m" | tr -d "',")"
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
unzip -q "$zip" -d "$scratch" || { echo "FAIL: cannot unzip $zip"; exit 1; }
unzipped=$scratch/quaternion-mex

# same_files BUILT UNZIPPED: every file of BUILT in UNZIPPED, byte for byte.
same_files() {
  local built=$1 unpacked=$2 file
  while IFS= read -r file; do
    [[ -f "$unpacked/$file" && ! -L "$unpacked/$file" ]] || { fail "$unpacked/$file: not a plain file in the zip"; continue; }
    cmp -s "$built/$file" "$unpacked/$file" || fail "$unpacked/$file differs from $built/$file"
  done < <(cd "$built" && find . \( -type f -o -type l \) | sed 's|^\./||' | sort)
}
same_files "$folder" "$unzipped"
same_files "$arm64/aarch64" "$unzipped/aarch64"

for module in "${functions[@]}"; do
  cmp -s "$windows/$module.mexw64" "$unzipped/$module.mexw64" ||
    fail "$module.mexw64 differs from $windows/$module.mexw64"
  # The DLLs the Windows build's own checks name.
  bash "$source_dir/tests/files/check_windows_module.sh" "$objdump" "$unzipped/$module.mexw64" \
    libmx.dll libmex.dll KERNEL32.dll msvcrt.dll || fail "$module.mexw64: Windows module checks"
done

cmp -s "$source_dir/LICENSE" "$unzipped/LICENSE" || fail "LICENSE differs from the project's"
[[ "$(sed -n 2p "$unzipped/Contents.m")" =~ ^%\ Version\ $version\ [0-9]{2}-[A-Z][a-z]{2}-[0-9]{4}$ ]] ||
  fail "Contents.m: second line '$(sed -n 2p "$unzipped/Contents.m")', expected '% Version $version DD-Mon-YYYY'"

# Octave started elsewhere, with only the unzipped folder added to the path.
cd "$scratch" || exit 1
run() { "$octave" --norc --no-history --quiet --no-window-system --eval "$1"; }
case $serves in
  modules)
    run "addpath ('$unzipped');
         expected = fullfile ('$unzipped', strtok (computer (), '-'), 'quatmul.mex');
         if (! strcmp (which ('quatmul'), expected))
           error ('quatmul comes from %s, not %s', which ('quatmul'), expected);
         endif" || fail "the modules of the running CPU do not serve"
    ;;
  m-files)
    run "addpath ('$source_dir/tests/octave'); test_not_served ('$unzipped')" ||
      fail "the M files do not serve"
    ;;
  *) fail "SERVES is '$serves', neither modules nor m-files" ;;
esac
run "addpath ('$unzipped'); addpath ('$tests', '$tests/../../check'); $suite" || fail "the host tests in the unzipped folder"
run "addpath ('$unzipped');
     for name = {$(printf "'%s', " "${functions[@]}" | sed 's/, $//')}
       ## The top folder's file, which holds the tests; beside a module
       ## its help text alone.
       [passed, total] = test (fullfile ('$unzipped', [name{1} '.m']), 'quiet');
       if (total == 0 || passed != total)
         error ('%s.m: %d of %d tests passed', name{1}, passed, total);
       endif
       printf ('%s.m: all %d tests passed\n', name{1}, total);
     endfor
     text = evalc ('help quaternion-mex');
     if (isempty (strfind (text, 'Version $version')))
       error ('help quaternion-mex prints: %s', text);
     endif" || fail "the help files' tests, or help for the folder"

if ((failures == 0)); then
  echo "OK: $zip"
fi
exit $((failures != 0))
