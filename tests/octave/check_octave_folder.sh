#!/usr/bin/env bash
# check_octave_folder.sh FOLDER CPU INTERFACES MODULE...
# Checks the folder a user adds to the path. The top folder: MATLAB's files
# (each MODULE built as NAME.mexa64 there byte for byte; none where it is
# built as NAME.mex, on 64-bit Arm), the help files, PKG_ADD, PKG_DEL and
# private/ with the function PKG_ADD calls, listing INTERFACES, and nothing
# Octave would load as machine code (no .mex, .so, .oct: Octave takes a
# NAME.mex before the NAME.m beside it, and fails on one it cannot load);
# beside private/, source/ and resources/ (the MATLAB package's
# definition) only the folder of CPU. That folder: each MODULE as
# NAME.mex, byte for byte, beside its help text alone (comments only), its
# PKG_ADD, the record of its loadable files (quat_shipped_modules.txt, each
# file's size and sha256), and for each of
# Octave's MEX interfaces in INTERFACES (one word each) its bridge libmx.so
# defining exactly the three _700 operations and libmex.so nothing
# (octinterp) or only the interface's number (octmexN), under those
# SONAMEs, unversioned, never unloaded, needing no Octave library and
# carrying no unwinder of its own; its loader depending on both through
# RUNPATH $ORIGIN/INTERFACE. No symbolic links anywhere.
set -u
folder=$1 cpu=$2 interfaces=$3
shift 3
cpu_folder=$folder/$cpu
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
  cmp -s "$module" "$cpu_folder/$name.mex" || fail "$cpu_folder/$name.mex is not the module built ($module)"
  case $file in
    *.mexa64) cmp -s "$module" "$folder/$file" || fail "$folder/$file is not the module built ($module)" ;;
    *.mex) [[ -e "$folder/$name.mexa64" ]] && fail "$folder/$name.mexa64 beside a module built as $file" ;;
    *) fail "$module: neither NAME.mexa64 nor NAME.mex" ;;
  esac
  [[ -f "$folder/$name.m" ]] || fail "no help file $folder/$name.m"
  # Beside the .mex its help text alone: the first comment block of the
  # top folder's file, and no line that runs (code, or tests for pkg test,
  # which runs them in this folder).
  help=$(sed -n -e '/^[%#]/!q' -e p "$folder/$name.m")
  [[ -n "$help" && "$(sed -n -e '/^[%#]/!q' -e p "$cpu_folder/$name.m")" == "$help" ]] ||
    fail "$cpu_folder/$name.m does not begin with the help text of $folder/$name.m"
  grep -qvE '^([%#].*)?$' "$cpu_folder/$name.m" && fail "$cpu_folder/$name.m holds more than comments"
done
for file in PKG_ADD PKG_DEL "$cpu/PKG_ADD"; do
  [[ -f "$folder/$file" ]] || fail "no $file"
done
links=$(find "$folder" -type l)
[[ -z "$links" ]] || fail "symbolic links: $links"
machine=$(find "$folder" -path "$cpu_folder" -prune -o ! -type d \( -name '*.mex' -o -name '*.so' -o -name '*.oct' \) -print)
[[ -z "$machine" ]] || fail "Octave's machine code outside $cpu/: $machine"
dirs=$(cd "$folder" && find . -mindepth 1 -maxdepth 1 -type d -printf '%P\n' | sort | tr '\n' ' ')
[[ "$dirs" == "$(printf '%s\n' private resources source "$cpu" | sort | tr '\n' ' ')" ]] ||
  fail "the folder holds the folders '$dirs', expected private, resources, source and $cpu"
# What building where no module file serves takes: sources (each MODULE's and
# its help file), no machine code.
modules=()
sources=()
for module in "$@"; do
  file=$(basename "$module")
  modules+=("${file%.*}")
  sources+=("${file%.*}.cpp" "help/${file%.*}.m")
done
for file in "${sources[@]}" mx.cpp mex.h x86_cpu.h PKG_ADD.cpu check/quat_check_build.m \
            check/quat_module_digests.m check/quat_functions.m; do
  [[ -f "$folder/source/$file" ]] || fail "no source/$file"
done
# Every function of the folder's list (private/quat_functions.m) has its M
# file in the top folder; one that is no MODULE has no other file.
functions=$(sed -n "s/^names = {\(.*\)};$/\1/p" "$folder/private/quat_functions.m" | tr -d "'" | tr ',' ' ')
[[ -n "$functions" ]] || fail "private/quat_functions.m names no function"
for name in $functions; do
  [[ -f "$folder/$name.m" ]] || fail "no $folder/$name.m"
  if [[ " ${modules[*]} " != *" $name "* ]]; then
    extra=$(cd "$folder" && find . -path "./$cpu/$name.*" -o -path "./$name.mex*" -o -path "./source/help/$name.m" |
            tr '\n' ' ')
    [[ -z "$extra" ]] || fail "$name has no module, yet the folder holds $extra"
  fi
done
grep -qF "interfaces = {$(printf '"%s", ' $interfaces | sed 's/, $//')};" "$folder/private/quat_load_bridge.m" ||
  fail "quat_load_bridge.m does not list the interfaces '$interfaces'"

# One bridge and one loader for each interface INTERFACES names, and
# nothing else in the CPU folder's private/; in the top folder's, the
# function PKG_ADD calls, the M code's warning, the list of the functions,
# the records' reader, what tells whether the folder runs code, and the
# build's configuration and hosts.
top_private=$(cd "$folder/private" && find . -mindepth 1 -maxdepth 1 -printf '%P\n' | sort | tr '\n' ' ')
expected_private="quat_build_config.m quat_build_matlab.m quat_build_octave.m quat_folder_limits.m quat_functions.m quat_load_bridge.m quat_m_code_warning.m quat_read_record.m "
[[ "$top_private" == "$expected_private" ]] || fail "private/ holds '$top_private', expected '$expected_private'"
cmp -s "$folder/private/quat_functions.m" "$(dirname "$0")/../../check/quat_functions.m" ||
  fail "private/quat_functions.m is not check/quat_functions.m"

# The record of the files the loader may hand to Octave's loader: each
# NAME.mex and .so of the CPU folder, by size and sha256, and nothing else.
record=$cpu_folder/quat_shipped_modules.txt
if [[ -f "$record" ]]; then
  recorded=$(cut -d' ' -f1 "$record" | sort)
  loadable=$(cd "$cpu_folder" && find . -type f \( -name '*.mex' -o -name '*.so' \) -printf '%P\n' | sort)
  [[ "$recorded" == "$loadable" ]] || fail "$record names '$(echo $recorded)', the folder holds '$(echo $loadable)'"
  while read -r name size digest; do
    [[ "$(stat -c %s "$cpu_folder/$name" 2>/dev/null) $(sha256sum <"$cpu_folder/$name" | cut -d' ' -f1)" == "$size $digest" ]] ||
      fail "$cpu_folder/$name does not match $record"
  done <"$record"
else
  fail "no $record"
fi
private=$cpu_folder/private
expected=$(for interface in $interfaces; do echo "$interface/"; echo "quat_bridge_$interface.mex"; done)
found=$(cd "$private" && find . -mindepth 1 -maxdepth 1 \( -type d -printf '%P/\n' -o -printf '%P\n' \))
[[ "$(sort <<<"$found")" == "$(sort <<<"$expected")" ]] || fail "$cpu/private/ holds '$(echo $found)', expected '$(echo $expected)'"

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
