#!/bin/bash
# SPDX-License-Identifier: MIT
# Checks that every test reads as a name in `ctest -N`: a parameterised case
# whose parameter GoogleTest cannot print shows as "N-byte object <..>", and
# a case named by its raw bytes shows control characters. Prints each such
# test and fails if there is one. The argument is the test build folder.
set -euo pipefail
build=${1:-build-test}
listing=$(ctest --test-dir "$build" -N)
unreadable=$(grep -aP -- '-byte object <|[\x00-\x08\x0b-\x1f\x7f]' <<<"$listing" || true)
if [ -n "$unreadable" ]; then
  echo "tests that do not read as names (give the case a name and a PrintTo):" >&2
  echo "$unreadable" >&2
  exit 1
fi
echo "test names: ok"
