#!/bin/bash
# SPDX-License-Identifier: MIT
# Builds the Debian packages twice and checks them: the two builds are
# byte-identical; lintian finds no error and no warning; hardening-check
# passes on the binary; the package installs into a scratch root, runs
# there (--version, a Russian message from its own catalogue) and removes
# cleanly. Usage: package-check.sh [OUT]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=$(realpath -m "${1:-$root/build-deb}")
fail() { echo "package-check: $*" >&2; exit 1; }

first="$out.first"
rm -rf "$first"
bash "$root/scripts/build-deb.sh" "$out" >/dev/null
mv "$out" "$first"
bash "$root/scripts/build-deb.sh" "$out" >/dev/null
rm -rf "$out/first"
mv "$first" "$out/first"
packages=()
for deb in "$out"/*.deb; do
  cmp -s "$deb" "$out/first/$(basename "$deb")" || fail "two builds differ: $(basename "$deb")"
  packages+=("$deb")
done
echo "reproducible: ${#packages[@]} packages byte-identical"

# No error, no warning (informational and pedantic tags are shown, not failed).
lintian --fail-on error,warning --display-info "${packages[@]}" 2>&1 |
  grep -v '^running with root privileges' || true
lintian --fail-on error,warning "${packages[@]}" >/dev/null 2>&1 || fail "lintian found errors or warnings"
echo "lintian: no error, no warning"

# The package links the system's shared C++ runtime and depends on it.
needed=$(readelf -d "$out/root/magcircuit/usr/bin/magcircuit" | sed -n 's/.*Shared library: \[\(.*\)\]/\1/p')
[[ $'\n'$needed$'\n' == *$'\nlibstdc++.so.6\n'* ]] || fail "the binary does not link libstdc++ shared: $needed"
[[ $(dpkg-deb -f "$out"/magcircuit_*.deb Depends) == *libstdc++6* ]] ||
  fail "the package does not depend on libstdc++6"
echo "links the shared libstdc++ and depends on libstdc++6"

# Debian 12's own start files carry no control-flow protection marks, so
# no program linked there can show them; every other check must pass.
hardening-check --nocfprotection "$out/root/magcircuit/usr/bin/magcircuit" ||
  fail "hardening-check failed"

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
main=$(ls "$out"/magcircuit_*.deb)
version=$(dpkg-deb -f "$main" Version)
if [ "$(id -u)" -eq 0 ]; then
  # A dpkg database of its own; the libraries the package depends on are
  # the machine's, outside the scratch root.
  mkdir -p "$scratch/root/var/lib/dpkg/info" "$scratch/root/var/lib/dpkg/updates"
  touch "$scratch/root/var/lib/dpkg/status"
  dpkg --root="$scratch/root" --log=/dev/null --force-depends --force-not-root -i "$main" >/dev/null 2>&1 ||
    fail "dpkg could not install $main into a scratch root"
else
  dpkg-deb -x "$main" "$scratch/root"
fi
shown=$("$scratch/root/usr/bin/magcircuit" --version | head -1)
[ "$shown" = "magcircuit $version" ] || fail "the installed program says '$shown'"
mkdir -p "$scratch/locales"
localedef -i ru_RU -f UTF-8 "$scratch/locales/ru_RU.UTF-8" 2>/dev/null ||
  [ -f "$scratch/locales/ru_RU.UTF-8/LC_CTYPE" ] || fail "cannot make a Russian locale"
russian=$(LOCPATH="$scratch/locales" LC_ALL=ru_RU.UTF-8 "$scratch/root/usr/bin/magcircuit" --bogus 2>&1 || true)
[[ $russian == *"неизвестный параметр '--bogus'"* ]] || fail "no Russian message: $russian"
for page in usr/share/man/man1/magcircuit.1.gz usr/share/man/ru/man1/magcircuit.1.gz; do
  warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$scratch/root/$page" 2>&1 >/dev/null)
  [ -z "$warnings" ] || fail "$page: $warnings"
done
echo "installed into a scratch root: $shown"
if [ "$(id -u)" -eq 0 ]; then
  dpkg --root="$scratch/root" --log=/dev/null --force-not-root --purge magcircuit >/dev/null 2>&1 ||
    fail "dpkg could not remove the package"
  left=$(cd "$scratch/root" && find . -path ./var -prune -o \( -type f -o -type l \) -print)
  [ -z "$left" ] || fail "left after removal: $left"
  echo "removed cleanly"
fi
