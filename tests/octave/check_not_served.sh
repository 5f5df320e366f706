#!/usr/bin/env bash
# check_not_served.sh OCTAVE_CLI FOLDER WORK
# Where the files of the running CPU's folder cannot serve an Octave, its M
# files do: copies of FOLDER (a build's, with the folder of its one CPU) in
# WORK, each added to the path in a session of OCTAVE_CLI of its own
# (test_not_served.m): one whose list of interfaces is empty, one whose CPU
# folder lacks the module files, and the folder as it is in an Octave whose
# host type (__octave_config_info__ ("canonical_host_type"), as the loader
# asks it) says it runs on macOS or Windows on this very CPU (an M file of
# that name ahead on the path), whose CPU folder would otherwise serve.
set -euo pipefail
octave=$1 folder=$2 work=$3
here=$(cd "$(dirname "$0")" && pwd)
cpu=$(cd "$folder" && find . -mindepth 1 -maxdepth 1 -type d ! -name private ! -name source ! -name resources -printf '%P\n')
[[ -n "$cpu" && "$cpu" != *$'\n'* ]] || { echo "FAIL: $folder holds no one CPU folder: '$cpu'"; exit 1; }
rm -rf "$work"
mkdir -p "$work"
# copy, how it is made from FOLDER, and the host type Octave says it was
# configured for (empty: Octave's own answer)
copies=(
  no-interface "sed -i 's/^  interfaces = {.*};\$/  interfaces = {};/' private/quat_load_bridge.m" ""
  no-modules   "rm $cpu/*.mex"                                                                 ""
  macos        ""                                                                               "$cpu-apple-darwin23.4.0"
  windows      ""                                                                               "$cpu-w64-mingw32"
)
status=0
for ((c = 0; c < ${#copies[@]}; c += 3)); do
  name=${copies[c]} edit=${copies[c + 1]} host=${copies[c + 2]}
  copy=$work/$name
  cp -a "$folder" "$copy"
  prelude=
  if [[ -n "$edit" ]]; then
    (cd "$copy" && eval "$edit")
    if diff -rq "$folder" "$copy" >/dev/null; then
      echo "FAIL: the copy $name is the folder itself: '$edit' changed nothing"
      status=1
      continue
    fi
  fi
  if [[ -n "$host" ]]; then
    mkdir -p "$work/$name-host"
    # The host type Octave was configured for, as the loader asks it;
    # every other key as Octave answers it.
    printf '%s\n' 'function v = __octave_config_info__ (varargin)' \
      "  if (nargin == 1 && strcmp (varargin{1}, 'canonical_host_type')) v = '$host';" \
      '  else v = builtin ("__octave_config_info__", varargin{:}); endif' 'end' \
      >"$work/$name-host/__octave_config_info__.m"
    prelude="warning ('off', 'Octave:shadowed-function'); addpath('$work/$name-host');
             if (! strcmp (__octave_config_info__ ('canonical_host_type'), '$host'))
               error ('the host type is %s', __octave_config_info__ ('canonical_host_type'));
             endif;"
  fi
  "$octave" --norc --no-history --quiet --no-window-system \
    --eval "$prelude addpath('$here'); test_not_served('$copy')" || status=1
done
rm -rf "$work"
exit $status
