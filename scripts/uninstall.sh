#!/bin/bash
# SPDX-License-Identifier: MIT
# Removes what `make install` put under DESTDIR/PREFIX: exactly the files the
# install rules of BUILD name (found by installing them once into a scratch
# folder), then the program's own documentation folder when it is empty.
# Usage: uninstall.sh BUILD PREFIX   (DESTDIR from the environment)
set -euo pipefail
build=$1
prefix=$2
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
DESTDIR="$stage" cmake --install "$build" --prefix "$prefix" >/dev/null
(cd "$stage" && find . \( -type f -o -type l \) -printf '%P\n') | sort | while IFS= read -r file; do
  target="${DESTDIR:-}/$file"
  if [ -e "$target" ] || [ -L "$target" ]; then
    rm -f "$target"
    echo "removed $target"
  fi
done
doc="${DESTDIR:-}$prefix/share/doc/magcircuit"
[ -d "$doc" ] && rmdir --ignore-fail-on-non-empty "$doc"
exit 0
