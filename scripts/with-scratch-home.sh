#!/bin/bash
# SPDX-License-Identifier: MIT
# Runs a test command with a home folder of its own: HOME, the XDG folders
# and Documents in a new scratch folder, removed after. What the command or
# a program it starts (a browser, Wine, npm) keeps in the home folder stays
# out of the real one. Usage: with-scratch-home.sh COMMAND [ARG...]
set -euo pipefail
# npm still reads the user's own settings (a proxy, a registry mirror).
export npm_config_userconfig=${npm_config_userconfig:-${HOME:-/nonexistent}/.npmrc}
scratch=$(mktemp -d "${TMPDIR:-/tmp}/magcircuit-home.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
export HOME=$scratch
export XDG_CONFIG_HOME=$scratch/.config XDG_CACHE_HOME=$scratch/.cache
export XDG_DATA_HOME=$scratch/.local/share XDG_STATE_HOME=$scratch/.local/state
export XDG_DOCUMENTS_DIR=$scratch/Documents
mkdir -p "$XDG_DOCUMENTS_DIR"
status=0
"$@" || status=$?
exit $status
