'use strict';
// The browsers the page is tried in, each behind the same small driver, so that each check is
// written once and runs in every engine that can do it. launch(name) gives
//   {name, version, newPage(options), close()}
// and newPage({deviceScale, phone, narrow, profile, hostAlias, httpCache}) a fresh page (a context
// of its own where the engine has them; phone, a 390 x 844 touch screen; narrow, a 390 x 844 view
// without touch; with hostAlias, one that resolves the made-up host madeUpHost to this machine;
// with httpCache, one whose requests the driver leaves to the browser's HTTP cache)
// with
//   open(url)               navigates, and resolves once the document has loaded
//   reload()                the same page again
//   back()                  the browser's Back, as a person's: resolves once the history has gone
//                           back, whether the page comes from the back/forward cache (with no load)
//                           or is loaded anew (the check waits for what it expects)
//   resize(width, height)   the viewport made that size, as a person's window resized
//   evaluate(fn, ...args)   runs fn in the page (it may return a promise) and gives its result
//   evaluateSource(text)    runs a script's text in the page, past its policy
//   press(...keys)          each key, or chord such as 'Shift+Tab' or 'Control+A', down and up
//   pressAtOnce(key, n)     the key n times, each sent without waiting for the page to take the last
//   type(text)              each character as a key
//   click(selector), dblclick(selector), pointer(selector, 'down'), pointer(null, 'up')
//                           the mouse's left button at the centre of the element, or let go
//                           where it went down
//   screenshot(file, selector)  the view, or the element, as a PNG in device pixels
//   zoom(level)             the browser's own zoom, as a person sets it with Ctrl+minus and
//                           Ctrl+plus: level steps out (below 0) or in from 100 %
//   problems()              what the console said so far as errors or warnings, one line each
//   close()
// and, where the engine can, the features `cannot` below names. What an engine cannot do is said
// there, with its reason, and nowhere else: a check that needs it is skipped there.
// Chromium is driven by playwright-core, Firefox ESR over WebDriver BiDi by puppeteer-core (neither
// with a browser of its own); WebKitGTK by Debian's WebKitWebDriver, a W3C WebDriver, through the
// few commands below. Each sees only the fonts that FONTCONFIG_FILE lets it, and keeps its profile
// and sockets in one short private folder in the system's temporary folder (a Unix socket's path
// has room for 107 bytes), removed when the run ends.
const fs = require('fs');
const http = require('http');
const net = require('net');
const os = require('os');
const path = require('path');
const {execFileSync, spawn} = require('child_process');

const viewport = {width: 900, height: 640};
// The made-up host name a page may be served to (newPage's hostAlias), which each browser that
// can resolves to this machine.
const madeUpHost = 'scatter.test';
const phoneViewport = {width: 390, height: 844};

// What each engine's driver cannot do, and why. A feature is a method of the page (or, for
// deviceScale, phone, narrow, profile and hostAlias, an option of newPage). quietFromFile and
// forgetNoStorePage are not the driver's but the page's, and workerFromHttpCache the driven
// browser's: what the page does not do in that engine, said here so that the rest of its check
// still runs there.
const cannot = {
  chromium: {
    zoom: 'playwright has no browser zoom: its device scale is what a zoom gives the page (devicePixelRatio follows it)',
    quietFromFile: 'Chromium refuses a page opened as a file the faces its head preloads, and says so on its console, ' +
                   'before any script of the page runs; and it says that scatter.js, preloaded too, was not used'
  },
  firefox: {
    accessibilityTree: 'WebDriver BiDi gives no accessibility tree (puppeteer\'s snapshot needs CDP)',
    fontsOf: 'WebDriver BiDi does not say which face drew a text (CSS.getPlatformFontsForNode is CDP\'s)',
    manifest: 'Firefox does not install pages, and reads no manifest',
    clipKeepsNul: 'Firefox\'s clipboard drops a NUL (U+0000) from the text it is given',
    phone: 'WebDriver BiDi emulates no touch screen (puppeteer\'s hasTouch and isMobile are CDP\'s)',
    pressAtOnce: 'BiDi performs each action once the page has taken the last: five Enter presses sent at once made three boxes',
    zoom: 'puppeteer has no browser zoom: its device scale is what a zoom gives the page (devicePixelRatio follows it)'
  },
  webkit: {
    accessibilityTree: 'WebDriver classic gives no accessibility tree',
    fontsOf: 'WebDriver classic does not say which face drew a text',
    manifest: 'MiniBrowser does not install pages, and reads no manifest',
    clip: 'WebDriver classic has no clipboard, and a page may not write it unasked',
    deviceScale: 'WebKitWebDriver sets no device scale (its zoom is the zoom checks\')',
    phone: 'WebKitWebDriver emulates no touch screen',
    narrow: 'WebKitWebDriver sets no viewport: MiniBrowser is full screen',
    hostAlias: 'WebKitGTK resolves host names through the system, which has no name for a made-up host',
    pressAtOnce: 'WebDriver\'s actions are performed one after another: presses cannot be queued ahead of the page',
    initScript: 'WebDriver classic runs no script before a document\'s own',
    earlyConsole: 'WebDriver classic gives no console: it is listened to from the first script the driver runs in a ' +
                  'document, so what the page says while it loads is not heard',
    forgetNoStorePage: 'WebKitGTK keeps a page sent with no-store (over http) in its back/forward cache all the same: ' +
                       'Back restores it as it was',
    workerFromHttpCache: 'the driven MiniBrowser keeps no file in an HTTP cache that its service worker finds (nor one its ' +
                         'pages find: the page opened again asks the server again, max-age or not): the worker\'s install ' +
                         'asks the server for each file again'
  }
};

