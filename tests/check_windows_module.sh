#!/usr/bin/env bash
# check_windows_module.sh OBJDUMP MODULE DLL...
# Checks a built Windows module DLL as a host sees it: mexFunction, by its
# plain name, its only export; imports from exactly the DLLs given (no
# libgcc_s, libstdc++ or libwinpthread DLL); unwind tables (.pdata) present;
# no FMA instruction.
set -u
objdump=$1
module=$2
shift 2
failures=0
fail() {
  echo "FAIL: $module: $*"
  failures=$((failures + 1))
}

headers=$("$objdump" -p "$module") || exit 1

# Windows compares DLL names without regard to case.
imports=$(sed -n 's/^[[:space:]]*DLL Name: //p' <<<"$headers" | tr 'A-Z' 'a-z' | sort | tr '\n' ' ')
expected=$(printf '%s\n' "$@" | tr 'A-Z' 'a-z' | sort | tr '\n' ' ')
[[ "$imports" == "$expected" ]] || fail "imports from '$imports', expected '$expected'"

# The export name table: "[   0] mexFunction" lines after its heading.
exports=$(awk '/^\[Ordinal\/Name Pointer\] Table/ {table = 1; next}
               table && /^[[:space:]]*\[[[:space:]]*[0-9]+\]/ {print $NF; next}
               table {table = 0}' <<<"$headers" | tr '\n' ' ')
[[ "$exports" == "mexFunction " ]] || fail "exports '$exports', expected only mexFunction"

"$objdump" -h "$module" | grep -qE '[[:space:]]\.pdata[[:space:]]' || fail "no unwind tables (.pdata)"

if "$objdump" -d --no-show-raw-insn "$module" | grep -qE '\bvf(n)?m(add|sub)'; then
  fail "contains fused multiply-add instructions"
fi

if ((failures == 0)); then
  echo "OK: $module"
  echo "  exports: $exports"
  echo "  imports: $imports"
fi
exit $((failures != 0))
