# SPDX-License-Identifier: MIT
# Sourced by the scripts that build release files: every date in them is
# SOURCE_DATE_EPOCH, or else the last commit's, so two builds of one commit
# give the same bytes. Exports it, with the C locale and UTC.
if [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
  SOURCE_DATE_EPOCH=$(git -C "$(dirname "${BASH_SOURCE[0]}")/.." log -1 --format=%ct 2>/dev/null || date +%s)
fi
export SOURCE_DATE_EPOCH
export LC_ALL=C.UTF-8 TZ=UTC
