'use strict';
// The page in a browser engine other than Chromium (Firefox ESR or WebKitGTK, engines.js), with
// the checks every engine must pass: the form's markup the program's own, the layout and the
// first focus, the shipped faces drawing
// every glyph of the captions, START 40, five points and RUN with the keyboard alone (the field
// read from the canvas with the x11 test's reader, and compared with the Linux build's), the
// error box, END, no file of the site fetched twice in one load, and a quiet console.
// browser_test.js is the deep test, in Chromium alone.
//   node engine_checks.js ENGINE SITE SHOTS SCRATCH
// ENGINE is firefox or webkit; SHOTS holds the Linux build's linux-joined.ppm (web-vs-linux
// makes it) and gets ENGINE-joined.ppm; the browser's profile and fontconfig go into a private
// folder under SCRATCH, removed at the end. Exits 77, once every other check has passed, when
// there is no Linux build's field to compare with, and at once for WebKitGTK with no X display.
const {execFileSync} = require('child_process');
const fs = require('fs');
const path = require('path');
const {engines} = require('./engines.js');
const {Failure, check, focused, focusGoesTo} = require('./focus.js');
const {formMarkup, markupElements, markupDifferences} = require('./form_markup.js');
const {readLayout} = require('./layout.js');
const {scratchFolder} = require('./scratch.js');
const {serve} = require('./server.js');

const [engine, site, shots, scratchParent] = process.argv.slice(2);
const shotReader = path.join(__dirname, '..', 'e2e', 'shot.py');
const judge = (...args) => execFileSync('python3', [shotReader, ...args], {encoding: 'utf8'}).trim();
const {layout, tabOrder} = readLayout();

// What an engine says on its console of its own that is not the page's fault: each allowed by
// its exact text. None so far.
const benign = {chromium: [], firefox: [], webkit: []};

const sleep = (ms) => new Promise((done) => setTimeout(done, ms));
// Polls a function in the page until it gives a true value, or fails saying what was awaited.
async function until(driver, fn, what, ms = 5000, ...args) {
  let value;
  for (const start = Date.now(); !(value = await driver.evaluate(fn, ...args)); await sleep(50))
    check(Date.now() - start < ms, `${what} within ${ms / 1000} s`);
  return value;
}

const textOf = (driver, id) => driver.evaluate((name) => document.getElementById(name).textContent, id);
async function verdictIs(driver, id, expected, step) {
  for (const start = Date.now(); await textOf(driver, id) !== expected && Date.now() - start < 2000;) await sleep(20);
  const said = await textOf(driver, id);
  check(said === expected, `${step} gives "${said}" in ${id}, not "${expected}"`);
}
const click = (driver, selector) => driver.click(selector);

// Opens the page as it is (without ?test: these checks need none of its hooks) and waits for the
// form to show; resolves with the paths the server was asked for in that load, once the page is
// quiet for a moment. (WebKit under automation now and then runs no animation frame on a second
// load, which the hooks' first frame waits for.)
async function load(driver, server) {
  let before = server.requested.length;
  await driver.open(server.address, () => { before = server.requested.length; });
  try {
    await until(driver, () => !!document.querySelector('.form:not([hidden])') && Module.calledRun, 'the program did not start', 20000);
  } catch (error) {
    const said = await driver.problems();
    const state = await driver.evaluate(() => JSON.stringify({
      ready: document.readyState, fonts: [...document.fonts].map((face) => `${face.family} ${face.status}`),
      module: typeof Module === 'object' && {ran: Module.calledRun, pending: Module.runDependencies}}));
    throw new Failure(`${error.message}; it fetched ${server.requested.slice(before).join(' ')}; ${state}` +
                      `${said.length ? `; the console said:\n${said.join('\n')}` : ''}`);
  }
  await sleep(500);
  return server.requested.slice(before);
}

// No file of the site is fetched twice in one load (the server sends no-store, so each fetch
// reaches it). The page registers its service worker once it has drawn, and on its first install
// the worker fetches each file once more, past the HTTP cache, to keep it: what comes after the
// worker's own script is the worker's, and it too asks for each file once.
function fetchedOnce(requested) {
  const at = requested.indexOf('/sw.js');
  const parts = [['the page', at < 0 ? requested : requested.slice(0, at)],
                 ['its service worker', at < 0 ? [] : requested.slice(at + 1)]];
  for (const [who, asked] of parts) {
    const twice = [...new Set(asked.filter((name, i) => asked.indexOf(name) !== i))];
    check(twice.length === 0, `in one load ${who} fetched ${twice.join(', ')} more than once: ${requested.join(' ')}`);
  }
  return '';
}

