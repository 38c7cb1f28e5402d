#!/bin/bash
# SPDX-License-Identifier: MIT
# The self-test of the test gate (scripts/run-tests.sh) over the fixture
# tests of tests/gate, in a scratch folder of its own: a model test that
# fails its first run fails the gate and gets no second run; a timing test
# that fails its first run passes on its second and is listed at the end;
# one that fails both runs fails the gate and is not listed.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
build="$scratch/build"
out="$scratch/out"
cmake -S "$root/tests/gate" -B "$build" >/dev/null
failures=0
fail() {
  echo "gate self-test: $*" >&2
  sed 's/^/    | /' "$out" >&2
  failures=$((failures + 1))
}

# Runs the gate over the fixtures chosen by the ctest options given, each
# with no runs counted yet; sets `gate` to its exit status.
gate() {
  rm -rf "$build/runs"
  gate=0
  JOBS=2 bash "$root/scripts/run-tests.sh" "$build" "$@" >"$out" 2>&1 || gate=$?
}
runs() { wc -l <"$build/runs/$1"; }
# The list closes the run: its heading, then exactly the names given.
listedAtTheEnd() {
  local expected
  expected=$(printf 'Tests that passed only on their second try:\n'; printf '  %s\n' "$@")
  [ "$(tail -n $(($# + 1)) "$out")" = "$expected" ]
}
listed() { grep -qx "  $1" "$out"; }

gate -E '^e2e_always_fails$'
[ "$gate" != 0 ] || fail "a model test that failed its first run passed the gate"
[ "$(runs model_fails_first)" = 1 ] || fail "a model test ran $(runs model_fails_first) times"
[ "$(runs e2e_fails_first)" = 2 ] || fail "a flaky timing test ran $(runs e2e_fails_first) times"
[ "$(runs e2e_passes)" = 1 ] || fail "a passing timing test ran $(runs e2e_passes) times"
listedAtTheEnd e2e_fails_first || fail "the flaky timing test is not listed at the end"

gate -E '^(model_fails_first|e2e_always_fails)$'
[ "$gate" = 0 ] || fail "a timing test that passed its second run failed the gate"
listedAtTheEnd e2e_fails_first || fail "the flaky timing test is not listed at the end"

gate -R '^(model_passes|e2e_passes|e2e_always_fails)$'
[ "$gate" != 0 ] || fail "a timing test that failed both runs passed the gate"
[ "$(runs e2e_always_fails)" = 2 ] || fail "a failing timing test ran $(runs e2e_always_fails) times"
! listed e2e_always_fails || fail "a test that failed both runs is listed as passed"

gate -R '^(model_passes|e2e_passes)$'
[ "$gate" = 0 ] || fail "passing tests failed the gate"
[ "$(tail -n 1 "$out")" = "No test needed a second try." ] || fail "the run does not end by saying none was retried"

[ "$failures" = 0 ] || exit 1
echo "test gate: a flaky model test fails it, a flaky timing test passes on its second try and is listed"
