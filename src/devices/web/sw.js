// The page's offline copy: every file of this build, kept at the first
// visit under a cache named by the build's content hash, so that a new
// build is taken whole (a new worker, a new cache) and an old .wasm never
// meets a new .js. Made from src/devices/web/sw.js at build time.
"use strict";

const CACHE = "bulls-cows-@BC_BUILD_HASH@";
const FILES = [@BC_CACHED_FILES@];

self.addEventListener("install", (event) => {
  // Checked with the server past the browser's HTTP cache, which may still
  // hold the last build (a file it holds unchanged costs no transfer).
  const requests = FILES.map((file) => new Request(file, { cache: "no-cache" }));
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(requests)));
});

self.addEventListener("activate", (event) => {
  event.waitUntil(
    caches.keys().then((names) =>
      Promise.all(names.filter((name) => name.startsWith("bulls-cows-") && name !== CACHE).map((name) => caches.delete(name)))),
  );
});

// The page (with any query) and its files from the cache; anything else,
// such as a recording, from the network.
self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET" || new URL(request.url).origin !== self.location.origin) return;
  const options = request.mode === "navigate" ? { ignoreSearch: true } : {};
  event.respondWith(
    caches.open(CACHE)
      .then((cache) => cache.match(request, options))
      .then((kept) => kept || fetch(request)),
  );
});
