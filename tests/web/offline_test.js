'use strict';
// Offline and releases: each file fetched once in a load; the page installable; its service
// worker keeping exactly the site's files, starting the page with the network gone, and giving
// way to a new release; and from an insecure origin, where there is no worker, the page all the
// same.
const {execFileSync} = require('child_process');
const fs = require('fs');
const path = require('path');
const {inEveryEngine} = require('./harness.js');
const {madeUpHost, scratchFolder} = require('./engines.js');
const hooks = require('./hooks.js');
const {fortyDrawn} = require('./field.js');
const {serve} = require('./server.js');
const {check, sleep, until, untilTrue, verdictIs, enter} = require('./steps.js');

const source = path.join(__dirname, '..', '..');

// The cache's name and the files the worker keeps, as the build wrote them into sw.js.
function workerOf(folder) {
  const text = fs.readFileSync(path.join(folder, 'sw.js'), 'utf8');
  return {cacheName: text.match(/const cacheName = '([^']*)'/)[1],
          files: JSON.parse(text.match(/const files = (\[[^\]]*\])/)[1].replace(/'/g, '"'))};
}
function filesUnder(folder, prefix = '') {
  return fs.readdirSync(path.join(folder, prefix), {withFileTypes: true}).flatMap((entry) =>
    entry.isDirectory() ? filesUnder(folder, `${prefix}${entry.name}/`) : [`${prefix}${entry.name}`]);
}
function pngSize(file) {
  const data = fs.readFileSync(file);
  return data.toString('latin1', 1, 4) === 'PNG' ? `${data.readUInt32BE(16)}x${data.readUInt32BE(20)}` : 'no PNG';
}
// A service worker controls the page within 10 s.
const controlled = (page, when) => until(page, () => !!navigator.serviceWorker && navigator.serviceWorker.controller !== null,
                                         `${when}, no service worker controlled the page`, 10000);
const cacheNames = (page) => page.evaluate(() => caches.keys());

// No file of the site is fetched twice in one load (the server sends no-store, so each fetch
// reaches it). The page registers its service worker once it has drawn, and on its first install
// the worker fetches each file once more, past the HTTP cache, to keep it: what comes after the
// worker's own script is the worker's, and it too asks for each file once.
function fetchedOnce(requested, load) {
  const at = requested.indexOf('/sw.js');
  for (const [who, asked] of [['the page', at < 0 ? requested : requested.slice(0, at)],
                              ['its service worker', at < 0 ? [] : requested.slice(at + 1)]]) {
    const twice = [...new Set(asked.filter((name, i) => asked.indexOf(name) !== i))];
    check(twice.length === 0, `in the ${load} load ${who} fetched ${twice.join(', ')} more than once: ${requested.join(' ')}`);
  }
}

inEveryEngine((check_) => {
  // A load, and a second one, each asks the server for each file once: the wasm's own fetch is
  // not doubled by a preload the browser does not use, and nothing is asked for again once the
  // form is up. The first asks for every file the page needs.
  check_('each file fetched once in a load', {}, async ({page, server, openShipped}) => {
    for (const load of ['first', 'second']) {
      const before = server.requested.length;
      await openShipped();
      await sleep(500);
      const asked = server.requested.slice(before);
      fetchedOnce(asked, load);
      if (load === 'first')
        for (const name of ['/index.html', '/start.js', '/scatter.js', '/scatter.wasm', '/page.css', '/fonts/sans.woff2', '/fonts/kai.woff2'])
          check(asked.includes(name), `the first load did not ask for ${name}: ${asked.join(' ')}`);
    }
  });

  // Served as a release's server would let its files be kept, a first visit downloads each file
  // once: the worker's install takes what the page loaded from the browser's HTTP cache (each
  // checked by its digest), the page too under the address it was opened at, and asks the server
  // only for the rest. Where the worker finds nothing in that cache, the page and the worker
  // each ask for each file once.
  check_('a first visit from a server that lets files be kept asks for each file once', {page: {httpCache: true}, serve: {cache: 3600}},
         async ({page, server, open, can}) => {
           await open();
           await controlled(page, 'opened');
           await sleep(300);
           const asked = server.requested;
           const twice = [...new Set(asked.filter((name, i) => asked.indexOf(name) !== i))];
           if (can('workerFromHttpCache'))
             check(twice.length === 0, `a first visit asked for ${twice.join(', ')} more than once: ${asked.join(' ')}`);
           else
             fetchedOnce(asked, 'first visit\'s');
           check(asked.includes('/scatter.wasm') && asked.includes('/fonts/LICENSE-kai.txt'), `a first visit asked only for ${asked.join(' ')}`);
         });

  // Chromium finds the page installable, and reads its manifest back as written: the program's
  // name, a window of its own, the form's colour, and the icons at the sizes they say.
  check_('installable, its manifest as written', {needs: ['manifest'], page: {profile: true}}, async ({page, server, open, site}) => {
    await open();
    const {installabilityErrors, url, errors, manifest} = await page.manifest();
    check(installabilityErrors.length === 0, `Chromium finds the page not installable: ${JSON.stringify(installabilityErrors)}`);
    check(url === `${server.address}manifest.webmanifest` && errors.length === 0, `the manifest at ${url} has errors: ${JSON.stringify(errors)}`);
    const read = ['name', 'short_name', 'start_url', 'scope', 'display', 'background_color', 'theme_color']
      .map((field) => `${field} ${manifest[field]}`).join(', ');
    const meant = 'name scatter, short_name scatter, start_url ./, scope ./, display standalone, ' +
      'background_color #f0f0f0, theme_color #f0f0f0';
    check(read === meant, `the manifest reads ${read}, not ${meant}`);
    const sizes = manifest.icons.map((icon) => `${icon.src} ${icon.sizes} ${pngSize(path.join(site, icon.src))}`);
    for (const wanted of ['192x192', '512x512'])
      check(sizes.some((icon) => icon.endsWith(` ${wanted} ${wanted}`)), `no ${wanted} PNG among the icons: ${sizes.join(', ')}`);
    check(sizes.every((icon) => icon.split(' ')[1] === icon.split(' ')[2]), `an icon is not the size it says: ${sizes.join(', ')}`);
  });

  // Once the page is open a worker controls it, and keeps in its one cache exactly the site's
  // files (but its own script), as its list does. (The compressed copies beside the files are the
  // same files, as a server sends them.)
  check_('its worker keeps exactly the site\'s files', {}, async ({page, server, open, site}) => {
    await open();
    await controlled(page, 'opened');
    const {cacheName, files} = workerOf(site);
    const names = await cacheNames(page);
    check(JSON.stringify(names) === JSON.stringify([cacheName]), `the caches are ${JSON.stringify(names)}, not the worker's ${cacheName}`);
    const kept = await page.evaluate((name) => caches.open(name).then((cache) => cache.keys())
      .then((requests) => requests.map((request) => request.url)), cacheName);
    const siteNames = filesUnder(site).filter((name) => name !== 'sw.js' && !/\.(br|gz)$/.test(name));
    for (const [what, listed] of [['the worker\'s list', files], ['its cache', kept.map((url) => url.slice(server.address.length))]]) {
      const lacks = siteNames.filter((name) => !listed.includes(name));
      const extra = listed.filter((name) => !siteNames.includes(name));
      check(lacks.length + extra.length === 0, `${what} lacks [${lacks.join(', ')}] and holds [${extra.join(', ')}] of the site's files (but sw.js and the compressed copies)`);
    }
  });

  // A page once opened works with the network gone (every request to the server cut off):
  // reloaded, it starts from the worker's cache, START 40 draws its 40 rectangles, and not one
  // request reaches the server.
  check_('offline it starts from the worker\'s cache', {}, async ({page, server, open, shots, engine}) => {
    await open();
    await controlled(page, 'opened');
    const asked = server.requested.length;
    server.offline();
    await page.reload();
    await untilTrue(() => hooks.started(page), 'offline, the reloaded page did not start', 20000);
    await enter(page, 'in1', '40');
    await page.click('#Button1');
    await verdictIs(page, 'out1', 'ok', 'offline, 40');
    await fortyDrawn(page, shots, `${engine}-offline`, 'offline, ');
    const reached = server.requested.slice(asked);
    check(reached.length === 0, `offline, these requests reached the server: ${reached.join(', ')}`);
  });

  // A new release replaces the one the worker keeps. The site is copied, opened, and then made a
  // new release as a build would: index.html changes, sw.js is written again by the build's own
  // script from the files as they are now, and both are compressed again. The first reload still
  // shows the old release (the old worker serves it, while the browser finds the new one, which
  // takes over at once); the second shows the new, and only the new release's cache is left.
  check_('a new release replaces the cached one', {}, async ({page}) => {
    const copy = fs.mkdtempSync(path.join(scratchFolder(), 'release-'));
    fs.cpSync(require('./harness.js').site, copy, {recursive: true});
    const server = await serve(copy);
    try {
      await page.open(`${server.address}${hooks.query}`);
      await untilTrue(() => hooks.started(page), 'the copy did not start', 20000);
      await controlled(page, 'opened');
      const old = workerOf(copy);
      const index = path.join(copy, 'index.html');
      fs.writeFileSync(index, fs.readFileSync(index, 'utf8').replace('<title>', '<meta name="release" content="new">\n<title>'));
      execFileSync(process.env.SCATTER_CMAKE || 'cmake',
                   [`-DSITE=${copy}`, `-DTEMPLATE=${path.join(source, 'app', 'web', 'sw.js')}`,
                    `-DFILES=${old.files.join(';')}`, '-P', path.join(source, 'app', 'web', 'make-worker.cmake')]);
      execFileSync('/usr/bin/python3', [path.join(source, 'app', 'web', 'compress.py'), copy, 'index.html', 'sw.js']);
      const {cacheName} = workerOf(copy);
      check(cacheName !== old.cacheName, `the new release's worker keeps its files in the old one's cache ${cacheName}`);
      const isNew = () => page.evaluate(() => document.querySelector('meta[name="release"]') !== null);
      await page.reload();
      check(!await isNew(), 'the first reload after a release already shows it: the worker did not serve from its cache');
      let names;
      for (const start = Date.now(); JSON.stringify(names = await cacheNames(page)) !== JSON.stringify([cacheName]) &&
           Date.now() - start < 20000;)
        await sleep(100);
      check(JSON.stringify(names) === JSON.stringify([cacheName]),
            `20 s after a reload the caches are ${JSON.stringify(names)}, not only the new release's ${cacheName}`);
      await page.reload();
      await untilTrue(() => hooks.started(page), 'the new release did not start', 20000);
      check(await isNew(), 'the second reload after a release still shows the old one');
      names = await cacheNames(page);
      check(JSON.stringify(names) === JSON.stringify([cacheName]), `after the release the caches are ${JSON.stringify(names)}`);
    } finally {
      await server.close();
      fs.rmSync(copy, {recursive: true, force: true});
    }
  });

  // From an origin that is not secure (plain http from a host other than this machine), where a
  // browser has no service worker, the page starts and draws all the same and asks for none.
  check_('from an insecure origin, no worker and the page all the same', {needs: ['hostAlias'], page: {hostAlias: true}},
         async ({page, server, shots, engine}) => {
           await page.open(`http://${madeUpHost}:${new URL(server.address).port}/${hooks.query}`);
           await untilTrue(() => hooks.started(page), `from ${madeUpHost} the program did not start`, 20000);
           check(await page.evaluate(() => !window.isSecureContext && navigator.serviceWorker === undefined),
                 'the test\'s own host is a secure origin: it proves nothing');
           await enter(page, 'in1', '40');
           await page.click('#Button1');
           await fortyDrawn(page, shots, `${engine}-insecure`, 'from an insecure origin ');
           await sleep(200);
           check(!server.requested.includes('/sw.js'), 'from an insecure origin the page asked for sw.js');
         });
});