// Puppeteer sets the screen's orientation with a Firefox page's viewport, by a command that an
// older Firefox (ESR 140, Debian 12's) does not know: there the viewport, asked for in the same
// breath, is set all the same, and is waited for.
async function viewportOf(page, settings) {
  try {
    await page.setViewport(settings);
  } catch (error) {
    if (!/setScreenOrientationOverride/.test(error.message)) throw error;
    const scale = settings.deviceScaleFactor || 1;
    for (const until = Date.now() + 2000; Date.now() < until; await sleep(20)) {
      const [width, height, ratio] = await page.evaluate(() => [innerWidth, innerHeight, devicePixelRatio]);
      if (width === settings.width && height === settings.height && Math.abs(ratio - scale) < 1e-3) return;
    }
    throw error;
  }
}

// A key's name as puppeteer has it, and its code point in W3C WebDriver's actions.
const keyNames = {Space: ' '};
const webDriverKeys = {Tab: '\uE004', Enter: '\uE007', Escape: '\uE00C', Shift: '\uE008', Control: '\uE009',
                       Space: ' '};
const chord = (keys) => keys.split('+');
const sleep = (ms) => new Promise((done) => setTimeout(done, ms));
// Where a person clicks an element: its centre in the viewport, whatever lies over it (a click
// behind a modal box must reach the page, not wait for the box to go).
const centreOf = (evaluate, selector) => evaluate((chosen) => {
  const element = document.querySelector(chosen);
  if (!element) return null;
  const box = element.getBoundingClientRect();
  return [Math.round(box.left + box.width / 2), Math.round(box.top + box.height / 2)];
}, selector).then((centre) => {
  if (!centre) throw new Error(`no element ${selector} to click`);
  return centre;
});

function firstExisting(candidates, what) {
  const found = candidates.find((candidate) => fs.existsSync(candidate));
  if (!found) throw new Error(`no ${what}: none of ${candidates.join(', ')}`);
  return found;
}
const executables = {
  chromium: [process.env.SCATTER_CHROMIUM, '/usr/bin/chromium', '/usr/bin/chromium-browser'].filter(Boolean),
  firefox: ['/usr/bin/firefox-esr', '/usr/bin/firefox'],
  webkit: ['/usr/bin/WebKitWebDriver']
};
const packages = {chromium: 'chromium', firefox: 'firefox-esr', webkit: 'webkit2gtk-driver'};

// Why an engine cannot run here at all, or null: no browser, or for WebKitGTK, which has no
// headless mode, no X display.
function absent(name) {
  if (!executables[name].some((candidate) => fs.existsSync(candidate)))
    return `no ${executables[name].join(' or ')} (Debian's ${packages[name]} has it)`;
  if (name === 'webkit' && !process.env.DISPLAY) return 'WebKitGTK has no headless mode and there is no X display (scripts/with-xvfb.sh gives one)';
  return null;
}

