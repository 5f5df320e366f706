#!/usr/bin/env bash
# check_macos_module.sh MODULE DEPLOYMENT_TARGET
# Checks a module file built for MATLAB on macOS as MATLAB sees it, for the
# architecture its name says: NAME.mexmaca64 a Mach-O bundle for arm64
# (Apple silicon), signed (ad hoc, as the linker signs every arm64 file:
# Apple silicon runs no unsigned code); NAME.mexmaci64 one for x86_64 (Intel
# Macs), which the linker does not sign (a signature it carries must be
# valid). Either: _mexFunction the only symbol it exports, linked against
# MATLAB's libmx and libmex through @rpath (as MATLAB's own mex links them)
# and against libSystem, nothing else, importing from each only the symbols
# allowed below, none of them weakly, no RPATH of its own, the oldest macOS
# it loads on DEPLOYMENT_TARGET, and no fused multiply-add instruction (on
# arm64 fmadd, fmsub, fnmadd, fnmsub, fmla, fmls; on x86_64 vfmadd,
# vfmsub, vfnmadd, vfnmsub and their forms; in otool's spelling). On x86_64
# the CPU is asked (cpuid, xgetbv) only by functions the loader runs as the
# file loads (host/x86_cpu.h's constructor, listed in __mod_init_func or
# __init_offsets), never in a call.
#
# On macOS it reads the file with Apple's otool, nm and codesign (the CI
# workflow's macOS jobs). Elsewhere (the presets macos-arm64-cross and
# macos-x86_64-cross on Linux) with LLVM's llvm-otool and llvm-nm, under those names or with their
# version (llvm-otool-14), and, for want of codesign, with
# check_macho_signature.py beside it, which matches the ad-hoc signature's
# page hashes against the file. Written for macOS's bash 3.2 too.
set -u
module=$1
target=$2
failures=0
fail() {
  echo "FAIL: $module: $*"
  failures=$((failures + 1))
}
case $module in
  *.mexmaca64) arch=arm64 cpu=ARM64 ;;
  *.mexmaci64) arch=x86_64 cpu=X86_64 ;;
  *) echo "FAIL: $module: neither NAME.mexmaca64 nor NAME.mexmaci64"; exit 1 ;;
esac

# llvm_tool NAME: NAME, or the newest NAME-VERSION on the PATH.
llvm_tool() {
  if command -v "$1" >/dev/null; then
    echo "$1"
  else
    compgen -c "$1-" | grep -E "^$1-[0-9]+$" | sort -t- -k3,3n | tail -n 1
  fi
}
if command -v otool >/dev/null; then
  otool=otool nm=nm
else
  otool=$(llvm_tool llvm-otool) nm=$(llvm_tool llvm-nm)
  if [[ -z $otool || -z $nm ]]; then
    echo "FAIL: $module: neither Apple's otool and nm nor LLVM's llvm-otool and llvm-nm found"
    exit 1
  fi
fi

# The header's fields by the names otool gives their columns.
kind=$("$otool" -hv "$module" | awk '
  $1 == "magic" { for (i = 1; i <= NF; i++) column[$i] = i; next }
  "filetype" in column { print $column["magic"], $column["cputype"], $column["filetype"]; exit }')
[[ "$kind" == "MH_MAGIC_64 $cpu BUNDLE" ]] ||
  fail "is '${kind:-not a Mach-O file}' (magic, CPU, file type), not a 64-bit bundle for $arch"

commands=$("$otool" -l "$module")
if [[ $arch == arm64 ]] || grep -q 'cmd LC_CODE_SIGNATURE' <<<"$commands"; then
  if command -v codesign >/dev/null; then
    codesign --verify "$module" 2>/dev/null || fail "carries no valid signature (codesign --verify)"
  else
    reason=$(python3 "$(dirname "$0")/check_macho_signature.py" "$module") ||
      fail "carries no valid signature (${reason:-check_macho_signature.py failed})"
  fi
fi

exports=$("$nm" -gU "$module" | awk '{print $NF}' | tr '\n' ' ')
[[ "$exports" == "_mexFunction " ]] || fail "exports '$exports', expected only _mexFunction"

libraries=$("$otool" -L "$module" | sed 1d | awk '{print $1}' | LC_ALL=C sort | tr '\n' ' ')
expected="/usr/lib/libSystem.B.dylib @rpath/libmex.dylib @rpath/libmx.dylib "
[[ "$libraries" == "$expected" ]] || fail "links '$libraries', expected '$expected'"

# What each library may give: from libmx and libmex the host operations the
# modules call (quatrot refuses with an identifier, the others without), from
# libSystem the stack protector's guard and failure handler and the binder of
# lazily bound calls.
allowed_imports() {
  case $1 in
    libmx) echo _mxGetNumberOfDimensions_700 _mxGetDimensions_700 _mxGetM _mxGetN _mxIsDouble \
      _mxIsSingle _mxIsComplex _mxIsSparse _mxGetClassID _mxCreateNumericArray_700 _mxGetData ;;
    libmex) if [[ $(basename "$module") == quatrot.* ]]; then echo _mexErrMsgIdAndTxt; else echo _mexErrMsgTxt; fi ;;
    libSystem) echo ___stack_chk_fail ___stack_chk_guard dyld_stub_binder ;;
  esac
}
# nm -m: "(undefined) [weak] external NAME (from LIBRARY)".
imports=$("$nm" -m "$module" | awk '$1 == "(undefined)"')
while read -r line; do
  [[ -n $line ]] || continue
  name=$(awk '{for (i = 2; i <= NF; i++) if ($i == "external") {print $(i + 1); exit}}' <<<"$line")
  library=$(sed -n 's/.*(from \([^)]*\)).*/\1/p' <<<"$line")
  case $line in *" weak "*) fail "imports $name weakly" ;; esac
  if [[ -z $library ]]; then
    fail "imports $name from no library named ('$line')"
  elif [[ " $(allowed_imports "$library") " != *" $name "* ]]; then
    fail "imports $name from $library, which is not allowed from it"
  fi
