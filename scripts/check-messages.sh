#!/bin/bash
# SPDX-License-Identifier: MIT
# Checks that every message the program marks with tr("...") has a
# translation in each po/*.po, and that each catalogue compiles cleanly.
# With --update, merges the new messages into the catalogues first (to be
# translated by hand).
set -euo pipefail
cd "$(dirname "$0")/.."
template=$(mktemp --suffix=.pot)
trap 'rm -f "$template"' EXIT
find src \( -name '*.cpp' -o -name '*.h' \) | sort >"$template.files"
xgettext --language=C++ --from-code=UTF-8 --keyword=tr --add-comments=TRANSLATORS \
  --sort-by-file --files-from="$template.files" -o "$template"
rm -f "$template.files"
status=0
for po in po/*.po; do
  if [ "${1:-}" = --update ]; then
    msgmerge --quiet --update --backup=none --no-fuzzy-matching "$po" "$template"
  fi
  msgfmt --check --output-file=/dev/null "$po" || status=1
  # Every message in the code is translated (a translation no longer used
  # is only warned about).
  msgcmp "$po" "$template" || status=1
done
[ $status = 0 ] && echo "message catalogues: ok"
exit $status
