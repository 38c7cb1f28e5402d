#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Writes the page's one script: the program's WebAssembly as base64 text in
the variable magcircuitWasm, then the program's own script, which takes its
bytes from there (web/page_wasm.js). One script holds it all, so the page
runs from a file (a browser lets a file:// page fetch nothing) as well as
from a web server.

usage: embed_wasm.py PROGRAM.js PROGRAM.wasm OUTPUT.js
"""
import base64
import sys


def main():
    script_path, wasm_path, output_path = sys.argv[1:]
    with open(wasm_path, "rb") as f:
        wasm = base64.b64encode(f.read()).decode("ascii")
    with open(script_path, encoding="utf-8") as f:
        script = f.read()
    with open(output_path, "w", encoding="utf-8") as f:
        f.write('var magcircuitWasm = "%s";\n' % wasm)
        f.write(script)


if __name__ == "__main__":
    main()
