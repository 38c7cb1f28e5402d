#!/bin/bash
# SPDX-License-Identifier: MIT
# Which forms of F1, F5 and F10 (alone and with Shift, Ctrl, Alt) reach a
# program in gnome-terminal or xfce4-terminal with their default settings,
# or which bytes kitty sends for the program's keys with the first level of
# its keyboard protocol pushed, as the program pushes it (kitty needs no GL
# hardware: Mesa's software GL does):
# the terminal runs on a private X display (Xvfb) without a desktop, a raw
# reader inside it logs every byte, and xdotool presses the keys for real,
# each followed by Esc (closing whatever the terminal opened) and a letter
# that marks its end in the log. Prints one line per key: its bytes, or
# "taken by the terminal".
set -u
term=${1:?usage: survey-terminal-keys.sh gnome-terminal|xfce4-terminal|kitty}
work=$(mktemp -d)
log=$work/keys.log
# The letter typed after each key marks its end; u ends the kitty protocol's
# sequences, so it marks nothing.
markers=abcdefghijklmnopqrstvwxyz
keys=(F1 shift+F1 ctrl+F1 alt+F1 F5 shift+F5 ctrl+F5 alt+F5 F10 shift+F10 ctrl+F10 alt+F10)
if [ "$term" = kitty ]; then
  keys=(F1 F2 F3 F4 F5 F6 F7 F8 F9 F10 F11 F12 shift+F1 ctrl+F1 alt+F1 shift+F3 ctrl+F3
    alt+F3 shift+F5 ctrl+F10 alt+F10 shift+F12 Up Down Left Right ctrl+Left alt+Up Home End
    Prior Next Insert Delete ctrl+Delete KP_0 KP_5 KP_Enter KP_Add KP_Subtract KP_Decimal
    KP_Multiply KP_Divide KP_Home KP_Up KP_Begin Return alt+Return Tab shift+Tab BackSpace
    alt+BackSpace alt+a alt+1 alt+q Cyrillic_zhe alt+Cyrillic_ef ctrl+c ctrl+z ctrl+backslash)
fi
cat >"$work/record.py" <<'PY'
import os, sys, tty, termios, select, time
out = open(sys.argv[1], "w", buffering=1)
kitty = len(sys.argv) > 2 and sys.argv[2] == "kitty"
fd = sys.stdin.fileno()
old = termios.tcgetattr(fd)
tty.setraw(fd)
if kitty:
    os.write(1, b"\x1b[>1u")
try:
    end = time.time() + (160 if kitty else 45)
    while time.time() < end:
        if select.select([fd], [], [], 0.2)[0]:
            out.write(os.read(fd, 1024).hex() + "\n")
finally:
    if kitty:
        os.write(1, b"\x1b[<u")
    termios.tcsetattr(fd, termios.TCSADRAIN, old)
PY
display=:$((90 + RANDOM % 9))
Xvfb "$display" -screen 0 1280x800x24 >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null; rm -rf "$work"' EXIT
sleep 1.5
export DISPLAY=$display
dbus-run-session -- bash -c '
  term=$1; log=$2; script=$3; markers=$4; shift 4
  if [ "$term" = gnome-terminal ]; then
    gnome-terminal --wait -- python3 "$script" "$log" &
  elif [ "$term" = kitty ]; then
    LIBGL_ALWAYS_SOFTWARE=1 kitty --config NONE python3 "$script" "$log" kitty &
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
    xdotool type "${markers:$((i % ${#markers})):1}"; sleep 0.4
    i=$((i + 1))
  done
  kill %1 2>/dev/null
' survey "$term" "$log" "$work/record.py" "$markers" "${keys[@]}" >/dev/null 2>&1
# Between two marker letters: the key's bytes, then the Esc that followed
# it (missing when the terminal's own window took the Esc as well).
python3 - "$log" "$markers" "${keys[@]}" <<'PY'
import re, sys
data = bytes.fromhex("".join(open(sys.argv[1]).read().split()))
markers = sys.argv[2].encode()
keys = sys.argv[3:]
start = 0
for i, key in enumerate(keys):
    end = data.find(markers[i % len(markers) : i % len(markers) + 1], start)
    if end < 0:
        print(f"{key:10} (no marker: the survey went wrong)")
        break
    part = data[start:end]
    # The Esc after the key, as a byte or in the kitty protocol's form (with
    # Num Lock or Caps Lock in its modifiers).
    part = re.sub(rb"(\x1b\[27(;\d+)?u|\x1b)$", b"", part)
    shown = part.decode("latin-1").replace("\x1b", "ESC ") if part else "taken by the terminal"
    print(f"{key:10} {shown}")
    start = end + 1
PY
