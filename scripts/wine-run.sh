#!/bin/bash
# SPDX-License-Identifier: MIT
# Runs a Windows program under Wine the way the tests need it: a prefix of
# the tests' own in build-wine/ of this tree (made on first use), no
# messages from Wine itself, no display, UTF-8 through the terminal.
# `wine-run.sh --prepare` only makes the prefix (and waits for Wine to settle);
# `wine-run.sh --documents` prints the folder that is Documents under Wine;
# `wine-run.sh --windowed PROGRAM` runs it in Wine's windowed console on the
# X display of DISPLAY (an Xvfb of the test's own), and `wine-run.sh --end`
# ends every program of the prefix.
#
# Wine's home folder is build-wine/home, made before the prefix: the prefix
# links its Documents to it, so what a program writes to Documents stays in
# this tree, never in the home folder of whoever runs the tests. The folder
# is made here, by the user who runs the tests, since Wine refuses a prefix
# that another user owns.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
state=${MAGCIRCUIT_WINE_STATE:-$root/build-wine}
export HOME=$state/home
export XDG_DOCUMENTS_DIR=$HOME/Documents
# Never the user's own prefix (WINEPREFIX), whose Documents is the real one.
export WINEPREFIX=$state/prefix
# Wine names its user, and C:\users\NAME, after USER. One short name for
# whoever runs the tests: the record names the files in Documents by their
# path, and a line longer than the 80 columns comes out garbled from Wine's
# console (the end of it over the start of its row), so with the login name
# in the path the smoke tests failed for a user named "student".
export USER=u LOGNAME=u
export WINEDEBUG=${WINEDEBUG:--all}
# No Mono, no Gecko, and no sound driver: a machine without a sound card
# would have the sound library complain on the terminal.
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml,winealsa.drv=}
export LANG=${LANG:-C.UTF-8}
windowed=0
if [ "${1:-}" = --windowed ]; then
  windowed=1
  shift
  [ -n "${DISPLAY:-}" ] || { echo "wine-run.sh --windowed: no DISPLAY" >&2; exit 1; }
else
  unset DISPLAY
fi
wine=/usr/lib/wine/wine64
mkdir -p -m 0700 "$state"
mkdir -p "$XDG_DOCUMENTS_DIR"
[ "${1:-}" = --documents ] && { echo "$XDG_DOCUMENTS_DIR"; exit 0; }
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  # Several tests may start at once: one of them makes the prefix.
  (
    flock 9
    if [ ! -f "$WINEPREFIX/system.reg" ]; then
      # Wine's own errors go to the log, to tell why if it fails.
      log=$state/wineboot.log
      boot=0 settle=0
      WINEDEBUG=err+all env -u DISPLAY wineboot -i </dev/null >"$log" 2>&1 || boot=$?
      wineserver -w || settle=$?
      if [ $boot -ne 0 ] || [ $settle -ne 0 ] || [ ! -f "$WINEPREFIX/system.reg" ]; then
        echo "wine-run.sh: Wine could not make its prefix $WINEPREFIX" \
          "(wineboot: status $boot, wineserver -w: status $settle):" >&2
        cat "$log" >&2
        exit 1
      fi
    fi
  ) 9>"$state/prefix.lock"
fi
[ "${1:-}" = --prepare ] && exit 0
[ "${1:-}" = --end ] && exec wineserver -k
if [ $windowed = 1 ]; then
  # A server still up from a run without a display would give the program
  # a desktop without one.
  wineserver -w
  exec "$wine" wineconsole "$@"
fi
exec "$wine" "$@"