// What a page of playwright's or puppeteer's says on its console as errors or warnings, and the
// errors thrown in it, one line each, into the list it returns. The two name the warning level
// apart: playwright's 'warning' is puppeteer's 'warn'.
function watchConsole(page, warning) {
  const said = [];
  page.on('console', (message) => {
    if (message.type() === 'error' || message.type() === warning)
      said.push(`console ${message.type()}: ${message.text()}`);
  });
  page.on('pageerror', (error) => said.push(`page error: ${error.message}`));
  return said;
}

// A promise that fails after ms, naming what did not end; and a close that gives up on a
// browser that does not answer, ending its processes all the same, so that a failed run ends.
function within(ms, promise, what) {
  let timer;
  return Promise.race([promise, new Promise((_, reject) => {
    timer = setTimeout(() => reject(new Error(`${what} did not end within ${ms / 1000} s`)), ms);
  })]).finally(() => clearTimeout(timer));
}
async function closeOrKill(close, child) {
  try {
    await within(10000, close(), 'closing the browser');
  } finally {
    if (child && child.exitCode === null && child.signalCode === null) child.kill('SIGKILL');
  }
}

const chromiumArgs = ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
                      '--disable-component-update', '--disable-sync', '--disable-default-apps'];

// Chromium through playwright-core: every feature, each page in a context of its own.
async function chromium({scratch, environment}) {
  const {chromium: launcher} = require('playwright-core');
  // With the back/forward cache, which playwright turns off, that a person's browser has.
  const options = {executablePath: firstExisting(executables.chromium, 'Chromium'), headless: true, env: environment,
                   args: chromiumArgs, ignoreDefaultArgs: ['--disable-back-forward-cache']};
  const browser = await launcher.launch(options);
  const wrap = async (page, context, closeAll, httpCache) => {
    const said = watchConsole(page, 'warning');
    // Requests to any other origin than this machine's are refused as well as told; in a context
    // that keeps its HTTP cache only told, as a routed context has no HTTP cache.
    const elsewhere = (url) => !['data:', 'file:'].includes(url.protocol) && !['127.0.0.1', madeUpHost].includes(url.hostname);
    if (httpCache) {
      context.on('request', (request) => {
        const url = new URL(request.url());
        if (elsewhere(url)) said.push(`request to another origin: ${url}`);
      });
    } else {
      await context.route('**/*', (route) => {
        const url = new URL(route.request().url());
        if (!elsewhere(url)) return route.continue();
        said.push(`request to another origin: ${url}`);
        return route.abort();
      });
    }
    const session = async (use) => {
      const cdp = await context.newCDPSession(page);
      try {
        return await use(cdp);
      } finally {
        await cdp.detach();
      }
    };
    const nodeOf = async (cdp, selector) => {
      const {root} = await cdp.send('DOM.getDocument', {depth: -1});
      const {nodeId} = await cdp.send('DOM.querySelector', {nodeId: root.nodeId, selector});
      if (!nodeId) throw new Error(`no element ${selector}`);
      return nodeId;
    };
    const mouseAt = async (selector) => {
      const [x, y] = await centreOf(self.evaluate, selector);
      await page.mouse.move(x, y);
    };
    const self = {
      open: (url) => page.goto(url, {waitUntil: 'load'}),
      reload: () => page.reload({waitUntil: 'load'}),
      back: () => page.goBack({waitUntil: 'commit'}),
      resize: (width, height) => page.setViewportSize({width, height}),
      // playwright hands a function one argument only: the call goes as an expression.
      evaluate: (fn, ...args) => page.evaluate(`(${fn})(...${JSON.stringify(args)})`),
      evaluateSource: (text) => page.evaluate(text),
      press: async (...keys) => { for (const name of keys) await page.keyboard.press(name); },
      pressAtOnce: (key, times) => Promise.all(Array.from({length: times}, () => page.keyboard.press(key))),
      type: (text) => page.keyboard.type(text),
      click: async (selector) => { await mouseAt(selector); await page.mouse.down(); await page.mouse.up(); },
      dblclick: async (selector) => page.mouse.dblclick(...await centreOf(self.evaluate, selector)),
      pointer: async (selector, how) => {
        if (how === 'up') return page.mouse.up();
        await mouseAt(selector);
        await page.mouse.down();
      },
      tap: (selector) => page.tap(selector),
      // Puts text on the clipboard, as a person's copy elsewhere does.
      clip: (text) => page.evaluate((clipped) => navigator.clipboard.writeText(clipped), text),
      // A script run before each document's own.
      initScript: (fn) => context.addInitScript(fn),
      screenshot: (file, selector) => (selector ? page.locator(selector).screenshot({path: file}) : page.screenshot({path: file})),
      // The role, name and description assistive tools are told of the element, or 'hidden'.
      accessibilityTree: (selector) => session(async (cdp) => {
        const nodeId = await nodeOf(cdp, selector);
        const {nodes: [node]} = await cdp.send('Accessibility.getPartialAXTree', {nodeId, fetchRelatives: false});
        if (node.ignored) return 'hidden';
        const value = (property) => (property && property.value) || '';
        return `${value(node.role)} "${value(node.name)}" "${value(node.description)}"`;
      }),
      // The faces that drew the element's text: [{postScriptName, isCustomFont, glyphCount}].
      fontsOf: (selector) => session(async (cdp) => {
        await cdp.send('DOM.enable');
        await cdp.send('CSS.enable');
        const {fonts} = await cdp.send('CSS.getPlatformFontsForNode', {nodeId: await nodeOf(cdp, selector)});
        return fonts;
      }),
      // Whether Chromium would install the page, and its manifest as Chromium read it.
      manifest: () => session(async (cdp) => {
        const {installabilityErrors} = await cdp.send('Page.getInstallabilityErrors');
        const {url, errors, data} = await cdp.send('Page.getAppManifest');
        return {installabilityErrors, url, errors, manifest: JSON.parse(data)};
      }),
      problems: async () => said.slice(),
      close: closeAll
    };
    return self;
  };
  return {
    name: 'chromium',
    version: `Chromium ${browser.version()}`,
    async newPage({deviceScale = 1, phone = false, narrow = false, profile = false, hostAlias = null, httpCache = false} = {}) {
      const settings = {viewport: phone || narrow ? phoneViewport : viewport, deviceScaleFactor: deviceScale, isMobile: phone,
                        hasTouch: phone, permissions: ['clipboard-read', 'clipboard-write']};
      // A profile kept as a person's is (an incognito context can install no page); a made-up
      // host name that this machine's resolver cannot know, mapped to it by a browser of its own.
      let own = null;
      let context;
      if (profile) {
        context = await launcher.launchPersistentContext(fs.mkdtempSync(path.join(scratch, 'profile-')), {...options, ...settings});
      } else if (hostAlias) {
        own = await launcher.launch({...options, args: [...chromiumArgs, `--host-resolver-rules=MAP ${madeUpHost} 127.0.0.1`,
                                                        '--disable-features=HttpsUpgrades']});
        context = await own.newContext(settings);
      } else {
        context = await browser.newContext(settings);
      }
      const page = context.pages()[0] || await context.newPage();
      return wrap(page, context, async () => {
        await context.close();
        if (own) await own.close();
      }, httpCache);
    },
    close: () => closeOrKill(() => browser.close(), browser.process && browser.process())
  };
}

