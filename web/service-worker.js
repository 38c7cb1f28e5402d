// SPDX-License-Identifier: MIT
// Keeps the page's files for use without a network. Each request goes to
// the network first, so a page published anew is seen at once, and its
// answer is kept; without a network the kept copy answers.
"use strict";
var CACHE = "magcircuit-page";
var FILES = ["./", "index.html", "manifest.webmanifest"];

self.addEventListener("install", function (event) {
  event.waitUntil(caches.open(CACHE).then(function (cache) { return cache.addAll(FILES); })
    .then(function () { return self.skipWaiting(); }));
});

self.addEventListener("activate", function (event) {
  event.waitUntil(self.clients.claim());
});

self.addEventListener("fetch", function (event) {
  if (event.request.method !== "GET") return;
  event.respondWith(fetch(event.request).then(function (response) {
    if (response.ok) {
      var copy = response.clone();
      caches.open(CACHE).then(function (cache) { cache.put(event.request, copy); });
    }
    return response;
  }).catch(function () {
    return caches.match(event.request, { ignoreSearch: true }).then(function (kept) {
      return kept || Response.error();
    });
  }));
});
