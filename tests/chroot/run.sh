#!/usr/bin/env bash
# run.sh ROOT COMMAND [ARG...]
# Runs COMMAND inside the Debian tree ROOT (made by make.sh), in the current
# folder, as the caller with the caller's environment. It holds the tree's
# lock shared while the command runs, so that no maker replaces the tree
# under it (make.sh). It runs in mount and process namespaces of its own
# (unshare), so that whatever it mounts and starts ends with it: /proc, /dev
# and /tmp are mounted in there, and the folders named in QUAT_CHROOT_BINDS
# (colon-separated; the source and build trees, those that exist) appear at
# the same paths, so that paths mean the same inside and out. Nothing outlives the command, and
# nothing stays mounted.
set -euo pipefail
root=$(realpath "$1")
shift
exec 9>"$(dirname "$root").lock"
flock -s 9
[[ -f "$root/.complete" ]] || { echo "run.sh: $root is not a finished tree (make.sh makes it)" >&2; exit 77; }
exec unshare --mount --pid --fork --kill-child --mount-proc=/proc -- \
  bash -c '
    set -euo pipefail
    root=$1; shift
    mount --make-rprivate /
    # The tree its own mount, so that inside it / is a mount point (as
    # unshare there needs).
    mount --bind "$root" "$root"
    mount -t proc proc "$root/proc"
    mount --rbind /dev "$root/dev"
    mount --bind /tmp "$root/tmp"
    IFS=: read -r -a binds <<<"${QUAT_CHROOT_BINDS:-}"
    for dir in "${binds[@]}"; do
      [[ -n "$dir" && -d "$dir" ]] || continue
      mkdir -p "$root$dir"
      mount --bind "$dir" "$root$dir"
    done
    exec chroot "$root" /usr/bin/env -C "$PWD" "$@"
  ' run.sh "$root" "$@"
