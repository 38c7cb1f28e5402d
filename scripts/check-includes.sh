#!/bin/bash
# SPDX-License-Identifier: MIT
# Checks the layering of src/: a folder includes only itself and the folders
# below it. Prints every include that breaks the rule and fails if any does.
set -euo pipefail
cd "$(dirname "$0")/../src"

# For each folder, the folders its files may include besides its own. main
# alone joins a backend to the program. CMakeLists.txt links the layers'
# libraries in the same way.
declare -A allowed=(
  [main]="app report messages circuit texts entry core screen terminal terminal/unix terminal/windows terminal/web"
  [app]="report messages circuit texts entry core screen"
  [report]="report/posix report/windows messages circuit texts entry core screen"
  [report/posix]="report messages circuit texts entry core screen"
  [report/windows]="report messages circuit texts entry core screen"
  [messages]="circuit texts entry core screen"
  [circuit]="texts entry core screen"
  [texts]="entry core screen"
  [entry]="core screen"
  [core]="screen"
  [screen]=""
  [terminal]="screen"
  [terminal/unix]="terminal screen"
  [terminal/windows]="terminal screen"
  [terminal/web]="terminal screen"
)
# What of screen/ a backend may see: the cells, the blink, the keys, the code
# page and the Terminal interface.
backend_screen="screen/cells.h screen/attr.h screen/blink.h screen/cp866.h screen/key.h screen/terminal.h"

status=0
while IFS= read -r file; do
  folder=$(dirname "$file")
  [[ -v allowed[$folder] ]] || { echo "$file: folder $folder has no layer" >&2; status=1; continue; }
  while IFS= read -r target; do
    target_folder=$(dirname "$target")
    [ "$target_folder" = "$folder" ] && continue
    ok=0
    for a in ${allowed[$folder]}; do [ "$a" = "$target_folder" ] && ok=1; done
    if [ $ok = 1 ] && [[ $folder == terminal* ]] && [ "$target_folder" = screen ]; then
      [[ " $backend_screen " == *" $target "* ]] || ok=0
    fi
    if [ $ok = 0 ]; then
      echo "$file includes $target, which its layer may not" >&2
      status=1
    fi
  done < <(sed -n 's/^#include "\([^"]*\)".*/\1/p' "$file")
done < <(find . -name '*.cpp' -o -name '*.h' | sed 's#^\./##' | sort)
[ $status = 0 ] && echo "include layers: ok"
exit $status
