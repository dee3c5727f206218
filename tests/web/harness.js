'use strict';
// The browser tests' frame, on node's own test runner: a concern's file calls inEveryEngine
// once, and each check it registers runs in each engine (engines.js) that can do it, skipped
// with the engine's reason where it cannot, and each on a fresh page served by a server of its
// own (so its origin, and a service worker registered there, is nobody else's). A check fails
// alone: the next one starts on a new page. A check fails too when its page said on its console
// anything it did not allow.
//   SCATTER_SITE     the site (build/web/site)
//   SCATTER_SHOTS    where the fields go as pictures (build/web/shots)
//   SCATTER_ENGINES  the engines to run, e.g. chromium,firefox (all three)
const {describe, test, before, after} = require('node:test');
const path = require('path');
const engines = require('./engines.js');
const hooks = require('./hooks.js');
const {serve} = require('./server.js');
const {Failure, check, untilTrue} = require('./steps.js');

const build = path.join(__dirname, '..', '..', 'build', 'web');
const site = path.resolve(process.env.SCATTER_SITE || path.join(build, 'site'));
const shots = path.resolve(process.env.SCATTER_SHOTS || path.join(build, 'shots'));
const wanted = (process.env.SCATTER_ENGINES || engines.names.join(',')).split(',').filter(Boolean);
for (const name of wanted) if (!engines.names.includes(name)) throw new Error(`no engine ${name}: give ${engines.names.join(', ')}`);

// Opens the page (with its test hooks, or as it ships) and waits until the program is in; a
// page that does not start fails saying what its console said.
async function openPage(page, address, {shipped = false, ms = 20000} = {}) {
  await page.open(shipped ? address : `${address}${hooks.query}`);
  try {
    await untilTrue(() => (shipped ? hooks.startedAsShipped(page) : hooks.started(page)), 'the program did not start', ms);
  } catch (error) {
    const said = await page.problems();
    throw new Failure(`${error.message}${said.length ? `; the console said:\n${said.join('\n')}` : ''}`);
  }
}

// check(title, options, fn) registers a check; fn({page, server, open, openShipped, allow, skip,
// say, can, engine, site, shots}), where say(text) adds a line to the check's report, and runs it, where can(feature) says whether the engine can do a part
// of it. Options: needs, the features of engines.js it uses; page, the options of newPage;
// serve, the server's (its folder, hold or refuse).
function inEveryEngine(register) {
  for (const name of wanted) {
    describe(name, () => {
      const away = engines.absent(name);
      let engine = null;
      let unstarted = null;
      before(async () => {
        if (away) return;
        try {
          engine = await engines.within(60000, engines.launch(name), `starting ${name}`);
        } catch (error) {
          unstarted = error;
        }
      });
      after(async () => {
        if (!engine) return;
        for (const note of engine.notes || []) console.log(`# ${name}: ${note}`);
        await engine.close();
      });
      const checkIn = (title, options, fn) => {
        const {needs = [], page: pageOptions = {}, serve: serveOptions = {}} = options;
        const lacking = needs.filter((feature) => engines.cannot[name][feature]).map((feature) => engines.cannot[name][feature]);
        test(title, {skip: away || (lacking.length > 0 && lacking.join('; '))}, async (t) => {
          if (unstarted) throw unstarted;
          const {folder = site, ...rest} = serveOptions;
          const server = await serve(folder, 0, rest);
          const allowed = [];
          let page = null;
          try {
            page = await engine.newPage(pageOptions);
            const ctx = {page, server, engine: name, site, shots,
                         open: (ms) => openPage(page, server.address, {ms}),
                         openShipped: () => openPage(page, server.address, {shipped: true}),
                         allow: (pattern) => allowed.push(pattern), skip: (reason) => t.skip(reason),
                         say: (text) => t.diagnostic(text),
                         can: (feature) => !engines.cannot[name][feature]};
            await engines.within(120000, fn(ctx), title);
            const said = (await page.problems()).filter((line) => !allowed.some((pattern) => pattern.test(line)));
            check(said.length === 0, `the console said:\n${said.join('\n')}`);
          } catch (error) {
            if (page && !(error.message || '').includes('the console said')) {
              const said = await page.problems().catch(() => []);
              if (said.length > 0) error.message += `\nthe console before that:\n${said.join('\n')}`;
            }
            throw error;
          } finally {
            if (page) await page.close().catch(() => {});
            await server.close();
          }
        });
      };
      register(checkIn);
    });
  }
}

module.exports = {inEveryEngine, site, shots};
