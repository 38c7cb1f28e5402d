#!/bin/bash
# SPDX-License-Identifier: MIT
# Builds the browser page (index.html with the program inside) into the given
# folder with Emscripten, as `make web` does.
set -euo pipefail
source_dir=$1
build_dir=$2
# Emscripten's JavaScript optimizer needs Debian's Node modules on its path.
export NODE_PATH=/usr/share/nodejs
emcmake cmake -S "$source_dir" -B "$build_dir" -DCMAKE_BUILD_TYPE=Release >/dev/null
jobs=$(nproc)
[ "$jobs" -gt 6 ] && jobs=6  # other builds share the machine
cmake --build "$build_dir" -j "$jobs" --target magcircuit_site
