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
// What a page does not load itself (the app's icons, the faces' licences): kept once it is first
// asked for, not at the install, so that a first visit downloads none of it.
const whenAsked = [@SCATTER_WHEN_ASKED@];
const address = (file) => new URL(file, self.registration.scope).href;
const page = address('index.html');

// Each file is kept from the browser's HTTP cache where the page's own load left it there (a
// first visit then downloads each file once), the page under the address it was opened at, and
// from the network past that cache where it is not there. Every file is fetched with its digest,
// which fails on any other bytes: a new cache never keeps an old file, whatever a server lets
// the browser keep.
function fromHttpCache(i, opened) {
  const addresses = files[i] === 'index.html' ? [...opened, files[i]] : [files[i]];
  return addresses.reduce(
    (found, url) => found.catch(() => fetch(new Request(url, {cache: 'only-if-cached', mode: 'same-origin', integrity: digests[i]})))
      .then((response) => {
        if (!response.ok) throw new Error(`${url}: ${response.status}`);
        return response;
      }),
    Promise.reject(new Error('not looked for yet'))).catch(() => null);
}
function fromNetwork(i) {
  return fetch(new Request(files[i], {cache: 'reload', integrity: digests[i]})).then((response) => {
    if (!response.ok) throw new Error(`${files[i]}: ${response.status} ${response.statusText}`);
    return response;
  });
}
const lacking = (cache, wanted) =>
  Promise.all(wanted.map((i) => cache.match(files[i]))).then((found) => wanted.filter((i, k) => !found[k]));

self.addEventListener('install', (event) => {
  // Where the browser can route a request without the worker (Chromium), each file the install
  // keeps but the page is taken from this worker's cache as the browser's own cache would serve
  // it, with no turn through the fetch handler below (and the network when the cache lacks it).
  const kept = files.map((file, i) => i).filter((i) => !whenAsked.includes(files[i]));
  const routed = event.addRoutes
    ? event.addRoutes(kept.filter((i) => files[i] !== 'index.html').map((i) => ({
      condition: {urlPattern: new URL(address(files[i])).pathname}, source: {cacheName}})))
      .catch((error) => console.warn('scatter: the files are served through the worker:', error))
    : Promise.resolve();
  event.waitUntil(routed.then(() => Promise.all([caches.open(cacheName), self.clients.matchAll({type: 'window', includeUncontrolled: true})])
    .then(([cache, clients]) => {
      const opened = clients.map((client) => client.url).filter((url) => url.startsWith(self.registration.scope));
      return Promise.all(kept.map((i) => fromHttpCache(i, opened).then((response) => response && cache.put(files[i], response))))
        .then(() => lacking(cache, kept))
        .then((lack) => Promise.all(lack.map((i) => fromNetwork(i).then((response) => cache.put(files[i], response)))));
    }))
    .then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((name) => name.startsWith('scatter-') && name !== cacheName)
                                      .map((name) => caches.delete(name))))
    .then(() => self.clients.claim()));
});

// A file kept once it is asked for comes from the network with its digest, and is kept; one of
// another release (the server's is newer) is passed on as it is and not kept.
function fetchAndKeep(cache, request) {
  const i = files.findIndex((file) => address(file) === request.url);
  if (i < 0 || !whenAsked.includes(files[i])) return fetch(request);
  return fetch(new Request(request.url, {integrity: digests[i]}))
    .then((response) => {
      if (response.ok) cache.put(files[i], response.clone());
      return response;
    })
    .catch(() => fetch(request));
}

// The page itself, whatever its query (?test), is index.html; anything the cache lacks goes to
// the network.
self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET') return;
  const bare = request.url.split(/[?#]/)[0];
  const isPage = request.mode === 'navigate' && (bare === self.registration.scope || bare === page);
  event.respondWith(caches.open(cacheName)
    .then((cache) => cache.match(isPage ? page : request).then((cached) => cached || fetchAndKeep(cache, request))));
});
