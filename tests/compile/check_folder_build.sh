#!/usr/bin/env bash
# check_folder_build.sh FOLDER OCTAVE_CLI TESTS_DIR
# quaternion_mex_build as a user calls it, in GNU Octave, in copies of the
# folder a user adds to the path (FOLDER, the build's):
# - the whole folder, whose shipped modules serve: nothing built, nothing
#   changed;
# - the folder without its CPU folders, where the M code served: built,
#   then a new session served by what it built, its host tests passing
#   (TESTS_DIR), and the M code's warning nowhere;
# - that folder again, read-only: refused with the error that says so,
#   nothing changed.
set -u
folder=$(realpath "$1") octave=$2 tests=$(realpath "$3")
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cd "$scratch" || exit 1
run() { "$octave" --norc --no-history --quiet --no-window-system --eval "$1" 2>&1; }
listing() { (cd "$1" && find . -printf '%p %s %T@\n' | LC_ALL=C sort); }
# copy_of NAME [bare]: a copy of the folder in the scratch folder NAME (bare:
# without its CPU folders, so that no shipped module serves); prints its path.
copy_of() {
  local copy=$scratch/$1/quaternion-mex
  mkdir -p "$scratch/$1"
  cp -R "$folder" "$copy"
  [[ ${2:-} != bare ]] || find "$copy" -mindepth 1 -maxdepth 1 -type d ! -name private ! -name source -exec rm -rf {} +
  echo "$copy"
}

whole=$(copy_of whole)
before=$(listing "$whole")
said=$(run "addpath ('$whole'); if (quaternion_mex_build ()) error ('built'); endif") ||
  fail "quaternion_mex_build where the shipped modules serve: $said"
grep -q 'nothing to build' <<<"$said" || fail "quaternion_mex_build did not say there is nothing to build: $said"
[[ "$(listing "$whole")" == "$before" ]] || fail "quaternion_mex_build changed the folder whose modules serve"

bare=$(copy_of bare bare)
said=$(run "addpath ('$bare'); assert (quaternion_mex_build ()); assert (exist ('quatmul'), 3)") ||
  fail "quaternion_mex_build in the folder without its CPU folders: $said"
echo "$said"
said=$(run "addpath ('$bare'); addpath ('$tests', '$tests/../../check');
            built = fullfile ('$bare', ['built-' __octave_config_info__('canonical_host_type') '-' __octave_config_info__('api_version')]);
            if (! strcmp (which ('quatmul'), fullfile (built, 'quatmul.mex')))
              error ('quatmul comes from %s', which ('quatmul'));
            endif
            run_host_tests ('module')") || fail "a new session, served by the built modules: $said"
grep -q 'run as M code' <<<"$said" && fail "the M code's warning where the built modules serve"
echo "$said" | tail -1

readonly=$(copy_of readonly bare)
before=$(listing "$readonly")
code="addpath ('$readonly'); try, quaternion_mex_build (); catch err, disp (err.message); exit (0); end_try_catch; exit (1)"
if ((EUID == 0)); then
  # Root writes through any mode: the folder read-only in a mount
  # namespace of this command's own, gone with it.
  said=$(unshare --mount bash -c 'mount --bind "$1" "$1" && mount -o remount,bind,ro "$1" && shift && exec "$@"' \
           _ "$readonly" "$octave" --norc --no-history --quiet --no-window-system --eval "$code" 2>&1)
else
  chmod -R a-w "$readonly"
  said=$(run "$code")
  chmod -R u+w "$readonly"
fi || fail "quaternion_mex_build in a read-only folder raised no error: $said"
grep -q "cannot write $readonly" <<<"$said" || fail "quaternion_mex_build in a read-only folder said: $said"
[[ "$(listing "$readonly")" == "$before" ]] || fail "quaternion_mex_build changed the read-only folder"

if ((failures == 0)); then
  echo "OK: quaternion_mex_build in copies of $folder"
fi
exit $((failures != 0))
