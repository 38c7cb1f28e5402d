#!/bin/bash
# SPDX-License-Identifier: MIT
# The self-test of the test gate (scripts/run-tests.sh) over the fixture
# tests of tests/gate, in a scratch folder of its own: a model test that
# fails its first run fails the gate and gets no second run; a timing test
# that fails its first run passes on its second and is listed at the end;
# one that fails both runs fails the gate and is not listed. A test skipped
# for a package the list does not name optional, or for no reason, fails
# the gate; and, run by root, the run as a user who is not root
# (scripts/run-unprivileged.sh) fails on a test that needs root without
# saying so.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
build="$scratch/build"
out="$scratch/out"
cmake -S "$root/tests/gate" -B "$build" >/dev/null
# The self-test's own list of allowed skips, in the build, which the run
# as another user sees.
export GATE_ALLOWED_SKIPS="$build/allowed-skips.txt"
cat >"$GATE_ALLOWED_SKIPS" <<'LIST'
optional magcircuit-gate-optional a package the fixtures may go without
root model_says_it_needs_root it reads a file only root may read
LIST
failures=0
fail() {
  echo "gate self-test: $*" >&2
  sed 's/^/    | /' "$out" >&2
  failures=$((failures + 1))
}

# Runs the gate over the fixtures chosen by the ctest options given, each
# with no runs counted yet; sets `gate` to its exit status.
gate() {
  fresh_runs
  gate=0
  JOBS=2 bash "$root/scripts/run-tests.sh" "$build" "$@" >"$out" 2>&1 || gate=$?
}
# The same as a user who is not root, from root.
gate_unprivileged() {
  fresh_runs
  gate=0
  JOBS=2 GATE_EXCLUDE_LABELS= bash "$root/scripts/run-unprivileged.sh" "$build" "$@" >"$out" 2>&1 || gate=$?
}
# The counts of runs, which any user may add to.
fresh_runs() {
  rm -rf "$build/runs"
  mkdir -m 1777 "$build/runs"
}
runs() { wc -l <"$build/runs/$1"; }
# The list closes the run: its heading, then exactly the names given.
listedAtTheEnd() {
  local expected
  expected=$(printf 'Tests that passed only on their second try:\n'; printf '  %s\n' "$@")
  [ "$(tail -n $(($# + 1)) "$out")" = "$expected" ]
}
listed() { grep -qx "  $1" "$out"; }

gate -R '^(model_passes|model_fails_first|e2e_passes|e2e_fails_first)$'
[ "$gate" != 0 ] || fail "a model test that failed its first run passed the gate"
[ "$(runs model_fails_first)" = 1 ] || fail "a model test ran $(runs model_fails_first) times"
[ "$(runs e2e_fails_first)" = 2 ] || fail "a flaky timing test ran $(runs e2e_fails_first) times"
[ "$(runs e2e_passes)" = 1 ] || fail "a passing timing test ran $(runs e2e_passes) times"
listedAtTheEnd e2e_fails_first || fail "the flaky timing test is not listed at the end"

gate -R '^(model_passes|e2e_passes|e2e_fails_first)$'
[ "$gate" = 0 ] || fail "a timing test that passed its second run failed the gate"
listedAtTheEnd e2e_fails_first || fail "the flaky timing test is not listed at the end"

gate -R '^(model_passes|e2e_passes|e2e_always_fails)$'
[ "$gate" != 0 ] || fail "a timing test that failed both runs passed the gate"
[ "$(runs e2e_always_fails)" = 2 ] || fail "a failing timing test ran $(runs e2e_always_fails) times"
! listed e2e_always_fails || fail "a test that failed both runs is listed as passed"

gate -R '^(model_passes|e2e_passes)$'
[ "$gate" = 0 ] || fail "passing tests failed the gate"
[ "$(tail -n 1 "$out")" = "No test needed a second try." ] || fail "the run does not end by saying none was retried"

# Skips: for an optional package allowed and named; for a missing one, or
# for no reason, a failure of the gate, timing tests as the others.
gate -R '^(model_passes|model_needs_optional_package)$'
[ "$gate" = 0 ] || fail "a test skipped for an optional package failed the gate"
grep -qx 'skipped: model_needs_optional_package (needs the package magcircuit-gate-optional)' "$out" ||
  fail "the skip for an optional package is not named"
closing=$(bash "$root/scripts/tally.sh" close "$build/Testing/tally.txt")
[ "$closing" = "1 passed, 0 failed, 1 skipped" ] || fail "the closing line reads '$closing'"
for fixture in model_needs_missing_package e2e_needs_missing_package model_skips_silently; do
  gate -R "^(model_passes|$fixture)\$"
  [ "$gate" != 0 ] || fail "$fixture passed the gate"
  grep -q "^skipped, which fails the run: $fixture " "$out" || fail "the gate does not name $fixture"
done

# Root and not root: only root runs the tests as another user.
if [ "$(id -u)" = 0 ]; then
  gate -R '^(model_reads_as_root|model_says_it_needs_root|model_says_it_needs_root_unlisted)$'
  [ "$gate" = 0 ] || fail "the tests that need root failed as root"
  gate_unprivileged -R '^(model_passes|model_reads_as_root)$'
  [ "$gate" != 0 ] || fail "a test that needs root without saying so passed the run as a user who is not root"
  grep -q 'model_reads_as_root (Failed)' "$out" || fail "the run as a user who is not root does not name model_reads_as_root"
  gate_unprivileged -R '^(model_passes|model_says_it_needs_root)$'
  [ "$gate" = 0 ] || fail "a listed test that says it needs root failed the run as a user who is not root"
  [ "$(runs model_says_it_needs_root)" = 1 ] || fail "the listed test that needs root ran $(runs model_says_it_needs_root) times"
  gate_unprivileged -R '^model_says_it_needs_root_unlisted$'
  [ "$gate" != 0 ] || fail "an unlisted test that says it needs root passed the run as a user who is not root"
  checked_unprivileged="; the run as a user who is not root fails on a test that needs root"
else
  checked_unprivileged="; the run as a user who is not root is root's to make, and not checked here"
fi

[ "$failures" = 0 ] || exit 1
echo "test gate: a flaky model test fails it, a flaky timing test passes on its second try and is listed;" \
  "a skip for a package not named optional fails it$checked_unprivileged"
