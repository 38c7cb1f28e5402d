#!/bin/bash
# SPDX-License-Identifier: MIT
# Builds the Debian packages magcircuit_VERSION_ARCH.deb and its debug
# symbols, magcircuit-dbgsym_VERSION_ARCH.deb, into OUT (default build-deb).
# The version comes from CMakeLists.txt, the build flags from dpkg-buildflags
# (all hardening on), every date from SOURCE_DATE_EPOCH or the last commit,
# so two builds of one commit give the same bytes.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
out=$(realpath -m "${1:-build-deb}")
jobs=${JOBS:-$(nproc)}

source "$root/scripts/source-date-epoch.sh"
umask 022

export DEB_BUILD_MAINT_OPTIONS="hardening=+all"
# Level 3 (GCC 12, glibc 2.34 on) also checks the sizes known only at run
# time, which is where this program's reads and copies have theirs.
cppflags=$(dpkg-buildflags --get CPPFLAGS | sed "s/-D_FORTIFY_SOURCE=2/-U_FORTIFY_SOURCE -D_FORTIFY_SOURCE=3/")
# Stack clash protection and control-flow protection as newer dpkg
# releases add them.
cxxflags="$(dpkg-buildflags --get CXXFLAGS) -fstack-clash-protection -fcf-protection $cppflags"
ldflags=$(dpkg-buildflags --get LDFLAGS)

build="$out/build"
rm -rf "$out"
# The flags above govern optimisation and debug information: the build
# type only takes NDEBUG from CMake. The C++ runtime stays the system's
# shared one, as Debian's policy has it (a fix in libstdc++ reaches the
# program with the library's update).
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_INSTALL_PREFIX=/usr \
  -DMAGCIRCUIT_STATIC_RUNTIME=OFF \
  -DCMAKE_CXX_FLAGS="$cxxflags" -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-DNDEBUG" \
  -DCMAKE_EXE_LINKER_FLAGS="$ldflags" -DCMAKE_POSITION_INDEPENDENT_CODE=ON >/dev/null
cmake --build "$build" -j "$jobs" --target magcircuit >/dev/null

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
maintainer="magcircuit developers <$(sed -n 's/^MAGCIRCUIT_BUG_ADDRESS:INTERNAL=//p' "$build/CMakeCache.txt")>"
arch=$(dpkg --print-architecture)
date=$(date -R -d "@$SOURCE_DATE_EPOCH")

pkg="$out/root/magcircuit"
dbg="$out/root/magcircuit-dbgsym"
DESTDIR="$pkg" cmake --install "$build" >/dev/null
doc="$pkg/usr/share/doc/magcircuit"

# Debian keeps the licence in the machine-readable copyright file.
rm "$doc/LICENSE"
license_text=$(sed -e 's/^$/./' -e 's/^/ /' LICENSE)
sed -e "s|@MAINTAINER@|$maintainer|" packaging/deb/copyright.in |
  awk -v text="$license_text" '{ if ($0 == "@LICENSE_TEXT@") print text; else print }' >"$doc/copyright"
sed -e "s|@VERSION@|$version|" -e "s|@MAINTAINER@|$maintainer|" -e "s|@DATE@|$date|" \
  packaging/deb/changelog.in | gzip -9n >"$doc/changelog.gz"
find "$pkg/usr/share/man" -type f -name '*.1' -exec gzip -9n {} +

# The debug symbols go to the -dbgsym package, found by the build id.
binary="$pkg/usr/bin/magcircuit"
build_id=$(readelf -n "$binary" | sed -n 's/^ *Build ID: *//p')
debug_file="$dbg/usr/lib/debug/.build-id/${build_id:0:2}/${build_id:2}.debug"
mkdir -p "$(dirname "$debug_file")" "$dbg/usr/share/doc"
objcopy --only-keep-debug --compress-debug-sections "$binary" "$debug_file"
strip --remove-section=.comment --remove-section=.note --strip-unneeded "$binary"
objcopy --add-gnu-debuglink="$debug_file" "$binary"
ln -s magcircuit "$dbg/usr/share/doc/magcircuit-dbgsym"

# Shared libraries the binary needs (dpkg-shlibdeps reads a control file).
mkdir -p "$out/shlibs/debian"
printf 'Source: magcircuit\n\nPackage: magcircuit\nArchitecture: any\n' >"$out/shlibs/debian/control"
depends=$(cd "$out/shlibs" && dpkg-shlibdeps -O -e"$binary" 2>/dev/null | sed -n 's/^shlibs:Depends=//p')

write_control() {  # root template [build-id]
  local root=$1 template=$2 size
  size=$(du -sk --apparent-size --exclude=DEBIAN "$root" | cut -f1)
  mkdir -p "$root/DEBIAN"
  sed -e "s|@VERSION@|$version|" -e "s|@ARCH@|$arch|" -e "s|@MAINTAINER@|$maintainer|" \
    -e "s|@SIZE@|$size|" -e "s|@DEPENDS@|$depends|" -e "s|@BUILD_ID@|${3:-}|" \
    "$template" >"$root/DEBIAN/control"
  (cd "$root" && find . -path ./DEBIAN -prune -o -type f -printf '%P\0' | sort -z |
    xargs -0 md5sum) >"$root/DEBIAN/md5sums"
}
write_control "$pkg" packaging/deb/control.in
write_control "$dbg" packaging/deb/dbgsym-control.in "$build_id"

for root in "$pkg" "$dbg"; do
  find "$root" -type d -exec chmod 0755 {} +
  find "$root" -type f -exec chmod 0644 {} +
  chmod 0755 "$root/usr/bin/magcircuit" 2>/dev/null || true
  find "$root" -exec touch -h -d "@$SOURCE_DATE_EPOCH" {} +
done
dpkg-deb --root-owner-group -Zxz --build "$pkg" "$out/magcircuit_${version}_${arch}.deb" >/dev/null
dpkg-deb --root-owner-group -Zxz --build "$dbg" "$out/magcircuit-dbgsym_${version}_${arch}.deb" >/dev/null
echo "$out/magcircuit_${version}_${arch}.deb"
echo "$out/magcircuit-dbgsym_${version}_${arch}.deb"