// Firefox ESR over WebDriver BiDi, each page in a browser context of its own. The viewport is
// set where the engine can (an older Firefox lacks the command puppeteer sends for it); the
// window is started at the same size, which it keeps where it cannot.
async function firefox({scratch, environment}) {
  const puppeteer = require('puppeteer-core');
  const browser = await puppeteer.launch({
    browser: 'firefox',
    protocol: 'webDriverBiDi',
    executablePath: firstExisting(executables.firefox, 'Firefox'),
    headless: true,
    defaultViewport: null,
    args: [`--width=${viewport.width}`, `--height=${viewport.height}`],
    // A page may write the clipboard unasked, as one a person lets; the made-up host is this
    // machine.
    extraPrefsFirefox: {'dom.events.testing.asyncClipboard': true, 'network.dns.localDomains': madeUpHost},
    userDataDir: fs.mkdtempSync(path.join(scratch, 'firefox-')),
    env: environment
  });
  const notes = [];
  try {
    return {
      name: 'firefox',
      version: await browser.version(),
      notes,
      async newPage({deviceScale = 1, narrow = false} = {}) {
        const context = await browser.createBrowserContext();
        const page = await context.newPage();
        try {
          await viewportOf(page, {...(narrow ? phoneViewport : viewport), deviceScaleFactor: deviceScale});
        } catch (error) {
          if (!/unknown command|not supported|unsupported/i.test(error.message) || deviceScale !== 1 || narrow) throw error;
          const note = `this Firefox sets no viewport (${error.message.split('\n')[0]}): the page has the window's size`;
          if (!notes.includes(note)) notes.push(note);
        }
        const said = watchConsole(page, 'warn');
        const self = {
          open: (url) => page.goto(url, {waitUntil: 'load'}),
          reload: () => page.reload({waitUntil: 'load'}),
          // The history's own Back: puppeteer's goBack waits for a load that a page from the
          // back/forward cache never has.
          back: () => page.evaluate(() => { setTimeout(() => history.back(), 0); }),
          resize: (width, height) => viewportOf(page, {width, height}),
          evaluate: (fn, ...args) => page.evaluate(fn, ...args),
          evaluateSource: (text) => page.evaluate(text),
          async press(...keys) {
            for (const keys_ of keys) {
              const names = chord(keys_).map((name) => keyNames[name] || name);
              for (const name of names) await page.keyboard.down(name);
              for (const name of names.reverse()) await page.keyboard.up(name);
            }
          },
          type: (text) => page.keyboard.type(text),
          click: async (selector) => page.mouse.click(...await centreOf(self.evaluate, selector)),
          dblclick: async (selector) => page.mouse.click(...await centreOf(self.evaluate, selector), {count: 2}),
          async pointer(selector, how) {
            if (how === 'up') return page.mouse.up();
            await page.mouse.move(...await centreOf(self.evaluate, selector));
            await page.mouse.down();
          },
          // A script run before each document's own.
          initScript: (fn) => page.evaluateOnNewDocument(fn),
          clip: (text) => page.evaluate((clipped) => navigator.clipboard.writeText(clipped), text),
          screenshot: async (file, selector) => (selector ? (await page.$(selector)).screenshot({path: file}) :
                                                 page.screenshot({path: file})),
          problems: async () => said.slice(),
          close: () => context.close()
        };
        return self;
      },
      close: () => closeOrKill(() => browser.close(), browser.process())
    };
  } catch (error) {
    await closeOrKill(() => browser.close(), browser.process());
    throw error;
  }
}

