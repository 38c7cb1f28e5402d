#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Writes the notice of the font the browser page's glyphs come from.

The glyphs are those of Debian's console font FullCyrSlav-VGA16, made from
u_vga16.bdf; the notice is that file's section of console-setup's font
copyright list, under a line that says which glyphs it covers.

usage: font_notice.py COPYRIGHT.fonts[.gz] OUTPUT.txt
"""
import gzip
import sys

SOURCE = "u_vga16.bdf"
HEADING = (
    "The glyphs of the magcircuit page (the 256 characters of code page 866,\n"
    "drawn on its canvas) come from the console font FullCyrSlav-VGA16 of\n"
    "Debian's console-setup, made from the font u_vga16.bdf. Debian states\n"
    "that its console fonts are public domain; the notice of their source is:\n"
    "\n")


def section(text, name):
    """The lines of a '== name' section, without the lines around it."""
    lines, inside = [], False
    for line in text.splitlines():
        if line.startswith("== "):
            if inside:
                break
            inside = name in line[3:].split()
            continue
        if inside:
            lines.append(line)
    return "\n".join(lines).strip("\n")


def main():
    source, out_path = sys.argv[1], sys.argv[2]
    data = open(source, "rb").read()
    if source.endswith(".gz"):
        data = gzip.decompress(data)
    notice = section(data.decode("utf-8"), SOURCE)
    if "Permission is hereby granted" not in notice:
        sys.exit(f"{source}: no licence of {SOURCE}")
    with open(out_path, "w", encoding="utf-8") as out:
        out.write(HEADING + notice + "\n")


if __name__ == "__main__":
    main()
