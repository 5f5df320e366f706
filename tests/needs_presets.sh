#!/usr/bin/env bash
# needs_presets.sh PRESET:FILE... -- COMMAND [ARG...]
# Runs COMMAND where every FILE, made by the build of its PRESET, is there.
# Where one is missing, the test needs another preset's output that was
# not built (a fresh clone, one preset's tests alone): it is skipped (exit
# 77, CTest's SKIP_RETURN_CODE) with a line naming the missing folder and
# the preset that makes it. Where QUAT_REQUIRE_PRESETS is 1 (test.sh and
# release.sh set it: they build every preset in order), a missing file is a
# failure instead, so that a broken order cannot hide behind a skip.
set -u
# Each folder with a missing file, once, in the order given: its missing
# files and the preset that makes them.
folders=()
declare -A names presets
while (($#)) && [[ $1 != -- ]]; do
  preset=${1%%:*} file=${1#*:}
  shift
  [[ -f "$file" ]] && continue
  folder=$(dirname "$file")
  [[ -n ${names[$folder]:-} ]] || folders+=("$folder")
  names[$folder]+="${names[$folder]:+, }$(basename "$file")"
  presets[$folder]=$preset
done
[[ ${1:-} == -- ]] || { echo "usage: needs_presets.sh PRESET:FILE... -- COMMAND [ARG...]" >&2; exit 2; }
shift
if ((${#folders[@]})); then
  what=
  for folder in "${folders[@]}"; do
    what+="${what:+; }$folder has no ${names[$folder]} (preset ${presets[$folder]})"
  done
  if [[ ${QUAT_REQUIRE_PRESETS:-} == 1 ]]; then
    echo "FAIL: this test needs another preset's output: $what (docs/testing.md says which preset needs which)"
    exit 1
  fi
  echo "skipped: this test needs another preset's output: $what (docs/testing.md says which preset needs which)"
  exit 77
fi
exec "$@"
