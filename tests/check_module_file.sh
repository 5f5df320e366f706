#!/usr/bin/env bash
# check_module_file.sh MODULE NEEDED...
# Checks a built Linux module file as a host sees it: mexFunction@@MEX its
# only defined dynamic symbol, exactly the NEEDED libraries given, no SONAME,
# RPATH or RUNPATH, plain references to the host operations, no C library
# symbol version newer than GLIBC_2.2.5 (the oldest of x86-64, so that the
# file loads on any glibc), unwind tables present, no private unwinder or
# C++ runtime inside and none imported, no FMA instruction. The CPU is asked
# (cpuid, xgetbv) only by the compiler's CPU model, whose initialiser is one
# of the file's constructors: it runs as the file loads, never in a call.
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
unwinder=$(awk '$7 == "UND" && $8 ~ /^(_Unwind_|__gxx_personality|__gcc_personality|__cxa_)/ &&
                   $8 !~ /^__cxa_finalize@/ {print $8}' <<<"$symbols")
[[ -z "$unwinder" ]] || fail "imports an unwinder or C++ runtime: $unwinder"

# The symbol versions the file needs (.gnu.version_r), one per line.
needed_versions=$(readelf -VW "$module" | sed -n 's/^ *0x[0-9a-f]*: *Name: \([^ ]*\) .*/\1/p' | sort -u)
newer=$(grep -vx 'GLIBC_2.2.5' <<<"$needed_versions" | tr '\n' ' ')
[[ -z "${newer// /}" ]] || fail "needs symbol versions '$newer', only GLIBC_2.2.5 allowed"

sections=$(readelf -SW "$module")
grep -qE '\.eh_frame[[:space:]]' <<<"$sections" || fail "no unwind tables (.eh_frame)"
if readelf -sW "$module" | awk '$7 != "UND"' | grep -qE '_Unwind_|__gxx_personality|__cxa_'; then
  fail "carries its own unwinder or C++ runtime"
fi

disassembly=$(objdump -d --no-show-raw-insn "$module")
if grep -qE '\bvf(n)?m(add|sub)' <<<"$disassembly"; then
  fail "contains fused multiply-add instructions"
fi

# Functions that ask the CPU: only the CPU model's initialiser and its
# helper. The initialiser's address must be one of the constructors
# (.init_array, filled by relative relocations in a shared object).
askers=$(awk '/^[0-9a-f]+ <.*>:$/ {f = $2} /\t(cpuid|xgetbv) *$/ {print f}' <<<"$disassembly" | sort -u)
strangers=$(grep -vE '^<(__cpu_indicator_init|get_available_features[.a-z0-9]*)>:$' <<<"$askers" | tr '\n' ' ')
[[ -z "${strangers// /}" ]] || fail "asks the CPU outside the CPU model's initialiser: $strangers"
if [[ -n "$askers" ]]; then
  init=$(nm "$module" | awk '$3 == "__cpu_indicator_init" {print $1}')
  read -r start size < <(readelf -SW "$module" |
    sed -n 's/.* \.init_array *INIT_ARRAY *\([0-9a-f]*\) [0-9a-f]* \([0-9a-f]*\) .*/\1 \2/p')
  found=0
  while read -r offset type addend; do
    ((16#$offset >= 16#${start:-0} && 16#$offset < 16#${start:-0} + 16#${size:-0})) &&
      [[ $type == R_X86_64_RELATIVE && -n "$init" ]] && ((16#$addend == 16#$init)) && found=1
  done < <(readelf -rW "$module" | awk '$1 ~ /^[0-9a-f]+$/ && NF == 4 {print $1, $3, $4}')
  ((found)) || fail "the CPU model's initialiser (${init:-absent}) is not among the constructors"
fi

if ((failures == 0)); then
  echo "OK: $module"
fi
exit $((failures != 0))
