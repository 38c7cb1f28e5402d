#!/bin/bash
# SPDX-License-Identifier: MIT
# `make test` runs this first with --before and last with --after: every
# test writes only inside a scratch folder of its own, so the home folder
# of whoever runs the tests must show no new entry where programs put
# theirs (the home folder itself, Documents, the XDG config, cache, data
# and state folders) and no file of the program's (magcircuit*) written
# since the start. Usage: check-home.sh --before|--after RECORD
set -euo pipefail
mode=${1:-} record=${2:-}
[ -n "$record" ] && { [ "$mode" = --before ] || [ "$mode" = --after ]; } ||
  { echo "usage: check-home.sh --before|--after RECORD" >&2; exit 2; }
home=${HOME:?}

# The folders where programs put their files and folders.
folders=("$home" "${XDG_DOCUMENTS_DIR:-$home/Documents}" "${XDG_CONFIG_HOME:-$home/.config}"
  "${XDG_CACHE_HOME:-$home/.cache}" "${XDG_DATA_HOME:-$home/.local/share}"
  "${XDG_STATE_HOME:-$home/.local/state}")
entries() {
  local folder
  for folder in "${folders[@]}"; do
    if [ -d "$folder" ]; then find "$folder" -mindepth 1 -maxdepth 1 -print; fi
  done | sort -u
}
# The program's files in those folders written since the record.
written() {
  local folder
  for folder in "${folders[@]}"; do
    if [ -d "$folder" ]; then find "$folder" -mindepth 1 -maxdepth 1 -type f -name 'magcircuit*' -newer "$record" -print; fi
  done | sort -u
}

if [ "$mode" = --before ]; then
  mkdir -p "$(dirname "$record")"
  entries >"$record"
  exit 0
fi
[ -f "$record" ] || { echo "check-home.sh: no record $record (run --before first)" >&2; exit 2; }
found=$({ entries | comm -13 "$record" -; written; } | sort -u)
if [ -n "$found" ]; then
  echo "check-home.sh: the tests wrote into the home folder $home:" >&2
  echo "$found" | sed 's/^/  /' >&2
  exit 1
fi
echo "home folder: no test wrote into $home"
