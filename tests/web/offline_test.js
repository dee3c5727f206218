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

// The cache's name, the files the worker keeps and those of them it keeps once they are asked
// for, as the build wrote them into sw.js.
function workerOf(folder) {
  const text = fs.readFileSync(path.join(folder, 'sw.js'), 'utf8');
  const list = (name) => JSON.parse(text.match(new RegExp(`const ${name} = (\\[[^\\]]*\\])`))[1].replace(/'/g, '"'));
  return {cacheName: text.match(/const cacheName = '([^']*)'/)[1], files: list('files'), whenAsked: list('whenAsked')};
}

// A copy of the site made a new release as a build makes one: start.js, index.html (with a mark
// of the new release) and sw.js written again by the build's own scripts from the files as they
// are then, and compressed again. With program, scatter.js changes too: it notes in the tab's
// session storage, as it runs, whether the page it runs in is the new release's or another's.
function makeRelease(copy, {program = false} = {}) {
  const web = path.join(source, 'app', 'web');
  const cmake = (script, definitions) => execFileSync(process.env.SCATTER_CMAKE || 'cmake',
    [...Object.entries(definitions).map(([name, value]) => `-D${name}=${value}`), '-P', path.join(web, script)]);
  const changed = ['start.js', 'index.html', 'sw.js'];
  if (program) {
    fs.appendFileSync(path.join(copy, 'scatter.js'), '\nsessionStorage.setItem("ran", (sessionStorage.getItem("ran") || "") + ' +
                      '(document.querySelector("meta[name=release]") ? " new" : " mixed"));\n');
    changed.push('scatter.js');
  }
  const release = path.join(copy, 'release.txt');
  cmake('make-start.cmake', {PARTS: [path.join(web, 'start.js'), path.join(source, 'platform', 'backends', 'web', 'markup.js')].join(';'),
                             SITE: copy, OUTPUT: path.join(copy, 'start.js'), RELEASE: release});
  const index = path.join(copy, 'index.html');
  cmake('make-index.cmake', {PAGE: path.join(web, 'index.html'), FORM: path.join(web, 'form.html'), SITE: copy, RELEASE: release,
                             OUTPUT: index});
  fs.rmSync(release);
  fs.writeFileSync(index, fs.readFileSync(index, 'utf8').replace('<title>', '<meta name="release" content="new">\n<title>'));
  const {files, whenAsked} = workerOf(copy);
  cmake('make-worker.cmake', {SITE: copy, TEMPLATE: path.join(web, 'sw.js'), FILES: files.join(';'), WHEN_ASKED: whenAsked.join(';')});
  execFileSync('/usr/bin/python3', [path.join(web, 'compress.py'), copy, ...changed]);
}
const isNewRelease = (page) => page.evaluate(() => document.querySelector('meta[name="release"]') !== null);

// A copy of the site, served as serveOptions say for the length of use(server, copy).
async function withCopy(serveOptions, use) {
  const copy = fs.mkdtempSync(path.join(scratchFolder(), 'release-'));
  fs.cpSync(require('./harness.js').site, copy, {recursive: true});
  const server = await serve(copy, 0, serveOptions);
  try {
    await use(server, copy);
  } finally {
    await server.close();
    fs.rmSync(copy, {recursive: true, force: true});
  }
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
// Within 20 s of a load, only the cache named is left.
async function onlyCache(page, cacheName, after) {
  let names;
  for (const start = Date.now(); JSON.stringify(names = await cacheNames(page)) !== JSON.stringify([cacheName]) &&
       Date.now() - start < 20000;)
    await sleep(100);
  check(JSON.stringify(names) === JSON.stringify([cacheName]),
        `20 s after ${after} the caches are ${JSON.stringify(names)}, not only the new release's ${cacheName}`);
}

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
  // for none of what it keeps only once asked for (the app's icons, the licences). Where the
  // worker finds nothing in that cache, the page and the worker each ask for each file once.
  check_('a first visit from a server that lets files be kept asks for each file once', {page: {httpCache: true}, serve: {cache: 3600}},
         async ({page, server, open, can, site}) => {
           await open();
           await controlled(page, 'opened');
           await sleep(300);
           const asked = server.requested;
           const twice = [...new Set(asked.filter((name, i) => asked.indexOf(name) !== i))];
           if (can('workerFromHttpCache'))
             check(twice.length === 0, `a first visit asked for ${twice.join(', ')} more than once: ${asked.join(' ')}`);
           else
             fetchedOnce(asked, 'first visit\'s');
           const unasked = workerOf(site).whenAsked.filter((name) => asked.includes(`/${name}`));
           check(asked.includes('/scatter.wasm') && unasked.length === 0,
                 `a first visit asked for ${asked.join(' ')}, ${unasked.length ? `${unasked.join(', ')} among them` : 'not the program'}`);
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
  // files (but its own script), as its list does: those a page does not load itself once they
  // are asked for. (The compressed copies beside the files are the same files, as a server sends
  // them.)
  check_('its worker keeps exactly the site\'s files', {}, async ({page, server, open, site}) => {
    await open();
    await controlled(page, 'opened');
    const {cacheName, files, whenAsked} = workerOf(site);
    const names = await cacheNames(page);
    check(JSON.stringify(names) === JSON.stringify([cacheName]), `the caches are ${JSON.stringify(names)}, not the worker's ${cacheName}`);
    const kept = () => page.evaluate((name) => caches.open(name).then((cache) => cache.keys())
      .then((requests) => requests.map((request) => request.url)), cacheName);
    const siteNames = filesUnder(site).filter((name) => name !== 'sw.js' && !/\.(br|gz)$/.test(name));
    const held = (what, listed, wanted) => {
      const lacks = wanted.filter((name) => !listed.includes(name));
      const extra = listed.filter((name) => !wanted.includes(name));
      check(lacks.length + extra.length === 0, `${what} lacks [${lacks.join(', ')}] and holds [${extra.join(', ')}] of the site's files (but sw.js and the compressed copies)`);
    };
    held('the worker\'s list', files, siteNames);
    const relative = (urls) => urls.map((url) => url.slice(server.address.length));
    held('its cache once installed', relative(await kept()), siteNames.filter((name) => !whenAsked.includes(name)));
    check(whenAsked.length > 0, 'the worker keeps every file at its install');
    await page.evaluate((names) => Promise.all(names.map((name) => fetch(name).then((response) => response.blob()))), whenAsked);
    await sleep(300);
    held('its cache once the rest was asked for', relative(await kept()), siteNames);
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
  // new release as a build would (makeRelease). The first reload still shows the old release (the
  // old worker serves it, while the browser finds the new one, which takes over at once); the
  // second shows the new, and only the new release's cache is left.
  check_('a new release replaces the cached one', {}, async ({page}) => {
    await withCopy({}, async (server, copy) => {
      await page.open(`${server.address}${hooks.query}`);
      await untilTrue(() => hooks.started(page), 'the copy did not start', 20000);
      await controlled(page, 'opened');
      const old = workerOf(copy);
      makeRelease(copy);
      const {cacheName} = workerOf(copy);
      check(cacheName !== old.cacheName, `the new release's worker keeps its files in the old one's cache ${cacheName}`);
      await page.reload();
      check(!await isNewRelease(page), 'the first reload after a release already shows it: the worker did not serve from its cache');
      await onlyCache(page, cacheName, 'a reload');
      await page.reload();
      await untilTrue(() => hooks.started(page), 'the new release did not start', 20000);
      check(await isNewRelease(page), 'the second reload after a release still shows the old one');
      const names = await cacheNames(page);
      check(JSON.stringify(names) === JSON.stringify([cacheName]), `after the release the caches are ${JSON.stringify(names)}`);
    });
  });

  // A page runs the files of one release only, whatever a worker or a cache hands it. Here the
  // old worker's cache has lost the program (and then start.js too), as a page meets it when a
  // new release's worker takes over while it loads: the old worker, and then the new, gives it
  // the new release's files with the old release's index.html (and start.js). The page refuses
  // them and, once the new worker has taken over, loads again, whole: the new release, by the next
  // load at the latest.
  for (const lost of [['scatter.js', 'scatter.wasm'], ['start.js', 'scatter.js', 'scatter.wasm']]) {
    check_(`a page never runs the files of two releases (the old worker without ${lost.join(', ')})`, {}, async ({page, allow}) => {
      allow(/integrity|digest|did not load|two releases|scatter\.(js|wasm)/i);
      await withCopy({}, async (server, copy) => {
        await page.open(`${server.address}${hooks.query}`);
        await untilTrue(() => hooks.started(page), 'the copy did not start', 20000);
        await controlled(page, 'opened');
        await page.evaluate(([name, files]) => caches.open(name).then((cache) => Promise.all(files.map((file) => cache.delete(file)))),
                            [workerOf(copy).cacheName, lost]);
        makeRelease(copy, {program: true});
        await page.reload();
        await untilTrue(() => hooks.started(page), 'after the release the page never started', 20000);
        const ran = await page.evaluate(() => sessionStorage.getItem('ran') || '');
        check(!ran.includes('mixed'), `a page ran the old release's index.html with the new release's ${lost.join(', ')} (it ran:${ran})`);
        if (!await isNewRelease(page)) {
          await page.reload();
          await untilTrue(() => hooks.started(page), 'the new release did not start', 20000);
        }
        check(await isNewRelease(page), 'two loads after a release still show the old one');
      });
    });
  }

  // Served with a max-age, as a plain static server sends, a new release's worker keeps not one
  // file of the old release that the browser's HTTP cache still holds: each file it keeps is the
  // new release's, byte for byte. (Where the worker finds nothing in that cache, there is nothing
  // old to keep.)
  check_('a release served with a max-age keeps no old file', {needs: ['workerFromHttpCache'], page: {httpCache: true}}, async ({page}) => {
    await withCopy({cache: 3600}, async (server, copy) => {
      await page.open(`${server.address}${hooks.query}`);
      await untilTrue(() => hooks.started(page), 'the copy did not start', 20000);
      await controlled(page, 'opened');
      makeRelease(copy, {program: true});
      await page.reload();
      const {cacheName, files, whenAsked} = workerOf(copy);
      await onlyCache(page, cacheName, 'a reload');
      const kept = await page.evaluate((name) => caches.open(name).then((cache) => cache.keys().then((requests) =>
        Promise.all(requests.map((request) => cache.match(request).then((response) => response.arrayBuffer())
          .then((bytes) => [new URL(request.url).pathname.slice(1), Array.from(new Uint8Array(bytes))]))))), cacheName);
      const old = kept.filter(([name, bytes]) => !Buffer.from(bytes).equals(fs.readFileSync(path.join(copy, name))));
      check(old.length === 0, `the new release's cache holds ${old.map(([name]) => name).join(', ')} of another release`);
      const lacks = files.filter((name) => !whenAsked.includes(name) && !kept.some(([held]) => held === name));
      check(lacks.length === 0, `the new release's cache lacks ${lacks.join(', ')}`);
    });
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
