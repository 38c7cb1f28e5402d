#!/bin/bash
# SPDX-License-Identifier: MIT
# Runs a Windows program under Wine the way the tests need it: a prefix of
# the tests' own outside the repository (made on first use), no messages
# from Wine itself, no display, UTF-8 through the terminal.
# `wine-run.sh --prepare` only makes the prefix (and waits for Wine to settle).
set -euo pipefail
export WINEPREFIX=${WINEPREFIX:-/tmp/magcircuit-wine-$(id -u)}
export WINEDEBUG=${WINEDEBUG:--all}
# No Mono, no Gecko, and no sound driver: a machine without a sound card
# would have the sound library complain on the terminal.
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml,winealsa.drv=}
export LANG=${LANG:-C.UTF-8}
unset DISPLAY
wine=/usr/lib/wine/wine64
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  # Several tests may start at once: one of them makes the prefix.
  mkdir -p "$(dirname "$WINEPREFIX")"
  (
    flock 9
    if [ ! -f "$WINEPREFIX/system.reg" ]; then
      wineboot -i </dev/null >/dev/null 2>&1 || true
      wineserver -w || true
    fi
  ) 9>"$WINEPREFIX.lock"
fi
[ "${1:-}" = --prepare ] && exit 0
exec "$wine" "$@"
