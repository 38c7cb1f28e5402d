#!/bin/bash
# SPDX-License-Identifier: MIT
# Makes the spreadsheet copies of the program's tables kept in spreadsheet/:
# each table opened by LibreOffice Calc (headless, Russian locale, default
# settings but the import's English number format) and saved again as a
# teacher's copy would be, with "," and with ";" between the fields, in
# UTF-8 and in CP1251. Run once to make the kept copies; the optional test
# e2e.spreadsheet_copies runs it into a scratch folder and compares.
#   make-spreadsheet-copies.sh OUT_FOLDER [SCRATCH_FOLDER]
# Needs LibreOffice Calc (Debian's libreoffice-calc, an optional package:
# scripts/install-deps.sh spreadsheet).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
out=$1
if [ $# -ge 2 ]; then
  scratch=$2
else
  scratch=$(mktemp -d "${TMPDIR:-/tmp}/magcircuit-copies.XXXXXX")
  trap 'rm -rf "$scratch"' EXIT
fi
mkdir -p "$out" "$scratch/home"
# The tables the copies are made of.
tables=(space-in-row-five row-limit)
# Field separator and character set as the CSV filter numbers them
# (44 ",", 59 ";"; 76 UTF-8, 34 CP1251).
declare -A forms=([comma-utf8]="44,34,76" [comma-cp1251]="44,34,34" [semicolon-utf8]="59,34,76"
                  [semicolon-cp1251]="59,34,34")
for table in "${tables[@]}"; do
  for form in "${!forms[@]}"; do
    work="$scratch/$form"
    mkdir -p "$work"
    # Read as the README tells a student to open the file: UTF-8, ","
    # between fields, English (USA) numbers; saved with the Russian
    # locale's number format (1049) and "save cell contents as shown".
    HOME="$scratch/home" LANG=ru_RU.UTF-8 LC_ALL=ru_RU.UTF-8 \
      soffice -env:UserInstallation="file://$scratch/profile" --headless \
      --infilter="CSV:44,34,76,1,,1033" \
      --convert-to "csv:Text - txt - csv (StarCalc):${forms[$form]},1,,1049,false,true,true" \
      --outdir "$work" "$here/program/$table.csv" >/dev/null 2>&1
    cp "$work/$table.csv" "$out/$table.$form.csv"
  done
done
