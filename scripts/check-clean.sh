#!/bin/bash
# SPDX-License-Identifier: MIT
# Run after the other targets: every folder they left that git ignores must
# be one `make clean` removes, so a clean tree is one command away.
set -euo pipefail
cd "$(dirname "$0")/.."
removed=" $(make -s -n clean | sed -n 's/^rm -rf //p' | tr '\n' ' ') "
status=0
while IFS= read -r path; do
  folder=${path%/}
  [ "$folder" != "$path" ] || continue  # files (editor backups) are no build's
  if [[ $removed != *" $folder "* ]]; then
    echo "make clean leaves $folder" >&2
    status=1
  fi
done < <(git status --ignored --porcelain=v1 | sed -n 's/^!! //p')
[ $status = 0 ] && echo "make clean: removes every build folder"
exit $status
