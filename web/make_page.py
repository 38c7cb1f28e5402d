#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Writes the page with its program inside: index.html with the element
<script src="magcircuit.js"></script> replaced by the program's script
inline, which starts with the program's WebAssembly, gzip-compressed, as
base64 text in the variable magcircuitWasm (web/page_wasm.js unpacks it).

One file holds it all, so the page runs from a file (a browser lets a
file:// page fetch nothing) as well as from a web server; the browser reads
one file before it can draw the first frame, not two, and the compressed
program makes that file less than half the size. The script is written in
ASCII alone (other characters as \\u escapes), which the browser keeps as
one byte a character. The output is the same for the same input (no time
in the gzip header).

usage: make_page.py INDEX.html PROGRAM.js PROGRAM.wasm OUTPUT.html
"""
import base64
import gzip
import re
import sys

PLACE = '<script src="magcircuit.js"></script>'


def ascii_only(script):
    """The script with every character beyond ASCII as a \\u escape (UTF-16
    code units, as JavaScript counts them), the same wherever it stands."""
    def escape(match):
        units = match.group(0).encode("utf-16-be")
        return "".join("\\u%02x%02x" % (units[i], units[i + 1]) for i in range(0, len(units), 2))
    return re.sub(r"[^\x00-\x7f]", escape, script)


def main():
    index_path, script_path, wasm_path, output_path = sys.argv[1:]
    with open(index_path, encoding="utf-8") as f:
        page = f.read()
    with open(script_path, encoding="utf-8") as f:
        script = f.read()
    with open(wasm_path, "rb") as f:
        wasm = base64.b64encode(gzip.compress(f.read(), 9, mtime=0)).decode("ascii")
    if page.count(PLACE) != 1:
        sys.exit("%s: no single %s to put the program in" % (index_path, PLACE))
    # Inside <script> the HTML parser ends or changes its reading at these.
    for end in ("</script", "<!--"):
        if end in script.lower():
            sys.exit("%s holds %s, which would end the page's script" % (script_path, end))
    inline = '<script>var magcircuitWasm = "%s";\n%s</script>' % (wasm, ascii_only(script))
    with open(output_path, "w", encoding="utf-8") as f:
        f.write(page.replace(PLACE, inline))


if __name__ == "__main__":
    main()
