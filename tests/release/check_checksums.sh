#!/usr/bin/env bash
# check_checksums.sh CHECKSUMS_SH ARCHIVE...
# SHA256SUMS as release/checksums.sh writes it beside copies of the
# archives: one line per archive, in sorted order, each by its bare name;
# `sha256sum -c` passes in that folder, as a user runs it, and fails where
# an archive changed.
set -u
script=$1
shift
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cp "$@" "$scratch/" || exit 1
bash "$script" "$scratch" || fail "checksums.sh failed"
sums=$scratch/SHA256SUMS
names=$(for archive in "$@"; do basename "$archive"; done | LC_ALL=C sort)
listed=$(sed -n 's/^[0-9a-f]\{64\}  \([^/]*\)$/\1/p' "$sums" 2>/dev/null)
[[ "$listed" == "$names" && $(wc -l <"$sums") -eq $# ]] ||
  fail "SHA256SUMS lists otherwise than one line 'DIGEST  NAME' per archive, sorted: $(cat "$sums" 2>/dev/null)"
(cd "$scratch" && sha256sum -c --strict SHA256SUMS) || fail "sha256sum -c SHA256SUMS fails in the archives' folder"
# One byte more at the end of an archive, as a download cut or joined
# wrongly: the check must say so.
printf x >>"$scratch/$(basename "$1")"
if (cd "$scratch" && sha256sum -c --quiet SHA256SUMS >/dev/null 2>&1); then
  fail "sha256sum -c passes with $(basename "$1") one byte longer"
fi
if ((failures == 0)); then
  echo "OK: SHA256SUMS over $# archives, by bare name, checked by sha256sum -c"
fi
exit $((failures != 0))
