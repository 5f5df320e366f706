#!/usr/bin/env bash
# check_macos_module.sh MODULE DEPLOYMENT_TARGET
# Checks a module file built for MATLAB on Apple silicon as MATLAB sees it:
# a Mach-O bundle for arm64, signed (ad hoc, as the linker signs it: Apple
# silicon runs no unsigned code), _mexFunction the only symbol it exports,
# linked against MATLAB's libmx and libmex through @rpath (as MATLAB's own
# mex links them) and against libSystem, nothing else, importing from each
# only the symbols allowed below, none of them weakly, no RPATH of its own,
# the oldest macOS it loads on DEPLOYMENT_TARGET, and no fused multiply-add
# instruction (fmadd, fmsub, fnmadd, fnmsub, fmla, fmls, in otool's
# spelling).
#
# On macOS it reads the file with Apple's otool, nm and codesign (the CI
# workflow's macOS job). Elsewhere (the preset macos-arm64-cross on Linux)
# with LLVM's llvm-otool and llvm-nm, under those names or with their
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
[[ "$kind" == "MH_MAGIC_64 ARM64 BUNDLE" ]] ||
  fail "is '${kind:-not a Mach-O file}' (magic, CPU, file type), not a 64-bit bundle for arm64"

if command -v codesign >/dev/null; then
  codesign --verify "$module" 2>/dev/null || fail "carries no valid signature (codesign --verify)"
else
  reason=$(python3 "$(dirname "$0")/check_macho_signature.py" "$module") ||
    fail "carries no valid signature (${reason:-check_macho_signature.py failed})"
fi

exports=$("$nm" -gU "$module" | awk '{print $NF}' | tr '\n' ' ')
[[ "$exports" == "_mexFunction " ]] || fail "exports '$exports', expected only _mexFunction"

libraries=$("$otool" -L "$module" | sed 1d | awk '{print $1}' | LC_ALL=C sort | tr '\n' ' ')
expected="/usr/lib/libSystem.B.dylib @rpath/libmex.dylib @rpath/libmx.dylib "
[[ "$libraries" == "$expected" ]] || fail "links '$libraries', expected '$expected'"

# What each library may give: from libmx and libmex the host operations the
# modules call, from libSystem the stack protector's guard and failure
# handler and the binder of lazily bound calls.
allowed_imports() {
  case $1 in
    libmx) echo _mxGetNumberOfDimensions_700 _mxGetDimensions_700 _mxGetM _mxGetN _mxIsDouble \
      _mxIsSingle _mxIsComplex _mxIsSparse _mxGetClassID _mxCreateNumericArray_700 _mxGetData ;;
    libmex) echo _mexErrMsgTxt ;;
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

commands=$("$otool" -l "$module")
grep -q 'cmd LC_RPATH' <<<"$commands" && fail "has an RPATH"
minos=$(awk '/cmd LC_BUILD_VERSION/ {b = 1} b && $1 == "minos" {print $2; exit}' <<<"$commands")
[[ "$minos" == "$target" ]] || fail "loads on macOS ${minos:-(unknown)} and later, expected $target"
# Weak binds, in the binding information of LC_DYLD_INFO (a file with
# chained fixups has none, and its weak imports show in nm above).
weak_binds=$(awk '$1 == "weak_bind_size" && $2 != 0 {print $2}' <<<"$commands")
[[ -z "$weak_binds" ]] || fail "has weak binds ($weak_binds bytes of them)"

# otool writes the vector forms with their arrangement (fmla.2d): the
# mnemonic is the second field, a suffix after a dot allowed.
disassembly=$("$otool" -tv "$module")
mnemonics=$(awk 'NF >= 2 {print $2}' <<<"$disassembly")
grep -qE '^fmul(\.|$)' <<<"$mnemonics" || fail "otool shows no multiplication: the disassembly is not read right"
if grep -qE '^fn?m(add|sub|la|ls|ad|sb)(\.[0-9a-z]+)?$' <<<"$mnemonics"; then
  fail "contains fused multiply-add instructions"
fi

if ((failures == 0)); then
  echo "OK: $module"
fi
exit $((failures != 0))
