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
# - nothing of the build is left in TMPDIR or in the current folder, and
#   the session that built has the current folder and the environment it
#   had before (CXXFLAGS and QUAT_CHECK_MODULES set or unset as they were).
# A row adds one expectation of its own. in-tree: OCTAVE_CLI runs Octave in
# a Debian tree (tests/chroot/run.sh), each command in mount and process
# namespaces of its own: the rows that mount a file system (full-disk) or
# name processes across sessions (kill) are left out. ROW...: only those
# rows.
set -u
folder=$(realpath "$1") octave=$2
shift 2
in_tree=0
if [[ ${1:-} == in-tree ]]; then
  in_tree=1
  shift
fi
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
all_rows=(space semicolon brackets cut full-disk interrupt kill reload uninstall rejected)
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
cleanup() {
  local pid
  for pid in "${started[@]}"; do
    kill -KILL "$pid" 2>/dev/null
  done
  rm -rf "$scratch"
}
trap cleanup EXIT
options=(--norc --no-history --quiet --no-window-system)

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
  echo "== $row"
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
# its environment; its output in $said, printed, with "@@built OK" or
# "@@error MESSAGE". Checks the session's folder and environment, and that
# $here stays empty.
build_session() {
  local f=$1
  shift
  said=$(cd "$here" && env TMPDIR="$tmp" "$@" timeout 300 "$octave" "${options[@]}" --eval "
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
  [[ $listed == *" quatmul.mex "* && $listed == *" signum.mex "* ]] || fail "the record names$listed: not both modules"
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
checking() { members "$1" | grep -q 'quat_check_build'; }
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

# --- the rows ---

# TMPDIR with a space: builds and serves. The session had CXXFLAGS set: set
# to the same again after.
row_space() {
  new_row space
  tmp="$rowdir/temp folder"
  mkdir -p "$tmp"
  tmp_before=$(listing "$tmp")
  local f=$rowdir/quaternion-mex said
  copy_of "$f"
  build_session "$f" CXXFLAGS='-O1 -g0'
  built_ok "$said"
  verify "$f" built
}

# TMPDIR holding ';touch FILE;': builds, and FILE is never made.
row_semicolon() {
  new_row semicolon
  local injected=$rowdir/injected
  tmp="$rowdir/t;touch $injected;"
  mkdir -p "$tmp"
  tmp_before=$(listing "$tmp")
  local f=$rowdir/quaternion-mex said
  copy_of "$f"
  build_session "$f"
  built_ok "$said"
  [[ ! -e "$injected" ]] && [[ -z "$(find "$scratch" -name injected)" ]] || fail "a command in TMPDIR ran: $injected made"
  verify "$f" built
}

# A folder named v[2]: builds, with not a warning.
row_brackets() {
  new_row brackets
  tmp_before=$(listing "$tmp")
  local f="$rowdir/v[2]" said
  copy_of "$f"
  build_session "$f"
  built_ok "$said"
  grep -qi 'warning' <<<"$said" && fail "warnings in the build's output"
  verify "$f" built
}

# A built module cut short: the next session does not crash, the M code
# serves and says why; quaternion_mex_build mends it.
row_cut() {
  new_row cut
  tmp_before=$(listing "$tmp")
  local f=$rowdir/quaternion-mex said served
  copy_of "$f"
  build_session "$f"
  built_ok "$said"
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
  new_row full-disk
  if ((in_tree)); then
    echo "skipped: mounts"
    return
  fi
  if ((EUID != 0)); then
    echo "skipped: mounting a tmpfs in a mount namespace needs root"
    return
  fi
  tmp_before=$(listing "$tmp")
  local f=$rowdir/quaternion-mex fresh=$rowdir/fresh/quaternion-mex b before room status
  copy_of "$f"
  copy_of "$fresh"
  build_session "$f"
  built_ok "$said"
  b=$(dirname "$(serving "$f")")
  [[ -f $b/quatmul.mex && -f $b/signum.mex ]] || { fail "no built modules serve after the build"; return; }
  before=$(cd "$b" && sha256sum quatmul.mex signum.mex)
  # quatmul.mex in whole pages, half of signum.mex.
  room=$((($(stat -c %s "$b/quatmul.mex") + 4095) / 4096 * 4096 + $(stat -c %s "$b/signum.mex") / 2))
  cp -a "$f" "$rowdir/saved"
  cp -a "$fresh" "$rowdir/saved-fresh"
  export -f full_disk_inside serving build_session build_failed verify check_record session faults fail built_of listing
  # shellcheck disable=SC2090
  export folder octave tmp here row host_api tmp_before before_code after_code
  export options_line="${options[*]}"
  for with in "a build before" "none before"; do
    echo "-- with $with"
    if [[ $with == "a build before" ]]; then
      unshare --mount bash -c 'options=($options_line); session_env=(); full_disk_inside "$@"' _ \
        "$f" "$rowdir/saved" "$room" built "$b" "$before"
    else
      unshare --mount bash -c 'options=($options_line); session_env=(); full_disk_inside "$@"' _ \
        "$fresh" "$rowdir/saved-fresh" "$room" m
    fi
    status=$?
    failures=$((failures + status))
  done
}

# Ctrl-C in an interactive session, once while compiling, once while
# checking: the session's current folder, environment and quatmul as
# before, no work folder left.
row_interrupt() {
  new_row interrupt
  tmp_before=$(listing "$tmp")
  local f=$rowdir/quaternion-mex out=$rowdir/out feed pgid phase n=0 said
  copy_of "$f"
  mkfifo "$rowdir/in"
  (cd "$here" && TMPDIR=$tmp exec setsid "$octave" "${options[@]}" --interactive --no-line-editing \
     <"$rowdir/in" >"$out" 2>&1) &
  pgid=$!
  started+=("$pgid")
  exec {feed}>"$rowdir/in"
  send() { printf '%s\n' "$1" >&"$feed"; }
  # await_mark: Octave has run all it was sent so far.
  await_mark() {
    n=$((n + 1))
    send "printf ('\n@@mark%d\n', $n); fflush (stdout);"
    local wait=6000
    until grep -q "^@@mark$n\$" "$out"; do
      ((wait-- > 0)) || { fail "the interactive session did not answer: $(tail -5 "$out")"; return 1; }
      sleep 0.02
    done
  }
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
# left, and never a live process's or an oct-XXXXXX folder.
row_kill() {
  new_row kill
  if ((in_tree)); then
    echo "skipped: each command in the tree has process ids of its own"
    return
  fi
  local f=$rowdir/quaternion-mex pgid live left said
  copy_of "$f"
  (cd "$here" && TMPDIR=$tmp exec setsid "$octave" "${options[@]}" --eval "addpath ('$f'); quaternion_mex_build ()" \
     >"$rowdir/out" 2>&1) &
  pgid=$!
  started+=("$pgid")
  await compiling "$pgid" 120 || fail "never saw the build compiling: $(cat "$rowdir/out")"
  kill -KILL -- "-$pgid"
  wait "$pgid" 2>/dev/null
  left=$(cd "$tmp" && ls -d "quaternion-mex-build-$pgid-"* 2>/dev/null)
  [[ -n "$left" ]] || fail "the killed build left no work folder quaternion-mex-build-$pgid-... to sweep: $(ls -A "$tmp")"
  sleep 600 &
  live=$!
  started+=("$live")
  mkdir -p "$tmp/quaternion-mex-build-$live-kept/out" "$tmp/oct-Xq3zT1"
  echo kept >"$tmp/quaternion-mex-build-$live-kept/out/file"
  echo kept >"$tmp/oct-Xq3zT1/post_install.m"
  tmp_before=$(listing "$tmp" | grep -v "quaternion-mex-build-$pgid-")
  build_session "$f"
  built_ok "$said"
  verify "$f" built
  kill "$live"
}

# A rebuild while another session loops on clear functions and quatmul:
# not one error, nor a wrong result; the count of calls shown.
row_reload() {
  new_row reload
  tmp_before=$(listing "$tmp")
  local f=$rowdir/quaternion-mex said loop stop=$rowdir/stop
  copy_of "$f"
  build_session "$f"
  built_ok "$said"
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
row_uninstall() {
  new_row uninstall
  tmp_before=$(listing "$tmp")
  local package=$rowdir/package/quaternion-mex home=$rowdir/home said dir case
  copy_of "$package/inst"
  sed -e 's/@VERSION@/0.0.1/' -e 's/@DATE@/2026-01-01/' "$source_dir/release/DESCRIPTION.in" >"$package/DESCRIPTION"
  cp "$source_dir/LICENSE" "$package/COPYING"
  cp "$source_dir/release/INDEX" "$source_dir/compile/post_install.m" "$package/"
  (cd "$rowdir/package" && tar -czf ../quaternion-mex.tar.gz quaternion-mex)
  mkdir -p "$home"
  # pkg's global list a file of the scratch HOME, so that the machine's is
  # never read or written.
  local list="pkg ('global_list', '$home/global_list');"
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
    reason=$(sed -n 's/^quaternion-mex: quatmul and signum run as M code in [^:]*: //p' <<<"$said" | sed 's/: .*//')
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
