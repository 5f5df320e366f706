#!/usr/bin/env bash
# check_loader_faults.sh OCTAVE_CLI ZIP PACKAGE [in-tree] [ROW...]
# The folder's loader under the faults a user meets, on copies of the
# release's zip folder (ZIP unzipped) and its package (PACKAGE, installed in
# a scratch HOME). One table of rows; in each, a session adds the folder
# (inside try) without an error or a crash, and says which file computes
# quatmul (the file whose call gave i*j = k): the shipped module of the
# running CPU's folder, a module built here, or the top folder's M file,
# as the row expects; where the M file computes, its warning gives the
# row's reason. Rows:
#   cut          x86_64/quatmul.mex cut short: the M file, the warning names
#                the file and says to download the release again; after
#                savepath a new session starts and the M file computes
#   foreign      the CPU folder's bridge loaders replaced by the other CPU's,
#                their record with them (a file that matches but does not
#                map): the M file, the warning gives the host's reason
#   noexec       the folder on a tmpfs mounted noexec in a mount namespace
#                of its own: the M file, the warning says the folder is on a
#                file system that does not run code and never sends the
#                user to quaternion_mex_build
#   unwritable   the folder without its CPU folders, read by a user who
#                cannot write it: the M file, and the warning's advice is a
#                pkg install of their own or the zip folder where they can
#                write, never a build in that folder
#   traditional  octave --traditional: the shipped module
#   workers      two parcellfun workers, with the zip folder, the package
#                and a folder whose modules were built here (no CPU
#                folders): in each worker, a process of its own, that
#                folder's module, bound before the first call (the path
#                the worker gets ran the top folder's PKG_ADD)
#   relative     the folder added by a relative name, Octave started in it,
#                a cd into it (the M file's first call hands on), and a
#                path set whole with the CPU folder first (bound before
#                the first call): the shipped module
# in-tree: OCTAVE_CLI runs Octave in a Debian tree (tests/chroot/run.sh):
# the rows that mount a file system (noexec) or run as another user
# (unwritable) are left out. ROW...: only
# those rows.
set -u
octave=$1 zip=$(realpath "$2") package=$(realpath "$3")
shift 3
in_tree=0
if [[ ${1:-} == in-tree ]]; then
  in_tree=1
  shift
fi
all_rows=(cut foreign noexec unwritable traditional workers relative)
rows=("${@:-${all_rows[@]}}")
failures=0
row=
fail() {
  echo "FAIL [$row]: $*"
  failures=$((failures + 1))
}
# Under the build tree, which a tree's Octave sees at the same path.
scratch=$(realpath "$(mktemp -d -p "$PWD" loader-faults.XXXXXX)")
trap 'chmod -R u+w "$scratch"; rm -rf "$scratch"' EXIT
home=$scratch/home
mkdir -p "$home" "$scratch/probe"
options=(--no-history --quiet --no-window-system)

