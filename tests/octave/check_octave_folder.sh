#!/usr/bin/env bash
# check_octave_folder.sh FOLDER INTERFACES MODULE...
# Checks the folder a user adds to the path: each MODULE file there byte for
# byte as built, NAME.mex a link to NAME.mexa64 (a module built as NAME.mex,
# on 64-bit Arm, is there itself, with no .mexa64), its help file, PKG_ADD; for
# each of Octave's MEX interfaces in INTERFACES (one word each), its bridge
# libmx.so defining exactly the three _700 operations and libmex.so nothing
# (octinterp) or only the interface's number (octmexN), under those
# SONAMEs, unversioned, never unloaded, needing no Octave library and
# carrying no unwinder of its own; its loader depending on both through
# RUNPATH $ORIGIN/INTERFACE; the function PKG_ADD calls, listing them.
set -u
folder=$1 interfaces=$2
shift 2
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}
# The symbols a file defines for others to bind to: not the section symbols
# GNU ld adds for aarch64 (local, never bound).
defined() {
  readelf --dyn-syms -W "$1" | awk '$1 ~ /^[0-9]+:$/ && $7 != "UND" && $4 != "SECTION" {print $8}' |
    sort | tr '\n' ' '
}
needed() { readelf -dW "$1" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p' | tr '\n' ' '; }

for module in "$@"; do
  file=$(basename "$module")
  name=${file%.*}
  cmp -s "$module" "$folder/$file" || fail "$folder/$file is not the module built ($module)"
  case $file in
    *.mexa64)
      [[ -L "$folder/$name.mex" && "$(readlink "$folder/$name.mex")" == "$file" ]] ||
        fail "$folder/$name.mex is not a link to $file"
      ;;
    *.mex)
      [[ -L "$folder/$file" ]] && fail "$folder/$file is a link, not the module"
      [[ -e "$folder/$name.mexa64" ]] && fail "$folder/$name.mexa64 beside a module built as $file"
      ;;
    *) fail "$module: neither NAME.mexa64 nor NAME.mex" ;;
  esac
  [[ -f "$folder/$name.m" ]] || fail "no help file $folder/$name.m"
done
[[ -f "$folder/PKG_ADD" ]] || fail "no PKG_ADD"

# One bridge and one loader for each interface INTERFACES names, and
# nothing else in private/ but the function PKG_ADD calls and the M code's
# warning.
private=$folder/private
expected=$(for interface in $interfaces; do echo "$interface/"; echo "quat_bridge_$interface.mex"; done
           echo quat_load_bridge.m; echo quat_portable_warning.m)
found=$(cd "$private" && find . -mindepth 1 -maxdepth 1 \( -type d -printf '%P/\n' -o -printf '%P\n' \))
[[ "$(sort <<<"$found")" == "$(sort <<<"$expected")" ]] || fail "private/ holds '$(echo $found)', expected '$(echo $expected)'"
grep -qF "interfaces = {$(printf '"%s", ' $interfaces | sed 's/, $//')};" "$private/quat_load_bridge.m" ||
  fail "quat_load_bridge.m does not list the interfaces '$interfaces'"

# The value of the int SYMBOL that FILE defines, read from the file.
int_value() {
  local file=$1 symbol=$2 value section offset address
  read -r value section < <(readelf -sW "$file" | awk -v s="$symbol" '$8 == s && $3 == 4 {print $2, $7; exit}')
  [[ -n "$value" ]] || return 1
  read -r address offset < <(readelf -SW "$file" | sed 's/^ *\[ */[/' | awk -v n="[$section]" '$1 == n {print $4, $5}')
  od -An -t d4 -j $((0x$value - 0x$address + 0x$offset)) -N 4 "$file" | tr -d ' '
}

for interface in $interfaces; do
  bridge=$private/$interface
  for lib in libmx.so libmex.so; do
    file=$bridge/$lib
    [[ -f "$file" ]] || { fail "no $file"; continue; }
    dynamic=$(readelf -dW "$file")
    grep -q "(SONAME).*\[$lib\]" <<<"$dynamic" || fail "$interface/$lib: SONAME is not $lib"
    grep -qE '\(FLAGS_1\).*NODELETE' <<<"$dynamic" || fail "$interface/$lib: not marked NODELETE"
    grep -qE '\((RPATH|RUNPATH)\)' <<<"$dynamic" && fail "$interface/$lib: has an RPATH or RUNPATH"
    for dep in $(needed "$file"); do
      [[ "$dep" == libc.so.6 ]] || fail "$interface/$lib: needs $dep"
    done
    readelf -VW "$file" | grep -q 'Version definition' && fail "$interface/$lib: defines symbol versions"
    if readelf -sW "$file" | awk '$7 != "UND"' | grep -qE '_Unwind_|__gxx_personality|__cxa_'; then
      fail "$interface/$lib: carries its own unwinder or C++ runtime"
    fi
  done
  mx_defines=$(defined "$bridge/libmx.so")
  [[ "$mx_defines" == "mxCreateNumericArray_700 mxGetDimensions_700 mxGetNumberOfDimensions_700 " ]] ||
    fail "$interface/libmx.so defines '$mx_defines'"
  readelf -SW "$bridge/libmx.so" | grep -qE '\.eh_frame[[:space:]]' || fail "$interface/libmx.so: no unwind tables"
  # Octave 10 and later load a .mex only where it, or a library it needs,
  # defines their interface's number; before them, nothing.
  mex_defines=$(defined "$bridge/libmex.so")
  if [[ "$interface" =~ ^octmex([0-9]+)$ ]]; then
    [[ "$mex_defines" == "__octave_mex_soversion__ " ]] || fail "$interface/libmex.so defines '$mex_defines'"
    number=$(int_value "$bridge/libmex.so" __octave_mex_soversion__)
    [[ "$number" == "${BASH_REMATCH[1]}" ]] ||
      fail "$interface/libmex.so: __octave_mex_soversion__ is '$number', expected ${BASH_REMATCH[1]}"
  else
    [[ -z "$mex_defines" ]] || fail "$interface/libmex.so defines '$mex_defines'"
  fi

  loader=$private/quat_bridge_$interface.mex
  [[ "$(needed "$loader")" == "libmx.so libmex.so libc.so.6 " ]] || fail "$interface loader needs '$(needed "$loader")'"
  readelf -dW "$loader" | grep -q "(RUNPATH).*\[\\\$ORIGIN/$interface\]" ||
    fail "$interface loader: RUNPATH is not \$ORIGIN/$interface"
  [[ "$(defined "$loader")" == "mexFunction@@MEX " ]] || fail "$interface loader defines '$(defined "$loader")'"
done

if ((failures == 0)); then
  echo "OK: $folder"
fi
exit $((failures != 0))
