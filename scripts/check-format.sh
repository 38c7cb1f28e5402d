#!/bin/bash
# SPDX-License-Identifier: MIT
# Checks that every C++ source file of the tree is as clang-format leaves it
# under .clang-format; prints the files that are not and fails if there is
# one. `make format` formats them all.
set -euo pipefail
cd "$(dirname "$0")/.."
drifted=$(git ls-files -z '*.cpp' '*.h' |
  xargs -0 -n 20 -P "$(nproc)" sh -c '
    for file; do clang-format --dry-run --Werror "$file" >/dev/null 2>&1 || echo "$file"; done
  ' sh | sort)
if [ -n "$drifted" ]; then
  echo "not formatted as .clang-format asks (make format, or clang-format -i FILE):" >&2
  printf '  %s\n' $drifted >&2
  exit 1
fi
echo "clang-format: every source file as .clang-format asks"
