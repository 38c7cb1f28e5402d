#!/bin/bash
# SPDX-License-Identifier: MIT
# Checks the manual pages a build made: man formats each without a warning,
# and the English page in the C locale too, where an output device without
# Cyrillic letters would drop the Russian texts it names (the page gives
# them transliterated there). Usage: check-manual.sh BUILD
set -euo pipefail
build=$1
status=0
check() {  # locale page
  local warnings
  warnings=$(LC_ALL=$1 MANWIDTH=80 man --warnings -l "$2" 2>&1 >/dev/null)
  if [ -n "$warnings" ]; then
    echo "$2 in the locale $1:" >&2
    echo "$warnings" | sed 's/^/  /' >&2
    status=1
  fi
}
check C "$build/man/man1/magcircuit.1"
for page in "$build"/man/man1/magcircuit.1 "$build"/man/*/man1/magcircuit.1; do
  check C.UTF-8 "$page"
done
[ $status = 0 ] && echo "manual pages: no warning, the English one in the C locale too"
exit $status
