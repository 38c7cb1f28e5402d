#!/bin/bash
# SPDX-License-Identifier: MIT
# Makes the copy kept in class/: a student's table of values (the program's
# own program/space-in-row-five.csv, with the block under it naming the
# student "Сидоров С. С.", as a copy under another name would have it)
# opened by LibreOffice Calc (headless, Russian locale, the README's import
# settings) and saved again with ";" between the fields in CP1251, as a
# classmate's spreadsheet saves it. The class's --check test finds it a copy
# of the same fluxes typed by another student. Run once to make the kept
# copy; the optional test e2e.class_copy runs it into a scratch folder and
# compares.
#   make-class-copy.sh OUT_FOLDER [SCRATCH_FOLDER]
# Needs LibreOffice Calc (Debian's libreoffice-calc, an optional package:
# scripts/install-deps.sh spreadsheet).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
out=$1
if [ $# -ge 2 ]; then
  scratch=$2
else
  scratch=$(mktemp -d "${TMPDIR:-/tmp}/magcircuit-class-copy.XXXXXX")
  trap 'rm -rf "$scratch"' EXIT
fi
mkdir -p "$out" "$scratch/home" "$scratch/in" "$scratch/work"
name=copy-of-space-in-row-five
{
  cat "$here/program/space-in-row-five.csv"
  printf 'студент,Сидоров С. С.\r\nверсия,1.4\r\nдата,2027-01-04\r\n'
} >"$scratch/in/$name.csv"
HOME="$scratch/home" LANG=ru_RU.UTF-8 LC_ALL=ru_RU.UTF-8 \
  soffice -env:UserInstallation="file://$scratch/profile" --headless \
  --infilter="CSV:44,34,76,1,,1033" \
  --convert-to "csv:Text - txt - csv (StarCalc):59,34,34,1,,1049,false,true,true" \
  --outdir "$scratch/work" "$scratch/in/$name.csv" >/dev/null 2>&1
cp "$scratch/work/$name.csv" "$out/$name.semicolon-cp1251.csv"
