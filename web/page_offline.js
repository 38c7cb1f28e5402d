// SPDX-License-Identifier: MIT
// Served over https or from the local machine, the page installs itself for
// use without a network: a web app manifest and a service worker that keeps
// the page's files. Browsers allow both only there; over plain http and as
// a file the page works as it is, with nothing more to fetch.
(function () {
  "use strict";
  var served = location.protocol === "https:" || location.protocol === "http:";
  if (!served || !window.isSecureContext || !("serviceWorker" in navigator)) return;
  var manifest = document.createElement("link");
  manifest.rel = "manifest";
  manifest.href = "manifest.webmanifest";
  document.head.appendChild(manifest);
  navigator.serviceWorker.register("service-worker.js").catch(function () {
    // Without it the page still works while the network does.
  });
})();
