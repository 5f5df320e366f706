#!/usr/bin/env bash
# check_package.sh PACKAGE VERSION OCTAVE_CLI FOLDER TESTS_DIR SUITE ARM64_FOLDER [SERVES]
# The Octave package as a user installs it, in a scratch HOME: no symbolic
# link in it; pkg install -local; the installed folder holding FOLDER's
# files (the Linux build's folder, but the MATLAB package's resources/) and
# ARM64_FOLDER's aarch64/ (the arm64 build's); after pkg load, quatmul
# served as SERVES says (modules: from the running CPU's folder, the
# default; m-files: the top folder's M file; built: the modules pkg install
# built for this Octave, in the folder built-HOST-api-vNN); after pkg load
# alone, the host tests (SUITE, Octave code run with TESTS_DIR on the path
# too); pkg test; pkg uninstall -local
# leaving no file behind. The machine's own packages are never touched:
# every session reads a copy of the global package list, so that even a
# mistaken global action would write only that copy; the list, the global
# package folders, the user's own package list and the copy are checked
# unchanged at the end.
#
# What pkg install says of the modules: nothing where the shipped modules
# serve; one line where it built them, or where the M code serves (it
# tried, and says why). With QUAT_UNSHIPPED=1 the package is installed
# without its CPU folders, as if none served this Octave; QUAT_CXX is the
# compiler mkoctfile is given (CXX) at install, and QUAT_INSTALL_SAYS a
# pattern (grep -E) the install's line must match.
set -u
package=$(realpath "$1") version=$2 octave=$3 folder=$(realpath "$4") tests=$(realpath "$5") suite=$6
arm64=$(realpath "$7") serves=${8:-modules}
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
# The functions, from the one list of them (check/quat_functions.m).
read -r -a functions <<<"$(sed -n "s/^names = {\(.*\)};$/\1/p" "$source_dir/check/quat_functions.m" | tr -d "',")"
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

links=$(tar -tvzf "$package" | grep -E '^[lh]')
[[ -z "$links" ]] || fail "links in $package: $links"

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
home=$scratch/home
mkdir -p "$home" "$scratch/work"
cd "$scratch/work" || exit 1  # pkg test writes its log (fntests.log) here
shipped=(-x aarch64)
if [[ ${QUAT_UNSHIPPED:-} == 1 ]]; then
  mkdir "$scratch/unshipped"
  tar -xzf "$package" -C "$scratch/unshipped"
  rm -rf "$scratch/unshipped"/quaternion-mex/inst/{x86_64,aarch64}
  (cd "$scratch/unshipped" && tar -czf "$scratch/unshipped.tar.gz" quaternion-mex)
  package=$scratch/unshipped.tar.gz
  shipped+=(-x x86_64)
fi

# Octave with the scratch HOME and none of the user's folders or start-up
# files.
octave_at_home() {
  env -u XDG_CONFIG_HOME -u XDG_DATA_HOME HOME="$home" \
    "$octave" --norc --no-history --quiet --no-window-system --eval "$1"
}
global_list=$(octave_at_home 'printf ("%s\n", pkg ("global_list"))')
# The user's own list of packages, as Octave finds it without the scratch HOME.
user_list=$("$octave" --norc --no-history --quiet --no-window-system --eval 'printf ("%s\n", pkg ("local_list"))')
mapfile -t global_dirs < <(octave_at_home '
  printf ("%s\n%s\n", fullfile (OCTAVE_HOME (), "share", "octave", "packages"),
          fullfile (__octave_config_info__ ("libdir"), "octave", "packages"))')
copy=$scratch/global_list
[[ -f "$global_list" ]] && cp -p "$global_list" "$copy"
global_state() {
  ls -la --time-style=full-iso "$global_list" "${global_dirs[@]}" "$user_list" 2>&1
  [[ -f "$global_list" ]] && sha256sum "$global_list"
  # Octave 11 leaves an empty list where there was none: still no packages.
  [[ -s "$copy" ]] && sha256sum <"$copy"
}
before=$(global_state)
pkg_session() { octave_at_home "pkg ('global_list', '$copy'); $1"; }

said=$([[ -z ${QUAT_CXX:-} ]] || export CXX=$QUAT_CXX
       pkg_session "pkg install -local '$package'" 2>&1) || fail "pkg install -local $package: $said"
echo "$said"
lines=$(grep -c '^quaternion-mex: ' <<<"$said")
case $serves in
  modules) ((lines == 0)) || fail "pkg install spoke of the modules where the shipped ones serve" ;;
  *) ((lines == 1)) || fail "pkg install said $lines lines of the modules, expected one" ;;
