#!/usr/bin/env bash
# with_bridge_preloaded.sh OCTAVE_CLI FOLDER ARG...
# Runs OCTAVE_CLI ARG... with the bridge of FOLDER preloaded (LD_PRELOAD),
# the one that FOLDER's PKG_ADD loads in that Octave, which a first session
# shows.
set -euo pipefail
octave=$1 folder=$2
shift 2
bridge=$("$octave" --norc --no-history --quiet --no-window-system --eval "
  addpath ('$folder');
  printf ('%s\n', regexp (fileread ('/proc/self/maps'), '(/\S+/private/\w+)/libmx\.so', 'tokens', 'once'){:})" |
  tail -n 1)
[[ -n "$bridge" && "$bridge" == "$folder"/* && -f "$bridge/libmx.so" ]] ||
  { echo "with_bridge_preloaded.sh: no bridge of $folder loaded in $octave ('$bridge')" >&2; exit 1; }
echo "preloading the bridge ${bridge#"$folder"/}"
export LD_PRELOAD=$bridge/libmx.so:$bridge/libmex.so
exec "$octave" "$@"
