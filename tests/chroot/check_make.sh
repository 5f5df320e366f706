#!/usr/bin/env bash
# check_make.sh WORK
# make.sh's keeping of trees, with a stand-in mmdebstrap on the PATH that
# makes an empty tree, or fails as a registry that no longer serves the
# suite does, or as one out of reach: a tree is reused, made again when its
# command changes or it is a week old, but not while a run holds it, and
# kept when making it again fails; a suite no longer served, with no tree
# made before, is skipped. Nothing here touches the real cache.
set -uo pipefail
((EUID == 0)) || { echo "skipped: make.sh makes trees as root only"; exit 77; }
work=$1
here=$(cd "$(dirname "$0")" && pwd)
rm -rf "$work"
mkdir -p "$work/bin"
cat >"$work/bin/mmdebstrap" <<'STUB'
#!/bin/sh
# The last two arguments: the suite and the tree to make.
for target; do :; done
echo "$*" >>"$CALLS"
# As mmdebstrap's own scripts do, it fails with any descriptor past 2 open
# (but the one the shell reads this script from).
for fd in /proc/$$/fd/*; do
  fd=${fd##*/}
  [ "$fd" -gt 2 ] && [ -e "/proc/$$/fd/$fd" ] &&
    [ "$(readlink "/proc/$$/fd/$fd")" != "$(readlink -f "$0")" ] &&
    { echo "E: descriptor $fd inherited" >&2; exit 1; }
done
case $MODE in
  ok) mkdir -p "$target/etc" ;;
  unserved) echo "E: The repository 'deb . gone Release' does not have a Release file." >&2; exit 1 ;;
  unreachable) echo "E: Failed to fetch: Temporary failure resolving" >&2; exit 1 ;;
esac
STUB
chmod +x "$work/bin/mmdebstrap"
export PATH=$work/bin:$PATH CALLS=$work/calls
: >"$CALLS"
dir=$work/trees/suite-amd64
arch=$(dpkg --print-architecture)
failures=0

# run MODE EXPECTED_STATUS MADE(yes|no) DESCRIPTION PACKAGE...
run() {
  local mode=$1 expected=$2 made=$3 what=$4 status calls_before calls_after
  shift 4
  calls_before=$(wc -l <"$CALLS")
  MODE=$mode bash "$here/make.sh" suite "$arch" "$dir" "$@" >"$work/out" 2>&1
  status=$?
  calls_after=$(wc -l <"$CALLS")
  local did=no
  ((calls_after > calls_before)) && [[ -f "$dir/root/.complete" && "$(find "$dir/root/.complete" -newer "$work/stamp")" ]] && did=yes
  if [[ $status != "$expected" || $did != "$made" ]]; then
    echo "FAIL: $what: exit $status (expected $expected), made: $did (expected $made)"
    sed 's/^/    /' "$work/out"
    failures=$((failures + 1))
  else
    echo "ok: $what"
  fi
  touch "$work/stamp"
  sleep 0.05
}
age() { touch -d '8 days ago' "$dir/root/.complete"; }

touch "$work/stamp"
sleep 0.05
run unserved 77 no "a suite no longer served, no tree before: skipped" octave
run unreachable 1 no "a registry out of reach, no tree before: a failure" octave
run ok 0 yes "no tree: made" octave
[[ -s "$dir/root/etc/hosts" ]] || { echo "FAIL: the tree has no /etc/hosts"; failures=$((failures + 1)); }
run ok 0 no "made by the same command this week: reused" octave
# Descriptors 3-8 open in the caller (ctest's log, a user's shell): the tree
# is made all the same.
(exec 3>/dev/null 4>/dev/null 5>/dev/null 6>/dev/null 7>/dev/null 8>/dev/null
 run ok 0 yes "descriptors 3-8 open in the caller: made" octave fds
 exit $failures) || failures=$((failures + 1))
run ok 0 yes "its command changed: made again" octave mount
age
run ok 0 yes "a week old: made again" octave mount
age
(exec 9>"$dir.lock"; flock -s 9; sleep 3) &
holder=$!
sleep 1
run ok 0 no "a week old but in use: reused as it is" octave mount
wait $holder
run unserved 0 no "a week old, its suite no longer served: the tree kept" octave mount
[[ -f "$dir/root/.complete" && ! -e "$dir/root.new" ]] ||
  { echo "FAIL: the tree made before was not kept as it was"; failures=$((failures + 1)); }
run unreachable 0 no "a week old, the registry out of reach: the tree kept" octave mount

rm -rf "$work"
((failures == 0)) && echo "OK: make.sh keeps, makes again and skips trees as it should"
exit $((failures != 0))