esac
case $serves in
  built) says=${QUAT_INSTALL_SAYS:-'^quaternion-mex: [a-z, ]+ built for '} ;;
  m-files) says=${QUAT_INSTALL_SAYS:-'^quaternion-mex: [a-z, ]+ run as M code in '} ;;
  *) says='' ;;
esac
[[ -z "$says" ]] || grep -qE "$says" <<<"$said" || fail "pkg install did not say '$says'"
read -r installed_version installed < <(pkg_session "
  d = pkg ('list', 'quaternion-mex');
  printf ('%s %s\n', d{1}.version, d{1}.dir)")
[[ "$installed_version" == "$version" ]] || fail "pkg lists version '$installed_version', expected $version"
if [[ "$installed" != "$home"/* ]]; then
  fail "installed in '$installed', not under the scratch HOME"
else
  # pkg adds packinfo/ (DESCRIPTION, COPYING, NEWS, INDEX) and doc-cache;
  # the package leaves out the MATLAB package's resources/.
  diff -r --no-dereference -x packinfo -x doc-cache -x resources "${shipped[@]}" -x '*-api-v*' "$folder" "$installed" ||
    fail "the installed folder differs from $folder"
  [[ ! -e "$installed/resources" ]] || fail "the package holds resources/, the MATLAB package's definition"
  built=$(find "$installed" -maxdepth 1 -name '*-api-v*')
  # Where the build was rejected, its folder holds only why.
  [[ $serves == built || -z "$built" || "$(ls -A "$built")" == quat_build_failed.txt ]] ||
    fail "pkg install built $built, where the $serves serve"
  [[ ${QUAT_UNSHIPPED:-} == 1 ]] || diff -r --no-dereference -x doc-cache "$arm64/aarch64" "$installed/aarch64" ||
    fail "the installed folder's aarch64/ differs from $arm64/aarch64"
  for file in DESCRIPTION COPYING NEWS INDEX; do
    [[ -f "$installed/packinfo/$file" ]] || fail "no packinfo/$file"
  done
fi

case $serves in
  modules) expected="fullfile ('$installed', strtok (computer (), '-'), 'quatmul.mex')" ;;
  m-files) expected="fullfile ('$installed', 'quatmul.m')" ;;
  built) expected="fullfile ('$installed', ['built-' __octave_config_info__('canonical_host_type') '-' __octave_config_info__('api_version')], 'quatmul.mex')" ;;
  *) fail "SERVES is '$serves', neither modules nor m-files"; expected="''" ;;
esac
pkg_session "pkg load quaternion-mex
             expected = $expected;
             if (! strcmp (which ('quatmul'), expected))
               error ('quatmul comes from %s, not %s', which ('quatmul'), expected);
             endif
             addpath ('$tests', '$tests/../../check'); $suite" || fail "the host tests after pkg load"
if [[ $serves == built ]]; then
  # Every result the shipped modules' bit for bit, doubles included, and
  # not a word of the M code.
  output=$(pkg_session "pkg load quaternion-mex; addpath ('$tests', '$tests/../../check'); run_digest_tests (); quatmul (ones (1, 1, 4), ones (1, 1, 4));" 2>&1)
  echo "$output"
  grep -qE ' [1-9][0-9]* differ' <<<"$output" && fail "the built modules' results differ from the digests"
  grep -q 'run as M code' <<<"$output" && fail "the M code's warning where the built modules serve"
  grep -qE '^[0-9]+ passed, 0 failed$' <<<"$output" || fail "the digest tests did not all pass"
fi

output=$(pkg_session "pkg test quaternion-mex" 2>&1)
echo "$output"
for name in "${functions[@]}"; do
  # Octave 6 fills the space before "pass" with dots where the name is short.
  grep -qE "/$name\.m[ .]+pass +([0-9]+)/\1( |$)" <<<"$output" || fail "pkg test: $name.m did not pass all its tests"
done
grep -qE '^ +FAIL +0$' <<<"$output" || fail "pkg test: tests failed"

pkg_session "pkg uninstall -local quaternion-mex
             if (! isempty (pkg ('list', 'quaternion-mex')))
               error ('still listed after pkg uninstall');
             endif" || fail "pkg uninstall -local quaternion-mex"
[[ ! -e "$installed" ]] || fail "$installed left after pkg uninstall"
left=$(find "$home" ! -type d)
[[ -z "$left" ]] || fail "files left in HOME after pkg uninstall: $left"

after=$(global_state)
[[ "$before" == "$after" ]] || fail "the machine's or the user's package lists or folders changed:
$(diff <(echo "$before") <(echo "$after"))"

if ((failures == 0)); then
  echo "OK: $package installed, loaded, tested and uninstalled in a scratch HOME"
fi
exit $((failures != 0))
