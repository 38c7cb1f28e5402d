// SPDX-License-Identifier: MIT
// The program's WebAssembly comes inside the page as gzip data in base64
// (web/make_page.py puts it in the variable magcircuitWasm before the
// page's scripts): a page that reads one smaller file draws its first frame
// sooner. The browser's own decoders unpack it where there are any
// (Uint8Array.fromBase64, DecompressionStream), in the moments after the
// page's script has run, and the program is compiled at once from the
// bytes, so its first frame is drawn before the page is first painted.
// Older browsers unpack it with pageInflate.
(function () {
  "use strict";
  function bytesOf(base64) {
    if (typeof Uint8Array.fromBase64 === "function") return Uint8Array.fromBase64(base64);
    var text = atob(base64);
    var bytes = new Uint8Array(text.length);
    for (var i = 0; i < text.length; i++) bytes[i] = text.charCodeAt(i);
    return bytes;
  }

  function joined(chunks) {
    var size = 0, at = 0;
    chunks.forEach(function (chunk) { size += chunk.length; });
    var bytes = new Uint8Array(size);
    chunks.forEach(function (chunk) { bytes.set(chunk, at); at += chunk.length; });
    return bytes;
  }

  // Read straight from the stream (no Blob, no Response, which would wait
  // for tasks of their own).
  function unpacked(packed) {
    if (typeof DecompressionStream !== "function") {
      return Promise.resolve().then(function () { return pageInflate.inflate(packed); });
    }
    var stream = new DecompressionStream("gzip");
    var writer = stream.writable.getWriter();
    writer.write(packed);
    writer.close();
    var reader = stream.readable.getReader(), chunks = [];
    function next() {
      return reader.read().then(function (step) {
        if (step.done) return joined(chunks);
        chunks.push(step.value);
        return next();
      });
    }
    return next();
  }

  var program = unpacked(bytesOf(magcircuitWasm));
  magcircuitWasm = null;  // only the bytes are needed from here on
  Module.instantiateWasm = function (imports, receive) {
    program.then(function (bytes) {
      var module = new WebAssembly.Module(bytes);
      receive(new WebAssembly.Instance(module, imports), module);
    });
    return {};  // the exports come with receive
  };
})();
