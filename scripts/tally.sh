#!/bin/bash
# SPDX-License-Identifier: MIT
# The closing line of make test, over every test and check it ran. Each
# tally file holds lines "passed failed skipped": scripts/run-tests.sh
# writes one per run of a test build, and `tally.sh check` one per check.
#   tally.sh check TALLY COMMAND...  runs a check and counts it
#   tally.sh close TALLY...          prints "N passed, F failed[, S skipped]"
set -euo pipefail
case ${1:-} in
  check)
    tally=$2
    shift 2
    status=0
    "$@" || status=$?
    if [ $status = 0 ]; then echo "1 0 0"; else echo "0 1 0"; fi >>"$tally"
    exit $status
    ;;
  close)
    shift
    cat "$@" | awk '
      { passed += $1; failed += $2; skipped += $3 }
      END {
        line = passed " passed, " failed " failed"
        if (skipped > 0) line = line ", " skipped " skipped"
        print line
        exit failed > 0
      }'
    ;;
  *)
    echo "usage: tally.sh check TALLY COMMAND... | close TALLY..." >&2
    exit 2
    ;;
esac
