#!/bin/bash
# SPDX-License-Identifier: MIT
# Reads the outcome of every test from ctest's JUnit files, fails on a skip
# that tests/allowed-skips.txt (or GATE_ALLOWED_SKIPS) does not allow, and
# adds a line "passed failed skipped" to the tally file, which the closing
# line of make test sums (scripts/closing-line.sh).
#
# A test that skips says why in its output, in one of three forms:
#   needs the package NAME        allowed when the list names NAME optional
#   needs root                    allowed when the list names the test root
#                                 and this run is not root's
#   needs a user who is not root  allowed when the list names the test
#                                 non-root and this run is root's
# Usage: test-outcomes.sh TALLY JUNIT-FILE...
set -euo pipefail
tally=$1
shift
allowed=${GATE_ALLOWED_SKIPS:-$(dirname "$0")/../tests/allowed-skips.txt}
[ -f "$allowed" ] || { echo "test-outcomes.sh: no list $allowed" >&2; exit 2; }

# One line per test: its status (run, fail, notrun), its name, and the
# reason its output gives for a skip.
outcomes() {
  awk '
    function attr(line, key) {
      if (match(line, key "=\"[^\"]*\"")) return substr(line, RSTART + length(key) + 2, RLENGTH - length(key) - 3)
      return ""
    }
    /<testcase / { name = attr($0, "name"); status = attr($0, "status"); reason = "" }
    reason == "" && match($0, /needs (root|a user who is not root|the package [A-Za-z0-9.+-]+)/) {
      reason = substr($0, RSTART, RLENGTH)
    }
    # A test run again (the second try of a timing test) counts once, as it ended.
    /<\/testcase>/ { if (!(name in last)) order[++n] = name; last[name] = status "\t" name "\t" reason }
    END { for (i = 1; i <= n; i++) print last[order[i]] }
  ' "$@"
}

# Whether the list has a line of the given kind and name.
listed() { awk -v kind="$1" -v name="$2" '$1 == kind && $2 == name { found = 1 } END { exit !found }' "$allowed"; }

passed=0 failed=0 skipped=0 refused=0
root=0
[ "$(id -u)" = 0 ] && root=1
while IFS=$'\t' read -r status name reason; do
  case $status in
    run) passed=$((passed + 1)); continue ;;
    fail) failed=$((failed + 1)); continue ;;
  esac
  skipped=$((skipped + 1))
  why=""
  case $reason in
    "needs the package "*)
      listed optional "${reason#needs the package }" ||
        why="the list does not name the package optional" ;;
    "needs root")
      if [ $root = 1 ]; then why="root's run skipped it"
      elif ! listed root "$name"; then why="it is not listed as needing root"; fi ;;
    "needs a user who is not root")
      if [ $root = 0 ]; then why="a run that is not root's skipped it"
      elif ! listed non-root "$name"; then why="it is not listed as needing a user who is not root"; fi ;;
    *) why="its output says no reason of the forms the gate accepts (needs the package NAME, needs root, needs a user who is not root)" ;;
  esac
  if [ -n "$why" ]; then
    echo "skipped, which fails the run: $name (${reason:-no reason}): $why ($allowed)" >&2
    refused=$((refused + 1))
  else
    echo "skipped: $name (${reason})"
  fi
done < <(outcomes "$@")

echo "$passed $failed $skipped" >>"$tally"
[ $refused = 0 ]