done <<<"$imports"

grep -q 'cmd LC_RPATH' <<<"$commands" && fail "has an RPATH"
minos=$(awk '/cmd LC_BUILD_VERSION/ {b = 1} b && $1 == "minos" {print $2; exit}' <<<"$commands")
[[ "$minos" == "$target" ]] || fail "loads on macOS ${minos:-(unknown)} and later, expected $target"
# Weak binds, in the binding information of LC_DYLD_INFO (a file with
# chained fixups has none, and its weak imports show in nm above).
weak_binds=$(awk '$1 == "weak_bind_size" && $2 != 0 {print $2}' <<<"$commands")
[[ -z "$weak_binds" ]] || fail "has weak binds ($weak_binds bytes of them)"

# The mnemonic is the second field of otool's lines; on arm64 it writes the
# vector forms with their arrangement (fmla.2d), a suffix after a dot.
disassembly=$("$otool" -tv "$module")
mnemonics=$(awk 'NF >= 2 {print $2}' <<<"$disassembly")
if [[ $arch == arm64 ]]; then
  multiply='^fmul(\.|$)' fused='^fn?m(add|sub|la|ls|ad|sb)(\.[0-9a-z]+)?$'
else
  multiply='^v?mul[ps][sd]$' fused='^vfn?m(add|sub)[a-z0-9]*$'
fi
grep -qE "$multiply" <<<"$mnemonics" || fail "otool shows no multiplication: the disassembly is not read right"
if grep -qE "$fused" <<<"$mnemonics"; then
  fail "contains fused multiply-add instructions"
fi

# x86_64: the functions that ask the CPU (otool labels each function with
# its symbol) must be among those the loader runs as the file loads, the
# pointers of __mod_init_func (little-endian, 8 bytes each) or the offsets
# from the image's start of __init_offsets (4 bytes each); and there must be
# one, or the AVX2 path is never taken.
if [[ $arch == x86_64 ]]; then
  askers=$(awk '/^[^ \t0-9][^ \t]*:$/ {f = substr($1, 1, length($1) - 1)}
                NF >= 2 && ($2 == "cpuid" || $2 == "xgetbv") {print f}' <<<"$disassembly" | LC_ALL=C sort -u)
  # The addresses the loader calls, in hex without leading zeros: each
  # section's bytes read at its file offset (otool -l: sectname, segname,
  # addr, size, offset, in that order).
  starts=
  while read -r section size offset; do
    [[ -n $section ]] || continue
    width=8
    [[ $section == __init_offsets ]] && width=4
    starts="$starts $(od -An -v -t x1 -j "$offset" -N $((size)) "$module" |
      awk -v w=$width '{for (i = 1; i <= NF; i++) b[n++] = $i}
        END {for (i = 0; i + w <= n; i += w) {v = ""; for (j = i + w - 1; j >= i; j--) v = v b[j];
                                              sub(/^0+/, "", v); print (v == "" ? "0" : v)}}' | tr '\n' ' ')"
  done < <(awk '$1 == "sectname" {s = $2} $1 == "size" {size = $2}
                $1 == "offset" && (s == "__mod_init_func" || s == "__init_offsets") {print s, size, $2; s = ""}' <<<"$commands")
  text_base=$(awk '$1 == "segname" && $2 == "__TEXT" {t = 1} t && $1 == "vmaddr" {print $2; exit}' <<<"$commands")
  text_base=${text_base:-0}
  symbols=$("$nm" "$module")
  [[ -n "$askers" ]] || fail "nothing asks the CPU: the AVX2 path is never taken"
  for asker in $askers; do
    address=$(awk -v n="$asker" '$NF == n {print $1; exit}' <<<"$symbols")
    found=0
    for start in $starts; do
      if [[ -n $address ]] && (((16#$address) == (16#$start) || (16#$address) == (16#$start) + text_base)); then
        found=1
      fi
    done
    ((found)) || fail "asks the CPU in $asker, which the loader does not run as the file loads"
  done
fi

if ((failures == 0)); then
  echo "OK: $module"
fi
exit $((failures != 0))
