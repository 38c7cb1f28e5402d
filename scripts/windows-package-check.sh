#!/bin/bash
# SPDX-License-Identifier: MIT
# Builds the Windows release (magcircuit.exe and its zip) twice and checks
# it: the build from this clone and the build from a `git archive` export
# of it (no history: the date comes from the export) give the same bytes;
# the .exe's header holds no link time and it carries its version resource
# and manifest; the zip holds the .exe, README.txt, LICENSE.txt and the
# MinGW-w64 runtime's notices, in that order, the text files with CR LF
# line ends. Usage: windows-package-check.sh [OUT]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=$(realpath -m "${1:-$root/build-windows-check}")
jobs=${JOBS:-$(nproc)}
fail() { echo "windows-package-check: $*" >&2; exit 1; }
# The dates must come from each tree itself.
unset SOURCE_DATE_EPOCH

rm -rf "$out"
# The export is of the last commit with the changes not yet committed
# applied, so a tree being worked on is checked as it stands (files not yet
# added to git are in neither). Git must not take the export for a folder
# of this clone.
export="$out/export"
mkdir -p "$export"
git -C "$root" archive --format=tar HEAD | tar -x -C "$export"
git -C "$root" diff --binary HEAD >"$out/uncommitted.diff"
if [ -s "$out/uncommitted.diff" ]; then
  (cd "$export" && GIT_CEILING_DIRECTORIES="$out" git apply "$out/uncommitted.diff")
fi
[ ! -e "$export/.git" ] || fail "the export has a .git"
grep -qx '[0-9]*' "$export/packaging/commit-date" || fail "the export's packaging/commit-date holds no date"
for build in clone export; do
  source=$root
  [ $build = export ] && source=$export
  GIT_CEILING_DIRECTORIES="$out" cmake -S "$source" -B "$out/$build" \
    -DCMAKE_TOOLCHAIN_FILE="$source/cmake/mingw-w64-x86_64.cmake" -DCMAKE_BUILD_TYPE=Release >/dev/null
  GIT_CEILING_DIRECTORIES="$out" cmake --build "$out/$build" -j "$jobs" --target magcircuit windows_zip >/dev/null
done
zip=$(cd "$out/clone" && ls magcircuit-*-windows.zip)
for file in magcircuit.exe "$zip"; do
  cmp -s "$out/clone/$file" "$out/export/$file" || fail "the clone and its export give different $file"
done
echo "reproducible: magcircuit.exe and $zip byte-identical from the clone and from its export"

stamp=$(x86_64-w64-mingw32-objdump -p "$out/clone/magcircuit.exe" | sed -n 's/^Time\/Date[[:space:]]*//p')
[ "$stamp" = "Thu Jan  1 00:00:00 1970" ] || fail "the .exe's header holds a link time: $stamp"
# The version resource and the manifest (read back through Windows's own
# calls by the test build's windows_release_tests).
strings -el "$out/clone/magcircuit.exe" | grep -qx ProductVersion || fail "the .exe has no version resource"
grep -aq '<activeCodePage' "$out/clone/magcircuit.exe" || fail "the .exe has no manifest"

listed=$(unzip -Z1 "$out/clone/$zip" | tr '\n' ' ')
[ "$listed" = "magcircuit.exe README.txt LICENSE.txt LICENSE-mingw-w64.txt " ] ||
  fail "the zip holds: $listed"
unpacked=$out/unpacked
unzip -q -d "$unpacked" "$out/clone/$zip"
for text in README.txt LICENSE.txt LICENSE-mingw-w64.txt; do
  # Every line ends in CR LF, the last one too.
  ! grep -aqv $'\r$' "$unpacked/$text" || fail "$text has a line without CR LF"
  [ "$(tail -c 2 "$unpacked/$text" | od -An -tx1 | tr -d ' ')" = 0d0a ] ||
    fail "$text does not end in CR LF"
done
grep -q '^Files: mingw-w64-libraries/winpthreads/\*' "$unpacked/LICENSE-mingw-w64.txt" ||
  fail "LICENSE-mingw-w64.txt holds no winpthreads notice"
grep -q '^Files: mingw-w64-crt/' "$unpacked/LICENSE-mingw-w64.txt" ||
  fail "LICENSE-mingw-w64.txt holds no notice of the C runtime"
sed 's/$/\r/' "$root/LICENSE" | cmp -s - "$unpacked/LICENSE.txt" ||
  fail "LICENSE.txt is not the project's licence"
grep -q '65001' "$unpacked/README.txt" || fail "README.txt does not say how to open the CSV"
echo "zip: the .exe, README.txt, LICENSE.txt and the runtime's notices, text in CR LF"
