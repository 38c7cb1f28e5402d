#!/bin/bash
# SPDX-License-Identifier: MIT
# Checks `make install`, `make install-strip` and `make uninstall` with a
# DESTDIR: the install leaves exactly the program's files (binary, manual
# pages in English and Russian, message catalogue, licence) and the program
# runs from there in either language; install-strip leaves the same files,
# the program without symbols; the uninstall leaves no file behind.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath -m "${1:-$root/build}")
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
prefix=/usr/local
dest="$scratch/dest"
fail() { echo "install-check: $*" >&2; exit 1; }

make -C "$root" --no-print-directory install BUILD="$build" DESTDIR="$dest" PREFIX="$prefix" >/dev/null
expected="usr/local/bin/magcircuit
usr/local/share/doc/magcircuit/LICENSE
usr/local/share/locale/ru/LC_MESSAGES/magcircuit.mo
usr/local/share/man/man1/magcircuit.1
usr/local/share/man/ru/man1/magcircuit.1"
installed=$(cd "$dest" && find . \( -type f -o -type l \) -printf '%P\n' | sort)
[ "$installed" = "$expected" ] || fail "installed files differ:
$(diff <(echo "$expected") <(echo "$installed") || true)"
# The release build carries the C++ runtime inside (the Debian package does not).
needed=$(readelf -d "$dest$prefix/bin/magcircuit" | sed -n 's/.*Shared library: \[\(.*\)\]/\1/p')
[[ $needed != *libstdc++* && $needed != *libgcc_s* ]] || fail "the release build links shared: $needed"
[[ $(readelf -S "$dest$prefix/bin/magcircuit") == *.symtab* ]] || fail "make install stripped the program"

# The installed copy finds its own catalogue, in a Russian locale made here.
mkdir -p "$scratch/locales"
localedef -i ru_RU -f UTF-8 "$scratch/locales/ru_RU.UTF-8" 2>/dev/null ||
  [ -f "$scratch/locales/ru_RU.UTF-8/LC_CTYPE" ] || fail "cannot make a Russian locale"
# The build folder's catalogue is out of reach of the installed copy.
russian=$(LOCPATH="$scratch/locales" LC_ALL=ru_RU.UTF-8 "$dest$prefix/bin/magcircuit" --bogus 2>&1 || true)
[[ $russian == *"неизвестный параметр '--bogus'"* ]] || fail "no Russian message from the install: $russian"
# One version, from CMakeLists.txt, in the program and in both manual pages.
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
shown=$("$dest$prefix/bin/magcircuit" --version | head -1)
[ "$shown" = "magcircuit $version" ] || fail "the program says '$shown', CMake $version"
for page in man1 ru/man1; do
  header=$(head -n 3 "$dest$prefix/share/man/$page/magcircuit.1" | grep '^\.TH')
  [[ $header == *"\"magcircuit $version\""* ]] || fail "$page/magcircuit.1: $header"
done
# man finds the Russian page in a Russian locale.
page=$(LOCPATH="$scratch/locales" LC_ALL=ru_RU.UTF-8 MANPATH="$dest$prefix/share/man" MANWIDTH=80 \
  man magcircuit 2>/dev/null | head -3)
[[ $page == *"ИМЯ"* ]] || fail "no Russian manual page: $page"
page=$(LC_ALL=C.UTF-8 MANPATH="$dest$prefix/share/man" MANWIDTH=80 man magcircuit 2>/dev/null | head -3)
[[ $page == *"NAME"* ]] || fail "no English manual page: $page"

make -C "$root" --no-print-directory uninstall BUILD="$build" DESTDIR="$dest" PREFIX="$prefix" >/dev/null
left=$(cd "$dest" && find . \( -type f -o -type l \) -printf '%P\n')
[ -z "$left" ] || fail "left after uninstall: $left"

# make install-strip: the same files, the program without symbols.
stripped="$scratch/stripped"
make -C "$root" --no-print-directory install-strip BUILD="$build" DESTDIR="$stripped" PREFIX="$prefix" >/dev/null
installed=$(cd "$stripped" && find . \( -type f -o -type l \) -printf '%P\n' | sort)
[ "$installed" = "$expected" ] || fail "install-strip installed other files: $installed"
sections=$(readelf -S "$stripped$prefix/bin/magcircuit")
[[ $sections != *.symtab* && $sections != *.debug_* ]] || fail "install-strip left symbols in the program"
shown=$("$stripped$prefix/bin/magcircuit" --version | head -1)
[ "$shown" = "magcircuit $version" ] || fail "the stripped program says '$shown'"
echo "install, install-strip and uninstall: ok"
