// Keeps the game's files so that it starts offline once it has been loaded. The cache is named by
// the build (scripts/build-web.sh writes its stamp below): a new build's files replace the old ones.
const CACHE = "offroad-@BUILD@";
// A level's own package (Level07.data) is kept once the level has been played.
const FILES = ["./", "index.html", "packages.js", "page.js", "manifest.webmanifest", "icon.png", "offroad.js",
               "offroad.wasm", "menu.data.js", "menu.data", "levels.data.js", "levels.data"];

self.addEventListener("install", (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener("activate", (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((n) => n.startsWith("offroad-") && n !== CACHE).map((n) => caches.delete(n))))
    .then(() => self.clients.claim()));
});

// The game's own files come from the cache, the network filling it; anything else (a house-ad
// feed, a store page) goes to the network as usual.
self.addEventListener("fetch", (event) => {
  const url = new URL(event.request.url);
  if (event.request.method !== "GET" || url.origin !== self.location.origin) return;
  event.respondWith(caches.open(CACHE).then(async (cache) => {
    const kept = await cache.match(event.request, { ignoreSearch: true });
    if (kept) return kept;
    const response = await fetch(event.request);
    if (response.ok) cache.put(event.request, response.clone());
    return response;
  }));
});
