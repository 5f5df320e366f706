#!/bin/sh
# help_text.sh IN OUT: OUT holds the help text of the M file IN, its first
# block of comment lines, and nothing that runs: Octave shows a NAME.mex's
# help from the NAME.m beside it, while a file with code or tests there
# would be run by pkg test in that folder, where on another CPU the .mex
# beside it fails to load.
set -eu
name=$(basename "$1" .m)
{
  sed -n -e '/^[%#]/!q' -e p "$1"
  printf '\n%% The help text of %s.mex beside it, taken from the top folder'"'"'s %s.m.\n' "$name" "$name"
} >"$2"