// The form's markup, which the page shows before the program is in, is what the program makes of
// it in each engine: once the program has taken the markup over and set on it what it sets, the
// form written out as scripts/make-form-markup.js writes it is app/web/form.html (form-markup
// holds the program's form made from nothing against it in Chromium). The markup is made in
// Chromium: another engine's measure of a caption may differ from it by a pixel (Firefox's
// captions are 17 pixels high, Chromium's 16), which is that engine's, not stale markup; it is
// said on the PASS line.
const measuredSize = ['style width', 'style height', 'style line-height'];
function ownMeasure(difference) {
  return engine !== 'chromium' && /^(label|output)$/.test(difference.tag) && measuredSize.includes(difference.key) &&
    Math.abs(parseFloat(difference.written) - parseFloat(difference.made)) <= 1;
}
async function markupIsCurrent(driver, server) {
  await driver.open(server.address);
  await until(driver, () => !!document.querySelector('.form:not([hidden])') && Module.calledRun, 'the program did not start', 20000);
  const written = fs.readFileSync(path.join(__dirname, '..', '..', 'app', 'web', 'form.html'), 'utf8');
  const made = await driver.evaluate(formMarkup);
  const found = markupDifferences(await driver.evaluate(markupElements, written), await driver.evaluate(markupElements, made));
  const stale = found.filter((difference) => !ownMeasure(difference));
  check(stale.length === 0, `the page's markup of the form is not what the program makes: ` +
                            `${stale.map((difference) => difference.what).join('; ')}; ` +
                            'make it again with scripts/make-form-markup.sh');
  const measured = found.filter(ownMeasure);
  return measured.length === 0 ? '' :
    `; the engine's own measure of captions, a pixel off the markup's: ${measured.map((difference) => difference.what).join(', ')}`;
}

// The form and each control where the layout puts it, the focus first in the first entry, and
// Tab through the controls in the layout's order.
async function layoutAndFirstFocus(driver) {
  check(await driver.evaluate(() => document.title) === 'Form1', 'the title is not Form1');
  const seen = await driver.evaluate((ids) => {
    const form = document.querySelector('.form');
    const frame = form.getBoundingClientRect();
    const boxes = {};
    for (const id of ids) {
      const element = document.getElementById(id);
      const own = element && element.getBoundingClientRect();
      boxes[id] = element && {tag: element.tagName, left: own.left - frame.left, top: own.top - frame.top,
                              width: own.width, height: own.height};
    }
    return {width: frame.width, height: frame.height, colour: getComputedStyle(form).backgroundColor, boxes};
  }, Object.keys(layout));
  check(seen.width === 792 && seen.height === 566, `the form is ${seen.width} x ${seen.height}`);
  check(seen.colour === 'rgb(240, 240, 240)', `the form is ${seen.colour}, not the button face`);
  for (const [id, [tag, left, top, width, height]] of Object.entries(layout)) {
    const box = seen.boxes[id];
    check(box, `no element ${id}`);
    check(box.tag === tag, `${id} is a ${box.tag}, not a ${tag}`);
    check(box.left === left && box.top === top, `${id} is at ${box.left}, ${box.top}, not ${left}, ${top}`);
    if (width !== undefined)
      check(box.width === width && box.height === height, `${id} is ${box.width} x ${box.height}, not ${width} x ${height}`);
  }
  await focusGoesTo(driver, tabOrder[0], 'the start');
  const visited = [];
  for (let i = 1; i < tabOrder.length; ++i) {
    await driver.press('Tab');
    visited.push(await focused(driver));
  }
  check(visited.join() === tabOrder.slice(1).join(), `Tab goes ${visited.join(', ')}, not ${tabOrder.slice(1).join(', ')}`);
  await driver.press('Shift+Tab');
  await focusGoesTo(driver, tabOrder[tabOrder.length - 2], 'Shift+Tab from the last control');
}

