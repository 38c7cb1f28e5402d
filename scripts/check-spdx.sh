#!/bin/bash
# SPDX-License-Identifier: MIT
# Fails, naming them, when source files lack their SPDX licence line
# (scripts/add-spdx.sh adds it).
exec bash "$(dirname "$0")/add-spdx.sh" --check
