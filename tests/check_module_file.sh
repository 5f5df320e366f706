#!/usr/bin/env bash
# check_module_file.sh MODULE NEEDED...
# Checks a built Linux module file as a host sees it: mexFunction@@MEX its
# only defined dynamic symbol, exactly the NEEDED libraries given, no SONAME,
# RPATH or RUNPATH, plain references to the host operations, unwind tables
# present, no private unwinder or C++ runtime inside, no FMA instruction.
set -u
module=$1
shift
failures=0
fail() {
  echo "FAIL: $module: $*"
  failures=$((failures + 1))
}

dynamic=$(readelf -dW "$module") || exit 1
needed=$(sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p' <<<"$dynamic" | sort | tr '\n' ' ')
expected=$(printf '%s\n' "$@" | sort | tr '\n' ' ')
[[ "$needed" == "$expected" ]] || fail "NEEDED is '$needed', expected '$expected'"
grep -qE '\((SONAME|RPATH|RUNPATH)\)' <<<"$dynamic" && fail "has a SONAME, RPATH or RUNPATH"

symbols=$(readelf --dyn-syms -W "$module" | awk '$1 ~ /^[0-9]+:$/')
defined=$(awk '$7 != "UND" {print $8}' <<<"$symbols" | tr '\n' ' ')
[[ "$defined" == "mexFunction@@MEX " ]] || fail "defines '$defined', expected only mexFunction@@MEX"
versioned_host=$(awk '$7 == "UND" && $8 ~ /^mex?[A-Z].*@/ {print $8}' <<<"$symbols")
[[ -z "$versioned_host" ]] || fail "versioned host references: $versioned_host"

sections=$(readelf -SW "$module")
grep -qE '\.eh_frame[[:space:]]' <<<"$sections" || fail "no unwind tables (.eh_frame)"
if readelf -sW "$module" | awk '$7 != "UND"' | grep -qE '_Unwind_|__gxx_personality|__cxa_'; then
  fail "carries its own unwinder or C++ runtime"
fi

if objdump -d --no-show-raw-insn "$module" | grep -qE '\bvf(n)?m(add|sub)'; then
  fail "contains fused multiply-add instructions"
fi

if ((failures == 0)); then
  echo "OK: $module"
fi
exit $((failures != 0))
