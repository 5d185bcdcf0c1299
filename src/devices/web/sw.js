// The page's offline copy: every file of this build, kept at the first
// visit under a cache named by the build's content hash. A build is kept
// only whole: each file must match the hash this build lists for it, or
// nothing is kept and the last whole build goes on being served (a new
// sw.js uploaded before the rest of its files, say). A new build waits
// until the page asks it to take over, so that an old .wasm never meets a
// new .js. Made from src/devices/web/sw.js at build time.
"use strict";

const CACHE = "bulls-cows-@BC_BUILD_HASH@";
// Each file of the build and the SHA-256 of its content.
const FILES = {@BC_CACHED_FILES@};
// The page's own address: the same file as index.html.
const PAGE = "./";

async function sha256(response) {
  const digest = await crypto.subtle.digest("SHA-256", await response.clone().arrayBuffer());
  return Array.from(new Uint8Array(digest), (byte) => byte.toString(16).padStart(2, "0")).join("");
}

// Checked with the server past the browser's HTTP cache, which may still
// hold the last build (a file it holds unchanged costs no transfer).
async function fetchOfThisBuild(file, hash) {
  const response = await fetch(new Request(file, { cache: "no-cache" }));
  if (!response.ok) throw new Error(`${file}: ${response.status}`);
  if ((await sha256(response)) !== hash) throw new Error(`${file} is not of this build`);
  return response;
}

async function keepBuild() {
  const files = [[PAGE, FILES["index.html"]], ...Object.entries(FILES)];
  const responses = await Promise.all(files.map(([file, hash]) => fetchOfThisBuild(file, hash)));
  await caches.delete(CACHE);
  const cache = await caches.open(CACHE);
  await Promise.all(files.map(([file], i) => cache.put(file, responses[i])));
}

self.addEventListener("install", (event) => {
  event.waitUntil(keepBuild());
});

// The page asks the waiting build to take over, between games.
self.addEventListener("message", (event) => {
  if (event.data === "take over") self.skipWaiting();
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
