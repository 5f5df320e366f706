#!/usr/bin/env bash
# check_build_faults.sh FOLDER OCTAVE_CLI [in-tree] [ROW...]
# quaternion_mex_build under the faults a user meets, in copies of the
# folder a user adds to the path (FOLDER, the build's) without its CPU
# folders, so that no shipped module serves. One table of rows; after each,
# the same things hold:
# - a new session adds the folder (or loads the package) without a crash,
#   and quatmul and signum give their results;
# - what serves is the M code, or the built modules whose every file
#   matches the build's record (size and sha256), never a staged .part
#   file;
# - nothing is made, changed or left in TMPDIR or in the current folder,
#   nor a work folder of the build in the folder (but where a row expects
#   one kept), and the session that built has the current folder and the
#   environment it had before (CXXFLAGS and QUAT_CHECK_MODULES set or unset
#   as they were).
# A row adds one expectation of its own. in-tree: OCTAVE_CLI runs Octave in
# a Debian tree (tests/chroot/run.sh), each command in mount and process
# namespaces of its own: the rows, or parts of rows, that mount a file
# system (full-disk, noexec), name processes across sessions (kill) or
# start a PID namespace (concurrent's second part) are left out. Rows that
# need a build to start from copy one made once (the fixture). ROW...: only
# those rows.
set -u
folder=$(realpath "$1") octave=$2
shift 2
in_tree=0
if [[ ${1:-} == in-tree ]]; then
  in_tree=1
  shift
fi
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
all_rows=(paths links relative flags cut full-disk noexec interrupt kill reload concurrent windows uninstall
          install-interrupt rejected read-only)
rows=("${@:-${all_rows[@]}}")
unset CXXFLAGS QUAT_CHECK_MODULES
failures=0
row=
fail() {
  echo "FAIL [$row]: $*"
  failures=$((failures + 1))
}
# Under the build tree, which a tree's Octave sees at the same path.
scratch=$(mktemp -d -p "$PWD" build-faults.XXXXXX)
started=()
outside=()  # links the links row makes in the system's temporary folder
cleanup() {
  local pid
  for pid in "${started[@]}"; do
    kill -KILL "$pid" 2>/dev/null
  done
  rm -rf "$scratch" "${outside[@]}"
}
trap cleanup EXIT
options=(--norc --no-history --quiet --no-window-system)
# The functions, from the one list of them.
read -r -a functions < <(sed -n "s/^names = {\(.*\)};/\1/p" "$source_dir/check/quat_functions.m" | tr -d "',")
# ... as the build's messages name them: "a and b", "a, b and c".
function_words=$(printf '%s, ' "${functions[@]}" | sed 's/, $//; s/\(.*\), /\1 and /')

# session DIR CODE: a new Octave session in DIR running CODE, with the
# row's TMPDIR; its output and status.
session_env=()
session() {
  (cd "$1" && env -u XDG_CONFIG_HOME -u XDG_DATA_HOME TMPDIR="$tmp" "${session_env[@]}" \
     timeout 300 "$octave" "${options[@]}" --eval "$2" 2>&1)
}
# The host type and MEX API of this Octave, which name the built folder.
tmp=$scratch
host_api=$(session "$scratch" "printf ('%s-%s', __octave_config_info__ ('canonical_host_type'), __octave_config_info__ ('api_version'))")

# new_row NAME: the row's folder ($rowdir), its TMPDIR ($tmp, empty) and
# its current folder for Octave ($here, empty).
new_row() {
  row=$1
  rowdir=$scratch/$1
  tmp=$rowdir/tmp
  here=$rowdir/here
  mkdir -p "$rowdir" "$tmp" "$here"
  kept=()
  echo "== $row"
}
# open_row NAME [F]: a new row whose folder is F ($f; default
# $rowdir/quaternion-mex), a copy of the folder without its CPU folders
# (built: of the fixture's built folder); TMPDIR's listing kept.
open_row() {
  new_row "$1"
  tmp_before=$(listing "$tmp")
  f=${2:-$rowdir/quaternion-mex}
  if [[ ${3:-} == built ]]; then
    fixture
    mkdir -p "$(dirname "$f")"
    cp -a "$fixture_folder" "$f"
  else
    copy_of "$f"
  fi
}
# fixture: one build of a copy of the folder, made once for every row that
# starts from a build ($fixture_folder; its modules' sha256 in
# $fixture_sums).
fixture_folder=
fixture() {
  [[ -z $fixture_folder ]] || return 0
  local said
  fixture_folder=$scratch/fixture/quaternion-mex
  copy_of "$fixture_folder"
  said=$(cd "$scratch" && TMPDIR=$scratch timeout 300 "$octave" "${options[@]}" \
           --eval "addpath ('$fixture_folder'); assert (quaternion_mex_build ())" 2>&1) ||
    fail "the fixture's build: $said"
  fixture_sums=$(cd "$(built_of "$fixture_folder")" && sha256sum quatmul.mex signum.mex)
}
# copy_of PATH: a copy of the folder at PATH without its CPU folders.
copy_of() {
  mkdir -p "$(dirname "$1")"
  cp -R "$folder" "$1"
  find "$1" -mindepth 1 -maxdepth 1 -type d ! -name private ! -name source -exec rm -rf {} +
}
built_of() { echo "$1/built-$host_api"; }
listing() { (cd "$1" && find . -mindepth 1 -printf '%p %y %s\n' | LC_ALL=C sort); }

