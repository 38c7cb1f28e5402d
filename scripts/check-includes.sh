#!/bin/bash
# SPDX-License-Identifier: MIT
# Checks the includes of src/ against its include graph (src/layers.txt):
# a file includes only its own folder's headers and what the graph lets its
# folder include, and each relation the graph allows is one that some file
# of the folder makes, so the graph stays as the code uses it. Every folder
# with code has a line. Prints each fault and fails if there is one. The
# argument is the tree to check (the repository by default).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
cd "${1:-$here/..}/src"
source "$here/layer-graph.sh"

declare -A used=()
status=0
while IFS= read -r file; do
  folder=$(dirname "$file")
  [[ -v allowed[$folder] ]] || { echo "$file: folder $folder has no line in src/layers.txt" >&2; status=1; continue; }
  while IFS= read -r target; do
    target_folder=$(dirname "$target")
    [ "$target_folder" = "$folder" ] && continue
    ok=0
    for entry in ${allowed[$folder]}; do
      if [ "$entry" = "$target_folder" ] || [ "$entry" = "$target" ]; then
        ok=1
        used["$folder $entry"]=1
      fi
    done
    [ $ok = 1 ] || { echo "$file includes $target, which src/layers.txt does not allow $folder" >&2; status=1; }
  done < <(sed -n 's/^#include "\([^"]*\)".*/\1/p' "$file")
done < <(find . \( -name '*.cpp' -o -name '*.h' -o -name '*.h.in' \) | sed 's#^\./##' | sort)

for folder in "${!allowed[@]}"; do
  [ -d "$folder" ] || { echo "src/layers.txt: $folder is no folder of src/" >&2; status=1; continue; }
  for entry in ${allowed[$folder]}; do
    [ -e "$entry" ] || { echo "src/layers.txt: $folder may include $entry, which is not in src/" >&2; status=1; }
    [[ -v used["$folder $entry"] ]] ||
      { echo "src/layers.txt: $folder may include $entry, which no file of $folder includes" >&2; status=1; }
  done
done
[ $status = 0 ] && echo "include layers: as src/layers.txt draws them"
exit $status
