#!/bin/bash
# SPDX-License-Identifier: MIT
# Builds the Windows release (magcircuit.exe and its zip) twice, in two
# folders, and checks it: both builds give the same bytes; the .exe's header
# holds no link time; the zip holds the .exe, README.txt, LICENSE.txt and
# the MinGW-w64 runtime's notices, in that order, the text files with CR LF
# line ends. Usage: windows-package-check.sh [OUT]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=$(realpath -m "${1:-$root/build-windows-check}")
jobs=${JOBS:-$(nproc)}
fail() { echo "windows-package-check: $*" >&2; exit 1; }

rm -rf "$out"
for build in first second; do
  cmake -S "$root" -B "$out/$build" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" \
    -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build "$out/$build" -j "$jobs" --target magcircuit windows_zip >/dev/null
done
zip=$(cd "$out/first" && ls magcircuit-*-windows.zip)
for file in magcircuit.exe "$zip"; do
  cmp -s "$out/first/$file" "$out/second/$file" || fail "two builds differ: $file"
done
echo "reproducible: magcircuit.exe and $zip byte-identical"

stamp=$(x86_64-w64-mingw32-objdump -p "$out/first/magcircuit.exe" | sed -n 's/^Time\/Date[[:space:]]*//p')
[ "$stamp" = "Thu Jan  1 00:00:00 1970" ] || fail "the .exe's header holds a link time: $stamp"

listed=$(unzip -Z1 "$out/first/$zip" | tr '\n' ' ')
[ "$listed" = "magcircuit.exe README.txt LICENSE.txt LICENSE-mingw-w64.txt " ] ||
  fail "the zip holds: $listed"
unpacked=$out/unpacked
unzip -q -d "$unpacked" "$out/first/$zip"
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
