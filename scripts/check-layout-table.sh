#!/bin/bash
# SPDX-License-Identifier: MIT
# Checks that the README's layout table (its rows "| `src/...` | job | may
# include |") names every folder of src/, and no folder that is gone. Prints
# each one missing or stale and fails if there is one. The argument is the
# tree to check (the repository by default).
set -euo pipefail
root=${1:-$(dirname "$0")/..}
cd "$root"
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
[ $status = 0 ] && echo "layout table: ok"
exit $status
