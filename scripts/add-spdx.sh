#!/bin/bash
# Puts "SPDX-License-Identifier: MIT" at the top of every source file the
# repository tracks, as a comment of the file's own kind (after a #! line).
# A file that already has the line within its first lines is left as it is,
# so running it again changes nothing. With --check, changes nothing and
# lists the files without the line (failing if there is any).
set -euo pipefail
cd "$(dirname "$0")/.."
tag="SPDX-License-Identifier: MIT"

# The comment that carries the line in FILE, or nothing for files that are
# data rather than source (package templates, fuzzing inputs, lock files).
comment_for() {
  case "$1" in
    packaging/deb/* | fuzz/corpus/* | fuzz/regressions/* | *.json | *.md | LICENSE | .gitignore | .clang-format) ;;
    *.cpp | *.h | *.h.in | *.js | *.mjs) echo "// $tag" ;;
    *.sh | *.py | *.cmake | */CMakeLists.txt | CMakeLists.txt | Makefile | .ci/* | *.po) echo "# $tag" ;;
    *.1.in | *.1) echo ".\\\" $tag" ;;
    *.html) echo "<!-- $tag -->" ;;
  esac
}

check=0
[ "${1:-}" = --check ] && check=1
missing=0
while IFS= read -r file; do
  [ -f "$file" ] || continue
  comment=$(comment_for "$file")
  [ -n "$comment" ] || continue
  head -n 5 "$file" | grep -q "$tag" && continue
  if [ $check = 1 ]; then
    echo "$file: no $tag line" >&2
    missing=1
    continue
  fi
  tmp=$(mktemp)
  if head -n 1 "$file" | grep -q '^#!'; then
    { head -n 1 "$file"; echo "$comment"; tail -n +2 "$file"; } >"$tmp"
  elif [[ $file == *.html ]] && head -n 1 "$file" | grep -qi '^<!doctype'; then
    { head -n 1 "$file"; echo "$comment"; tail -n +2 "$file"; } >"$tmp"
  else
    { echo "$comment"; cat "$file"; } >"$tmp"
  fi
  chmod --reference="$file" "$tmp"
  mv "$tmp" "$file"
  echo "added to $file"
done < <(git ls-files)
if [ $check = 1 ]; then
  [ $missing = 0 ] && echo "SPDX lines: ok"
  exit $missing
fi
