'use strict';
// The browsers the page is tried in, each behind the same small driver, so that one set of checks
// (engine_checks.js) runs in all of them:
//   open(url, before)       navigates (calling before() first), and resolves once the document
//                           has loaded
//   evaluate(fn, ...args)   runs fn in the page (it may return a promise) and gives its result
//   press(...keys)          each key, or chord such as 'Shift+Tab' or 'Control+A', down and up
//   type(text)              each character as a key
//   click(selector)         the mouse's left button at the centre of the element
//   problems()              what the console said so far as errors or warnings, one line each
//   close()
// Chromium is driven by playwright-core, Firefox ESR over WebDriver BiDi by puppeteer-core (neither
// with a browser of its own); WebKitGTK by Debian's WebKitWebDriver, a W3C WebDriver, through the
// few commands below. Both use only
// what the machine has installed, and see only the fonts that FONTCONFIG_FILE lets them.
const fs = require('fs');
const http = require('http');
const net = require('net');
const path = require('path');
const {spawn} = require('child_process');

const viewport = {width: 900, height: 640};
// A key's name as puppeteer has it, and its code point in W3C WebDriver's actions.
const keyNames = {Space: ' '};
const webDriverKeys = {Tab: '\uE004', Enter: '\uE007', Escape: '\uE00C', Shift: '\uE008', Control: '\uE009',
                       Space: ' '};
const chord = (keys) => keys.split('+');
// Where a person clicks an element: its centre in the viewport, whatever lies over it (a click
// behind a modal box must reach the page, not wait for the box to go).
const centreOf = (evaluate, selector) => evaluate((chosen) => {
  const box = document.querySelector(chosen).getBoundingClientRect();
  return [Math.round(box.left + box.width / 2), Math.round(box.top + box.height / 2)];
}, selector);

function firstExisting(candidates, what) {
  const found = candidates.find((candidate) => fs.existsSync(candidate));
  if (!found) throw new Error(`no ${what}: none of ${candidates.join(', ')}`);
  return found;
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

// Chromium through playwright-core, as browser_test.js drives it, so that the same set runs there
// too (the deep checks stay in browser_test.js).
async function chromium({environment}) {
  const {chromium: launcher} = require('playwright-core');
  const browser = await launcher.launch({
    executablePath: firstExisting(['/usr/bin/chromium', '/usr/bin/chromium-browser'], 'Chromium (Debian\'s chromium has it)'),
    headless: true,
    env: environment,
    args: ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
           '--disable-component-update', '--disable-sync', '--disable-default-apps']
  });
  const page = await browser.newPage({viewport});
  const said = watchConsole(page, 'warning');
  return {
    name: 'chromium',
    version: `Chromium ${browser.version()}`,
    open: (url, before = () => {}) => { before(); return page.goto(url, {waitUntil: 'load'}); },
    // playwright hands a function one argument only: the call goes as an expression.
    evaluate: (fn, ...args) => page.evaluate(`(${fn})(...${JSON.stringify(args)})`),
    press: async (...keys) => { for (const name of keys) await page.keyboard.press(name); },
    type: (text) => page.keyboard.type(text),
    async click(selector) {
      const [x, y] = await centreOf(this.evaluate, selector);
      await page.mouse.click(x, y);
    },
    problems: async () => said.slice(),
    close: () => browser.close()
  };
}

