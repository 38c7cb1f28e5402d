#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Copies a text file into the page's folder with CR LF line ends, as the
Windows zip has its text files: the folder is also handed to a class on a
USB stick or in a shared folder, where its README, licence and font notice
are opened in whatever editor a lab computer has. The page's own files
(index.html, the service worker, the manifest) are read by browsers only
and keep their line ends.

usage: text_file.py INPUT OUTPUT
"""
import sys


def crlf(text):
    """Every line ended by CR LF, the last one too."""
    lines = text.replace("\r\n", "\n").split("\n")
    if lines and lines[-1] == "":
        lines.pop()
    return "".join(line + "\r\n" for line in lines)


def main():
    source, output = sys.argv[1], sys.argv[2]
    with open(source, encoding="utf-8", newline="") as f:
        text = f.read()
    with open(output, "w", encoding="utf-8", newline="") as f:
        f.write(crlf(text))


if __name__ == "__main__":
    main()
