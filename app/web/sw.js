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
// Each file's SHA-256, in the order of files.
const digests = [@SCATTER_SITE_DIGESTS@];
const page = new URL('index.html', self.registration.scope).href;

// Each file is taken from the browser's HTTP cache where the page's own load left it there (a
// first visit then downloads each file once), and from the network past that cache where it did
// not, or where what that cache holds is not this release's file: a fetch with the file's
// digest fails on any other bytes, so a new cache never keeps an old file. The page is in that
// cache under the address it was opened at (/, or with a query), each other file under its own.
function fetchKept(file, i, opened) {
  const integrity = digests[i];
  const addresses = file === 'index.html' ? [...opened, file] : [file];
  const cached = addresses.reduce(
    (found, url) => found.catch(() => fetch(new Request(url, {cache: 'only-if-cached', mode: 'same-origin', integrity}))),
    Promise.reject(new Error('not looked for yet')));
  const fromNetwork = () => fetch(new Request(file, {cache: 'reload', integrity}));
  return cached.then((response) => response.ok ? response : fromNetwork(), fromNetwork).then((response) => {
    if (!response.ok) throw new Error(`${file}: ${response.status} ${response.statusText}`);
    return response;
  });
}

self.addEventListener('install', (event) => {
  // Where the browser can route a request without the worker (Chromium), each file but the page
  // is taken from this worker's cache as the browser's own cache would serve it, with no turn
  // through the fetch handler below (and the network when the cache lacks it).
  const routed = event.addRoutes
    ? event.addRoutes(files.filter((file) => file !== 'index.html').map((file) => ({
      condition: {urlPattern: new URL(file, self.registration.scope).pathname}, source: {cacheName}})))
      .catch((error) => console.warn('scatter: the files are served through the worker:', error))
    : Promise.resolve();
  event.waitUntil(routed.then(() => Promise.all([caches.open(cacheName), self.clients.matchAll({type: 'window', includeUncontrolled: true})])
    .then(([cache, pages]) => {
      const opened = pages.map((client) => client.url).filter((url) => url.startsWith(self.registration.scope));
      return Promise.all(files.map((file, i) => fetchKept(file, i, opened).then((response) => cache.put(file, response))));
    }))
    .then(() => self.skipWaiting()));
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
