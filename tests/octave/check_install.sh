#!/usr/bin/env bash
# check_install.sh CMAKE BUILD_DIR INSTALL_DIR FOLDER OCTAVE_CLI
# Installs the build into a fresh prefix, checks that INSTALL_DIR there holds
# what the build tree's FOLDER holds, and uses the installed folder from
# Octave: the modules of the running CPU's folder there serve.
set -eu
cmake=$1 build=$2 install_dir=$3 folder=$4 octave=$5
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
"$cmake" --install "$build" --prefix "$prefix" >/dev/null
installed=$prefix/$install_dir
diff -r --no-dereference "$folder" "$installed"
"$octave" --norc --no-history --quiet --no-window-system --eval "
  addpath('$installed');
  assert (strcmp (which ('quatmul'), fullfile ('$installed', strtok (computer (), '-'), 'quatmul.mex')));
  assert (isequal (quatmul (cat (3, 0, 1, 0, 0), cat (3, 0, 0, 1, 0)), cat (3, 0, 0, 0, 1)));
  assert (isequal (signum (cat (3, 0, 3, 4)), cat (3, 0, 3, 4) / 5));
  assert (isequal (quatrot (cat (3, 1, 0, 0, 1), cat (3, 1, 0, 0)), cat (3, 0, 2, 0)));"
echo "OK: installed in $installed"
