#!/bin/bash
# SPDX-License-Identifier: MIT
# Checks that every test of a test build carries a label for its kind (see
# tests/CMakeLists.txt), so `ctest -L KIND` and make check find it. Prints
# each test without one and fails if there is one. The argument is the
# test build folder.
set -euo pipefail
build=${1:-build-test}
kinds='^(model|terminal|e2e|wine|web|package|fuzz)$'
unlabelled=$(ctest --test-dir "$build" -N -LE "$kinds" | grep -E '^ *Test +#' || true)
if [ -n "$unlabelled" ]; then
  echo "tests without a label for their kind (model, terminal, e2e, wine, web, package, fuzz):" >&2
  echo "$unlabelled" >&2
  exit 1
fi
echo "test labels: ok"