// How the document draws each [character, family] on a canvas 24 pixels square at 16 pixels:
// each pixel's alpha, once the family's face for the character has loaded.
const inks = (driver, pairs) => driver.evaluate(async (wanted) => {
  const drawn = [];
  for (const [character, family] of wanted) {
    await document.fonts.load(`16px ${family}`, character);
    const canvas = document.createElement('canvas');
    canvas.width = canvas.height = 24;
    const context = canvas.getContext('2d', {willReadFrequently: true});
    context.font = `16px ${family}`;
    context.fillText(character, 2, 18);
    drawn.push(Array.from(context.getImageData(0, 0, 24, 24).data.filter((_, i) => i % 4 === 3)));
  }
  return drawn;
}, pairs);
const apart = (a, b) => a.filter((alpha, i) => Math.abs(alpha - b[i]) > 64).length;
const texts = [['Scatter Kai', '矩形數30-50點數2-5ok錯誤'], ['Scatter Sans', 'STARENDU0123456789']];
const characters = (text) => [...new Set(text)];

// How the engine's last resort draws each character, with no face of the page's anywhere yet:
// asked later, Firefox draws a character the page has shown with the page's face, from any
// document.
async function lastResort(driver) {
  await driver.open('about:blank');
  const all = characters(texts.map(([, text]) => text).join(''));
  const drawn = await inks(driver, all.map((character) => [character, 'sans-serif']));
  return Object.fromEntries(all.map((character, i) => [character, drawn[i]]));
}

