#!/bin/bash
# SPDX-License-Identifier: MIT
# Checks the two commands a contributor starts with on a plain Debian 12:
# makes a fresh root with debootstrap (from the Debian mirror this machine's
# apt is configured with), copies the committed tree into it, and there, as
# root: `apt-get install make git`, `make run` (which must install the build
# group and start the program), `make test`; then, as a new user who is not
# root, with the packages root installed, `make test` again. For a release;
# it takes long and needs root and a reachable mirror, so `make test` does
# not run it.
#
# Usage: check-fresh-debian.sh [FOLDER]   (as root)
# FOLDER (default: a new folder under /var/tmp) gets the root and is
# removed at the end unless KEEP=1. JOBS (default 4) goes to make.
# MIRROR overrides the mirror read from the apt sources.
set -euo pipefail
# Braces around the rest: bash reads it all before running any, so the tree
# can be edited while the check runs its hour.
{
root=$(cd "$(dirname "$0")/.." && pwd)
suite=bookworm
jobs=${JOBS:-4}
fail() { echo "check-fresh-debian: $*" >&2; exit 1; }
step() { echo "check-fresh-debian: $*"; }

[ "$(id -u)" -eq 0 ] || fail "run as root (debootstrap and chroot need it)"
bash "$root/scripts/install-deps.sh" fresh

# The first URI of the configured sources (one-line or deb822 form) that
# serves the suite, or its -security suite.
configured_uri() {  # suite
  local files=() file
  for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources; do
    [ -f "$file" ] && files+=("$file")
  done
  [ ${#files[@]} -gt 0 ] || return 0
  awk -v suite="$1" '
    /^[ \t]*#/ { next }
    $1 == "deb" {
      n = 2; if ($2 ~ /^\[/) { while (n <= NF && $n !~ /\]$/) n++; n++ }
      if ($(n + 1) == suite) { print $n; exit }
      next
    }
    /^URIs:/ { uri = $2 }
    /^Suites:/ { for (i = 2; i <= NF; i++) if ($i == suite) found = 1 }
    /^[ \t]*$/ { if (found && uri != "") { print uri; exit } uri = ""; found = 0 }
    END { if (found && uri != "") print uri }
  ' "${files[@]}" | head -1
}
mirror=${MIRROR:-$(configured_uri "$suite")}
[ -n "$mirror" ] || fail "no Debian mirror for $suite in /etc/apt/sources.list*; set MIRROR"
security=$(configured_uri "$suite-security")
commit=$(git -C "$root" rev-parse HEAD)

if [ -n "${1:-}" ]; then
  target=$(realpath -m "$1")
  [ ! -e "$target" ] || [ -z "$(ls -A "$target")" ] || fail "$target is not empty"
  mkdir -p "$target"
else
  target=$(mktemp -d /var/tmp/magcircuit-fresh-debian.XXXXXX)
fi
# The root's / is every user's: not mktemp's 0700.
chmod 0755 "$target"

cleanup() {
  umount -R -l "$target" 2>/dev/null || true
  if [ "${KEEP:-0}" = 1 ]; then
    echo "check-fresh-debian: the root is kept in $target"
  else
    rm -rf --one-file-system "$target"
  fi
}
trap cleanup EXIT

step "commit $commit"
step "debootstrap $suite from $mirror into $target"
debootstrap "$suite" "$target" "$mirror" >"$target.debootstrap.log" 2>&1 ||
  fail "debootstrap failed, see $target.debootstrap.log"
rm -f "$target.debootstrap.log"
{
  echo "deb $mirror $suite main"
  echo "deb $mirror $suite-updates main"
  [ -z "$security" ] || echo "deb $security $suite-security main"
} >"$target/etc/apt/sources.list"
cp /etc/resolv.conf "$target/etc/resolv.conf"
# What this machine trusts beside Debian's certificates (a TLS-inspecting
# proxy's own), the root trusts too, so npm reaches its registry the same way.
local_certificates=(/usr/local/share/ca-certificates/*.crt)
if [ -e "${local_certificates[0]}" ]; then
  mkdir -p "$target/usr/local/share/ca-certificates"
  cp "${local_certificates[@]}" "$target/usr/local/share/ca-certificates/"
fi
# The root's / a mount point of its own, as a machine's is: make test as root
# makes a mount namespace there (scripts/run-unprivileged.sh), whose mounts
# are kept private by changing the propagation of /, which a folder that is
# no mount point does not have.
mount --bind "$target" "$target"
mount -t proc proc "$target/proc"
mount --rbind /sys "$target/sys" && mount --make-rslave "$target/sys"
mount --rbind /dev "$target/dev" && mount --make-rslave "$target/dev"

# Runs a command in the root with the environment of a fresh login.
in_root() {  # user command
  local user=$1 home=/root extra=()
  [ "$user" = root ] || home=/home/$user
  # Node.js takes the local certificates through the system's bundle.
  [ ! -e "${local_certificates[0]}" ] || extra=(NODE_EXTRA_CA_CERTS=/etc/ssl/certs/ca-certificates.crt)
  env -i HOME="$home" USER="$user" LOGNAME="$user" TERM=xterm-256color \
    PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin "${extra[@]}" \
    chroot --userspec="$user:$user" "$target" bash -c "cd && $2"
}
# The commit checked out when the check began, as a clone that belongs to
# the user.
copy_tree() {  # user
  local home=/root
  [ "$1" = root ] || home=/home/$1
  git clone -q --no-hardlinks "$root" "$target$home/magcircuit"
  git -C "$target$home/magcircuit" checkout -q --detach "$commit"
  chroot "$target" chown -R "$1:$1" "$home/magcircuit"
}

step "root: apt-get install make git"
in_root root "apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq make git >/dev/null"
# Where git brought Debian's certificates the local ones join them now,
# else when ca-certificates comes.
[ ! -e "${local_certificates[0]}" ] ||
  in_root root "if command -v update-ca-certificates >/dev/null; then update-ca-certificates >/dev/null; fi"
copy_tree root
! in_root root "command -v cmake" >/dev/null || fail "the fresh root already has cmake"
step "root: make run (the build group first, then the program)"
# Without a terminal the program starts and refuses with its message.
run_output=$(in_root root "cd magcircuit && make run JOBS=$jobs </dev/null 2>&1" || true)
in_root root "command -v cmake" >/dev/null || fail "make run did not install the build group: $run_output"
[ -x "$target/root/magcircuit/build/magcircuit" ] || fail "make run built no program: $run_output"
[[ $run_output == *"magcircuit: "*terminal* ]] || fail "make run did not start the program: $run_output"
step "root: make test"
in_root root "cd magcircuit && make test JOBS=$jobs" || fail "make test failed as root"

user=student
chroot "$target" useradd -m -s /bin/bash "$user"
copy_tree "$user"
step "$user: make test"
in_root "$user" "cd magcircuit && make test JOBS=$jobs" || fail "make test failed as $user"
step "passed as root and as $user on a fresh Debian $suite"
exit
}
