#!/bin/bash
# SPDX-License-Identifier: MIT
# Installs the Debian packages the build, the tests, the fuzzers, the
# benchmarks and the packaging use, when missing: these and nothing else.
# `install-deps.sh GROUP...` installs only the groups named; no argument
# installs them all (what `make test` needs). Needs root (apt-get), or
# prints the packages to install.
set -euo pipefail

# One list per group; a package used by several groups is listed in each.
declare -A groups
# The program: compiler, CMake, make, msgfmt for the message catalogues,
# the terminal database's library (libtinfo, from libncurses-dev).
groups[build]="cmake g++ make gettext libncurses-dev"
# Model and end-to-end tests: GoogleTest, the terminal emulator library,
# the locale sources for the Russian test locale (localedef), xgettext and
# msgcmp for the message check, GNU screen for the end-to-end run inside it.
groups[tests]="libgtest-dev libvterm-dev locales gettext screen"
# libFuzzer comes with clang.
groups[fuzz]="clang-14 libclang-rt-14-dev"
# The benchmarks: the terminal emulator and the ncursesw reference renderer.
groups[bench]="libvterm-dev libncurses-dev"
# make deb and make package-check: build flags and shared-library
# dependencies (dpkg-dev), lintian, hardening-check (devscripts), git for
# the last commit's date, man for checking the manual pages.
groups[packaging]="dpkg-dev lintian devscripts git man-db"
# make format.
groups[format]="clang-format"
# The browser page and its tests: Emscripten, the console font its glyphs
# come from (with the Python that converts it), Chromium to run the tests in,
# and a private X display with real key presses for the tests of the
# browser's own shortcuts.
groups[web]="emscripten console-setup-linux python3 chromium xvfb xauth xdotool"
# magcircuit.exe and its tests under Wine: the mingw-w64 cross compiler
# (posix threads), Wine (wine64 runs the programs, wine brings wineboot and
# wineserver), GoogleTest's sources to build for Windows.
groups[windows]="g++-mingw-w64-x86-64-posix wine64 wine googletest"
order=(build tests fuzz bench packaging format web windows)

selected=("$@")
[ ${#selected[@]} -eq 0 ] && selected=("${order[@]}")
wanted=()
for group in "${selected[@]}"; do
  [[ -v groups[$group] ]] || { echo "install-deps.sh: no group '$group' (${order[*]})" >&2; exit 2; }
  for pkg in ${groups[$group]}; do
    [[ " ${wanted[*]} " == *" $pkg "* ]] || wanted+=("$pkg")
  done
done

missing=()
for pkg in "${wanted[@]}"; do
  dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed' || missing+=("$pkg")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "installing: ${missing[*]}"
if [ "$(id -u)" -ne 0 ]; then
  echo "run as root, or install these packages: ${missing[*]}" >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
apt-get install -y -qq --no-install-recommends "${missing[@]}"
