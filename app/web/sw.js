'use strict';
// The page's service worker: it keeps the site's files, and serves them from its cache first, so
// that a page once opened works with the network gone. The build writes in the files and the
// cache's name, a hash of their names and contents: a build that changes any file is a new
// worker with a cache of its own. A worker takes over at once (skipWaiting, clients.claim): the
// page that first registers it is kept offline without another load, and after a release the
// load after the one that found the new worker is the new release. It deletes the caches of the
// workers before it.
const cacheName = 'scatter-@SCATTER_SITE_HASH@';
const files = [@SCATTER_SITE_FILES@];
const page = new URL('index.html', self.registration.scope).href;

self.addEventListener('install', (event) => {
  // Past the browser's HTTP cache, so that a new cache never keeps an old file.
  const requests = files.map((file) => new Request(file, {cache: 'reload'}));
  event.waitUntil(caches.open(cacheName).then((cache) => cache.addAll(requests)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((name) => name.startsWith('scatter-') && name !== cacheName)
                                      .map((name) => caches.delete(name))))
    .then(() => self.clients.claim()));
});

// The page itself, whatever its query (?test), is index.html; anything the cache lacks goes to
// the network.
self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET') return;
  const address = request.url.split(/[?#]/)[0];
  const isPage = request.mode === 'navigate' && (address === self.registration.scope || address === page);
  event.respondWith(caches.open(cacheName)
    .then((cache) => cache.match(isPage ? page : request))
    .then((cached) => cached || fetch(request)));
});