async function firefox({scratch, environment}) {
  const puppeteer = require('puppeteer-core');
  const browser = await puppeteer.launch({
    browser: 'firefox',
    protocol: 'webDriverBiDi',
    executablePath: firstExisting(['/usr/bin/firefox-esr', '/usr/bin/firefox'], 'Firefox (Debian\'s firefox-esr has it)'),
    headless: true,
    userDataDir: path.join(scratch, 'firefox-profile'),
    env: environment
  });
  const page = await browser.newPage();
  await page.setViewport(viewport);
  const said = watchConsole(page, 'warn');
  return {
    name: 'firefox',
    version: await browser.version(),
    open: (url, before = () => {}) => { before(); return page.goto(url, {waitUntil: 'load'}); },
    evaluate: (fn, ...args) => page.evaluate(fn, ...args),
    async press(...keys) {
      for (const keys_ of keys) {
        const names = chord(keys_).map((name) => keyNames[name] || name);
        for (const name of names) await page.keyboard.down(name);
        for (const name of names.reverse()) await page.keyboard.up(name);
      }
    },
    type: (text) => page.keyboard.type(text),
    async click(selector) {
      const [x, y] = await centreOf(this.evaluate, selector);
      await page.mouse.click(x, y);
    },
    problems: async () => said.slice(),
    close: () => browser.close()
  };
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
  for (const start = Date.now(); alive() && Date.now() - start < 5000;) await new Promise((done) => setTimeout(done, 50));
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
// Xvfb). WebDriver classic gives no console, and this driver offers no BiDi (a session asking
// for webSocketUrl is refused), nor does MiniBrowser write the console of a view the automation
// made to its output; so the console is watched from inside the page, from a script that open
// puts in place once the document has loaded: what the page says while it loads is not seen.
async function webkit({scratch, environment}) {
  if (!process.env.DISPLAY) throw new Error('WebKitGTK needs an X display (scripts/with-xvfb.sh gives one)');
  const port = await freePort();
  const driverPath = firstExisting(['/usr/bin/WebKitWebDriver'], 'WebKitWebDriver (Debian\'s webkit2gtk-driver has it)');
  const driverLog = path.join(scratch, 'webkit-driver.log');
  const out = fs.openSync(driverLog, 'w');
  // In a process group of its own, with the MiniBrowser it starts, so that close ends them all.
  const driver = spawn(driverPath, [`--port=${port}`], {env: environment, stdio: ['ignore', out, out], detached: true});
  fs.closeSync(out);
  let ended = null;
  driver.on('exit', (status, signal) => { ended = signal || status; });
  for (const start = Date.now(); ; await new Promise((done) => setTimeout(done, 100))) {
    if (ended !== null) throw new Error(`WebKitWebDriver ended (${ended}): ${fs.readFileSync(driverLog, 'utf8')}`);
    try {
      await command(port, 'GET', '/status');
      break;
    } catch (error) {
      if (Date.now() - start > 10000) throw new Error(`WebKitWebDriver did not answer within 10 s: ${error.message}`);
    }
  }
  const send = (method, route, body) => command(port, method, route, body);
  let session;
  const at = (route) => `/session/${session.sessionId}${route}`;
  // MiniBrowser full screen (the Xvfb's 1024 x 768), larger than the viewport the other engines
  // get. In a window, now and then after a navigation (even to about:blank) the window grew to
  // 32767 pixels high and its view shrank to 1, and stayed so whatever size the window was given;
  // full screen it has not, in 14 runs. Should the view shrink all the same, open starts the
  // browser again.
  const viewIsWhole = async () => {
    const [width, height] = await send('POST', at('/execute/sync'), {script: 'return [innerWidth, innerHeight]', args: []});
    return width >= viewport.width && height >= viewport.height;
  };
  const startSession = async () => {
    session = await send('POST', '/session', {
      capabilities: {alwaysMatch: {'webkitgtk:browserOptions': {binary: miniBrowser(), args: ['--automation', '--full-screen']}}}});
  };
  try {
    await startSession();
  } catch (error) {
    await endGroup(driver.pid);
    throw error;
  }
  const version = `${session.capabilities.browserName} ${session.capabilities.browserVersion}`;
  const restarts = [];
  const keyActions = (list) => send('POST', at('/actions'), {actions: [{type: 'key', id: 'keyboard', actions: list}]});
  const evaluate = async (fn, ...args) => {
    const script = 'const done = arguments[arguments.length - 1];' +
      `Promise.resolve().then(() => (${fn}).apply(null, Array.prototype.slice.call(arguments, 0, -1)))` +
      '.then((value) => done({value}), (error) => done({error: String(error && error.stack || error)}));';
    const answer = await send('POST', at('/execute/async'), {script, args});
    if (answer.error !== undefined) throw new Error(`in the page: ${answer.error}`);
    return answer.value;
  };
  const said = [];
  const gather = async () => {
    const heard = await evaluate(() => (window.engineChecksConsole || []).splice(0));
    said.push(...heard);
  };
  return {
    name: 'webkit',
    version,
    // When the view has shrunk, the browser is started again and the page opened anew, up to
    // three times; before(), if given, is called before each navigation.
    async open(url, before = () => {}) {
      await gather();
      for (let tries = 1; ; ++tries) {
        before();
        await send('POST', at('/url'), {url});
        await new Promise((done) => setTimeout(done, 200));
        if (await viewIsWhole()) break;
        if (tries === 3) throw new Error(`MiniBrowser's view shrank to nothing at ${url}, three times`);
        restarts.push(url);
        await send('DELETE', at(''));
        await startSession();
      }
      await evaluate(() => {
        const heard = window.engineChecksConsole = [];
        for (const [method, kind] of [['error', 'error'], ['warn', 'warning']]) {
          const own = console[method];
          console[method] = (...parts) => {
            heard.push(`console ${kind}: ${parts.join(' ')}`);
            own.apply(console, parts);
          };
        }
        addEventListener('error', (event) => heard.push(`page error: ${event.message}`));
        addEventListener('unhandledrejection', (event) => heard.push(`page error: ${event.reason}`));
      });
    },
    evaluate,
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
      const [x, y] = await centreOf(evaluate, selector);
      await send('POST', at('/actions'), {actions: [{type: 'pointer', id: 'mouse', parameters: {pointerType: 'mouse'},
        actions: [{type: 'pointerMove', x, y, origin: 'viewport'}, {type: 'pointerDown', button: 0},
                  {type: 'pointerUp', button: 0}]}]});
    },
    async problems() {
      await gather();
      return said.slice();
    },
    // What the adapter had to do again, to say with the result.
    notes: () => restarts.map((url) => `MiniBrowser started again: its view shrank at ${url}`),
    async close() {
      try {
        await send('DELETE', at(''));
      } finally {
        await endGroup(driver.pid);
      }
    }
  };
}

module.exports = {engines: {chromium, firefox, webkit}};
