#!/bin/bash
# SPDX-License-Identifier: MIT
# Builds the libFuzzer targets with clang and runs each for the given number
# of seconds, after replaying every kept regression input.
set -euo pipefail
seconds=${1:-30}
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build-fuzz"
cmake -S "$root" -B "$build" -DCMAKE_CXX_COMPILER=clang++-14 -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DMAGCIRCUIT_FUZZ=ON >/dev/null
# The targets CMakeLists.txt names (MAGCIRCUIT_FUZZ_TARGETS).
read -r -a targets <"$build/fuzz/targets.txt"
cmake --build "$build" -j "$(nproc)" --target "${targets[@]/%/_fuzz}"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
for target in "${targets[@]}"; do
  binary="$build/fuzz/${target}_fuzz"
  regressions="$root/fuzz/regressions/$target"
  if compgen -G "$regressions/*" >/dev/null; then
    echo "replaying $target regressions"
    "$binary" -runs=0 "$regressions"/* 2>&1 | tail -1
  fi
  work="$build/corpus-$target"
  mkdir -p "$work"
  echo "fuzzing $target for ${seconds}s"
  # Crashing inputs land in the build folder; copy them into fuzz/regressions/.
  "$binary" -max_total_time="$seconds" -print_final_stats=0 -artifact_prefix="$build/crash-$target-" \
    "$work" "$root/fuzz/corpus/$target" 2>&1 | grep -E '^(Done|==|SUMMARY)' || true
  if compgen -G "$build/crash-$target-*" >/dev/null; then
    echo "fuzzer found a fault in $target: $(ls "$build"/crash-"$target"-*)" >&2
    exit 1
  fi
done
