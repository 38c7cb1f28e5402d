#!/bin/bash
# SPDX-License-Identifier: MIT
# The self-test of the home folder gate (scripts/check-home.sh), run by
# make test before the tests, against fixture home folders: each case makes a
# home with a few entries, records it, does what a test might do, and
# expects the check to pass or fail.
set -euo pipefail
check=$(cd "$(dirname "$0")/../.." && pwd)/scripts/check-home.sh
scratch=$(mktemp -d "${TMPDIR:-/tmp}/magcircuit-check-home-test.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
later=$(($(date +%s) + 5))

# name | expected status | what happens between the record and the check
cases=(
  "nothing written|0|true"
  "a report file in Documents|1|touch Documents/magcircuit-1.csv"
  "a report file in the home folder|1|touch magcircuit-1.txt"
  "an earlier report file rewritten|1|touch -d @$later magcircuit-old.txt"
  "a browser's folder in .config|1|mkdir .config/chromium"
  "a new folder in the home folder|1|mkdir .pki"
  "a change inside a folder that was there|0|touch .cache/tool/more"
  "a build in a clone inside the home folder|0|mkdir -p magcircuit/build && touch magcircuit/build/magcircuit"
)
failures=0
for entry in "${cases[@]}"; do
  IFS='|' read -r name expected action <<<"$entry"
  home=$(mktemp -d "$scratch/home.XXXXXX")
  mkdir -p "$home/Documents" "$home/.config" "$home/.cache/tool" "$home/magcircuit"
  touch -d @$((later - 100)) "$home/magcircuit-old.txt"
  run() { env -u XDG_DOCUMENTS_DIR -u XDG_CONFIG_HOME -u XDG_CACHE_HOME -u XDG_DATA_HOME \
    -u XDG_STATE_HOME HOME="$home" bash "$check" "$@" >/dev/null 2>&1; }
  run --before "$scratch/record"
  (cd "$home" && eval "$action")
  status=0
  run --after "$scratch/record" || status=$?
  if [ "$status" != "$expected" ]; then
    echo "FAIL: $name: status $status, expected $expected" >&2
    failures=$((failures + 1))
  fi
done
[ $failures -eq 0 ] && echo "check-home.sh: every case as expected"
[ $failures -eq 0 ]
