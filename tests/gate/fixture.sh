#!/bin/sh
# SPDX-License-Identifier: MIT
# One fixture test: adds a line to its count of runs (the file given), then
# passes, fails, fails only when this is its first run, or skips (exit 77)
# as a test does that needs a package, needs root, or says no reason.
# Usage: fixture.sh RUNS-FILE OUTCOME [PACKAGE]
set -eu
mkdir -p "$(dirname "$1")"
echo run >>"$1"
case $2 in
  passes) exit 0 ;;
  fails) exit 1 ;;
  fails-first) [ "$(wc -l <"$1")" -gt 1 ] ;;
  # Skips when the package's marker file is missing, as a test that needs
  # a program looks for it.
  needs-package)
    [ -e "/usr/share/doc/$3" ] && exit 0
    echo "needs the package $3"
    exit 77
    ;;
  skips-silently) exit 77 ;;
  # Reads a file only root may read, without asking who runs it.
  reads-as-root) head -c 1 /etc/shadow >/dev/null ;;
  # The same, with the check that says so.
  says-it-needs-root)
    [ "$(id -u)" = 0 ] || { echo "needs root"; exit 77; }
    head -c 1 /etc/shadow >/dev/null
    ;;
  *) echo "fixture.sh: unknown outcome $2" >&2; exit 2 ;;
esac