// One W3C WebDriver command: its JSON answer's value, or an error naming the command.
function command(port, method, route, body) {
  return new Promise((resolve, reject) => {
    const data = body === undefined ? undefined : JSON.stringify(body);
    const headers = data === undefined ? {} : {'Content-Type': 'application/json', 'Content-Length': Buffer.byteLength(data)};
    const request = http.request({host: '127.0.0.1', port, path: route, method, headers}, (response) => {
      let text = '';
      response.setEncoding('utf8');
      response.on('data', (chunk) => { text += chunk; });
      response.on('end', () => {
        let answer;
        try {
          answer = JSON.parse(text || '{}');
        } catch {
          return reject(new Error(`${method} ${route}: the driver answered ${response.statusCode} ${text.slice(0, 200)}`));
        }
        const value = answer.value;
        if (response.statusCode !== 200 || (value && value.error))
          return reject(new Error(`${method} ${route}: ${value ? `${value.error}: ${value.message}` : response.statusCode}`));
        resolve(value);
      });
    });
    request.on('error', reject);
    if (data !== undefined) request.write(data);
    request.end();
  });
}

const freePort = () => new Promise((resolve, reject) => {
  const probe = net.createServer();
  probe.on('error', reject);
  probe.listen(0, '127.0.0.1', () => {
    const {port} = probe.address();
    probe.close(() => resolve(port));
  });
});

// Ends the process group a driver leads, and waits, up to 5 s, until none of it is left.
async function endGroup(leader) {
  const alive = () => {
    try {
      process.kill(-leader, 0);
      return true;
    } catch {
      return false;
    }
  };
  if (alive()) process.kill(-leader, 'SIGTERM');
  for (const start = Date.now(); alive() && Date.now() - start < 5000;) await sleep(50);
  if (alive()) process.kill(-leader, 'SIGKILL');
}

