#!/bin/bash
# SPDX-License-Identifier: MIT
# Collects what the benchmarks print into one generated file, so the
# figures on record are always a whole run's, with the machine they came
# from, and never numbers copied by hand.
#
#   bench-figures.sh begin DRAFT          starts DRAFT: date, commit, cores, load
#   bench-figures.sh run DRAFT TITLE CMD  runs CMD, shows its output and adds
#                                         it to DRAFT under TITLE with the load
#   bench-figures.sh end DRAFT FILE       moves the finished DRAFT to FILE
#
# A benchmark that fails stops the run, and FILE keeps the last whole run's
# figures. To add a benchmark, add one `run` line to `make bench`.
set -euo pipefail

load() { cut -d' ' -f1-3 /proc/loadavg; }

begin() {
  local draft=$1 root cpu
  root=$(cd "$(dirname "$0")/.." && pwd)
  cpu=$(sed -n 's/^model name[[:space:]]*: //p' /proc/cpuinfo | head -n 1)
  mkdir -p "$(dirname "$draft")"
  {
    echo "# Benchmark figures"
    echo
    echo "Written by \`make bench\` (\`scripts/bench-figures.sh\`) from what each"
    echo "benchmark printed; not edited by hand. The goals are in the README."
    echo
    echo "- date: $(date -u '+%Y-%m-%d %H:%M UTC')"
    echo "- commit: $(git -C "$root" describe --always --dirty 2>/dev/null || echo unknown)"
    echo "- cores: $(nproc) usable of $(nproc --all)${cpu:+, $cpu}"
    echo "- load average (1, 5, 15 min) at the start: $(load)"
  } >"$draft"
}

run() {
  local draft=$1 title=$2 before output status=0
  shift 2
  before=$(load)
  output=$(mktemp)
  "$@" 2>&1 | tee "$output" || status=$?
  {
    echo
    echo "## $title"
    echo
    echo "Load average before: $before; after: $(load)."
    echo
    echo '```'
    cat "$output"
    echo '```'
  } >>"$draft"
  rm -f "$output"
  return "$status"
}

end() {
  mv "$1" "$2"
  echo "bench figures written to $2"
}

usage() {
  echo "usage: bench-figures.sh begin DRAFT | run DRAFT TITLE COMMAND... | end DRAFT FILE" >&2
  exit 2
}

case ${1:-} in
  begin) [ $# = 2 ] || usage; begin "$2" ;;
  run) [ $# -ge 4 ] || usage; shift; run "$@" ;;
  end) [ $# = 3 ] || usage; end "$2" "$3" ;;
  *) usage ;;
esac