# Octave code around a call: after_code says, in lines "@@fault ...", where
# the session's current folder or environment is not as before_code found
# it. (Octave code: its quotes are Octave's.)
# shellcheck disable=SC2089,SC2090
before_code='here0 = pwd (); [~, env0] = system ("env | LC_ALL=C sort");'
# shellcheck disable=SC2089,SC2090
after_code='[~, env1] = system ("env | LC_ALL=C sort");
  if (! strcmp (pwd (), here0)) printf ("@@fault the current folder is %s, was %s\n", pwd (), here0); endif
  e0 = strsplit (env0, "\n"); e1 = strsplit (env1, "\n");
  if (! isempty (setdiff (e0, e1))) printf ("@@fault the environment lost %s\n", setdiff (e0, e1){:}); endif
  if (! isempty (setdiff (e1, e0))) printf ("@@fault the environment gained %s\n", setdiff (e1, e0){:}); endif'
# faults OUTPUT [WHEN]: a failure for each line "@@fault ..." of OUTPUT.
faults() {
  local line
  while read -r line; do
    [[ $line == *@@fault* ]] && fail "${2:+$2: }${line#*@@fault }"
  done <<<"$1"
}
# build_session F [NAME=VALUE...]: quaternion_mex_build () (or the call
# $build_call) in a new session that adds F, run in $here with NAME=VALUE in
# its environment (and TMPDIR $tmp, unset where $tmp is empty); its output
# in $said, printed, with "@@built OK" or "@@error MESSAGE". Checks the
# session's folder and environment, and that $here stays empty.
build_session() {
  local f=$1 temp=(TMPDIR="$tmp")
  shift
  [[ -n $tmp ]] || temp=(-u TMPDIR)
  said=$(cd "$here" && env "${temp[@]}" "$@" timeout 300 "$octave" "${options[@]}" --eval "
    $before_code
    addpath ('$f');
    try
      ok = ${build_call:-quaternion_mex_build ()};
      printf ('@@built %d\n', ok);
    catch err
      printf ('@@error %s\n', err.message);
    end_try_catch
    $after_code" 2>&1) || fail "the building session ended with status $?: $said"
  echo "$said"
  faults "$said"
  [[ -z "$(ls -A "$here")" ]] || fail "files left in the current folder: $(ls -A "$here")"
}
built_ok() { grep -q '^@@built 1$' <<<"$1" || fail "the build did not succeed: $(grep '^@@' <<<"$1")"; }
build_failed() { grep -q '^@@error ' <<<"$1" || fail "the build raised no error: $(grep '^@@' <<<"$1")"; }

# check_record B: the built folder's record is there, names both modules,
# and every file it names has its size and sha256.
check_record() {
  local b=$1 name size sum listed=" "
  [[ -f "$b/quat_built_modules.txt" ]] || { fail "the built modules serve without $b/quat_built_modules.txt"; return; }
  while read -r name size sum; do
    listed+="$name "
    [[ -f "$b/$name" ]] || { fail "the record names $name, not in $b"; continue; }
    [[ $(stat -c %s "$b/$name") == "$size" ]] || fail "$b/$name has $(stat -c %s "$b/$name") bytes, the record $size"
    [[ $(sha256sum <"$b/$name" | cut -d' ' -f1) == "$sum" ]] || fail "$b/$name does not have the record's sha256"
  done <"$b/quat_built_modules.txt"
  for name in "${functions[@]}"; do
    [[ $listed == *" $name.mex "* ]] || fail "the record names$listed: not $name.mex"
  done
}

# verify F EXPECT [LOAD]: a new session loads F (addpath, or the Octave
# code LOAD) and calls both functions; what serves must be the M code
# (EXPECT m), the built modules matching their record (built), or either
# (any). No staged file in F, TMPDIR as the row began ($tmp_before).
# The session's output in $last_verify.
verify() {
  local f=$1 expect=$2 load=${3:-"addpath ('$1');"} said status b kind
  b=$(built_of "$f")
  said=$(session "$here" "
    $load
    w = {which('quatmul'), which('signum')};
    r = quatmul (reshape ([1 2 3 4], 1, 1, 4), reshape ([5 6 7 8], 1, 1, 4));
    s = signum (single (reshape ([1 -1 1 1], 1, 1, 4)));
    if (! (isa (r, 'double') && isequal (r, reshape ([-60 12 30 24], 1, 1, 4)) && isa (s, 'single')
           && isequal (s, single (reshape ([0.5 -0.5 0.5 0.5], 1, 1, 4)))))
      error ('wrong results: %s, %s', mat2str (r(:)'), mat2str (s(:)'));
    endif
    printf ('@@serves %s\n', w{:});")
  status=$?
  ((status == 0)) || fail "a new session ended with status $status: $(tail -3 <<<"$said")"
  mapfile -t serves < <(sed -n 's/^@@serves //p' <<<"$said")
  if [[ "${serves[*]}" == "$f/quatmul.m $f/signum.m" ]]; then
    kind=m
  elif [[ "${serves[*]}" == "$b/quatmul.mex $b/signum.mex" ]]; then
    kind=built
    check_record "$b"
  else
    kind=
    fail "served by ${serves[*]:-nothing}: neither the M code nor the built modules of $b"
  fi
  [[ -z $kind || $expect == any || $expect == "$kind" ]] || fail "served by $kind, expected $expect"
  local staged
  staged=$(find "$f" -name '.*.part')
  [[ -z "$staged" ]] || fail "staged files left: $staged"
  local work
  work=$(cd "$f" && find . -maxdepth 1 -name '.quaternion-mex-build*' -printf '%P\n' | LC_ALL=C sort | tr '\n' ' ')
  [[ "$work" == "$(printf '%s\n' "${kept[@]}" | LC_ALL=C sort | sed '/^$/d' | tr '\n' ' ')" ]] ||
    fail "work folders or a lock in $f: '$work', expected '${kept[*]}'"
  [[ "$(listing "$tmp")" == "${tmp_before:-}" ]] || fail "TMPDIR changed: $(diff <(echo "${tmp_before:-}") <(listing "$tmp"))"
  [[ -z "$(ls -A "$here")" ]] || fail "files left in the current folder: $(ls -A "$here")"
  last_verify=$said
}
# serving F: the file that serves signum in a new session that adds F.
serving() { session "$here" "addpath ('$1'); printf ('@@serves %s\n', which ('signum'))" | sed -n 's/^@@serves //p'; }
# warns_set_aside OUTPUT: the M code's warning says the built modules were
# set aside and names quaternion_mex_build.
warns_set_aside() {
  local text
  text=$(tr -s ' \n' ' ' <<<"$1")
  [[ $text == *"set aside"* && $text == *quaternion_mex_build* ]] ||
    fail "the M code's warning does not say the built modules were set aside, naming quaternion_mex_build: $1"
}

# members PGID: the living processes of the process group PGID, one a
# line: name and command line (a zombie left to a tree's Octave, which is
# the first process of its namespace there, is none).
members() {
  local pids
  pids=$(pgrep -d, -g "$1") && ps -o stat=,comm=,args= -p "$pids" | awk '$1 !~ /^Z/ { $1 = ""; print substr($0, 2) }'
}
compiling() { members "$1" | grep -q '^cc1plus '; }
# The build's check session under way: its Octave (the process whose
# arguments end in quat_check_build, not the shell that starts it) started
# at least 0.3 s ago. A Ctrl-C in the first milliseconds of an Octave's own
# start-up can leave that Octave hung or crashed (seen with 7.3, whoever
# starts it), which no build can mend; a user's Ctrl-C rarely falls there,
# this row's would every time, and under load it did.
checking() {
  local pid
  for pid in $(pgrep -g "$1" -f 'quat_check_build$'); do
    awk -v tick="$(getconf CLK_TCK)" 'FNR == NR { now = $1; next } { exit !(now - $22 / tick >= 0.3) }' \
      /proc/uptime "/proc/$pid/stat" 2>/dev/null && return 0
  done
  return 1
}
# await TEST PGID SECONDS: until TEST PGID holds (status 0) or SECONDS pass.
await() {
  local test=$1 pgid=$2 n=$(($3 * 50))
  while ((n-- > 0)); do
    "$test" "$pgid" && return 0
    sleep 0.02
  done
  return 1
}
# Nothing of the process group PGID but Octave left: no compiler, shell or
# check session.
idle() { ! members "$1" | grep -qE '^(cc1plus|g\+\+|x86_64-linux-gn|as|ld|collect2|sh|mkoctfile[^ ]*) |quat_check_build'; }

# start_session ENV...: an interactive Octave in a process group of its
# own, started in $here with the environment changes ENV (env's words),
# reading the fifo $rowdir/in and writing $out; sets the caller's pgid and
# feed. send sends it a line, await_mark waits until it has run all it was
# sent (the caller's n counts the marks).
start_session() {
  mkfifo "$rowdir/in"
  (cd "$here" && exec env "$@" setsid "$octave" "${options[@]}" --interactive --no-line-editing \
     <"$rowdir/in" >"$out" 2>&1) &
  pgid=$!
  started+=("$pgid")
  exec {feed}>"$rowdir/in"
}
send() { printf '%s\n' "$1" >&"$feed"; }
await_mark() {
  n=$((n + 1))
  send "printf ('\n@@mark%d\n', $n); fflush (stdout);"
  local wait=6000
  until grep -q "^@@mark$n\$" "$out"; do
    ((wait-- > 0)) || { fail "the interactive session did not answer: $(tail -5 "$out")"; return 1; }
    sleep 0.02
  done
}

# --- the rows ---

# Folders whose paths hold what a shell or a glob reads (a space, ';', [ ],
# a quote, '$', a backquote, a backslash), with TMPDIR holding ';touch
# FILE;': each builds and serves, with not a warning, and FILE is never
# made. The first with CXXFLAGS set in the session: set to the same again
# after.
row_paths() {
  new_row paths
  local injected=$rowdir/injected name said
  local names=("a folder" "t;touch $injected;" "v[2]" 'q"uote' 'd$HOME' 'b`touch '"$injected"'`' 'back\slash')
  for name in "${names[@]}"; do
    echo "-- $name"
    tmp="$rowdir/temp;touch $injected;"
    mkdir -p "$tmp"
    open_row paths "$rowdir/$name/quaternion-mex"
    tmp="$rowdir/temp;touch $injected;"
    tmp_before=$(listing "$tmp")
    if [[ $name == "a folder" ]]; then
      build_session "$f" CXXFLAGS='-O1 -g0'
    else
      build_session "$f"
    fi
    built_ok "$said"
    grep -qi 'warning' <<<"$said" && fail "warnings in the build's output"
    [[ ! -e "$injected" ]] && [[ -z "$(find "$scratch" -name injected)" ]] || fail "a command in a path ran: $injected made"
    verify "$f" built
  done
}

# Links named as leftovers of a build: in TMPDIR (where 1.2.1 worked) and
# in the folder (a work folder's name, the lock's, and in a work folder
# whose owner is gone), each pointing at a folder of the user's, with
# TMPDIR set to a folder holding them and unset (the system's temporary
# folder holding them): the build works, the links stay, and the linked
# folder's files stay as they were, byte for byte.
row_links() {
  open_row links
  local victim=$rowdir/mine said before link ns gone=$rowdir/quaternion-mex/.quaternion-mex-build-gone name
  mkdir -p "$victim/sub"
  echo "results" >"$victim/results.txt"
  head -c 4096 /dev/urandom >"$victim/sub/data.bin"
  before=$(cd "$victim" && find . -printf '%p %y %s\n' | LC_ALL=C sort && find . -type f -exec sha256sum {} + | LC_ALL=C sort)
  for name in 999999-abc 1-abc "$$-abc"; do
    ln -s "$victim" "$tmp/quaternion-mex-build-$name"
  done
  ln -s "$victim" "$f/.quaternion-mex-build-abc"
  # A work folder whose owner is gone (as this shell sees it): removed,
  # its links themselves and never what they point to.
  ns=$(readlink /proc/self/ns/pid)
  mkdir -p "$gone"
  echo "$(hostname) $ns 999999" >"$gone/owner"
  ln -s "$victim" "$gone/out"
  ln -s "$victim/results.txt" "$gone/quatmul.cpp"
  kept=(.quaternion-mex-build-abc)
  # In a tree, the build's PID namespace is another one: kept.
  ((in_tree)) && kept+=(.quaternion-mex-build-gone)
  tmp_before=$(listing "$tmp")
  build_session "$f"
  built_ok "$said"
  verify "$f" built
  echo "-- TMPDIR unset, the system's temporary folder holding a link"
  link=/tmp/quaternion-mex-build-999999-$(basename "$scratch")
  outside+=("$link")
  ln -s "$victim" "$link"
  local saved_tmp=$tmp
  tmp=
  build_session "$f"
  built_ok "$said"
  tmp=$saved_tmp
  verify "$f" built
  [[ -L $link && -L "$f/.quaternion-mex-build-abc" ]] || fail "a link named as a leftover was removed"
  [[ "$(cd "$victim" && find . -printf '%p %y %s\n' | LC_ALL=C sort && find . -type f -exec sha256sum {} + | LC_ALL=C sort)" == "$before" ]] ||
    fail "the linked folder changed: $(cd "$victim" && find . -printf '%p %y %s\n')"
}

# The folder added by a relative name, and Octave started in the folder:
# where the build says the modules serve, they serve in that very session.
row_relative() {
  open_row relative
  local said code
  code="ok = quaternion_mex_build (); printf ('@@built %d\n@@which %s\n', ok, which ('quatmul'));"
  said=$(cd "$rowdir" && TMPDIR=$tmp timeout 300 "$octave" "${options[@]}" --eval "addpath ('quaternion-mex'); $code" 2>&1)
  echo "$said"
  built_ok "$said"
  grep -q "^@@which $(built_of "$f")/quatmul.mex\$" <<<"$said" || fail "added by a relative name, the built modules do not serve: $said"
  said=$(cd "$f" && TMPDIR=$tmp timeout 300 "$octave" "${options[@]}" --eval "$code" 2>&1)
  echo "$said"
  built_ok "$said"
  grep -q "^@@which $(built_of "$f")/quatmul.mex\$" <<<"$said" || fail "started in the folder, the built modules do not serve: $said"
  verify "$f" built
}

# Flags of the user's for mkoctfile exported, and OCTAVE_PATH naming the
# folder (the check session would run its PKG_ADD): the build serves, its
# module files the very bytes of a build without them.
row_flags() {
  open_row flags
  local said
  fixture
  build_session "$f" CPPFLAGS='-O3 -march=native -ffast-math' LDFLAGS=-ffast-math XTRA_CXXFLAGS=-ffast-math \
    ALL_CXXFLAGS=-ffast-math DL_LDFLAGS=-ffast-math OCT_LINK_OPTS=-ffast-math OCTAVE_PATH="$f"
  built_ok "$said"
  verify "$f" built
  # Byte for byte; where Octave's link embeds the work folder's path (11's
  # compiles a file there with debug information), the files without
  # their symbols, debug information and build id.
  [[ "$(cd "$(built_of "$f")" && sha256sum quatmul.mex signum.mex)" == "$fixture_sums" ]] && return
  local name
  for name in "${functions[@]}"; do
    strip --strip-all -R .note.gnu.build-id -o "$rowdir/$name.fixture" "$(built_of "$fixture_folder")/$name.mex"
    strip --strip-all -R .note.gnu.build-id -o "$rowdir/$name.flags" "$(built_of "$f")/$name.mex"
    cmp -s "$rowdir/$name.fixture" "$rowdir/$name.flags" ||
      fail "$name built with the user's flags is not what a build without them makes"
  done
  echo "the modules equal a default build's but for their symbols, debug information and build id"
}

# A built module cut short: the next session does not crash, the M code
# serves and says why; quaternion_mex_build mends it.
row_cut() {
  open_row cut "$scratch/cut/quaternion-mex" built
  local said served
  served=$(serving "$f")
  [[ $served == *.mex && -f $served ]] || { fail "no built signum serves after the build: '$served'"; return; }
  truncate -s 16384 "$served"
  verify "$f" m
  warns_set_aside "$last_verify"
  build_session "$f"
  built_ok "$said"
  verify "$f" built
}

# A full disk: a tmpfs over the folder, in a mount namespace of its own,
# with room for one module and part of the other besides what it holds;
# the build fails, the build before serves on (its files unchanged), or
# with none before the M code, and nothing staged is left.
full_disk_inside() {
  local f=$1 saved=$2 room=$3 expect=$4 b=${5:-} before=${6:-} used
  failures=0
  mount -t tmpfs -o size=64m tmpfs "$f" || { fail "cannot mount a tmpfs over $f"; exit 1; }
  cp -a "$saved/." "$f/"
  used=$(df --output=used -B1 "$f" | tail -1)
  mount -o remount,size=$((used + room)) "$f"
  build_session "$f"
  build_failed "$said"
  verify "$f" "$expect"
  [[ -z $before || "$(cd "$b" && sha256sum quatmul.mex signum.mex)" == "$before" ]] ||
    fail "the build before changed on a full disk"
  exit "$failures"
}
row_full_disk() {
  if ((in_tree)); then
    echo "skipped: mounts"
    return
  fi
  if ((EUID != 0)); then
    echo "skipped: mounting a tmpfs in a mount namespace needs root"
    return
  fi
  open_row full-disk "$scratch/full-disk/quaternion-mex" built
  local fresh=$rowdir/fresh/quaternion-mex b before room status
  copy_of "$fresh"
  b=$(dirname "$(serving "$f")")
  [[ -f $b/quatmul.mex && -f $b/signum.mex ]] || { fail "no built modules serve after the build"; return; }
  before=$(cd "$b" && sha256sum quatmul.mex signum.mex)
  # What a build's work folder holds while it checks (measured in a copy),
  # then quatmul.mex in whole pages and half of signum.mex: the disk fills
  # while the checked files are staged.
  local probe=$rowdir/probe/quaternion-mex pgid work
  copy_of "$probe"
  (cd "$here" && TMPDIR=$tmp exec setsid "$octave" "${options[@]}" --eval "addpath ('$probe'); quaternion_mex_build ()" \
     >"$rowdir/probe.out" 2>&1) &
  pgid=$!
  started+=("$pgid")
  await checking "$pgid" 120 || fail "never saw the probe's build checking: $(cat "$rowdir/probe.out")"
  work=$(du -sB1 "$probe"/.quaternion-mex-build-* | awk '{ s += $1 } END { print s }')
  wait "$pgid"
  room=$((work + ($(stat -c %s "$b/quatmul.mex") + 4095) / 4096 * 4096 + $(stat -c %s "$b/signum.mex") / 2))
  cp -a "$f" "$rowdir/saved"
  cp -a "$fresh" "$rowdir/saved-fresh"
  export -f full_disk_inside serving build_session build_failed verify check_record session faults fail built_of listing
  # shellcheck disable=SC2090
  export folder octave tmp here row host_api tmp_before before_code after_code
  export options_line="${options[*]}" functions_line="${functions[*]}"
  for with in "a build before" "none before"; do
    echo "-- with $with"
    if [[ $with == "a build before" ]]; then
      unshare --mount bash -c 'options=($options_line); functions=($functions_line); kept=(); session_env=(); full_disk_inside "$@"' _ \
        "$f" "$rowdir/saved" "$room" built "$b" "$before"
    else
      unshare --mount bash -c 'options=($options_line); functions=($functions_line); kept=(); session_env=(); full_disk_inside "$@"' _ \
        "$fresh" "$rowdir/saved-fresh" "$room" m
    fi
    status=$?
    failures=$((failures + status))
  done
}

# File systems mounted noexec (a tmpfs in a mount namespace of its own): as
# TMPDIR, the build serves; as the folder, the build fails saying that the
# folder is on a file system that does not run code (at install too, and
# recorded), and the M code serves.
noexec_inside() {
  local f=$1 saved=$2 which=$3
  failures=0
  if [[ $which == tmp ]]; then
    mount -t tmpfs -o noexec,size=16m tmpfs "$tmp" || { fail "cannot mount a tmpfs over $tmp"; exit 1; }
    tmp_before=$(listing "$tmp")
    build_session "$f"
    built_ok "$said"
    verify "$f" built
  else
    mount -t tmpfs -o noexec,size=64m tmpfs "$f" || { fail "cannot mount a tmpfs over $f"; exit 1; }
    cp -a "$saved/." "$f/"
    build_session "$f"
    build_failed "$said"
    grep -q 'the folder is on a file system that does not run code' <<<"$said" ||
      fail "the build in a noexec folder does not say so: $said"
    build_call="quaternion_mex_build ('install')" build_session "$f"
    grep -q 'run as M code in .*: .*the folder is on a file system that does not run code' <<<"$said" ||
      fail "the install's line in a noexec folder does not say so: $said"
    grep -qs 'does not run code' "$(built_of "$f")/quat_build_failed.txt" ||
      fail "the install's failure in a noexec folder is not recorded"
    verify "$f" m
  fi
  exit "$failures"
}
row_noexec() {
  if ((in_tree)); then
    new_row noexec
    echo "skipped: mounts"
    return
  fi
  if ((EUID != 0)); then
    new_row noexec
    echo "skipped: mounting a tmpfs in a mount namespace needs root"
    return
  fi
  local which status
  for which in tmp folder; do
    open_row noexec "$scratch/noexec-$which/quaternion-mex"
    echo "-- noexec $which"
    cp -a "$f" "$rowdir/saved-$which"
    export -f noexec_inside build_session built_ok build_failed verify check_record session faults fail built_of listing
    # shellcheck disable=SC2090
    export folder octave tmp here row host_api before_code after_code
    export options_line="${options[*]}" functions_line="${functions[*]}"
    unshare --mount bash -c 'options=($options_line); functions=($functions_line); kept=(); session_env=(); noexec_inside "$@"' _ \
      "$f" "$rowdir/saved-$which" "$which"
    status=$?
    failures=$((failures + status))
  done
}

# Builds of one folder at once: two sessions started together, ten times
# over, and a build in a PID namespace of its own (unshare) during
# another's: never a failure, and one complete recorded build at the end.
row_concurrent() {
  open_row concurrent
  local i said out=$rowdir/builds waits=0
  concurrent_build() { build_session "$@"; built_ok "$said"; }
  for i in $(seq 10); do
    concurrent_build "$f" >"$out.1" 2>&1 &
    local one=$!
    concurrent_build "$f" >"$out.2" 2>&1 &
    local two=$!
    wait "$one" "$two"
    cat "$out.1" "$out.2" | grep '^FAIL' | while read -r line; do echo "$line (round $i)"; done
    failures=$((failures + $(cat "$out.1" "$out.2" | grep -c '^FAIL')))
    waits=$((waits + $(cat "$out.1" "$out.2" | grep -c 'waiting for another build')))
  done
  echo "10 rounds of two builds: $waits waited for the other's placement"
  check_record "$(built_of "$f")"
  verify "$f" built
  if ((in_tree)); then
    echo "skipped: a PID namespace of its own (each command in the tree has one)"
    return
  fi
  echo "-- a build in a PID namespace of its own during another"
  concurrent_build "$f" >"$out.1" 2>&1 &
  local one=$!
  await compiling_anywhere "$f" 60 || true
  said=$(cd "$here" && TMPDIR=$tmp unshare --pid --fork --mount-proc timeout 300 "$octave" "${options[@]}" --eval "
    addpath ('$f'); printf ('@@built %d\n', quaternion_mex_build ());" 2>&1)
  echo "$said"
  built_ok "$said"
  wait "$one"
  grep '^FAIL' "$out.1" && failures=$((failures + $(grep -c '^FAIL' "$out.1")))
  verify "$f" built
}
# compiling_anywhere F: a compiler runs in a work folder of F.
compiling_anywhere() { pgrep -f "cc1plus.*" >/dev/null && ls -d "$1"/.quaternion-mex-build-* >/dev/null 2>&1; }

# The placement as on Windows, whose rename never replaces a file: the
# build's own Octave host with a rename that refuses an existing target
# (a copy of the folder whose private/quat_build_octave.m wraps the
# shipped one): a first build, then a second over it, which moves each
# file in place aside first; both serve, nothing moved aside is left.
row_windows() {
  open_row windows
  local said private=$rowdir/quaternion-mex/private
  sed '1s/^function host = quat_build_octave(/function host = quat_build_octave_shipped(/' \
    "$private/quat_build_octave.m" >"$private/quat_build_octave_shipped.m"
  cat >"$private/quat_build_octave.m" <<'ADAPTER'
function host = quat_build_octave(folder, config)
% The shipped host, renaming as Windows does: never over a file.
host = quat_build_octave_shipped(folder, config);
host.aside_first = true;
host.rename = @rename_new;
end

function ok = rename_new(from, to)
[~, err] = lstat(to);
ok = err ~= 0 && rename(from, to) == 0;
if (ok && ! isempty(strfind(to, [filesep() 'aside' filesep()])))
  printf('@@aside %s\n', to);
end
end
ADAPTER
  build_session "$f"
  built_ok "$said"
  grep -q '^@@aside' <<<"$said" && fail "the first build moved files aside"
  verify "$f" built
  build_session "$f"
  built_ok "$said"
  [[ $(grep -c '^@@aside' <<<"$said") -ge $((${#functions[@]} + 1)) ]] ||
    fail "the second build did not move the files in place aside first"
  verify "$f" built
}

# Ctrl-C in an interactive session, once while compiling, once while
# checking: the session's current folder, environment and quatmul as
# before, no work folder left.
row_interrupt() {
  open_row interrupt
  local out=$rowdir/out feed pgid phase n=0 said
  start_session TMPDIR="$tmp"
  send "more off; PS1 (''); PS2 (''); addpath ('$f');"
  await_mark || return
  for phase in compiling checking; do
    send "$before_code which0 = which ('quatmul');"
    send "quaternion_mex_build ();"
    if ! await "$phase" "$pgid" 120; then
      fail "never saw the build $phase: $(tail -5 "$out")"
      break
    fi
    kill -INT -- "-$pgid"
    await idle "$pgid" 30 || fail "a compiler or check session runs on after the interrupt: $(members "$pgid")"
    send "$after_code"
    send "if (! strcmp (which ('quatmul'), which0)) printf ('@@fault quatmul is %s, was %s\n', which ('quatmul'), which0); endif"
    await_mark || return
    faults "$(sed -n "/^@@mark$((n - 1))\$/,/^@@mark$n\$/p" "$out")" "while $phase"
    [[ "$(listing "$tmp")" == "$tmp_before" ]] || fail "interrupted while $phase, TMPDIR holds: $(listing "$tmp")"
    [[ -z "$(cd "$f" && find . -maxdepth 1 -name '.quaternion-mex-build*')" ]] ||
      fail "interrupted while $phase, $f holds $(cd "$f" && find . -maxdepth 1 -name '.quaternion-mex-build*')"
    echo "interrupted while $phase"
  done
  send "exit"
  exec {feed}>&-
  wait "$pgid"
  echo "--- the interactive session:"
  cat "$out"
  verify "$f" any
}

# SIGKILL during the build; the next build removes the work folder it
# left in the folder and breaks a lock whose owner is gone, and never
# removes a live process's work folder, one of another PID namespace or an
# oct-XXXXXX folder.
row_kill() {
  if ((in_tree)); then
    new_row kill
    echo "skipped: each command in the tree has process ids of its own"
    return
  fi
  open_row kill
  local pgid live left said ns
  (cd "$here" && TMPDIR=$tmp exec setsid "$octave" "${options[@]}" --eval "addpath ('$f'); quaternion_mex_build ()" \
     >"$rowdir/out" 2>&1) &
  pgid=$!
  started+=("$pgid")
  await compiling "$pgid" 120 || fail "never saw the build compiling: $(cat "$rowdir/out")"
  kill -KILL -- "-$pgid"
  wait "$pgid" 2>/dev/null
  left=$(cd "$f" && grep -l " $pgid\$" .quaternion-mex-build-*/owner 2>/dev/null)
  [[ -n "$left" ]] || fail "the killed build left no work folder owned by $pgid to remove: $(ls -A "$f")"
  sleep 600 &
  live=$!
  started+=("$live")
  ns=$(readlink /proc/self/ns/pid)
  mkdir -p "$f/.quaternion-mex-build-live/out" "$f/.quaternion-mex-build-elsewhere" "$tmp/oct-Xq3zT1"
  echo "$(hostname) $ns $live" >"$f/.quaternion-mex-build-live/owner"
  echo "$(hostname) pid:[1] 999999" >"$f/.quaternion-mex-build-elsewhere/owner"
  # A lock left by a build killed while placing: broken, not waited for.
  mkdir "$f/.quaternion-mex-build.lock"
  echo "$(hostname) $ns 999999" >"$f/.quaternion-mex-build.lock/owner"
  echo kept >"$f/.quaternion-mex-build-live/out/file"
  echo kept >"$tmp/oct-Xq3zT1/post_install.m"
  kept=(.quaternion-mex-build-live .quaternion-mex-build-elsewhere)
  tmp_before=$(listing "$tmp")
  build_session "$f"
  built_ok "$said"
  verify "$f" built
  [[ -f "$f/.quaternion-mex-build-live/out/file" ]] || fail "the live build's work folder lost its files"
  grep -q 'waiting for another build' <<<"$said" && fail "the build waited for a lock whose owner is gone"
  kill "$live"
}

# A rebuild while another session loops on clear functions and quatmul:
# not one error, nor a wrong result; the count of calls shown.
row_reload() {
  open_row reload "$scratch/reload/quaternion-mex" built
  local said loop stop=$rowdir/stop
  session "$here" "
    addpath ('$f');
    a = reshape ([1 2 3 4], 1, 1, 4); b = reshape ([5 6 7 8], 1, 1, 4); want = reshape ([-60 12 30 24], 1, 1, 4);
    calls = 0; errors = 0; first = '';
    printf ('@@looping\n'); fflush (stdout);
    while (! exist ('$stop', 'file'))
      clear functions;
      try
        if (! isequal (quatmul (a, b), want))
          error ('a wrong result');
        endif
      catch err
        errors++;
        if (isempty (first)) first = err.message; endif
      end_try_catch
      calls++;
    endwhile
    printf ('@@calls %d errors %d %s\n', calls, errors, first);" >"$rowdir/loop" &
  loop=$!
  local wait=3000
  until grep -qs '^@@looping' "$rowdir/loop"; do
    ((wait-- > 0)) || break
    sleep 0.02
  done
  build_session "$f"
  built_ok "$said"
  touch "$stop"
  wait "$loop"
  said=$(cat "$rowdir/loop")
  rm "$stop"
  echo "while reloading: $(sed -n 's/^@@calls \([0-9]*\) errors \([0-9]*\).*/\1 calls, \2 errors/p' <<<"$said")"
  grep -qE '^@@calls [1-9][0-9]* errors 0 ' <<<"$said" || fail "errors while another session rebuilt: $said"
  verify "$f" built
}

# pkg uninstall of the loaded package whose modules were built at install,
# once built and serving, once rejected (CXX=/bin/false): not a warning.
# make_package: the Octave package in $rowdir/quaternion-mex.tar.gz without
# its CPU folders: the release's (QUAT_RELEASE_PACKAGE, made by
# release/pack.sh), or where it was not made one made here the same way
# (version 0.0.1); $version its version; and a scratch HOME ($home) whose
# file pkg's global list is ($list), so that the machine's is never read or
# written.
make_package() {
  local package=$rowdir/package/quaternion-mex
  if [[ -f ${QUAT_RELEASE_PACKAGE:-} ]]; then
    mkdir -p "$rowdir/package"
    tar -xzf "$QUAT_RELEASE_PACKAGE" -C "$rowdir/package"
    find "$package/inst" -mindepth 1 -maxdepth 1 -type d ! -name private ! -name source -exec rm -rf {} +
    version=$(sed -n 's/^Version: //p' "$package/DESCRIPTION")
  else
    echo "(the release's package is not made: packed here as release/pack.sh packs it)"
    copy_of "$package/inst"
    sed -e 's/@VERSION@/0.0.1/' -e 's/@DATE@/2026-01-01/' "$source_dir/release/DESCRIPTION.in" >"$package/DESCRIPTION"
    cp "$source_dir/LICENSE" "$package/COPYING"
    cp "$source_dir/release/INDEX" "$source_dir/compile/post_install.m" "$package/"
    version=0.0.1
  fi
  (cd "$rowdir/package" && tar -czf ../quaternion-mex.tar.gz quaternion-mex)
  home=$rowdir/home
  mkdir -p "$home"
  list="pkg ('global_list', '$home/global_list');"
}
row_uninstall() {
  new_row uninstall
  tmp_before=$(listing "$tmp")
  local home list version said dir case
  make_package
  for case in built rejected; do
    echo "-- $case"
    local prefix=(HOME="$home")
    [[ $case == rejected ]] && prefix+=(CXX=/bin/false)
    said=$(cd "$here" && env -u XDG_CONFIG_HOME -u XDG_DATA_HOME TMPDIR="$tmp" "${prefix[@]}" timeout 300 \
             "$octave" "${options[@]}" --eval "
      $before_code
      $list
      pkg install -local '$rowdir/quaternion-mex.tar.gz'
      d = pkg ('list', 'quaternion-mex');
      printf ('@@dir %s\n', d{1}.dir);
      $after_code" 2>&1) || fail "pkg install: $said"
    echo "$said"
    faults "$said" "pkg install"
    dir=$(sed -n 's/^@@dir //p' <<<"$said")
    [[ -n "$dir" ]] || continue
    local expect=built
    [[ $case == rejected ]] && expect=m
    session_env=(HOME="$home")
    verify "$dir" "$expect" "$list pkg load quaternion-mex"
    session_env=()
    said=$(cd "$here" && env -u XDG_CONFIG_HOME -u XDG_DATA_HOME TMPDIR="$tmp" HOME="$home" timeout 300 \
             "$octave" "${options[@]}" --eval "
      $list
      pkg load quaternion-mex
      warning ('off', 'quaternion_mex:portable');
      quatmul (ones (1, 1, 4), ones (1, 1, 4));
      pkg uninstall -local quaternion-mex" 2>&1) || fail "pkg uninstall: $said"
    grep -i 'warning' <<<"$said" && fail "pkg uninstall warned: $said"
    [[ ! -e "$dir" ]] || fail "$dir left after pkg uninstall"
  done
}

# Ctrl-C in an interactive session while pkg install builds: the session
# is not left in the package's folder (post_install goes back; where it is
# left in pkg's own unpack folder, that is pkg's), quatmul is not found
# there through the current folder, and no work folder is left.
row_install_interrupt() {
  new_row install-interrupt
  local home list version out=$rowdir/out feed pgid n=0 dir
  make_package
  start_session -u XDG_CONFIG_HOME -u XDG_DATA_HOME HOME="$home" TMPDIR="$tmp"
  send "more off; PS1 (''); PS2 (''); $list here0 = pwd ();"
  await_mark || return
  send "pkg install -local '$rowdir/quaternion-mex.tar.gz'"
  if ! await compiling "$pgid" 120; then
    fail "never saw pkg install compiling: $(tail -5 "$out")"
  fi
  kill -INT -- "-$pgid"
  await idle "$pgid" 30 || fail "a compiler or check session runs on after the interrupt: $(members "$pgid")"
  send "printf ('@@pwd %s\n', pwd ()); printf ('@@which %s\n', which ('quatmul'));"
  await_mark || return
  send "exit"
  exec {feed}>&-
  wait "$pgid"
  echo "--- the interactive session:"
  cat "$out"
  dir=$(find "$home" -type d -name "quaternion-mex-$version" | head -1)
  local at
  at=$(sed -n 's/^@@pwd //p' "$out")
  [[ -n $at ]] || fail "the session did not say where it is"
  [[ -z $dir || ( $at != "$dir" && $at != "$dir"/* ) ]] || fail "the session is left in the package's folder $at"
  [[ -z $dir || $(sed -n 's/^@@which //p' "$out") != "$dir"/* ]] || fail "quatmul found through the package's folder"
  [[ -z $dir || -z "$(find "$dir" -maxdepth 1 -name '.quaternion-mex-build*')" ]] ||
    fail "work folders left in $dir: $(find "$dir" -maxdepth 1 -name '.quaternion-mex-build*')"
}

# An install whose build failed (CXX=/bin/false), read-only and loaded by
# another user: the failure is recorded with its reason in the built
# folder, and the warning that user sees never says only to install again.
row_read_only() {
  new_row read-only
  if ((EUID != 0)) || ! command -v setpriv >/dev/null; then
    echo "skipped: another user takes root and setpriv"
    return
  fi
  local home list version said dir note
  make_package
  said=$(cd "$here" && env -u XDG_CONFIG_HOME -u XDG_DATA_HOME TMPDIR="$tmp" HOME="$home" CXX=/bin/false timeout 300 \
           "$octave" "${options[@]}" --eval "
    $list
    pkg install -local '$rowdir/quaternion-mex.tar.gz'
    d = pkg ('list', 'quaternion-mex');
    printf ('@@dir %s\n', d{1}.dir);" 2>&1) || fail "pkg install: $said"
  echo "$said"
  dir=$(sed -n 's/^@@dir //p' <<<"$said")
  [[ -n $dir ]] || return
  note=$(built_of "$dir")/quat_build_failed.txt
  grep -qs 'building quatmul with /bin/false failed' "$note" || fail "the install's failure is not recorded in $note"
  if ((in_tree)); then
    echo "another user: skipped (a tree's root is root's alone)"
    return
  fi
  chmod -R a-w "$dir"
  chmod a+rx "$scratch" "$rowdir" "$home"
  chmod -R a+rX "$home"
  said=$(cd / && setpriv --reuid=65534 --regid=65534 --clear-groups env -u XDG_CONFIG_HOME -u XDG_DATA_HOME \
           HOME=/nonexistent TMPDIR=/nonexistent timeout 300 "$octave" "${options[@]}" --eval "
    addpath ('$dir');
    r = quatmul (ones (1, 1, 4), ones (1, 1, 4));
    printf ('@@serves %s\n', which ('quatmul'));" 2>&1) || fail "another user's session: $said"
  echo "$said"
  local text
  text=$(tr -s ' \n' ' ' <<<"$said")
  [[ $text == *"@@serves $dir/quatmul.m"* ]] || fail "not the M code for another user: $said"
  # The advice, where the loader gives one for a reader who cannot write
  # the folder.
  if grep -q 'cannot write' "$dir/private/quat_load_bridge.m"; then
    [[ $text != *"install"*"again"* || $text == *"zip"* || $text == *"pkg install"*"-local"* ]] ||
      fail "the warning for a user who cannot write the install says only to install again: $said"
  else
    echo "the loader gives no advice of its own to a reader who cannot write the folder: not checked"
  fi
  chmod -R u+w "$dir"
  chmod 700 "$scratch"
}

# A build rejected at install (quaternion_mex_build ('install'), as pkg
# install runs it) with a compiler that contracts to fused multiply-adds,
# and with one that fails: it raises no error, and the M code's warning in
# a new session gives the reason the install gave.
row_rejected() {
  new_row rejected
  tmp_before=$(listing "$tmp")
  local compiler f said reason text build_call="quaternion_mex_build ('install')"
  for compiler in "$source_dir/tests/compile/contracting-g++" /bin/false; do
    f=$rowdir/$(basename "$compiler")/quaternion-mex
    copy_of "$f"
    build_session "$f" CXX="$compiler"
    grep -q '^@@built 0$' <<<"$said" || fail "the install's build with $compiler: $(grep '^@@' <<<"$said")"
    # The reason: the first clause of what the install said.
    reason=$(sed -n "s/^quaternion-mex: $function_words run as M code in [^:]*: //p" <<<"$said" | sed 's/: .*//')
    verify "$f" m
    text=$(tr -s ' \n' ' ' <<<"$last_verify")
    [[ -n "$reason" && $text == *"$reason"* ]] ||
      fail "the M code's warning does not give the install's reason '$reason': $last_verify"
  done
}

for r in "${rows[@]}"; do
  if [[ " ${all_rows[*]} " != *" $r "* ]]; then
    row=$r
    fail "no such row"
    continue
  fi
  SECONDS=0
  before_failures=$failures
  "row_${r//-/_}"
  echo "-- $r: $((failures - before_failures)) failures, ${SECONDS} s"
done

if ((failures == 0)); then
  echo "OK: quaternion_mex_build under every fault, in copies of $folder"
fi
exit $((failures != 0))
