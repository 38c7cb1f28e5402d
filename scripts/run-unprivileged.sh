#!/bin/bash
# SPDX-License-Identifier: MIT
# Runs a test build's tests through scripts/run-tests.sh as a user who is
# not root, from a root session, so a test that holds only for root fails
# make test on any machine. The user is a uid no account has (the first
# free one from 65533 down, or UNPRIVILEGED_UID), with no groups; it is
# named only inside a mount namespace of its own (a copy of /etc/passwd and
# /etc/group with its line added, as GNU screen needs a name and denies
# everything to the one called nobody), so no account is made. There the
# run gets a scratch home folder, temporary folder and copy of the build's
# Testing folder (all that the tests write outside their own scratch
# folders), so the tree and the build stay root's and as they were. Where a
# folder above the tree is closed to others (a clone in /root), the
# namespace opens a path to the tree alone.
# Usage: run-unprivileged.sh BUILD [CTEST-OPTIONS...]   (as root)
# GATE_EXCLUDE_LABELS overrides the labels left out (see below).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
name=magcircuit-test
# The suites where the user matters: the model, unit and end-to-end tests.
# Wine keeps its prefix for the user who made it, and the browser, fuzz and
# package tests read and write as any user would.
exclude=${GATE_EXCLUDE_LABELS-wine|web|package|fuzz}
fail() { echo "run-unprivileged.sh: $*" >&2; exit 2; }
as_user() { setpriv --reuid="$uid" --regid="$uid" --clear-groups "$@"; }

# The highest folder above the one given that the user may not pass, if any.
closed_above() {  # folder
  local folder=$1 closed=""
  while [ "$folder" != / ]; do
    folder=$(dirname "$folder")
    as_user test -x "$folder" || closed=$folder
  done
  echo "$closed"
}

# In the new mount namespace: the mounts, then the tests as the user.
inside() {  # scratch tree build ctest-options...
  local scratch=$1 tree=$2 build=$3 i closed
  shift 3
  # The tree and the build, each held at a mount of its own first, then
  # mounted again at its own path below an empty tmpfs over a closed folder.
  local reached=("$tree" "$build")
  for i in 0 1; do
    mkdir "$scratch/held$i"
    mount --bind "${reached[$i]}" "$scratch/held$i"
  done
  for i in 0 1; do
    closed=$(closed_above "${reached[$i]}")
    [ -z "$closed" ] || mount -t tmpfs -o mode=0755 magcircuit-path "$closed"
    if [ ! -e "${reached[$i]}/." ] || [ -n "$closed" ]; then
      mkdir -p "${reached[$i]}"
      mount --bind "$scratch/held$i" "${reached[$i]}"
    fi
  done
  as_user test -r "$build/CTestTestfile.cmake" ||
    fail "$build cannot be read by uid $uid (a umask that closes files to others?)"
  if ! getent passwd "$uid" >/dev/null; then
    { cat /etc/passwd; echo "$name:x:$uid:$uid:make test's run as a user who is not root:$scratch/home:/bin/sh"; } >"$scratch/passwd"
    { cat /etc/group; echo "$name:x:$uid:"; } >"$scratch/group"
    mount --bind "$scratch/passwd" /etc/passwd
    mount --bind "$scratch/group" /etc/group
  fi
  mkdir -p "$build/Testing"
  mount --bind "$scratch/testing" "$build/Testing"
  exec setpriv --reuid="$uid" --regid="$uid" --clear-groups \
    env HOME="$scratch/home" USER="$name" LOGNAME="$name" SHELL=/bin/sh TMPDIR="$scratch/tmp" \
    XDG_CONFIG_HOME="$scratch/home/.config" XDG_CACHE_HOME="$scratch/home/.cache" \
    XDG_DATA_HOME="$scratch/home/.local/share" XDG_STATE_HOME="$scratch/home/.local/state" \
    XDG_DOCUMENTS_DIR="$scratch/home/Documents" \
    GATE_EXCLUDE_LABELS="$exclude" bash "$here/run-tests.sh" "$build" "$@"
}

if [ "${1:-}" = --inside ]; then
  shift
  uid=$1
  shift
  inside "$@"
fi

[ $# -ge 1 ] || fail "usage: run-unprivileged.sh BUILD [CTEST-OPTIONS...]"
[ "$(id -u)" = 0 ] || fail "run as root (it runs the tests as a uid of no account)"
uid=${UNPRIVILEGED_UID:-}
if [ -z "$uid" ]; then
  uid=65533
  while getent passwd "$uid" >/dev/null || getent group "$uid" >/dev/null; do uid=$((uid - 1)); done
fi
[ "$uid" != 0 ] || fail "UNPRIVILEGED_UID is root's"
build=$(realpath "$1")
shift
tree=$(cd "$here/.." && pwd)
scratch=$(mktemp -d /tmp/magcircuit-unprivileged.XXXXXX)
trap 'rm -rf --one-file-system "$scratch"' EXIT
chmod 0755 "$scratch"
mkdir -p "$scratch/home/Documents" "$scratch/tmp" "$scratch/testing"
chown -R "$uid:$uid" "$scratch/home" "$scratch/tmp" "$scratch/testing"
echo "The tests of $build as uid $uid, who is not root:"
status=0
# Private propagation keeps every mount of the run out of the machine's own
# mount namespace; it needs / to be a mount point (in a chroot, bind its
# folder onto itself first).
if ! unshare --mount --propagation private true 2>/dev/null; then
  fail "cannot make a mount namespace with private mounts (unshare --mount --propagation private): needs / to be a mount point and the right to mount"
fi
unshare --mount --propagation private bash "$0" --inside "$uid" "$scratch" "$tree" "$build" "$@" || status=$?
# What the run tells the gate (its tally and list of retries) joins the build's.
for file in "$scratch/testing"/*.txt; do
  [ -e "$file" ] && cp "$file" "$build/Testing/unprivileged-$(basename "$file")"
done
exit $status
