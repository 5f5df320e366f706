# shellcheck shell=bash
# Sourced: doc_block FILE MARKER prints the fenced block that follows the
# line holding MARKER in FILE (the lines between its ``` fences), and fails
# if there is none, so that a test runs the documented lines themselves.
doc_block() {
  awk -v marker="$2" '
    index($0, marker) { found = 1; next }
    found == 1 && /^```/ { found = 2; next }
    found == 2 && /^```/ { done = 1; exit }
    found == 2 { print }
    END { if (!done) exit 1 }' "$1" || {
    echo "no fenced block after '$2' in $1" >&2
    return 1
  }
}

# A copy of the source tree's layout in the current folder, by symbolic
# links to its top-level entries (build trees left out), so that documented
# commands run "at the top of a clone" write only here.
link_sources() {
  local entry
  for entry in "$1"/*; do
    case ${entry##*/} in build | build-* | dist | out) continue ;; esac
    ln -s "$entry" .
  done
}
