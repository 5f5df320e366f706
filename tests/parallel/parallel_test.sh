#!/usr/bin/env bash
# parallel_test.sh MODE OCTAVE_CLI FOLDER SOURCE_DIR SCRATCH PRELOAD
# The modules in GNU Octave's parallel package, run entirely in the root it
# is started in (the machine's, or a chroot's through the test's run
# prefix), with the modules' folder FOLDER and the project's sources
# SOURCE_DIR; whatever it writes goes to the folder SCRATCH, made afresh and
# removed at the end. MODE:
#   local    the seeded jobs in local workers (parcellfun), test_parallel_local;
#   cluster  the same on a server (octave-pserver) that this script starts,
#            and a client that connects to it (netcellfun),
#            test_parallel_cluster, below; PRELOAD is pserver_copy_fix.c's
#            library, or - where there is none;
#   speed    bench/octave_parallel_speed.m once, on small arrays.
# Exits 77 (skipped), saying why, where the package or a tool it needs is
# not there.
#
# The cluster test. A server of the parallel package runs whatever Octave
# code any client that reaches its ports sends it. So the server and its
# client run in a private network namespace that this script makes
# (unshare --net, only loopback up), which nothing outside can reach, and
# the server never runs outside it, with or without authentication.
# Authentication (TLS with SRP) where the package can: a package that has
# parallel_generate_srp_data makes a user and a random password here, the
# password read from standard input (no terminal), the server's files and
# the client's in the scratch folder; the server is given them with
# --auth-file, the client with password_file, and clients with a wrong
# password or without TLS must be refused. Where the package has no TLS or
# cannot make its SRP data, the server runs with --no-auth, inside the
# namespace only.
# The namespace has its own process ids (--pid; every process left in it
# ends with it) and its own mounts: a scratch folder is mounted on /tmp
# there, so the server's pid file (/tmp/.octave-HOST.pid) and error logs,
# and the copies of the folder, of the test files and of the SRP data, stay
# in SCRATCH. octave-pserver refuses to run as root; it runs as nobody, who
# can read those copies (root's own files may be out of its reach), with a
# HOME in the scratch folder whose .octaverc puts them on its path. The
# server is stopped by the process id from its pid file, and then no
# process but this script's may be left in the namespace and no socket
# listening there. Where the server aborted on the connection, the test
# runs once more in a new namespace, the server preloaded with PRELOAD.
#
# What the cluster test meets in particular versions of the package:
# - No TLS ("TLS not available") in Debian 12's 4.0.1 and Debian 13's
#   4.0.2: --no-auth, inside the namespace only.
# - TLS but no SRP data in sid's 4.0.2 ("could not generate verifier":
#   GnuTLS 3.8 as Debian builds it leaves SRP out): --no-auth as well. The
#   TLS road was run once, with sid's package over Debian 12's GnuTLS
#   3.7.9 (which has SRP), and passed.
# - The server of 4.0.2 as Debian builds it aborts on every connection: it
#   copies the arguments of the session it starts into buffers one byte
#   too short (new char[strlen(s)], then the string with its terminating
#   zero), and the fortified build catches the copy of --eval ("*** buffer
#   overflow detected ***" in /tmp/octave_error-HOSTNAME.log; the client
#   says "could not read server info"). The rerun preloads a __memcpy_chk
#   that lets exactly that copy through (pserver_copy_fix.c, LD_PRELOAD);
#   4.0.1's server has no such abort.
set -u
mode=$1 octave=$(command -v "$2") folder=$3 source_dir=$4 scratch=$5 preload=${6:--}
tests=$source_dir/tests

skip() {
  echo "SKIPPED: $*"
  exit 77
}

# The package: its folder and whether it has TLS, or a skip.
package_info() {
  HOME=$scratch/probe-home "$octave" --norc --no-history --quiet --no-window-system --eval "
    if isempty (pkg ('list', 'parallel')), exit (3); end
    pkg load parallel
    printf ('%s %d\n', fileparts (which ('pserver')), exist ('parallel_generate_srp_data') != 0);" \
    2>/dev/null
}

# The server's executable, searched where the package's pserver searches.
find_pserver() {
  local dir=$1 candidate
  for candidate in "$dir/bin/octave-pserver" /usr/libexec/octave-pserver; do
    [[ -x "$candidate" ]] && { echo "$candidate"; return 0; }
  done
  command -v octave-pserver
}

