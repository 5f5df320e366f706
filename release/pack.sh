#!/usr/bin/env bash
# pack.sh OUTDIR VERSION OCTAVE_FOLDER WINDOWS_MODULES ARM64_FOLDER [MACOS_MODULES...]
# Makes the two release archives in OUTDIR from built files, and a third
# where MACOS_MODULES are given:
#   quaternion-mex-VERSION.zip     the folder quaternion-mex/ that MATLAB (Linux
#                                  and Windows) and Octave add to the path,
#                                  also a MATLAB package (resources/)
#   quaternion-mex-VERSION.tar.gz  the Octave package quaternion-mex, prebuilt
#                                  (and built at install where no shipped
#                                  module file serves), without resources/
#   quaternion-mex-VERSION-with-macos.zip  the zip's folder with MATLAB's
#                                  macOS modules added (NAME.mexmaca64 for
#                                  Apple silicon, NAME.mexmaci64 for Intel
#                                  Macs), found in the MACOS_MODULES folders
# OCTAVE_FOLDER is the Linux x86-64 build's folder for the path
# (build-release/quaternion-mex): MATLAB's modules, the help files (which are
# the M code that serves where no module does), PKG_ADD, PKG_DEL, private/,
# x86_64/ with Octave's modules and bridges, and what builds the modules
# where no shipped file serves, quaternion_mex_build.m and source/.
# WINDOWS_MODULES is the Windows build's module folder (build-windows/mex).
# ARM64_FOLDER is the Linux arm64 build's folder (build-arm64/quaternion-mex),
# the same top folder with aarch64/ in it, which both archives take beside
# x86_64/; its other files must be the x86-64 build's.
#
# Neither archive holds a symbolic link: many unzip tools (Windows' own,
# MATLAB's unzip, Python's zipfile) write a link stored in a zip as a small
# text file, which Octave could not load, and an unpack on Windows may not
# make links at all. The release date is that of VERSION's entry in
# CHANGELOG.md; every entry in both archives carries it, with fixed modes and
# owners and in sorted order, so that the same files give the same archives
# byte for byte.
set -euo pipefail
outdir=$1 version=$2 octave_folder=$3 windows_modules=$4 arm64_folder=$5
shift 5
macos_folders=("$@")
source_dir=$(cd "$(dirname "$0")/.." && pwd)
release_dir=$source_dir/release
# The functions, from the one list of them (check/quat_functions.m).
read -r -a modules <<<"$(sed -n "s/^names = {\(.*\)};$/\1/p" "$source_dir/check/quat_functions.m" | tr -d "',")"
((${#modules[@]})) || { echo "check/quat_functions.m names no function" >&2; exit 1; }

date=$(sed -n "s/^## $version - \([0-9]\{4\}-[0-9]\{2\}-[0-9]\{2\}\)\$/\1/p" "$source_dir/CHANGELOG.md")
if [[ -z "$date" ]]; then
  echo "CHANGELOG.md has no entry '## $version - YYYY-MM-DD'" >&2
  exit 1
fi
for module in "${modules[@]}"; do
  for file in "$octave_folder/$module.mexa64" "$octave_folder/x86_64/$module.mex" \
              "$windows_modules/$module.mexw64" "$arm64_folder/aarch64/$module.mex"; do
    [[ -f "$file" ]] || { echo "no $file: build the Linux (preset release), Windows (preset windows) and arm64 (preset arm64) modules first" >&2; exit 1; }
  done
done
# Each macOS module file in exactly one of the MACOS_MODULES folders.
macos_files=()
if ((${#macos_folders[@]})); then
  for module in "${modules[@]}"; do
    for file in "$module.mexmaca64" "$module.mexmaci64"; do
      found=()
      for folder in "${macos_folders[@]}"; do
        [[ -f "$folder/$file" ]] && found+=("$folder/$file")
      done
      ((${#found[@]} == 1)) || { echo "$file: in ${#found[@]} of ${macos_folders[*]}, expected in one" >&2; exit 1; }
      macos_files+=("${found[0]}")
    done
  done
fi
# The arm64 build's top folder is the x86-64 build's, but for MATLAB's
# modules: from other sources it is stale.
while IFS= read -r file; do
  cmp -s "$arm64_folder/$file" "$octave_folder/$file" ||
    { echo "$arm64_folder/$file differs from $octave_folder/$file: build the arm64 preset again" >&2; exit 1; }
done < <(cd "$arm64_folder" && find . -path ./aarch64 -prune -o ! -type d -printf '%P\n')

stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
# @VERSION@, @DATE@ (2026-12-18) and @DAY@ (18-Dec-2026) filled in.
fill() {
  sed -e "s/@VERSION@/$version/g" -e "s/@DATE@/$date/g" \
      -e "s/@DAY@/$(LC_ALL=C date -u -d "$date" +%d-%b-%Y)/g" "$1" >"$2"
}
# Modes 0755 for shared libraries, 0644 for the rest; the release date on
# every entry.
normalize() {
  find "$1" -type d -exec chmod 0755 {} +
  find "$1" -type f -exec chmod 0644 {} +
  find "$1" -type f \( -name '*.mexa64' -o -name '*.mexw64' -o -name '*.mex' -o -name '*.so' \
                       -o -name '*.mexmaca64' -o -name '*.mexmaci64' \) -exec chmod 0755 {} +
  find "$1" -exec touch -h -d "${date}T00:00:00Z" {} +
}

# The zip's folder: the Linux folder, the arm64 folder in it, the Windows
# modules beside MATLAB's Linux ones, the licence, a README and Contents.m.
folder=$stage/zip/quaternion-mex
mkdir -p "$folder"
cp -RL "$octave_folder/." "$folder/"
cp -RL "$arm64_folder/aarch64" "$folder/aarch64"
for module in "${modules[@]}"; do
  cp "$windows_modules/$module.mexw64" "$folder/"
done
cp "$source_dir/LICENSE" "$folder/LICENSE"
fill "$release_dir/README.md.in" "$folder/README.md"
fill "$release_dir/Contents.m.in" "$folder/Contents.m"
normalize "$stage/zip"
# The same folder with the macOS modules beside the others.
if ((${#macos_files[@]})); then
  mkdir -p "$stage/macos"
  cp -R "$stage/zip/quaternion-mex" "$stage/macos/"
  cp "${macos_files[@]}" "$stage/macos/quaternion-mex/"
  normalize "$stage/macos"
fi

# The package: DESCRIPTION, COPYING, NEWS, INDEX, post_install.m, and the
# Linux folder as inst/, with the arm64 folder in it.
package=$stage/tar/quaternion-mex
mkdir -p "$package"
cp -RL "$octave_folder" "$package/inst"
cp -RL "$arm64_folder/aarch64" "$package/inst/aarch64"
# Not the MATLAB package's definition: pkg installs for Octave alone.
rm -rf "$package/inst/resources"
fill "$release_dir/DESCRIPTION.in" "$package/DESCRIPTION"
cp "$source_dir/LICENSE" "$package/COPYING"
cp "$source_dir/CHANGELOG.md" "$package/NEWS"
cp "$release_dir/INDEX" "$package/INDEX"
# Run by pkg install: builds the modules where none shipped serves.
cp "$source_dir/compile/post_install.m" "$package/post_install.m"
normalize "$stage/tar"
links=$(find "$stage" -type l)
[[ -z "$links" ]] || { echo "symbolic links in the archives: $links" >&2; exit 1; }

mkdir -p "$outdir"
outdir=$(cd "$outdir" && pwd)
zip_file=$outdir/quaternion-mex-$version.zip
tar_file=$outdir/quaternion-mex-$version.tar.gz
macos_zip_file=$outdir/quaternion-mex-$version-with-macos.zip
rm -f "$zip_file" "$tar_file" "$macos_zip_file"
# -X: no extra fields (owners, second timestamps); DOS times taken in UTC.
(cd "$stage/zip" && find quaternion-mex | LC_ALL=C sort | TZ=UTC zip -X -q -@ "$zip_file")
if ((${#macos_files[@]})); then
  (cd "$stage/macos" && find quaternion-mex | LC_ALL=C sort | TZ=UTC zip -X -q -@ "$macos_zip_file")
fi
(cd "$stage/tar" && tar --format=ustar --sort=name --owner=0 --group=0 --numeric-owner \
   -cf - quaternion-mex | gzip -9 -n >"$tar_file")
echo "$zip_file"
echo "$tar_file"
if ((${#macos_files[@]})); then echo "$macos_zip_file"; fi
