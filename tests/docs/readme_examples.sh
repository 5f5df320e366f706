#!/usr/bin/env bash
# readme_examples.sh OCTAVE_CLI SOURCE FOLDER WORK
# Runs the README's two examples, the one for MATLAB and the one for GNU
# Octave, in GNU Octave (octave-cli) through FOLDER, the folder a user adds
# to the path, each line checked against the result its comment gives
# (readme_examples.m). The blocks are kept in WORK.
set -euo pipefail
octave=$1 source=$2 folder=$3 work=$4
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../build/doc_block.sh"
rm -rf "$work"
mkdir -p "$work"
for example in MATLAB Octave; do
  block=$work/$example.m
  doc_block "$source/README.md" "tests/docs/readme_examples.sh runs the $example example" >"$block"
  "$octave" --norc --no-history --quiet --no-window-system \
    --eval "addpath('$here'); readme_examples('$block', '$folder')"
done
