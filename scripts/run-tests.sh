#!/bin/bash
# SPDX-License-Identifier: MIT
# Runs a test build's tests as make test does. Every test runs once, except
# those labelled `timing`, which wait on a real program in real time (in a
# pseudo-terminal, under Wine, in a browser): one of those that fails gets a
# second try, and the run ends with the list of tests that passed only on
# it, also kept in BUILD/Testing/passed-on-retry.txt. A test that fails both
# tries, or any other test that fails, fails the run.
# Every skipped test must have a reason the gate allows
# (scripts/test-outcomes.sh), and the run adds its counts to
# BUILD/Testing/tally.txt for make test's closing line. A set with no test
# in it is not run.
# Usage: run-tests.sh BUILD [CTEST-OPTIONS...]; JOBS sets ctest's -j, and
# GATE_EXCLUDE_LABELS (a regular expression's alternatives, "wine|web")
# leaves out the tests with those labels (ctest heeds only one -LE).
set -uo pipefail
build=$1
shift
jobs=${JOBS:-$(nproc)}
here=$(dirname "$0")
status=0
testing="$(cd "$build" && pwd)/Testing"
mkdir -p "$testing"
rm -f "$testing"/outcomes-*.xml "$testing/tally.txt"

exclude=${GATE_EXCLUDE_LABELS:+|$GATE_EXCLUDE_LABELS}
# Whether ctest finds a test with the options given.
any() { ! ctest --test-dir "$build" -N "$@" | grep -q '^Total Tests: 0$'; }

# The fixtures' set-up steps (the browser page's build) are run here with
# the rest, once, and not added again to the second run.
if any -LE "^(timing$exclude)\$" "$@"; then
  ctest --test-dir "$build" --output-on-failure -j "$jobs" -LE "^(timing$exclude)\$" \
    --output-junit "$testing/outcomes-once.xml" "$@" || status=1
fi

list="$testing/passed-on-retry.txt"
only_timing=(-L '^timing$')
[ -z "$exclude" ] || only_timing+=(-LE "^(${exclude#|})\$")
if any "${only_timing[@]}" "$@"; then
  log="$testing/timing-tests.log"
  ctest --test-dir "$build" --output-on-failure -j "$jobs" "${only_timing[@]}" -FS '.*' \
    --repeat until-pass:2 --output-junit "$testing/outcomes-timing.xml" "$@" | tee "$log"
  [ "${PIPESTATUS[0]}" = 0 ] || status=1
  bash "$here/passed-on-retry.sh" "$log" >"$list"
else
  echo "No test needed a second try." >"$list"
fi

outcomes=("$testing"/outcomes-*.xml)
if [ -e "${outcomes[0]}" ]; then
  bash "$here/test-outcomes.sh" "$testing/tally.txt" "${outcomes[@]}" || status=1
else
  echo "run-tests.sh: no test in $build matches ${*:-}" >&2
  status=1
fi
echo
cat "$list"
exit $status
