#!/bin/bash
# SPDX-License-Identifier: MIT
# Runs a test build's tests as make test does. Every test runs once, except
# those labelled `timing`, which wait on a real program in real time (in a
# pseudo-terminal, under Wine, in a browser): one of those that fails gets a
# second try, and the run ends with the list of tests that passed only on
# it, also kept in BUILD/Testing/passed-on-retry.txt. A test that fails both
# tries, or any other test that fails, fails the run.
# Usage: run-tests.sh BUILD [CTEST-OPTIONS...]; JOBS sets ctest's -j.
set -uo pipefail
build=$1
shift
jobs=${JOBS:-$(nproc)}
here=$(dirname "$0")
status=0

# The fixtures' set-up steps (the browser page's build) are run here with
# the rest, once, and not added again to the second run.
ctest --test-dir "$build" --output-on-failure -j "$jobs" -LE '^timing$' "$@" || status=1

mkdir -p "$build/Testing"
log="$build/Testing/timing-tests.log"
ctest --test-dir "$build" --output-on-failure -j "$jobs" -L '^timing$' -FS '.*' \
  --repeat until-pass:2 "$@" | tee "$log"
[ "${PIPESTATUS[0]}" = 0 ] || status=1

list="$build/Testing/passed-on-retry.txt"
bash "$here/passed-on-retry.sh" "$log" >"$list"
echo
cat "$list"
exit $status
