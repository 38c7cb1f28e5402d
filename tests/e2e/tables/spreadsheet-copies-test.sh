#!/bin/bash
# SPDX-License-Identifier: MIT
# The optional test e2e.spreadsheet_copies: the copies kept in spreadsheet/
# are what LibreOffice Calc makes of the program's tables today, so the
# checker's tests read what a teacher's spreadsheet really saves. Needs
# LibreOffice Calc, the optional package libreoffice-calc
# (scripts/install-deps.sh spreadsheet); without it the test says so and
# is reported as skipped (status 77).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
if ! command -v soffice >/dev/null; then
  echo "e2e.spreadsheet_copies needs the package libreoffice-calc (LibreOffice Calc;" \
    "optional: scripts/install-deps.sh spreadsheet): not run" >&2
  exit 77
fi
scratch=$(mktemp -d "${TMPDIR:-/tmp}/magcircuit-copies.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
bash "$here/make-spreadsheet-copies.sh" "$scratch/copies" "$scratch/work"
diff -r "$here/spreadsheet" "$scratch/copies"
echo "the kept spreadsheet copies are LibreOffice's own: ok"
