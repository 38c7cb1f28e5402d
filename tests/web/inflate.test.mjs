// SPDX-License-Identifier: MIT
// The page's own inflate, for browsers without DecompressionStream: it
// unpacks what gzip packs, with each kind of deflate block (stored, fixed
// and dynamic codes), the program's own WebAssembly as the page carries it,
// and refuses data that is cut short or not gzip.
import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import { dirname, join } from "node:path";
import { test } from "node:test";
import { runInNewContext } from "node:vm";
import { constants, gzipSync } from "node:zlib";

const context = {};
runInNewContext(readFileSync(new URL("../../web/page_inflate.js", import.meta.url), "utf8"),
                context);
const { inflate } = context.pageInflate;

// Bytes that look alike from a seed, so a run is the same every time.
function noise(size, seed) {
  const bytes = new Uint8Array(size);
  let x = seed;
  for (let i = 0; i < size; i++) {
    x = (x * 1103515245 + 12345) >>> 0;
    bytes[i] = x >>> 24;
  }
  return bytes;
}

const TEXT = new TextEncoder().encode(
  "Расчет магнитных цепей: IW, Rm0, Ф. ".repeat(2000) + "the end");
const PROGRAM = join(dirname(process.env.MAGCIRCUIT_PAGE || ""), "..", "program",
                     "magcircuit_program.wasm");

const CASES = [
  { what: "nothing", data: new Uint8Array(0), options: {} },
  { what: "one byte in fixed codes", data: new Uint8Array([65]), options: {} },
  { what: "text in fixed codes", data: TEXT, options: { strategy: constants.Z_FIXED } },
  { what: "text in dynamic codes, far repeats", data: TEXT, options: { level: 9 } },
  { what: "codes without repeats", data: TEXT, options: { strategy: constants.Z_HUFFMAN_ONLY } },
  { what: "runs of one byte", data: new Uint8Array(70000).fill(7),
    options: { strategy: constants.Z_RLE } },
  { what: "stored blocks of noise", data: noise(200000, 1), options: { level: 0 } },
  { what: "noise, packed at level 9", data: noise(100000, 2), options: { level: 9 } },
  { what: "the program's WebAssembly", data: new Uint8Array(readFileSync(PROGRAM)),
    options: { level: 9 } },
];

test("inflate gives back what gzip packed, in every kind of block", () => {
  for (const c of CASES) {
    const packed = new Uint8Array(gzipSync(c.data, c.options));
    assert.deepEqual(Buffer.from(inflate(packed)), Buffer.from(c.data), c.what);
  }
});

test("a gzip header with a file name and a comment is read past", () => {
  const packed = gzipSync(TEXT);
  const extra = Buffer.from("magcircuit.wasm\0a comment\0");
  const named = Buffer.concat([packed.subarray(0, 10), extra, packed.subarray(10)]);
  named[3] |= 8 | 16;
  assert.deepEqual(Buffer.from(inflate(new Uint8Array(named))), Buffer.from(TEXT));
});

test("data cut short, with a wrong size or not gzip is refused", () => {
  const packed = new Uint8Array(gzipSync(TEXT, { level: 9 }));
  const cut = packed.slice(0, packed.length >> 1);
  const resized = packed.slice();
  resized[resized.length - 4] ^= 1;
  const notGzip = packed.slice();
  notGzip[0] = 0;
  for (const [what, data, message] of [["cut short", cut, /inflate: /],
                                       ["wrong size", resized, /size given/],
                                       ["not gzip", notGzip, /not gzip/]]) {
    assert.throws(() => inflate(data), message, what);
  }
});
