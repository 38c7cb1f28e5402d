# SPDX-License-Identifier: MIT
# Sourced by the scripts that build release files: every date in them is
# SOURCE_DATE_EPOCH, or else the last commit's, so two builds of one commit
# give the same bytes. A tree without its history (made by `git archive`)
# finds the commit's date in packaging/commit-date, which the export fills
# in (export-subst in .gitattributes), and gives the bytes a clone gives.
# Exports it, with the C locale and UTC.
if [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
  source_tree=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd -P)
  exported_date=$(tr -d '[:space:]' <"$source_tree/packaging/commit-date" 2>/dev/null || true)
  # Its own history only: an export unpacked inside another clone must not
  # take that clone's last commit.
  if [ "$(git -C "$source_tree" rev-parse --show-toplevel 2>/dev/null)" = "$source_tree" ]; then
    SOURCE_DATE_EPOCH=$(git -C "$source_tree" log -1 --format=%ct)
  elif [[ $exported_date =~ ^[0-9]+$ ]]; then
    SOURCE_DATE_EPOCH=$exported_date
  else
    echo "source-date-epoch.sh: $source_tree has no history and no commit date" \
      "(packaging/commit-date); the files get today's date. Set SOURCE_DATE_EPOCH" \
      "for the same bytes every time." >&2
    SOURCE_DATE_EPOCH=$(date +%s)
  fi
  unset source_tree exported_date
fi
export SOURCE_DATE_EPOCH
export LC_ALL=C.UTF-8 TZ=UTC
