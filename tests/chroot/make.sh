#!/usr/bin/env bash
# make.sh SUITE ARCH DIR PACKAGE...
# Makes DIR/root, a Debian tree of SUITE for ARCH (mmdebstrap, variant apt)
# holding PACKAGE..., or reuses the one there: the trees' cache, its keys,
# ages and locks (DIR.lock, held shared by run.sh) are described in
# docs/testing.md, "The trees' cache". A new tree is made beside the old
# one (DIR/root.new) and takes its place only when finished; a tree is
# never removed across a mount point, nor while anything is mounted under
# it.
#
# Exits 77 (skipped) where this machine cannot make or enter such a tree:
# not root; mmdebstrap, unshare or mounting refused; for another
# architecture, nothing here to run its programs (a QEMU entry in
# binfmt_misc, which scripts/deps.sh sets up, or for i386 a kernel that runs
# 32-bit x86 programs); or a SUITE the registry no longer serves and no
# tree of it made before.
set -euo pipefail
suite=$1 arch=$2 dir=$3
shift 3
packages=$(IFS=,; echo "$*")
root=$dir/root
options=(--variant=apt "--arch=$arch" "--include=$packages"
         # A suite's Release file may be past its date (an archived suite):
         # its packages are still what is wanted.
         '--aptopt=Acquire::Check-Valid-Until "false"')
wanted="mmdebstrap ${options[*]} $suite"
max_age_days=7

# A Debian system's /etc/hosts, which mmdebstrap leaves out: without it
# nothing in the tree resolves localhost or 127.0.0.1 (the parallel
# package's server looks its client's address up).
hosts() {
  [[ -s "$1/etc/hosts" ]] ||
    printf '127.0.0.1\tlocalhost\n::1\tlocalhost ip6-localhost ip6-loopback\n' >"$1/etc/hosts"
}

# only_std_fds COMMAND...: runs COMMAND with every descriptor past 2 closed.
only_std_fds() {
  (
    local fd
    for fd in /proc/$BASHPID/fd/*; do
      fd=${fd##*/}
      ((fd > 2)) && eval "exec $fd>&-"
    done
    exec "$@"
  )
}

skip() {
  echo "skipped: $*" >&2
  exit 77
}

# mounted PATH: true if anything is mounted at or under PATH.
mounted() {
  awk -v r="$(realpath "$1")/" 'index($2 "/", r) == 1 {found = 1} END {exit !found}' /proc/mounts
}

# remove PATH: a tree removed, never across a mount.
remove() {
  [[ -e "$1" ]] || return 0
  if mounted "$1"; then
    echo "make.sh: something is mounted under $1; not removing it" >&2
    exit 1
  fi
  rm -rf --one-file-system "$1"
}

((EUID == 0)) || skip "not root: cannot make or enter a Debian tree"
command -v mmdebstrap >/dev/null || skip "mmdebstrap not installed (scripts/deps.sh installs it)"
unshare --mount --pid --fork --kill-child --mount-proc=/proc true 2>/dev/null ||
  skip "unshare of mount and process namespaces refused here"

native=$(dpkg --print-architecture)
if [[ "$arch" != "$native" ]]; then
  if [[ "$arch" == i386 && "$native" == amd64 ]]; then
    # Run natively, where the kernel runs 32-bit x86 programs.
    if command -v arch-test >/dev/null; then
      arch-test -n i386 >/dev/null 2>&1 || skip "this kernel does not run 32-bit x86 (i386) programs"
    fi
  else
    case $arch in
      arm64) qemu=qemu-aarch64 ;;
      *) qemu=qemu-$arch ;;
    esac
    grep -qx enabled "/proc/sys/fs/binfmt_misc/$qemu" 2>/dev/null ||
      skip "$arch programs cannot run here: no $qemu entry enabled in binfmt_misc"
  fi
fi

mkdir -p "$dir"
exec 9>"$dir.lock"

key_matches() { [[ -f "$root/.complete" && "$(cat "$root/.complete")" == "$wanted" ]]; }
fresh() { [[ -z "$(find "$root/.complete" -mmin +$((max_age_days * 24 * 60)) 2>/dev/null)" ]]; }

# Reused as it is when made by the same command within the week; the shared
# lock waits for a maker that is at work on it.
flock -s 9
if key_matches && fresh; then
  echo "reusing $root ($wanted)"
  exit 0
fi
if key_matches; then
  # Old: made again only if nothing uses it now.
  if ! flock -x -n 9; then
    echo "reusing $root, more than $max_age_days days old: in use by another run ($wanted)"
    exit 0
  fi
else
  flock -x 9
fi
# Another maker may have made it while this one waited.
if key_matches && fresh; then
  echo "reusing $root ($wanted)"
  exit 0
fi

new=$dir/root.new
remove "$new"
log=$dir/make.log
status=0
# mmdebstrap hands descriptors of its own to /bin/sh by number, and dash
# takes only 0-9 in a redirection: whatever the caller holds open (ctest's
# log, this script's lock) would push those numbers past 9. So mmdebstrap
# starts with standard input, output and error alone; the lock stays held
# here.
only_std_fds mmdebstrap "${options[@]}" "$suite" "$new" 2>&1 | tee "$log" || status=$?
if ((status != 0)); then
  remove "$new"
  if key_matches; then
    echo "make.sh: making the tree again failed (see $log); reusing the one made before: $root" >&2
    exit 0
  fi
  # The registry's own answer that it has no such suite (not a network
  # error): the tests of that suite are skipped.
  if grep -qE "does not have a Release file|404 +Not Found \[IP" "$log"; then
    skip "the registry no longer serves Debian $suite ($arch), and no tree of it was made before"
  fi
  echo "make.sh: mmdebstrap failed (see $log)" >&2
  exit 1
fi
hosts "$new"
echo "$wanted" >"$new/.complete"
remove "$root"
mv "$new" "$root"
echo "made $root ($wanted)"