// The captions, verdicts, entries and buttons set in the page's own two faces, both loaded, and
// every character of their texts a glyph of its face. The browser sees no font of the machine,
// so a character the face lacks is drawn by the engine's last resort: the face's own blank or
// box, the same for every character it lacks (Chromium, WebKit), or a box that spells out the
// character's code point (Firefox), which differs from the box of the face's blank in its digits
// only, less than half the box's ink. A glyph is drawn unlike the blank by more than that, and
// unlike the last resort's drawing before the page came.
async function facesDrawEveryGlyph(driver, resort) {
  const faces = [['Label1', 'Scatter Kai'], ['Label2', 'Scatter Kai'], ['out1', 'Scatter Kai'],
                 ['in1', 'Scatter Sans'], ['Button1', 'Scatter Sans'], ['Button2', 'Scatter Sans'],
                 ['Button4', 'Scatter Sans']];
  const used = await driver.evaluate((ids) => ids.map((id) =>
    getComputedStyle(document.getElementById(id)).fontFamily.split(',')[0].trim().replace(/^"|"$/g, '')), faces.map(([id]) => id));
  faces.forEach(([id, face], i) => check(used[i] === face, `${id} is set in ${used[i]}, not ${face}`));
  const loaded = await driver.evaluate(() =>
    [...document.fonts].filter((face) => face.status === 'loaded').map((face) => face.family.replace(/"/g, '')));
  const lacking = [];
  for (const [face, text] of texts) {
    check(loaded.includes(face), `the face ${face} is not loaded`);
    const [blank, ...own] = await inks(driver, ['\uE000', ...characters(text)].map((character) => [character, `"${face}"`]));
    const unlike = Math.max(8, blank.filter((alpha) => alpha > 64).length / 2);
    characters(text).forEach((character, i) => {
      const [fromBlank, fromResort] = [apart(own[i], blank), apart(own[i], resort[character])];
      if (fromBlank < unlike || fromResort < 8)
        lacking.push(`${character} in ${face} (${fromBlank} pixels apart from its blank, ${fromResort} from the last resort's)`);
    });
  }
  check(lacking.length === 0, `these characters have no glyph of the page's faces: ${lacking.join(', ')}`);
}

// The canvas as a binary PPM, the way shot.py reads the Linux build's window; every pixel of it
// opaque, since one the page left transparent shows the page behind it.
async function fieldShot(driver, name) {
  const {width, height, data, seeThrough} = await driver.evaluate(() => {
    const shown = document.querySelector('.form .surface');
    const canvas = document.createElement('canvas');
    canvas.width = shown.width;
    canvas.height = shown.height;
    const context = canvas.getContext('2d', {willReadFrequently: true});
    context.drawImage(shown, 0, 0);
    const pixels = context.getImageData(0, 0, canvas.width, canvas.height).data;
    const rgb = [];
    let seeThrough = 0;
    for (let i = 0; i < pixels.length; i += 4) {
      rgb.push(String.fromCharCode(pixels[i], pixels[i + 1], pixels[i + 2]));
      if (pixels[i + 3] !== 255) ++seeThrough;
    }
    return {width: canvas.width, height: canvas.height, data: btoa(rgb.join('')), seeThrough};
  });
  check(seeThrough === 0, `${name}: ${seeThrough} pixels of the canvas are not opaque`);
  const file = path.join(shots, `${name}.ppm`);
  fs.writeFileSync(file, Buffer.concat([Buffer.from(`P6\n${width} ${height}\n255\n`), Buffer.from(data, 'base64')]));
  return file;
}

// With the keyboard alone, as the x11 test and the Linux build in web-vs-linux: START 40, five
// points, RUN; the field is the Linux build's, the points' numbers aside. Resolves with the
// Linux build's field, or null when there is none to compare with.
async function keyboardRun(driver) {
  await focusGoesTo(driver, 'in1', 'the start');
  await driver.type('40');
  await driver.press('Tab', 'Space');
  await verdictIs(driver, 'out1', 'ok', 'START 40');
  const differences = judge('first-field', await fieldShot(driver, `${engine}-forty`), '40');
  check(differences === '0', `the field differs from 40 rectangles in ${differences} pixels`);
  await driver.press('Tab', 'Tab', 'Tab');
  await driver.type('5');
  await driver.press('Shift+Tab', 'Enter');
  await verdictIs(driver, 'out2', 'ok', 'START 5');
  const discs = judge('discs', await fieldShot(driver, `${engine}-points`)).split('\n').filter(Boolean).length;
  check(discs === 5, `5 points drew ${discs} discs`);
  await driver.press('Tab', 'Tab', 'Enter');
  const joined = await fieldShot(driver, `${engine}-joined`);
  check(judge('lines', joined) === '5', 'RUN did not join the 5 points');
  const linux = path.join(shots, 'linux-joined.ppm');
  if (!fs.existsSync(linux)) return null;
  const apart = judge('same-field', joined, linux);
  check(apart === '0', `the field after RUN and the Linux build's differ in ${apart} pixels, the points' numbers aside`);
  return linux;
}

// A count that is no number: the box, modal, with the message, the focus on OK, and Enter
// closing it with the focus back on START.
async function errorBox(driver) {
  await click(driver, '#in1');
  await driver.press('Control+A');
  await driver.type('abc');
  await driver.press('Tab', 'Space');
  await until(driver, () => !!document.querySelector('dialog.error-box[open]'), 'no error box came for abc');
  await focusGoesTo(driver, 'box OK', 'the box for abc opened');
  const [title, message] = await driver.evaluate(() => ['.title', '.message'].map((part) =>
    document.querySelector(`dialog.error-box ${part}`).textContent));
  // The entry's text between the isolates U+2068 and U+2069, which take no room.
  check(message === "'\u2068abc\u2069' is not a valid integer value.", `the box says ${JSON.stringify(message)}`);
  check(title === 'scatter', `the box is titled "${title}"`);
  // Its OK is drawn as the form's buttons are, not as the engine's own button.
  const looks = await driver.evaluate(() => ['dialog.error-box button', '#Button1'].map((selector) => {
    const style = getComputedStyle(document.querySelector(selector));
    return ['color', 'backgroundColor', 'borderTopStyle', 'borderTopWidth', 'borderTopColor', 'borderTopLeftRadius']
      .map((property) => style[property]).join(' ');
  }));
  check(looks[0] === looks[1], `the box's OK is drawn in ${looks[0]}, not as the form's buttons: ${looks[1]}`);
  await click(driver, '#Button2');
  check(await driver.evaluate(() => !!document.querySelector('.form')), 'END worked past the error box');
  // The box keeps the focus. Firefox gives it to the <dialog> itself on a click outside it,
  // where Chromium and WebKit leave it on OK; Enter closes the box from either.
  const kept = await focused(driver);
  check(kept.startsWith('box '), `after a click on END behind the box the focus is on ${kept}, outside the box`);
  await driver.press('Enter');
  await until(driver, () => !document.querySelector('dialog.error-box'), 'Enter did not close the box');
  await focusGoesTo(driver, 'Button1', 'the box closed');
}

// END, from the keyboard: the form goes, the page says the program has ended, and the focus is
// on the button that starts it again.
async function endEndsTheProgram(driver) {
  await driver.press('Tab');
  await focusGoesTo(driver, 'Button2', 'Tab from START');
  await driver.press('Enter');
  await until(driver, () => { const ended = document.getElementById('ended'); return ended && !ended.hidden; },
              'the page did not say the program ended after END');
  check(await driver.evaluate(() => document.querySelectorAll('.form').length) === 0, 'the form is still on the page after END');
  check((await textOf(driver, 'ended')).includes('The program has ended'), 'the page does not say the program has ended');
  await focusGoesTo(driver, 'start-again', 'END');
}

async function main() {
  if (!engines[engine]) {
    console.error(`no engine ${engine}: give ${Object.keys(engines).join(' or ')}`);
    process.exit(2);
  }
  // WebKitGTK has no headless mode: without an X display it is skipped, as the other tests
  // that need one are.
  if (engine === 'webkit' && !process.env.DISPLAY) {
    console.log('no X display: run it under scripts/with-xvfb.sh (./test.sh gives its tests one)');
    process.exit(77);
  }
  fs.mkdirSync(shots, {recursive: true});
  // The browser's profile and caches, and a fontconfig that shows it no font of the machine.
  const scratch = scratchFolder(`scatter-${engine}`, scratchParent);
  const fontconfig = path.join(scratch, 'fonts.conf');
  fs.writeFileSync(fontconfig, `<?xml version="1.0"?>\n<!DOCTYPE fontconfig SYSTEM "fonts.dtd">\n` +
    `<fontconfig><cachedir>${scratch}/fontconfig</cachedir></fontconfig>\n`);
  // Its caches and settings go there too; Mesa's shader cache not at all, which WebKit's helper
  // processes were seen still writing as the folder was removed.
  const environment = {...process.env, FONTCONFIG_FILE: fontconfig, TMPDIR: scratch, XDG_CACHE_HOME: `${scratch}/cache`,
                       XDG_CONFIG_HOME: `${scratch}/config`, XDG_DATA_HOME: `${scratch}/data`,
                       MESA_SHADER_CACHE_DISABLE: 'true'};
  const server = await serve(site);
  const steps = ['the start'];
  let driver = null;
  let compared = null;
  const notes = [];
  try {
    driver = await engines[engine]({scratch, environment});
    let resort;
    for (const [name, step] of [
      ['the last resort\'s glyphs', async () => { resort = await lastResort(driver); }],
      ['the first load', async () => notes.push(fetchedOnce(await load(driver, server)))],
      ['layout and first focus', () => layoutAndFirstFocus(driver)],
      ['the shipped faces', () => facesDrawEveryGlyph(driver, resort)],
      ['the second load', async () => notes.push(fetchedOnce(await load(driver, server)))],
      ['START 40, five points and RUN', async () => { compared = await keyboardRun(driver); }],
      ['the error box', () => errorBox(driver)],
      ['END', () => endEndsTheProgram(driver)],
      ['the form\'s markup', async () => notes.push(await markupIsCurrent(driver, server))],
      ['the console', async () => {
        const said = (await driver.problems()).filter((line) => !benign[engine].includes(line));
        check(said.length === 0, `the console said:\n${said.join('\n')}`);
      }]]) {
      steps.push(name);
      await step();
    }
    const note = [...new Set(notes.filter(Boolean)), ...(driver.notes ? driver.notes().map((line) => `; ${line}`) : [])].join('');
    if (compared === null) {
      console.log(`SKIP: ${driver.version}: all checks passed but the field was not compared: no ${path.join(shots, 'linux-joined.ppm')} (web-vs-linux makes it)`);
      process.exitCode = 77;
    } else {
      console.log(`PASS: ${driver.version}: ${steps.slice(1).join('; ')}${note}`);
    }
  } catch (error) {
    console.error(`FAIL (${engine}, ${steps[steps.length - 1]}): ${error instanceof Failure ? error.message : error.stack}`);
    if (driver && steps[steps.length - 1] !== 'the console') {
      const said = await driver.problems().catch(() => []);
      if (said.length > 0) console.error(`the console before that:\n${said.join('\n')}`);
    }
    process.exitCode = 1;
  } finally {
    if (driver) await driver.close().catch((error) => console.error(`closing ${engine}: ${error.message}`));
    await server.close();
  }
}

main();
