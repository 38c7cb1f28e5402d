#!/bin/bash
# SPDX-License-Identifier: MIT
# The optional test e2e.class_copy: the copy kept in class/ is what
# LibreOffice Calc makes of a student's table today. Needs LibreOffice Calc,
# the optional package libreoffice-calc (scripts/install-deps.sh
# spreadsheet); without it the test says so and is reported as skipped
# (status 77).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
if ! command -v soffice >/dev/null; then
  echo "e2e.class_copy needs the package libreoffice-calc (LibreOffice Calc, optional:" \
    "scripts/install-deps.sh spreadsheet): not run" >&2
  exit 77
fi
scratch=$(mktemp -d "${TMPDIR:-/tmp}/magcircuit-class-copy.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
bash "$here/make-class-copy.sh" "$scratch/copies" "$scratch/work"
diff -r "$here/class" "$scratch/copies"
echo "the kept class copy is LibreOffice's own: ok"