// WebKitGTK's MiniBrowser, which WebKitWebDriver starts in its automation mode, from the
// package of the WebKitGTK it drives.
function miniBrowser() {
  const candidates = [];
  for (const root of ['/usr/lib', '/usr/libexec'])
    for (const folder of fs.existsSync(root) ? fs.readdirSync(root) : [])
      for (const api of ['webkit2gtk-4.1', 'webkitgtk-6.0', 'webkit2gtk-4.0'])
        candidates.push(path.join(root, folder, api, 'MiniBrowser'), path.join(root, api, 'MiniBrowser'));
  return firstExisting([...new Set(candidates)], 'MiniBrowser (Debian\'s libwebkit2gtk-4.1-0 has it)');
}

// WebKitGTK has no headless mode: its window goes on the X server of DISPLAY (the test's own
// Xvfb). One browser, one window: a fresh page is a new document at the test's own origin.
// WebDriver classic gives no console, and this driver offers no BiDi (a session asking for
// webSocketUrl is refused), nor does MiniBrowser write the console of a view the automation
// made to its output; so the console is listened to from inside the page, from the first
// script the driver runs in a document: what the page says while it loads is not heard.
async function webkit({scratch, environment}) {
  const port = await freePort();
  const driverPath = firstExisting(executables.webkit, 'WebKitWebDriver');
  const driverLog = path.join(scratch, 'webkit-driver.log');
  const out = fs.openSync(driverLog, 'w');
  // In a process group of its own, with the MiniBrowser it starts, so that close ends them all.
  const driver = spawn(driverPath, [`--port=${port}`], {env: environment, stdio: ['ignore', out, out], detached: true});
  fs.closeSync(out);
  let ended = null;
  driver.on('exit', (status, signal) => { ended = signal || status; });
  const send = (method, route, body) => command(port, method, route, body);
  let session;
  const at = (route) => `/session/${session.sessionId}${route}`;
  try {
    for (const start = Date.now(); ; await sleep(100)) {
      if (ended !== null) throw new Error(`WebKitWebDriver ended (${ended}): ${fs.readFileSync(driverLog, 'utf8')}`);
      try {
        await send('GET', '/status');
        break;
      } catch (error) {
        if (Date.now() - start > 10000) throw new Error(`WebKitWebDriver did not answer within 10 s: ${error.message}`);
      }
    }
    session = await startSession(send);
  } catch (error) {
    await endGroup(driver.pid);
    throw error;
  }
  // MiniBrowser full screen (the Xvfb's 1024 x 768), larger than the viewport the other engines
  // get. In a window, now and then after a navigation (even to about:blank) the window grew to
  // 32767 pixels high and its view shrank to 1, and stayed so whatever size the window was given;
  // full screen it has not, in 14 runs. Should the view shrink all the same, open starts the
  // browser again.
  const viewIsWhole = async () => {
    const [width, height] = await send('POST', at('/execute/sync'), {script: 'return [innerWidth, innerHeight]', args: []});
    return width >= viewport.width && height >= viewport.height;
  };
  const version = `${session.capabilities.browserName} ${session.capabilities.browserVersion}`;
  const notes = [];
  const actions = (list) => send('POST', at('/actions'), {actions: list});
  const keyActions = (list) => actions([{type: 'key', id: 'keyboard', actions: list}]);
  const mouse = (x, y, buttons) => actions([{type: 'pointer', id: 'mouse', parameters: {pointerType: 'mouse'},
    actions: [{type: 'pointerMove', x, y, origin: 'viewport'}, ...buttons]}]);
  // The console is listened to from inside each document: every script the driver runs first
  // puts the listener in place where the document has none yet (a document the page loaded
  // itself, as a reload, included), and what it hears is kept in the tab's sessionStorage, so
  // that a reload the page makes loses none of it.
  const listen = () => {
    if (window.engineConsole) return;
    const heard = window.engineConsole = (line) => {
      try {
        sessionStorage.setItem('engineConsole', JSON.stringify([...JSON.parse(sessionStorage.getItem('engineConsole') || '[]'), line]));
      } catch {
        // A document with no storage of its own (about:blank, a file): nothing to hear there.
      }
    };
    for (const [method, kind] of [['error', 'error'], ['warn', 'warning']]) {
      const own = console[method];
      console[method] = (...parts) => {
        heard(`console ${kind}: ${parts.join(' ')}`);
        own.apply(console, parts);
      };
    }
    addEventListener('error', (event) => heard(`page error: ${event.message}`));
    addEventListener('unhandledrejection', (event) => heard(`page error: ${event.reason}`));
  };
  const evaluate = async (fn, ...args) => {
    const script = `(${listen})();const done = arguments[arguments.length - 1];` +
      `Promise.resolve().then(() => (${fn}).apply(null, Array.prototype.slice.call(arguments, 0, -1)))` +
      '.then((value) => done({value}), (error) => done({error: String(error && error.stack || error)}));';
    const answer = await send('POST', at('/execute/async'), {script, args});
    if (answer.error !== undefined) throw new Error(`in the page: ${answer.error}`);
    return answer.value;
  };
  let said = [];
  const gather = async () => {
    const heard = await evaluate(() => {
      try {
        const lines = JSON.parse(sessionStorage.getItem('engineConsole') || '[]');
        sessionStorage.removeItem('engineConsole');
        return lines;
      } catch {
        return [];
      }
    });
    said.push(...heard);
  };
  // When the view has shrunk, the browser is started again and the page opened anew, up to
  // three times.
  const navigate = async (go, url) => {
    await gather().catch(() => {});
    for (let tries = 1; ; ++tries) {
      await go();
      await sleep(200);
      if (await viewIsWhole()) break;
      if (tries === 3) throw new Error(`MiniBrowser's view shrank to nothing at ${url}, three times`);
      notes.push(`MiniBrowser started again: its view shrank at ${url}`);
      await send('DELETE', at(''));
      session = await startSession(send);
      zoomLevel = 0;
    }
    await evaluate(() => {});
  };
  // MiniBrowser's zoom, by its own keys (WebDriver's key actions go to the page, not to the
  // browser's window), sent to its window on the X server, which is given the focus first: other
  // tests' browsers may share the display. Each step is 1.2 times the last.
  let zoomLevel = 0;
  const browserWindow = () => {
    const run = (...args) => execFileSync(args[0], args.slice(1), {env: environment, encoding: 'utf8'}).trim();
    for (const pid of run('pgrep', '-P', String(driver.pid)).split('\n')) {
      try {
        return run('xdotool', 'search', '--onlyvisible', '--pid', pid).split('\n')[0];
      } catch {
        // Not the browser, or none of its windows shown.
      }
    }
    throw new Error('no window of MiniBrowser on the X server');
  };
  const zoomTo = async (level) => {
    const keys = level === 0 ? ['ctrl+0'] : Array(Math.abs(level - zoomLevel)).fill(level < zoomLevel ? 'ctrl+minus' : 'ctrl+plus');
    execFileSync('xdotool', ['windowfocus', '--sync', browserWindow(), 'key', '--delay', '100', ...keys],
                 {env: environment, stdio: 'ignore'});
    zoomLevel = level;
    await sleep(500);
  };
  return {
    name: 'webkit',
    version,
    notes,
    async newPage() {
      await send('POST', at('/url'), {url: 'about:blank'});
      if (zoomLevel !== 0) await zoomTo(0);
      said = [];
      let current = 'about:blank';
      const visited = [current];
      let screenRect = null;
      const self = {
        open: (url) => navigate(() => send('POST', at('/url'), {url: current = url}), visited.push(url) && url),
        reload: () => navigate(() => send('POST', at('/refresh'), {}), current),
        async back() {
          await gather().catch(() => {});
          visited.pop();
          current = visited[visited.length - 1];
          await send('POST', at('/back'), {});
        },
        // The window leaves full screen for the size; the next page has the whole screen again.
        async resize(width, height) {
          if (!screenRect) screenRect = await send('GET', at('/window/rect'));
          await send('POST', at('/window/rect'), {width, height});
        },
        evaluate,
        evaluateSource: (text) => send('POST', at('/execute/sync'), {script: text, args: []}),
        async press(...keys) {
          for (const keys_ of keys) {
            const values = chord(keys_).map((name) => webDriverKeys[name] || name);
            await keyActions([...values.map((value) => ({type: 'keyDown', value})),
                              ...values.reverse().map((value) => ({type: 'keyUp', value}))]);
          }
        },
        type: (text) => keyActions([...text].flatMap((value) => [{type: 'keyDown', value}, {type: 'keyUp', value}])),
        // The mouse, not WebDriver's element click, which refuses an element behind a modal box.
        async click(selector) {
          if (!(await viewIsWhole())) throw new Error(`MiniBrowser's view shrank to nothing before a click on ${selector}`);
          await mouse(...await centreOf(evaluate, selector), [{type: 'pointerDown', button: 0}, {type: 'pointerUp', button: 0}]);
        },
        dblclick: async (selector) => mouse(...await centreOf(evaluate, selector),
          [0, 1].flatMap(() => [{type: 'pointerDown', button: 0}, {type: 'pointerUp', button: 0}])),
        // The button let go where it went down, with no move between.
        pointer: async (selector, how) => (how === 'up' ?
          actions([{type: 'pointer', id: 'mouse', parameters: {pointerType: 'mouse'}, actions: [{type: 'pointerUp', button: 0}]}]) :
          mouse(...await centreOf(evaluate, selector), [{type: 'pointerDown', button: 0}])),
        async screenshot(file, selector) {
          let route = at('/screenshot');
          if (selector) {
            const found = await send('POST', at('/element'), {using: 'css selector', value: selector});
            route = at(`/element/${Object.values(found)[0]}/screenshot`);
          }
          fs.writeFileSync(file, Buffer.from(await send('GET', route), 'base64'));
        },
        zoom: zoomTo,
        async problems() {
          await gather();
          return said.slice();
        },
        async close() {
          await gather().catch(() => {});
          if (screenRect) await send('POST', at('/window/rect'), screenRect);
        }
      };
      return self;
    },
    async close() {
      try {
        await within(10000, send('DELETE', at('')), 'ending the WebDriver session');
      } finally {
        await endGroup(driver.pid);
      }
    }
  };
}
function startSession(send) {
  return send('POST', '/session', {
    capabilities: {alwaysMatch: {'webkitgtk:browserOptions': {binary: miniBrowser(), args: ['--automation', '--full-screen']}}}});
}

