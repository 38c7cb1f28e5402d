// SPDX-License-Identifier: MIT
// Inflates gzip data (RFC 1952 around RFC 1951's deflate) for browsers
// without DecompressionStream, which the page uses wherever it is; here
// only to unpack the program's WebAssembly, so it has to be right rather
// than fast. inflate(bytes) returns the unpacked bytes, or throws.
var pageInflate = (function () {
  "use strict";
  var LENGTH_BASE = [3, 4, 5, 6, 7, 8, 9, 10, 11, 13, 15, 17, 19, 23, 27, 31, 35, 43, 51, 59, 67,
                     83, 99, 115, 131, 163, 195, 227, 258];
  var LENGTH_EXTRA = [0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5,
                      5, 5, 0];
  var DISTANCE_BASE = [1, 2, 3, 4, 5, 7, 9, 13, 17, 25, 33, 49, 65, 97, 129, 193, 257, 385, 513,
                       769, 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577];
  var DISTANCE_EXTRA = [0, 0, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7, 8, 8, 9, 9, 10, 10,
                        11, 11, 12, 12, 13, 13];
  // The order in which a dynamic block sends the code lengths' code lengths.
  var LENGTHS_ORDER = [16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15];

  function fail(why) {
    throw new Error("inflate: " + why);
  }

  // A canonical Huffman code from its code lengths: how many codes of each
  // length, and the symbols in code order.
  function huffman(lengths) {
    var counts = new Uint16Array(16), symbols = new Uint16Array(lengths.length);
    for (var i = 0; i < lengths.length; i++) counts[lengths[i]]++;
    counts[0] = 0;
    var offsets = new Uint16Array(16);
    for (var len = 1; len < 16; len++) offsets[len] = offsets[len - 1] + counts[len - 1];
    for (var s = 0; s < lengths.length; s++) if (lengths[s]) symbols[offsets[lengths[s]]++] = s;
    return { counts: counts, symbols: symbols };
  }

  function reader(bytes, start) {
    var at = start, bit = 0;
    function bits(n) {
      var value = 0;
      for (var i = 0; i < n; i++) {
        if (at >= bytes.length) fail("the data ends early");
        value |= ((bytes[at] >> bit) & 1) << i;
        if (++bit === 8) { bit = 0; at++; }
      }
      return value;
    }
    // One symbol, reading its code a bit at a time, first bit highest.
    function symbol(code) {
      var value = 0, first = 0, index = 0;
      for (var len = 1; len < 16; len++) {
        value |= bits(1);
        var count = code.counts[len];
        if (value - first < count) return code.symbols[index + value - first];
        index += count;
        first = (first + count) << 1;
        value <<= 1;
      }
      fail("a code that is not in the table");
    }
    function toByte() {
      if (bit) { bit = 0; at++; }
    }
    return { bits: bits, symbol: symbol, toByte: toByte, at: function () { return at; },
             skip: function (n) { at += n; } };
  }

  var fixed = null;
  function fixedCodes() {
    if (!fixed) {
      var lengths = new Uint8Array(288);
      lengths.fill(8, 0, 144);
      lengths.fill(9, 144, 256);
      lengths.fill(7, 256, 280);
      lengths.fill(8, 280, 288);
      fixed = { literals: huffman(lengths), distances: huffman(new Uint8Array(30).fill(5)) };
    }
    return fixed;
  }

  function dynamicCodes(input) {
    var literalCount = input.bits(5) + 257, distanceCount = input.bits(5) + 1;
    var lengthCount = input.bits(4) + 4;
    var lengthLengths = new Uint8Array(19);
    for (var i = 0; i < lengthCount; i++) lengthLengths[LENGTHS_ORDER[i]] = input.bits(3);
    var lengthCode = huffman(lengthLengths);
    var lengths = new Uint8Array(literalCount + distanceCount);
    for (var n = 0; n < lengths.length;) {
      var s = input.symbol(lengthCode);
      if (s < 16) { lengths[n++] = s; continue; }
      var repeated = 0, times;
      if (s === 16) {
        if (n === 0) fail("a repeat with nothing before it");
        repeated = lengths[n - 1];
        times = 3 + input.bits(2);
      } else {
        times = s === 17 ? 3 + input.bits(3) : 11 + input.bits(7);
      }
      if (n + times > lengths.length) fail("code lengths run over");
      lengths.fill(repeated, n, n + times);
      n += times;
    }
    return { literals: huffman(lengths.subarray(0, literalCount)),
             distances: huffman(lengths.subarray(literalCount)) };
  }

  function inflateRaw(bytes, start, expectedSize) {
    var out = new Uint8Array(expectedSize), size = 0;
    var input = reader(bytes, start);
    function put(b) {
      if (size >= out.length) fail("more data than the size given");
      out[size++] = b;
    }
    for (var last = 0; !last;) {
      last = input.bits(1);
      var type = input.bits(2);
      if (type === 0) {
        input.toByte();
        var at = input.at();
        if (at + 4 > bytes.length) fail("the data ends early");
        var length = bytes[at] | (bytes[at + 1] << 8);
        if ((length ^ 0xffff) !== (bytes[at + 2] | (bytes[at + 3] << 8))) fail("a bad stored block");
        if (at + 4 + length > bytes.length) fail("the data ends early");
        for (var i = 0; i < length; i++) put(bytes[at + 4 + i]);
        input.skip(4 + length);
        continue;
      }
      if (type === 3) fail("a block of an unknown type");
      var codes = type === 1 ? fixedCodes() : dynamicCodes(input);
      for (;;) {
        var s = input.symbol(codes.literals);
        if (s < 256) { put(s); continue; }
        if (s === 256) break;
        s -= 257;
        if (s >= 29) fail("a bad length");
        var count = LENGTH_BASE[s] + input.bits(LENGTH_EXTRA[s]);
        var d = input.symbol(codes.distances);
        if (d >= 30) fail("a bad distance");
        var distance = DISTANCE_BASE[d] + input.bits(DISTANCE_EXTRA[d]);
        if (distance > size) fail("a distance before the start");
        for (var k = 0; k < count; k++) put(out[size - distance]);
      }
    }
    if (size !== out.length) fail("less data than the size given");
    return out;
  }

  // The gzip member's header is skipped and its size taken from the end.
  function inflate(bytes) {
    if (bytes.length < 18 || bytes[0] !== 0x1f || bytes[1] !== 0x8b || bytes[2] !== 8) {
      fail("not gzip data");
    }
    var flags = bytes[3], at = 10;
    if (flags & 4) at += 2 + (bytes[at] | (bytes[at + 1] << 8));
    if (flags & 8) while (bytes[at++]) {}
    if (flags & 16) while (bytes[at++]) {}
    if (flags & 2) at += 2;
    var end = bytes.length;
    var size = (bytes[end - 4] | (bytes[end - 3] << 8) | (bytes[end - 2] << 16) |
                (bytes[end - 1] << 24)) >>> 0;
    return inflateRaw(bytes, at, size);
  }

  return { inflate: inflate };
})();