# session DIR CODE [OPTION...]: a new Octave session in DIR, with the
# scratch HOME, running CODE; its output and status. --norc unless an
# OPTION says rc (the user's start-up file, as savepath wrote it).
session() {
  local dir=$1 code=$2 rc=(--norc)
  shift 2
  if [[ ${1:-} == rc ]]; then
    rc=(--no-site-file)
    shift
  fi
  (cd "$dir" && env -u XDG_CONFIG_HOME -u XDG_DATA_HOME HOME="$home" \
     timeout 300 "$octave" "${rc[@]}" "${options[@]}" "$@" --eval "$code" 2>&1)
}
# What computes quatmul where it runs: the process, the file whose call
# gave i*j = k, whether that file is mapped into the process, and the file
# the name stood for before the call (bound by PKG_ADD, or the M file that
# hands its first call on).
cat >"$scratch/probe/quat_probe_call.m" <<'PROBE'
function said = quat_probe_call (varargin)
  before = which ("quatmul");
  c = quatmul (cat (3, 0, 1, 0, 0), cat (3, 0, 0, 1, 0));
  file = which ("quatmul");
  mapped = ! isempty (strfind (fileread ("/proc/self/maps"), file));
  if (! isequal (c(:)', [0 0 0 1]))
    file = sprintf ("(a wrong product from %s)", file);
  endif
  said = sprintf ("COMPUTES %d %s %d BEFORE %s", getpid (), file, mapped, before);
endfunction
PROBE
probe="addpath ('$scratch/probe'); disp (quat_probe_call ());"
add() { echo "try, addpath ('$1'); catch err, printf ('RAISED %s\n', err.message); end_try_catch;"; }

# expect SAID FILE [REASON]: SAID (a session's output, status STATUS) has
# the session computing with FILE (mapped, where it is a module), no error
# raised, and, where FILE is an M file, the M code's warning holding REASON.
# With REASON "bound", FILE was bound before the first call.
expect() {
  local said=$1 file=$2 reason=${3:-} line mapped=0
  ((status == 0)) || fail "the session ended with status $status: $said"
  grep -q '^RAISED' <<<"$said" && fail "adding the folder raised: $(grep '^RAISED' <<<"$said")"
  line=$(grep '^COMPUTES' <<<"$said" | head -1)
  [[ $file == *.mex ]] && mapped=1
  [[ "$line" =~ ^COMPUTES\ [0-9]+\ "$file"\ $mapped\ BEFORE\ (.*)$ ]] ||
    fail "expected $file to compute (mapped: $mapped): ${line:-$said}"
  if [[ $reason == bound ]]; then
    reason=
    [[ "${BASH_REMATCH[1]}" == "$file" ]] || fail "before the first call quatmul was ${BASH_REMATCH[1]}, not $file"
  fi
  if [[ $file == *.m ]]; then
    grep -qF "run as M code" <<<"$said" || fail "no warning of the M code: $said"
    [[ -z $reason ]] || grep -qF -- "$reason" <<<"$said" || fail "the warning does not say '$reason': $said"
  else
    grep -qF "run as M code" <<<"$said" && fail "the M code's warning where a module computes: $said"
  fi
}

unzip -q "$zip" -d "$scratch/zip" || { echo "FAIL: cannot unzip $zip"; exit 1; }
zip_folder=$scratch/zip/quaternion-mex
host=$(session "$scratch" "printf ('%s', __octave_config_info__ ('canonical_host_type'))")
cpu=${host%%-*}
[[ -d $zip_folder/$cpu ]] || { echo "SKIPPED: the zip holds no folder for $cpu"; exit 77; }
# copy_of NAME: a fresh copy of the zip folder, printed.
copy_of() {
  local f=$scratch/$row/$1/quaternion-mex
  mkdir -p "$(dirname "$f")"
  cp -a "$zip_folder" "$f"
  echo "$f"
}

row_cut() {
  local f
  f=$(copy_of zip)
  truncate -s 4096 "$f/$cpu/quatmul.mex"
  said=$(session "$scratch" "$(add "$f") $probe savepath ();")
  status=$?
  expect "$said" "$f/quatmul.m" "$f/$cpu/quatmul.mex does not match the record of the files shipped"
  grep -qF "download the release again" <<<"$said" || fail "the warning does not say to download the release again"
  said=$(session "$scratch" "$probe" rc)
  status=$?
  expect "$said" "$f/quatmul.m"
  rm -f "$home/.octaverc"
}

row_foreign() {
  local f other interface loader
  f=$(copy_of zip)
  other=$(cd "$f" && ls -d */PKG_ADD | sed 's,/PKG_ADD,,' | grep -vx "$cpu" | head -1)
  [[ -n $other ]] || { echo "skipped: the zip holds no other CPU's folder"; return; }
  for loader in "$f/$cpu"/private/quat_bridge_*.mex; do
    interface=$(basename "$loader" .mex)
    cp "$f/$other/private/$interface.mex" "$loader"
    sed -i "s,^private/$interface.mex .*,private/$interface.mex $(stat -c %s "$loader") $(sha256sum <"$loader" | cut -d' ' -f1)," \
      "$f/$cpu/quat_shipped_modules.txt"
  done
  said=$(session "$scratch" "$(add "$f") $probe")
  status=$?
  expect "$said" "$f/quatmul.m" "loading $f/$cpu/private/quat_bridge_"
}

noexec_inside() {
  local dir=$1 f
  mount -t tmpfs -o noexec,size=64m tmpfs "$dir" || { fail "cannot mount a noexec tmpfs on $dir"; exit 1; }
  cp -a "$zip_folder" "$dir/quaternion-mex"
  f=$dir/quaternion-mex
  said=$(session "$scratch" "$(add "$f") $probe")
  status=$?
  expect "$said" "$f/quatmul.m" "the folder is on a file system that does not run code"
  grep -qF "quaternion_mex_build builds" <<<"$said" && fail "the warning sends the user to quaternion_mex_build: $said"
  exit "$failures"
}
row_noexec() {
  if ((in_tree)); then
    echo "skipped: mounts"
    return
  fi
  if ((EUID != 0)); then
    echo "skipped: mounting a tmpfs in a mount namespace needs root"
    return
  fi
  mkdir -p "$scratch/noexec"
  export -f noexec_inside session expect fail add
  export octave scratch home probe row zip_folder
  export options_line="${options[*]}"
  unshare --mount bash -c 'options=($options_line); failures=0; noexec_inside "$@"' _ "$scratch/noexec"
  failures=$((failures + $?))
}

# A folder its reader cannot write (another user's), no module file
# serving there: the advice is one that reader can follow.
row_unwritable() {
  local f
  if ((in_tree)); then
    echo "skipped: another user"
    return
  fi
  if ((EUID != 0)) || ! command -v runuser >/dev/null; then
    echo "skipped: running a session as another user needs root and runuser"
    return
  fi
  f=$(copy_of zip)
  rm -rf "$f/x86_64" "$f/aarch64"
  chmod -R a+rX,go-w "$scratch"
  chmod a+w "$home"
  said=$(cd "$scratch" && runuser -u nobody -- env -u XDG_CONFIG_HOME -u XDG_DATA_HOME HOME="$home" \
           timeout 300 "$octave" --norc "${options[@]}" --eval "$(add "$f") $probe" 2>&1)
  status=$?
  expect "$said" "$f/quatmul.m" "you cannot write $f: a pkg install of your own"
  grep -qF "quaternion_mex_build builds" <<<"$said" && fail "the warning sends the reader to a build they cannot run: $said"
}

row_traditional() {
  local f
  f=$(copy_of zip)
  said=$(session "$scratch" "$(add "$f") $probe" --traditional)
  status=$?
  expect "$said" "$f/$cpu/quatmul.mex"
}

# workers DIR SETUP FILE: two parcellfun workers of a session that ran
# SETUP, each a process other than the client's, computing with FILE.
workers() {
  local setup=$1 file=$2 pids
  said=$(session "$scratch" "pkg load parallel; $setup addpath ('$scratch/probe');
    said = parcellfun (2, @quat_probe_call, {1, 2}, 'UniformOutput', false, 'VerboseLevel', 0);
    printf ('CLIENT %d\n', getpid ()); printf ('%s\n', said{:});")
  status=$?
  ((status == 0)) || { fail "parcellfun with $file: status $status: $said"; return; }
  pids=$(grep '^COMPUTES' <<<"$said" | cut -d' ' -f2 | sort -u)
  [[ $(wc -w <<<"$pids") == 2 ]] && ! grep -qx "$(grep '^CLIENT' <<<"$said" | cut -d' ' -f2)" <<<"$pids" ||
    fail "not two workers apart from the client: $said"
  while read -r line; do
    expect "$line" "$file" bound
  done < <(grep '^COMPUTES' <<<"$said")
}
row_workers() {
  local f built
  if ! session "$scratch" "exit (isempty (pkg ('list', 'parallel')))" >/dev/null; then
    echo "skipped: no parallel package in this Octave"
    return
  fi
  f=$(copy_of zip)
  echo "-- the zip folder"
  workers "$(add "$f")" "$f/$cpu/quatmul.mex"
  echo "-- the package"
  cp -p "$(session "$scratch" "printf ('%s', pkg ('global_list'))")" "$scratch/global_list" 2>/dev/null ||
    : >"$scratch/global_list"
  said=$(session "$scratch" "pkg ('global_list', '$scratch/global_list'); pkg install -local '$package'")
  ((status = $?)) && fail "pkg install -local: $said"
  local installed
  installed=$(session "$scratch" "pkg ('global_list', '$scratch/global_list'); d = pkg ('list', 'quaternion-mex'); printf ('%s', d{1}.dir)")
  workers "pkg ('global_list', '$scratch/global_list'); pkg load quaternion-mex;" "$installed/$cpu/quatmul.mex"
  echo "-- a folder whose modules were built here"
  if ! session "$scratch" "exit (! isfile (fullfile (__octave_config_info__ ('bindir'), 'mkoctfile')))" >/dev/null; then
    echo "skipped: no mkoctfile"
    return
  fi
  built=$(copy_of built)
  rm -rf "$built/x86_64" "$built/aarch64"
  said=$(session "$scratch" "addpath ('$built'); quaternion_mex_build ();")
  status=$?
  ((status == 0)) || { fail "quaternion_mex_build: $said"; return; }
  workers "$(add "$built")" "$(ls -d "$built"/built-*)/quatmul.mex"
}

row_relative() {
  local f
  f=$(copy_of zip)
  echo "-- added by a relative name"
  said=$(session "$(dirname "$f")" "$(add quaternion-mex) cd ('$scratch'); $probe")
  status=$?
  expect "$said" "$f/$cpu/quatmul.mex"
  echo "-- Octave started in the folder"
  said=$(session "$f" "$probe")
  status=$?
  expect "$said" "$f/$cpu/quatmul.mex"
  echo "-- a cd into the folder"
  said=$(session "$scratch" "cd ('$f'); $probe")
  status=$?
  expect "$said" "$f/$cpu/quatmul.mex"
  echo "-- a path set whole, the CPU folder first"
  said=$(session "$scratch" "path (['$f/$cpu' pathsep '$f' pathsep path()]); $probe")
  status=$?
  expect "$said" "$f/$cpu/quatmul.mex" bound
}

for row in "${rows[@]}"; do
  echo "== $row"
  before=$failures
  mkdir -p "$scratch/$row"
  "row_$row"
  ((failures == before)) && echo "ok: $row"
done
((failures == 0)) && echo "OK: every row of the loader's faults"
exit $((failures != 0))
