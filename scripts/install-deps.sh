#!/bin/bash
# SPDX-License-Identifier: MIT
# Installs the Debian packages the build, the tests, the fuzzers, the
# benchmarks and the packaging use, when missing: these and nothing else.
# `install-deps.sh GROUP...` installs only the groups named; no argument
# installs them all (what `make test` needs); the group fresh is installed
# only when named. Run as root it installs with apt-get; as another user it
# names the missing packages and prints the line that installs them.
set -euo pipefail

# One list per group; a package used by several groups is listed in each.
declare -A groups
# The program: compiler, CMake, make, msgfmt for the message catalogues,
# the terminal database's library (libtinfo, from libncurses-dev), and two
# header-only libraries: fast_float for reading numbers back correctly
# rounded in every build, toml++ for the variant files.
groups[build]="cmake g++ make gettext libncurses-dev libfast-float-dev libtomlplusplus-dev"
# Model and end-to-end tests: GoogleTest, the terminal emulator library,
# the locale sources for the Russian test locale (localedef), xgettext and
# msgcmp for the message check, GNU screen and tmux for the end-to-end runs
# inside them, the sound library the program loads at its first beep.
groups[tests]="libgtest-dev libvterm-dev locales gettext screen tmux libasound2"
# libFuzzer comes with clang.
groups[fuzz]="clang-14 libclang-rt-14-dev"
# The benchmarks: the terminal emulator, the ncursesw reference renderer,
# and Python, whose csv module is the checker's yardstick.
groups[bench]="libvterm-dev libncurses-dev python3"
# make deb and make package-check: build flags and shared-library
# dependencies (dpkg-dev), lintian, hardening-check (devscripts), git for
# the last commit's date, man for checking the manual pages.
groups[packaging]="dpkg-dev lintian devscripts git man-db"
# make format.
groups[format]="clang-format"
# The browser page and its tests: Emscripten, the console font its glyphs
# come from (with the Python that converts it), Chromium to run the tests in,
# a private X display with real key presses for the tests of the
# browser's own shortcuts, and pdftotext (poppler-utils) to read back the
# HTML report as Chromium prints it.
# The tests' Node.js packages come with npm (Debian 12 installs it apart
# from nodejs).
groups[web]="emscripten console-setup-linux python3 chromium xvfb xauth xdotool nodejs npm poppler-utils"
# magcircuit.exe and its tests under Wine: the mingw-w64 cross compiler
# (posix threads), Wine (wine64 runs the programs, wine brings wineboot and
# wineserver), GoogleTest's sources to build for Windows, zip for the
# students' zip; Xvfb, xdotool, xwd (x11-apps) and python3 for the test of
# Wine's windowed console.
groups[windows]="g++-mingw-w64-x86-64-posix wine64 wine googletest zip xvfb xauth xdotool x11-apps python3"
# The end-to-end runs in real terminals: tmux and GNU screen with their
# default settings, xterm and konsole on a private X display (Xvfb) with
# real key presses (xdotool), konsole's screen taken with xwd (x11-apps)
# and run in a D-Bus session of its own (dbus-daemon).
groups[terminals]="tmux screen xvfb xauth xdotool xterm konsole x11-apps dbus-daemon"
# scripts/check-fresh-debian.sh: a plain Debian root to run `make test` in.
groups[fresh]="debootstrap"
# The optional test e2e.spreadsheet_copies: LibreOffice Calc, which made
# the kept spreadsheet copies of the program's tables (skipped without it);
# the class check's spreadsheet test and e2e.class_copy likewise.
groups[spreadsheet]="libreoffice-calc"
order=(build tests terminals fuzz bench packaging format web windows)
# Installed only when named.
extra=(fresh spreadsheet)
# A package whose command another package may bring: Node.js from another
# source carries its own npm, which Debian's npm would conflict with.
declare -A command_of=([npm]=npm [nodejs]=node)

selected=("$@")
[ ${#selected[@]} -eq 0 ] && selected=("${order[@]}")
wanted=()
for group in "${selected[@]}"; do
  [[ -v groups[$group] ]] || { echo "install-deps.sh: no group '$group' (${order[*]} ${extra[*]})" >&2; exit 2; }
  for pkg in ${groups[$group]}; do
    [[ " ${wanted[*]} " == *" $pkg "* ]] || wanted+=("$pkg")
  done
done

present() {  # package
  if [[ -v command_of[$1] ]] && command -v "${command_of[$1]}" >/dev/null; then
    return 0
  fi
  dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q 'install ok installed'
}

missing=()
for pkg in "${wanted[@]}"; do
  present "$pkg" || missing+=("$pkg")
done
[ ${#missing[@]} -eq 0 ] && exit 0
if [ "$(id -u)" -ne 0 ]; then
  echo "install-deps.sh: these Debian packages are missing: ${missing[*]}" >&2
  echo "install them as root, then run this again:" >&2
  echo "  su -c 'apt-get install --no-install-recommends ${missing[*]}'" >&2
  echo "or, where sudo is set up:" >&2
  echo "  sudo apt-get install --no-install-recommends ${missing[*]}" >&2
  exit 1
fi
echo "installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
apt-get install -y -qq --no-install-recommends "${missing[@]}"
