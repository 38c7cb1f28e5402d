#!/bin/bash
# SPDX-License-Identifier: MIT
# magcircuit.exe in Wine's windowed console, on an Xvfb display of the
# test's own: once the first screen is drawn, cell (1, 1) looks exactly as
# cell (1, 2) does (both a space, green on black), so no caret shows there.
# Needs xvfb (xvfb-run), xdotool and x11-apps (xwd); fails, naming them,
# when one is missing. Usage: windowed_console_caret_test.sh WINE_RUN EXE
set -euo pipefail
wine_run=$1 exe=$2
fail() { echo "windowed_console_caret_test: $*" >&2; exit 1; }
for tool in xvfb-run:xvfb xdotool:xdotool xwd:x11-apps python3:python3; do
  command -v "${tool%%:*}" >/dev/null || fail "needs ${tool%%:*} (Debian's ${tool##*:})"
done

if [ "$1" != --on-display ]; then
  scratch=$(mktemp -d "${TMPDIR:-/tmp}/magcircuit-windowed-XXXXXX")
  status=0
  SCRATCH=$scratch xvfb-run -a -s "-screen 0 1024x768x24" bash "$0" --on-display "$wine_run" "$exe" ||
    status=$?
  rm -rf "$scratch"
  exit $status
fi
wine_run=$2 exe=$3
"$wine_run" --windowed "$exe" >"$SCRATCH/wine.log" 2>&1 &
trap '"$wine_run" --end 2>/dev/null || true' EXIT

# Cells (1, 1), (1, 2) and (1, 20) of the window, as rows of pixels.
cells() {
  python3 - "$1" <<'PYTHON'
import struct, sys
d = open(sys.argv[1], 'rb').read()
h = struct.unpack('>25I', d[:100])
size, width, height, order, bpp, per_line, colours = h[0], h[4], h[5], h[7], h[11], h[12], h[19]
start = size + colours * 12
step = per_line // width
cw, ch = width // 80, height // 25
def cell(col):
    rows = []
    for y in range(ch):
        line = d[start + y * per_line:start + (y + 1) * per_line]
        rows.append(line[(col - 1) * cw * step:col * cw * step])
    return b''.join(rows)
print('drawn' if cell(20) != cell(2) else 'blank', 'same' if cell(1) == cell(2) else 'different')
PYTHON
}

for _ in $(seq 120); do
  window=$(xdotool search --name 'magcircuit\.exe' 2>/dev/null | head -n 1 || true)
  if [ -n "$window" ] && xwd -id "$window" -silent >"$SCRATCH/shot.xwd" 2>/dev/null; then
    read -r drawn same < <(cells "$SCRATCH/shot.xwd")
    if [ "$drawn" = drawn ]; then
      # A caret blinks: looked for over two seconds.
      for _ in $(seq 8); do
        sleep 0.25
        xwd -id "$window" -silent >"$SCRATCH/shot.xwd"
        read -r drawn same < <(cells "$SCRATCH/shot.xwd")
        [ "$same" = same ] || fail "cell (1, 1) differs from cell (1, 2): a caret"
      done
      echo "windowed console: no caret at cell (1, 1)"
      exit 0
    fi
  fi
  sleep 0.5
done
cat "$SCRATCH/wine.log" >&2
fail "the program's window was not drawn within a minute"
