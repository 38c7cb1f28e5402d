#!/bin/bash
# SPDX-License-Identifier: MIT
# Checks the README's layout table (its rows "| `src/...` | job | may
# include |"): a row for every folder of src/ and none for a folder that is
# gone, and each row's last column showing the folder's line of the include
# graph (src/layers.txt) as it stands. Prints each fault and fails if there
# is one; with --update, rewrites the last columns from the graph instead.
# The tree to check is the argument after the option (the repository by
# default).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
update=0
[ "${1:-}" = --update ] && { update=1; shift; }
root=${1:-$here/..}
cd "$root/src"
source "$here/layer-graph.sh"
cd ..

# A graph line as the table shows it: `a`, `b`, or "nothing".
shown() {  # folder
  local entries=${allowed[$1]:-} text=""
  for entry in $entries; do text+="${text:+, }\`$entry\`"; done
  echo "${text:-nothing}"
}

if [ $update = 1 ]; then
  tmp=$(mktemp)
  while IFS= read -r line; do
    if [[ $line =~ ^\|\ \`src/([^\`]*)\`\ \|(.*)\|\ [^|]*\ \|$ ]] && [[ -v allowed[${BASH_REMATCH[1]}] ]]; then
      line="| \`src/${BASH_REMATCH[1]}\` |${BASH_REMATCH[2]}| $(shown "${BASH_REMATCH[1]}") |"
    fi
    printf '%s\n' "$line"
  done <README.md >"$tmp"
  cat "$tmp" >README.md
  rm -f "$tmp"
fi

folders=$(find src -mindepth 1 -type d | sort)
rows=$(sed -n 's/^| `\(src\/[^`]*\)` |.*/\1/p' README.md | sort)
status=0
for folder in $(comm -23 <(echo "$folders") <(echo "$rows")); do
  echo "README.md: the layout table has no row for $folder" >&2
  status=1
done
for row in $(comm -13 <(echo "$folders") <(echo "$rows")); do
  echo "README.md: the layout table has a row for $row, which is no folder of src/" >&2
  status=1
done
while IFS=$'\t' read -r folder column; do
  expected=$(shown "$folder")
  if [ "$column" != "$expected" ]; then
    echo "README.md: the row of src/$folder says it may include \"$column\"; src/layers.txt: \"$expected\"" >&2
    echo "  (scripts/check-layout-table.sh --update writes it)" >&2
    status=1
  fi
done < <(sed -n 's/^| `src\/\([^`]*\)` |.*| \([^|]*\) |$/\1\t\2/p' README.md)
[ $status = 0 ] && echo "layout table: ok, as src/layers.txt draws the layers"
exit $status
