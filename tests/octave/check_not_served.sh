#!/usr/bin/env bash
# check_not_served.sh OCTAVE_CLI FOLDER WORK
# Where the files of the running CPU's folder cannot serve an Octave, its M
# files do: copies of FOLDER (a build's, with the folder of its one CPU) in
# WORK, one whose list of interfaces is empty and one whose CPU folder lacks
# the module files, each added to the path in a session of OCTAVE_CLI of
# its own (test_not_served.m).
set -euo pipefail
octave=$1 folder=$2 work=$3
cpu=$(cd "$folder" && find . -mindepth 1 -maxdepth 1 -type d ! -name private -printf '%P\n')
[[ -n "$cpu" && "$cpu" != *$'\n'* ]] || { echo "FAIL: $folder holds no one CPU folder: '$cpu'"; exit 1; }
here=$(cd "$(dirname "$0")" && pwd)
rm -rf "$work"
mkdir -p "$work"
# copy: how it is made from FOLDER
copies=(
  no-interface "sed -i 's/^  interfaces = {.*};\$/  interfaces = {};/' private/quat_load_bridge.m"
  no-modules   "rm $cpu/quatmul.mex $cpu/signum.mex"
)
status=0
for ((c = 0; c < ${#copies[@]}; c += 2)); do
  copy=$work/${copies[c]}
  cp -a "$folder" "$copy"
  (cd "$copy" && eval "${copies[c + 1]}")
  if diff -rq "$folder" "$copy" >/dev/null; then
    echo "FAIL: the copy ${copies[c]} is the folder itself: '${copies[c + 1]}' changed nothing"
    status=1
    continue
  fi
  "$octave" --norc --no-history --quiet --no-window-system \
    --eval "addpath('$here'); test_not_served('$copy')" || status=1
done
rm -rf "$work"
exit $status
