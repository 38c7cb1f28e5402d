#!/bin/bash
# SPDX-License-Identifier: MIT
# The self-test of the include graph's checks (scripts/check-includes.sh and
# scripts/check-layout-table.sh), run by make test, against fixture trees of
# three layers: each case changes one thing in a tree that passes and
# expects both checks' verdict.
set -euo pipefail
scripts=$(cd "$(dirname "$0")/../.." && pwd)/scripts
scratch=$(mktemp -d "${TMPDIR:-/tmp}/magcircuit-check-layers-test.XXXXXX")
trap 'rm -rf "$scratch"' EXIT

# A tree that passes: low, middle over low, top over middle.
fixture() {  # folder
  mkdir -p "$1/src/low" "$1/src/middle" "$1/src/top"
  printf '#pragma once\n' >"$1/src/low/low.h"
  printf '#include "low/low.h"\n' >"$1/src/middle/middle.h"
  printf '#include "middle/middle.h"\n' >"$1/src/top/top.cpp"
  printf '# a graph\nlow:\nmiddle: low\ntop: middle\n' >"$1/src/layers.txt"
  {
    echo '| Folder | Job | May include |'
    echo '|---|---|---|'
    echo '| `src/low` | the bottom | nothing |'
    echo '| `src/middle` | the middle | `low` |'
    echo '| `src/top` | the top | `middle` |'
  } >"$1/README.md"
}

# name | includes check's status | table check's status | the change
cases=(
  "the tree as drawn|0|0|true"
  "an include from above|1|0|printf '#include \"top/top.h\"\\n' >>src/low/low.h; touch src/top/top.h"
  "an include the graph does not name|1|0|printf '#include \"low/low.h\"\\n' >>src/top/top.cpp"
  "an allowed relation no file makes|1|1|sed -i 's/^top: middle\$/top: middle low/' src/layers.txt"
  "a folder with no line|1|1|mkdir src/side && touch src/side/side.cpp"
  "a table row that shows another line|0|1|sed -i 's/the top | .middle. |/the top | \`low\` |/' README.md"
)
failures=0
for entry in "${cases[@]}"; do
  IFS='|' read -r name includes table change <<<"$entry"
  tree=$(mktemp -d "$scratch/tree.XXXXXX")
  fixture "$tree"
  (cd "$tree" && eval "$change")
  got_includes=0
  bash "$scripts/check-includes.sh" "$tree" >/dev/null 2>&1 || got_includes=$?
  got_table=0
  bash "$scripts/check-layout-table.sh" "$tree" >/dev/null 2>&1 || got_table=$?
  if [ "$got_includes" != "$includes" ] || [ "$got_table" != "$table" ]; then
    echo "check-layers-test: $name: includes check $got_includes, table check $got_table;" \
      "expected $includes and $table" >&2
    failures=$((failures + 1))
  fi
done
[ $failures = 0 ] || exit 1
echo "include graph checks: an include it does not allow, a relation no file makes and a stale table row each fail"