const drivers = {chromium, firefox, webkit};

// The browser's profile, caches and sockets, and a fontconfig that shows it no font of the
// machine, in one private folder made in the system's temporary folder and gone when the run
// ends, on a failure too: the build folder may lie at any depth, and a Unix socket's path may
// not. Its caches and settings go there too; Mesa's shader cache not at all, which WebKit's
// helper processes were seen still writing as the folder was removed.
let scratch = null;
function scratchFolder() {
  if (scratch) return scratch;
  scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'scatter-web-'));
  // Where playwright makes Chromium's profile, and the browsers their sockets.
  process.env.TMPDIR = scratch;
  // A browser's helper processes may still be writing into it as they end.
  process.on('exit', () => fs.rmSync(scratch, {recursive: true, force: true, maxRetries: 20, retryDelay: 100}));
  for (const [signal, status] of [['SIGINT', 130], ['SIGTERM', 143]])
    process.on(signal, () => process.exit(status));
  fs.writeFileSync(path.join(scratch, 'fonts.conf'), `<?xml version="1.0"?>\n<!DOCTYPE fontconfig SYSTEM "fonts.dtd">\n` +
    `<fontconfig><cachedir>${scratch}/fontconfig</cachedir></fontconfig>\n`);
  return scratch;
}

async function launch(name) {
  const folder = scratchFolder();
  const environment = {...process.env, FONTCONFIG_FILE: path.join(folder, 'fonts.conf'), TMPDIR: folder,
                       XDG_CACHE_HOME: `${folder}/cache`, XDG_CONFIG_HOME: `${folder}/config`,
                       XDG_DATA_HOME: `${folder}/data`, MESA_SHADER_CACHE_DISABLE: 'true'};
  return drivers[name]({scratch: folder, environment});
}

module.exports = {names: Object.keys(drivers), cannot, absent, launch, scratchFolder, within, madeUpHost};
