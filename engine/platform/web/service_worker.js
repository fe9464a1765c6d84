// The page's service worker: every file of one build in a cache named by that build, so that a
// second visit starts with no network. A new build is fetched whole in the background and waits
// (no skipWaiting) until no page of the game is open: the next start plays it, and a running game
// never has its files changed under it.
// The build step fills in the version and the file list.
'use strict';
const kVersion = '@OVERHEAT_BUILD_VERSION@';
const kFiles = '@OVERHEAT_BUILD_FILES@'.split(' ');
const kCache = 'overheat-' + kVersion;

self.addEventListener('install', (event) => {
  // Each file fetched past the browser's HTTP cache: the cache holds this build, not a mix.
  event.waitUntil(caches.open(kCache).then(
      (cache) => cache.addAll(kFiles.map((file) => new Request(file, {cache: 'reload'})))));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys().then((names) => Promise.all(names.map((name) => {
    if (name.startsWith('overheat-') && name !== kCache) return caches.delete(name);
    return null;
  }))));
});

// The build's own files come from the cache; the page's address (with its options) is the cached
// index.html. Anything else (an analytics collector, a file the build does not hold) goes to the
// network as usual.
self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET') return;
  const url = new URL(request.url);
  if (url.origin !== self.location.origin) return;
  const scope = new URL(self.registration.scope);
  let name = url.pathname.substring(scope.pathname.length);
  if (request.mode === 'navigate' && (name === '' || name === 'index.html')) name = 'index.html';
  if (!kFiles.includes(name)) return;
  event.respondWith(caches.open(kCache).then(
      (cache) => cache.match(name).then((cached) => cached || fetch(request))));
});
