#!/bin/sh
# SPDX-License-Identifier: MIT
# One fixture test: adds a line to its count of runs (the file given), then
# passes, fails, or fails only when this is its first run.
# Usage: fixture.sh RUNS-FILE passes|fails|fails-first
set -eu
mkdir -p "$(dirname "$1")"
echo run >>"$1"
case $2 in
  passes) exit 0 ;;
  fails) exit 1 ;;
  fails-first) [ "$(wc -l <"$1")" -gt 1 ] ;;
  *) echo "fixture.sh: unknown outcome $2" >&2; exit 2 ;;
esac
