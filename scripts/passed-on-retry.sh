#!/bin/bash
# SPDX-License-Identifier: MIT
# Reads the output of a ctest run with --repeat until-pass and names each
# test that failed its first try and passed a later one; says so when none
# did. Usage: passed-on-retry.sh CTEST-LOG
set -euo pipefail
retried=$(awk '
  # A result line: "[i/n ]Test #k: NAME ....   Passed   0.12 sec", or
  # "***Failed", "***Timeout", "***Exception: ..." in its place.
  match($0, /Test +#[0-9]+: /) {
    name = substr($0, RSTART + RLENGTH)
    sub(/ .*/, "", name)
    passed = ($0 ~ / Passed +[0-9.]+ sec/)
    if (!(name in first)) {
      first[name] = passed
    } else if (passed && !first[name] && !(name in listed)) {
      listed[name] = 1
      print "  " name
    }
  }' "$1")
if [ -n "$retried" ]; then
  echo "Tests that passed only on their second try:"
  echo "$retried"
else
  echo "No test needed a second try."
fi
