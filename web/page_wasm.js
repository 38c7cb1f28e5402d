// SPDX-License-Identifier: MIT
// The program's WebAssembly comes embedded in this script as base64 text
// (web/embed_wasm.py puts it before the page's scripts). It is decoded by
// the browser's own decoder where there is one and compiled at once, in the
// script's own run, so the first frame is drawn before the page is first
// painted: a data: URL would be read through the browser's network layer,
// and an asynchronous compile would wait for a task of its own.
(function () {
  "use strict";
  function bytesOf(base64) {
    if (typeof Uint8Array.fromBase64 === "function") return Uint8Array.fromBase64(base64);
    var text = atob(base64);
    var bytes = new Uint8Array(text.length);
    for (var i = 0; i < text.length; i++) bytes[i] = text.charCodeAt(i);
    return bytes;
  }
  Module.wasmBinary = bytesOf(magcircuitWasm);
  magcircuitWasm = null;  // only the bytes are needed from here on
})();
