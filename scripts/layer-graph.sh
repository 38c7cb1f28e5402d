# SPDX-License-Identifier: MIT
# Read by the checks: src/layers.txt as the array `allowed`, from a folder of
# src/ to the folders and headers it may include (space-separated), and
# `layers`, the folders in the file's order. Sourced with src/ as the
# current folder.
declare -A allowed=()
layers=()
while IFS= read -r line; do
  line=${line%%#*}
  [ -n "${line//[[:space:]]/}" ] || continue
  folder=${line%%:*}
  entries=${line#*:}
  allowed[$folder]=$(echo $entries)
  layers+=("$folder")
done <layers.txt