# The processes of the namespace other than this shell (pid 1) and the
# one asking.
other_processes() {
  local p
  for p in /proc/[0-9]*; do
    p=${p#/proc/}
    [[ $p == 1 || $p == "$BASHPID" ]] && continue
    [[ -r /proc/$p/cmdline ]] || continue
    echo "$p $(tr '\0' ' ' <"/proc/$p/cmdline" 2>/dev/null)"
  done
}

# Listening TCP sockets of the namespace (state 0A), as local address:port.
listening() {
  awk 'FNR > 1 && $4 == "0A" {print $2}' /proc/net/tcp /proc/net/tcp6 2>/dev/null
}

# The server's start, as nobody: start_server PSERVER PRELOAD (or -);
# sets pid, or fails saying why.
start_server() {
  local pserver=$1 preload_lib=$2 i pid_file
  local -a command=(env HOME=/tmp/server-home)
  [[ $preload_lib != - ]] && command+=(LD_PRELOAD="$preload_lib")
  command+=("$pserver" --octave-binary="$octave")
  if [[ -n $auth_file ]]; then
    command+=(--auth-file="$auth_file")
  else
    command+=(--no-auth)
  fi
  pid=''
  runuser -u nobody -- "${command[@]}"
  # octave-pserver forks and returns; its pid file says where it runs.
  for ((i = 0; i < 100; i++)); do
    for pid_file in /tmp/.octave-*.pid; do
      [[ -s "$pid_file" ]] && pid=$(cat "$pid_file")
    done
    [[ -n "${pid:-}" ]] && listening | grep -q ':30D6$' && break
    sleep 0.1
  done
  if [[ -z "$pid" ]] || ! listening | grep -q ':30D6$'; then
    echo "FAIL: the server did not start"
    cat /tmp/octave_error-*.log 2>/dev/null
    return 1
  fi
  if [[ -n $auth_file ]]; then
    echo "server: process $pid, ports 12501 and 12502 of the namespace only, TLS with SRP"
  else
    echo "server: process $pid, ports 12501 and 12502 of the namespace only, --no-auth"
  fi
}

# The server stopped by its process id, and nothing left running or
# listening in the namespace.
stop_server() {
  local status=0 i
  rm -f /tmp/.octave-*.pid
  kill -TERM "$pid"
  for ((i = 0; i < 100; i++)); do
    [[ -d /proc/$pid ]] || break
    sleep 0.1
  done
  # The server's sessions end when their connections close: give them time.
  for ((i = 0; i < 100; i++)); do
    [[ -z "$(other_processes)" ]] && break
    sleep 0.1
  done
  if [[ -n "$(other_processes)" ]]; then
    echo "FAIL: left running after the server was stopped:"
    other_processes
    status=1
  fi
  if [[ -n "$(listening)" ]]; then
    echo "FAIL: left listening: $(listening | tr '\n' ' ')"
    status=1
  fi
  return $status
}

# One run: the server started (with PRELOAD, or -), the client run, the
# server stopped.
run_once() {
  local pserver=$1 preload_lib=$2 status=0
  start_server "$pserver" "$preload_lib" || return 1
  (cd /tmp && HOME=/tmp/client-home timeout -k 5 120 "$octave" --norc --no-history --quiet \
    --no-window-system --eval "addpath('/tmp/quaternion-mex'); addpath('/tmp/tests'); test_parallel_cluster('$client_auth')") ||
    status=1
  stop_server || status=1
  return $status
}

server_logs() {
  local log
  for log in /tmp/octave_error-*.log; do
    [[ -s "$log" ]] && { echo "--- the server's $log:"; cat "$log"; }
  done
}

# In the namespace, as its process 1: loopback up, the scratch folder on
# /tmp, one run with the server preloaded with PRELOAD (or -). Returns 3
# where the server, not preloaded, aborted on the connection.
inside() {
  local pserver=$1 preload_lib=$2 status=0 links
  ip link set lo up || return 1
  # The server's only network: loopback, in this namespace.
  links=$(ip -o link show | awk -F': ' '{print $2}' | tr '\n' ' ')
  if [[ "$links" != "lo " ]]; then
    echo "FAIL: the namespace has the network interfaces $links"
    return 1
  fi
  mount --bind "$scratch/tmp" /tmp || return 1
  run_once "$pserver" "$preload_lib" || status=1
  if ((status != 0)); then
    server_logs
    [[ $preload_lib == - ]] && grep -qs 'buffer overflow detected' /tmp/octave_error-*.log && status=3
  fi
  return $status
}

if [[ $mode == inside ]]; then
  auth_file=$8 client_auth=$9
  inside "$7" "${10}"
  exit $?
fi

rm -rf "$scratch"
mkdir -p "$scratch/probe-home"
trap 'rm -rf "$scratch"' EXIT
info=$(package_info)
case $? in
  0) ;;
  3) skip "the parallel package is not installed for $octave (Debian: octave-parallel)" ;;
  *) echo "FAIL: $octave could not load the parallel package"; exit 1 ;;
esac
read -r package_dir has_tls <<<"$info"
paths="addpath('$folder'); addpath('$tests/host', '$tests/../check'); addpath('$tests/parallel');"
octave_run=("$octave" --norc --no-history --quiet --no-window-system --eval)

