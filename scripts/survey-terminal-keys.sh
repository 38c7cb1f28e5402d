#!/bin/bash
# SPDX-License-Identifier: MIT
# Which forms of F1, F5 and F10 (alone and with Shift, Ctrl, Alt) reach a
# program in gnome-terminal or xfce4-terminal with their default settings:
# the terminal runs on a private X display (Xvfb) without a desktop, a raw
# reader inside it logs every byte, and xdotool presses the keys for real,
# each followed by Esc (closing whatever the terminal opened) and a letter
# that marks its end in the log. Prints one line per key: its bytes, or
# "taken by the terminal".
set -u
term=${1:?usage: survey-terminal-keys.sh gnome-terminal|xfce4-terminal}
work=$(mktemp -d)
log=$work/keys.log
keys=(F1 shift+F1 ctrl+F1 alt+F1 F5 shift+F5 ctrl+F5 alt+F5 F10 shift+F10 ctrl+F10 alt+F10)
cat >"$work/record.py" <<'PY'
import os, sys, tty, termios, select, time
out = open(sys.argv[1], "w", buffering=1)
fd = sys.stdin.fileno()
old = termios.tcgetattr(fd)
tty.setraw(fd)
try:
    end = time.time() + 45
    while time.time() < end:
        if select.select([fd], [], [], 0.2)[0]:
            out.write(os.read(fd, 1024).hex() + "\n")
finally:
    termios.tcsetattr(fd, termios.TCSADRAIN, old)
PY
display=:$((90 + RANDOM % 9))
Xvfb "$display" -screen 0 1280x800x24 >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null; rm -rf "$work"' EXIT
sleep 1.5
export DISPLAY=$display
dbus-run-session -- bash -c '
  term=$1; log=$2; script=$3; shift 3
  if [ "$term" = gnome-terminal ]; then
    gnome-terminal --wait -- python3 "$script" "$log" &
  else
    xfce4-terminal --disable-server -x python3 "$script" "$log" &
  fi
  sleep 4
  win=$(xdotool search --onlyvisible --class "$term" | head -1)
  i=0
  for key in "$@"; do
    xdotool windowfocus "$win"; sleep 0.2
    xdotool key --clearmodifiers "$key"; sleep 0.6
    xdotool key Escape; sleep 0.4
    xdotool windowfocus "$win"; sleep 0.2
    xdotool type "$(printf "\\x$(printf %x $((97 + i)))")"; sleep 0.4
    i=$((i + 1))
  done
  kill %1 2>/dev/null
' survey "$term" "$log" "$work/record.py" "${keys[@]}" >/dev/null 2>&1
# Between two marker letters: the key's bytes, then the Esc that followed
# it (missing when the terminal's own window took the Esc as well).
python3 - "$log" "${keys[@]}" <<'PY'
import sys
data = bytes.fromhex("".join(open(sys.argv[1]).read().split()))
keys = sys.argv[2:]
start = 0
for i, key in enumerate(keys):
    end = data.find(bytes([97 + i]), start)
    if end < 0:
        print(f"{key:10} (no marker: the survey went wrong)")
        break
    part = data[start:end]
    if part.endswith(b"\x1b"):
        part = part[:-1]
    shown = part.decode("latin-1").replace("\x1b", "ESC ") if part else "taken by the terminal"
    print(f"{key:10} {shown}")
    start = end + 1
PY
