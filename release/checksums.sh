#!/usr/bin/env bash
# checksums.sh DIR
# Writes DIR/SHA256SUMS: the SHA-256 of every other file in DIR, one line
# each in sorted order, by bare file name, so that a user checks what was
# downloaded with `sha256sum -c SHA256SUMS` in the folder that holds it
# (on macOS `shasum -a 256 -c SHA256SUMS`). release.sh runs it over the two
# archives in dist/, the CI workflow's job publish over the four files of a
# release; both then check the file as users do.
set -euo pipefail
cd "$1"
files=()
while IFS= read -r name; do
  files+=("$name")
done < <(find . -maxdepth 1 -type f ! -name SHA256SUMS -printf '%f\n' | LC_ALL=C sort)
((${#files[@]})) || { echo "checksums.sh: no files in $1" >&2; exit 1; }
sha256sum -- "${files[@]}" >SHA256SUMS.part
mv SHA256SUMS.part SHA256SUMS
sha256sum --check --strict --quiet SHA256SUMS