case $mode in
  local)
    mkdir -p "$scratch/home"
    cd "$scratch" || exit 1
    HOME=$scratch/home timeout -k 5 200 "${octave_run[@]}" "$paths test_parallel_local(4)"
    ;;
  speed)
    mkdir -p "$scratch/home"
    cd "$scratch" || exit 1
    HOME=$scratch/home timeout -k 5 200 "${octave_run[@]}" \
      "addpath('$folder'); SIZE = [100 100]; JOBS = 4; WORKERS = 2; ROUNDS = 1; source('$source_dir/bench/octave_parallel_speed.m')"
    ;;
  cluster)
    ((EUID == 0)) || skip "needs root, for a private network namespace"
    for tool in unshare runuser ip mount timeout; do
      command -v "$tool" >/dev/null || skip "no $tool here"
    done
    id -u nobody >/dev/null 2>&1 || skip "no user nobody to run the server as"
    # A container without CAP_SYS_ADMIN (CI's, say) may not make one.
    why=$(unshare --net --mount --pid --fork --kill-child --mount-proc true 2>&1) ||
      skip "cannot make a private namespace here: $why"
    pserver=$(find_pserver "$package_dir") || skip "the parallel package here has no octave-pserver"
    # Copies that nobody can read, under the folder mounted on /tmp.
    mkdir -p "$scratch/tmp/tests" "$scratch/tmp/server-home" "$scratch/tmp/client-home"
    cp -a "$folder" "$scratch/tmp/quaternion-mex"
    cp "$tests"/host/*.m "$tests"/../check/*.m "$tests"/parallel/*.m "$scratch/tmp/tests/"
    [[ $preload != - ]] && cp "$preload" "$scratch/tmp/pserver_copy_fix.so"
    echo "addpath('/tmp/quaternion-mex'); addpath('/tmp/tests');" >"$scratch/tmp/server-home/.octaverc"
    chmod -R a+rX "$scratch/tmp"
    chmod 1777 "$scratch/tmp"
    chown nobody "$scratch/tmp/server-home"
    # Authentication where the package can: SRP data for a user with a
    # random password (an empty line on standard input), made under the
    # package prefix of a scratch session; the server's files for nobody
    # alone, the client's for root alone.
    auth_file='' client_auth=''
    if ((has_tls)); then
      srp=$scratch/tmp/auth
      mkdir -p "$srp/parallel-srp-data" "$scratch/srp-home"
      if why=$(echo | HOME=$scratch/srp-home timeout -k 5 60 "${octave_run[@]}" "pkg load parallel;
           pkg ('prefix', '$srp', '$srp'); parallel_generate_srp_data ('quat')" 2>&1) &&
        [[ -s $srp/parallel-srp-data/server/passwd && -s $srp/parallel-srp-data/client/user_passwd ]]; then
        chmod -R go-rwx "$srp"
        chmod go+x "$srp" "$srp/parallel-srp-data"
        chown -R nobody "$srp/parallel-srp-data/server"
        auth_file=/tmp/auth/parallel-srp-data/server/passwd
        client_auth=/tmp/auth/parallel-srp-data/client/user_passwd
        echo "the parallel package has TLS: the server authenticates its clients (SRP), inside a private network namespace"
      else
        echo "the parallel package has TLS, but its SRP data could not be made here ($(grep -o 'error: .*' <<<"$why" | head -1)):" \
          "the server runs with --no-auth, inside a private network namespace only"
      fi
    else
      echo "the parallel package has no TLS here: the server runs with --no-auth, inside a private network namespace only"
    fi
    # The run in a namespace of its own; where the server aborted on the
    # connection, once more in a new one (the old ports may still be in
    # TIME_WAIT), the server preloaded with pserver_copy_fix.
    namespace() {
      timeout -k 5 140 unshare --net --mount --pid --fork --kill-child --mount-proc \
        bash "$0" inside "$octave" "$folder" "$source_dir" "$scratch" - "$pserver" "$auth_file" "$client_auth" "$1"
    }
    namespace -
    status=$?
    if ((status == 3)); then
      [[ $preload != - ]] || { echo "FAIL: the server aborted on the connection, and there is no pserver_copy_fix library to preload"; exit 1; }
      echo "the server aborted on the connection (parallel 4.0.2 copies a string one byte past its buffer," \
        "tests/parallel/pserver_copy_fix.c): once more, with that library preloaded"
      rm -f "$scratch"/tmp/octave_error-*.log "$scratch"/tmp/.octave-*.pid
      namespace /tmp/pserver_copy_fix.so
      status=$?
    fi
    exit $status
    ;;
  *)
    echo "unknown mode $mode"
    exit 2
    ;;
esac
