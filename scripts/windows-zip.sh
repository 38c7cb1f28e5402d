#!/bin/bash
# SPDX-License-Identifier: MIT
# Makes the Windows zip for students: magcircuit.exe, README.txt, LICENSE.txt
# and the notices of the runtime linked into the .exe, the text files with
# CR LF line ends. Byte-reproducible: fixed order, every time
# SOURCE_DATE_EPOCH (or the last commit's), no owner or extra time fields.
# Usage: windows-zip.sh ZIP EXE README LICENSE MINGW_COPYRIGHT
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/scripts/source-date-epoch.sh"
zip=$(realpath -m "$1")
exe=$2 readme=$3 licence=$4 copyright=$5
fail() { echo "windows-zip.sh: $*" >&2; exit 1; }
[ -f "$copyright" ] || fail "no $copyright (Debian's mingw-w64-common)"

stage=$zip.stage
rm -rf "$stage" "$zip"
mkdir -p "$stage"
crlf() { sed -e 's/\r$//' -e 's/$/\r/' "$1" >"$2"; }
install -m 0755 "$exe" "$stage/magcircuit.exe"
crlf "$readme" "$stage/README.txt"
crlf "$licence" "$stage/LICENSE.txt"
awk -f "$root/packaging/windows/runtime-notice.awk" "$copyright" >"$stage/notice"
grep -q '^Files: mingw-w64-libraries/winpthreads/' "$stage/notice" ||
  fail "no winpthreads notice in $copyright"
crlf "$stage/notice" "$stage/LICENSE-mingw-w64.txt"
rm "$stage/notice"
chmod 0644 "$stage"/*.txt
touch -d "@$SOURCE_DATE_EPOCH" "$stage"/*
files=(magcircuit.exe README.txt LICENSE.txt LICENSE-mingw-w64.txt)
(cd "$stage" && zip -q -X -D -9 "$zip" "${files[@]}")
rm -rf "$stage"
