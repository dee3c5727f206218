'use strict';
// The page in Debian's headless Chromium, driven as a person drives it (real key presses, clicks
// and Ctrl+V from the clipboard) as the x11 test drives the Linux build, and judged from the
// canvas's pixels with the same reader (shot.py), from the focus and from what Chromium's
// accessibility tree tells assistive tools.
//   node browser_test.js SITE SHOTS
// SITE is build/web/site; the field's pictures go to SHOTS (web-joined, web-black, web-added and
// web-again.ppm) for the comparison with the Linux build, and the screenshots of a failed run
// stay there.
// The browser sees no font of the machine: only the page's own two faces.
const {execFileSync} = require('child_process');
const fs = require('fs');
const path = require('path');
const {chromium} = require('playwright-core');
const {Failure, check, focused, focusGoesTo} = require('./focus.js');
const {readLayout} = require('./layout.js');
const {scratchFolder} = require('./scratch.js');
const {serve, policy} = require('./server.js');

const [site, shots] = process.argv.slice(2);
const here = __dirname;
const shotReader = path.join(here, '..', 'e2e', 'shot.py');

// The layout (tests/layout.txt): each control's element, place and size, and the tab order.
const {layout, tabOrder} = readLayout();

// A private temporary folder for the browser's profile and for fontconfig, gone at the end.
const scratch = scratchFolder('scatter-browser');
const fontconfig = path.join(scratch, 'fonts.conf');
fs.writeFileSync(fontconfig, `<?xml version="1.0"?>\n<!DOCTYPE fontconfig SYSTEM "fonts.dtd">\n` +
  `<fontconfig><cachedir>${scratch}/fontconfig</cachedir></fontconfig>\n`);

function chromiumPath() {
  if (process.env.SCATTER_CHROMIUM) return process.env.SCATTER_CHROMIUM;
  for (const candidate of ['/usr/bin/chromium', '/usr/bin/chromium-browser'])
    if (fs.existsSync(candidate)) return candidate;
  throw new Failure('no chromium found (Debian\'s chromium package has it)');
}

const launchOptions = () => ({
  executablePath: chromiumPath(),
  headless: true,
  env: {...process.env, FONTCONFIG_FILE: fontconfig},
  args: ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
         '--disable-component-update', '--disable-sync', '--disable-default-apps']
});
async function launch() {
  return chromium.launch(launchOptions());
}
// A browser whose one context keeps a profile (in the scratch folder), as a person's does: an
// incognito context, which every other step uses, can install no page.
function withProfile() {
  const profile = fs.mkdtempSync(path.join(scratch, 'profile-'));
  return {newContext: (options) => chromium.launchPersistentContext(profile, {...launchOptions(), ...options})};
}

// What a page says went wrong, kept in page.problems: its console's errors and warnings, and
// the errors it did not catch.
function watchProblems(page) {
  page.problems = [];
  page.on('console', (message) => {
    if (message.type() === 'error' || message.type() === 'warning')
      page.problems.push(`console ${message.type()}: ${message.text()}`);
  });
  page.on('pageerror', (error) => page.problems.push(`page error: ${error.message}`));
}

// A page of the site with its console and every request watched. Requests to any other origin
// are refused as well as counted, and so is any request of the site whose path ends in refuse.
// The page may use the clipboard, as a person's browser lets a page they paste into. It is
// opened with ?test, which gives it its test hooks (window.scatterTest), unless product is set.
async function openPage(browser, server, options = {}, refuse = null, product = false) {
  const context = await browser.newContext({viewport: {width: 900, height: 640},
                                            permissions: ['clipboard-read', 'clipboard-write'],
                                            ...options});
  const page = await context.newPage();
  watchProblems(page);
  await context.route('**/*', (route) => {
    const url = route.request().url();
    if (!url.startsWith(server.address) && !url.startsWith('data:')) {
      page.problems.push(`request to another origin: ${url}`);
      return route.abort();
    }
    if (refuse && new URL(url).pathname.endsWith(refuse)) return route.abort();
    return route.continue();
  });
  await page.goto(product ? server.address : `${server.address}?test`);
  try {
    if (product)
      await page.waitForFunction(() => document.querySelector('.form:not([hidden])') && Module.calledRun, null,
                                 {timeout: 20000});
    else
      await page.waitForFunction(() => window.scatterTest && window.scatterTest.firstFrame !== undefined &&
                                        window.scatterTest.ready !== undefined, null, {timeout: 20000});
  } catch {
    const said = page.problems.length > 0 ? `; the console said:\n${page.problems.join('\n')}` : '';
    throw new Failure(`the program did not start within 20 s${refuse ? ` with ${refuse} refused` : ''}${said}`);
  }
  return page;
}

const textOf = (page, id) => page.evaluate((name) => document.getElementById(name).textContent, id);
async function keys(page, ...names) {
  for (const name of names) await page.keyboard.press(name);
}
async function enter(page, id, text) {
  await page.click(`#${id}`);
  await page.keyboard.press('Control+A');
  await page.keyboard.type(text);
}
// Puts text on the clipboard and pastes it over an entry's text with Ctrl+V, as a person does.
async function paste(page, id, text) {
  await page.evaluate((clipped) => navigator.clipboard.writeText(clipped), text);
  await page.click(`#${id}`);
  await keys(page, 'Control+A', 'Control+V');
}

// What Chromium's accessibility tree, which assistive tools read, says of the element a
// selector finds: its role, name and description, or that it is hidden from them.
async function accessible(page, selector) {
  const session = await page.context().newCDPSession(page);
  try {
    const {root} = await session.send('DOM.getDocument', {depth: 0});
    const {nodeId} = await session.send('DOM.querySelector', {nodeId: root.nodeId, selector});
    check(nodeId, `no element ${selector}`);
    const {nodes: [node]} = await session.send('Accessibility.getPartialAXTree', {nodeId, fetchRelatives: false});
    if (node.ignored) return 'hidden';
    const value = (property) => (property && property.value) || '';
    return `${value(node.role)} "${value(node.name)}" "${value(node.description)}"`;
  } finally {
    await session.detach();
  }
}
async function accessibleAs(page, selector, role, name, description = '') {
  const told = await accessible(page, selector);
  const meant = `${role} "${name}" "${description}"`;
  check(told === meant, `assistive tools are told ${selector} is ${told}, not ${meant}`);
}

// The canvas as a binary PPM, the way shot.py reads the Linux build's window.
async function fieldShot(page, name) {
  const {width, height, data, seeThrough, first} = await page.evaluate(() => {
    // Read from a copy, so that the page's own canvas is never read back.
    const shown = document.querySelector('.form .surface');
    const canvas = document.createElement('canvas');
    canvas.width = shown.width;
    canvas.height = shown.height;
    const context = canvas.getContext('2d', {willReadFrequently: true});
    context.drawImage(shown, 0, 0);
    const pixels = context.getImageData(0, 0, canvas.width, canvas.height).data;
    let text = '';
    let seeThrough = 0;
    let first = null;
    for (let i = 0; i < pixels.length; i += 4) {
      text += String.fromCharCode(pixels[i], pixels[i + 1], pixels[i + 2]);
      if (pixels[i + 3] !== 255 && seeThrough++ === 0)
        first = [(i / 4) % canvas.width, Math.floor(i / 4 / canvas.width)];
    }
    return {width: canvas.width, height: canvas.height, data: btoa(text), seeThrough, first};
  });
  // A pixel the page left transparent shows the page behind it, whatever its colour reads as.
  check(seeThrough === 0, `${name}: ${seeThrough} pixels of the canvas are not opaque, the first at ${first}`);
  const file = path.join(shots, `${name}.ppm`);
  fs.writeFileSync(file, Buffer.concat([Buffer.from(`P6\n${width} ${height}\n255\n`),
                                        Buffer.from(data, 'base64')]));
  await page.screenshot({path: path.join(shots, `${name}.png`)});
  return file;
}
// A binary PPM as fieldShot writes it: its size and its pixels, three bytes each.
function readShot(file) {
  const data = fs.readFileSync(file);
  const header = data.toString('latin1', 0, 32).match(/^P6\s+(\d+)\s+(\d+)\s+255\s/);
  return {width: Number(header[1]), height: Number(header[2]), pixels: data.subarray(header[0].length)};
}

// Each point's number stands in its cell, left of its disc, in the font's pure black as the
// classic canvas draws it unsmoothed: the START changed at least a few pixels of the cell, and
// every one of them is black.
function numbersDrawn(before, after, centres) {
  const [was, now] = [readShot(before), readShot(after)];
  const colour = (shot, x, y) => shot.pixels.subarray(3 * (y * shot.width + x), 3 * (y * shot.width + x) + 3).join();
  for (const [cx, cy] of centres) {
    let drawn = 0;
    let notBlack = 0;
    for (let y = Math.max(0, cy - 9); y < cy + 9; ++y)
      for (let x = Math.max(0, cx - 16); x < cx - 5; ++x)
        if (colour(was, x, y) !== colour(now, x, y)) {
          ++drawn;
          if (colour(now, x, y) !== '0,0,0') ++notBlack;
        }
    check(drawn >= 8 && notBlack === 0,
          `the number of the point at ${cx}, ${cy} has ${drawn} pixels, ${notBlack} of them not black`);
  }
}
const judge = (...args) => execFileSync('python3', [shotReader, ...args], {encoding: 'utf8'}).trim();

async function startsAsLaidOut(page) {
  check(await page.title() === 'Form1', `the title is "${await page.title()}", not Form1`);
  const form = await page.evaluate(() => {
    const element = document.querySelector('.form');
    const box = element.getBoundingClientRect();
    return {width: box.width, height: box.height, colour: getComputedStyle(element).backgroundColor};
  });
  check(form.width === 792 && form.height === 566, `the form is ${form.width} x ${form.height}`);
  check(form.colour === 'rgb(240, 240, 240)', `the form is ${form.colour}, not the button face`);
  for (const [id, [tag, left, top, width, height]] of Object.entries(layout)) {
    const box = await page.evaluate((name) => {
      const element = document.getElementById(name);
      if (!element) return null;
      const form = element.parentElement.getBoundingClientRect();
      const own = element.getBoundingClientRect();
      return {tag: element.tagName, left: own.left - form.left, top: own.top - form.top,
              width: own.width, height: own.height};
    }, id);
    check(box, `no element ${id}`);
    check(box.tag === tag, `${id} is a ${box.tag}, not a ${tag}`);
    check(box.left === left && box.top === top, `${id} is at ${box.left}, ${box.top}, not ${left}, ${top}`);
    if (width !== undefined)
      check(box.width === width && box.height === height,
            `${id} is ${box.width} x ${box.height}, not ${width} x ${height}`);
  }
  // Each caption is as wide and high as its text, in its own font: nothing spills out of it.
  for (const id of ['Label1', 'Label2']) {
    const fit = await page.evaluate((name) => {
      const element = document.getElementById(name);
      return {scroll: element.scrollWidth, width: element.clientWidth, height: element.clientHeight};
    }, id);
    check(fit.width > 0 && fit.scroll <= fit.width && fit.height >= 16 && fit.height <= 24,
          `${id} is not sized to its text: ${JSON.stringify(fit)}`);
  }
  check(await focused(page) === 'in1', `the focus starts in ${await focused(page)}, not in1`);
  const visited = [];
  for (let i = 1; i < tabOrder.length; ++i) {
    await keys(page, 'Tab');
    visited.push(await focused(page));
  }
  check(visited.join() === tabOrder.slice(1).join(), `Tab goes ${visited.join(', ')}`);
  await keys(page, 'Shift+Tab');
  check(await focused(page) === 'in2', `Shift+Tab from RUN goes to ${await focused(page)}`);
}

// What assistive tools are told, as Chromium's accessibility tree has it: the names the Linux
// build gives AT-SPI, the verdicts described by their text, the field hidden from them.
async function namesAsOnLinux(page) {
  const told = [['#in1', 'textbox', '矩形數30-50'], ['#in2', 'textbox', '點數2-5'],
                ['#Button1', 'button', 'START'], ['#Button2', 'button', 'END'],
                ['#Button3', 'button', 'START'], ['#Button4', 'button', 'RUN'],
                ['#out1', 'status', 'Rectangle count verdict'], ['#out2', 'status', 'Point count verdict']];
  for (const [selector, role, name] of told)
    await accessibleAs(page, selector, role, name);
  const field = await accessible(page, '.form .surface');
  check(field === 'hidden', `assistive tools are told the field is ${field}`);
}

// The captions come out of the page's own Kai face, every glyph of them, with no font of the
// machine to fall back on.
// The faces by the PostScript names in their own name tables: the Kai subset keeps its own,
// and the sans subset has a name of its own, since "Liberation" is a reserved name.
const kai = 'ZenKai-Medium';
const sans = 'ScatterSans-Regular';

// Fails unless every glyph of the element's text comes from the page's own face.
async function drawnWith(page, id, face) {
  const session = await page.context().newCDPSession(page);
  try {
    await session.send('DOM.enable');
    await session.send('CSS.enable');
    const {root} = await session.send('DOM.getDocument', {depth: -1});
    const {nodeId} = await session.send('DOM.querySelector', {nodeId: root.nodeId, selector: `#${id}`});
    const {fonts} = await session.send('CSS.getPlatformFontsForNode', {nodeId});
    const text = await page.evaluate((name) => {
      const element = document.getElementById(name);
      return element.tagName === 'INPUT' ? element.value : element.textContent;
    }, id);
    const glyphs = fonts.reduce((sum, font) => sum + font.glyphCount, 0);
    check(fonts.length > 0 && fonts.every((font) => font.isCustomFont && font.postScriptName === face) &&
          glyphs === [...text].length,
          `${id} ("${text}") is drawn with ${JSON.stringify(fonts)}, not ${[...text].length} glyphs of ${face}`);
  } finally {
    await session.detach();
  }
}

// The captions come out of the page's own Kai face, every glyph of them, with no font of the
// machine to fall back on.
async function captionsFromShippedFaces(page) {
  for (const [id, face] of [['Label1', kai], ['Label2', kai], ['Button1', sans], ['Button4', sans]])
    await drawnWith(page, id, face);
  // And each of their characters is a glyph, not the box (or blank) a missing one gets: it
  // looks nothing like a character that no face has.
  const missing = await page.evaluate(() => {
    const ink = (text) => {
      const canvas = document.createElement('canvas');
      canvas.width = 24;
      canvas.height = 24;
      const context = canvas.getContext('2d', {willReadFrequently: true});
      context.font = '16px "Scatter Kai"';
      context.fillText(text, 2, 18);
      return Array.from(context.getImageData(0, 0, 24, 24).data.filter((_, i) => i % 4 === 3));
    };
    const none = ink('\uE000');
    return [...new Set('矩形數30-50點數2-5ok錯誤')].filter((c) => {
      const own = ink(c);
      return own.filter((alpha, i) => Math.abs(alpha - none[i]) > 64).length < 8;
    });
  });
  check(missing.length === 0, `these characters of the captions have no glyph: ${missing.join(' ')}`);
}

// Entries that are no number, with markup, quotes and control characters in them, typed or
// pasted: each brings up the box, whose message is exactly the text, with nothing made of it
// and nothing of it run, and which keeps the focus until it is closed, each way it closes.
const oddEntries = [
  // [entry, how the text gets there, the text, how the box is closed]
  ['in1', 'type', '<img src=x onerror="window.scatterInjected=1">', 'Enter'],
  ['in2', 'paste', '</p><script>window.scatterInjected=2</script><b>5', 'Escape'],
  ['in1', 'paste', `'40' "40" \`40\``, 'OK'],
  ['in2', 'type', '&lt;5&gt; &amp; &#53;', 'Space'],
  ['in1', 'paste', '4\t0\u0007\u001b[31m\u007f', 'Enter'],
  ['in2', 'paste', '\u202e5\u200b\u0000 5', 'OK']
];
const startFor = {in1: 'Button1', in2: 'Button3'};

async function oddEntriesAndTheBox(page) {
  const box = page.locator('dialog.error-box[open]');
  for (const [entry, how, text, close] of oddEntries) {
    const shown = JSON.stringify(text);
    if (how === 'type') await enter(page, entry, text);
    else await paste(page, entry, text);
    const held = await page.locator(`#${entry}`).inputValue();
    check(held === text, `${how === 'type' ? 'typing' : 'pasting'} ${shown} leaves ${JSON.stringify(held)}`);
    await page.click(`#${startFor[entry]}`);
    await box.waitFor({timeout: 5000});
    await focusGoesTo(page, 'box OK', `the box for ${shown} opened`);
    const message = `'\u2068${text}\u2069' is not a valid integer value.`;
    const said = await box.locator('.message').textContent();
    check(said === message, `for ${shown} the box says ${JSON.stringify(said)}`);
    const parts = await box.locator('*').count();
    check(parts === 3, `for ${shown} the box holds ${parts} elements, not its title, message and OK`);
    // Assistive tools get the text as a page's text is read: each run of white space one space.
    await accessibleAs(page, 'dialog.error-box', 'alertdialog', 'scatter', message.replace(/[ \t\n\f\r]+/g, ' '));
    await keys(page, 'Tab');
    await focusGoesTo(page, 'box OK', 'Tab in the box');
    await keys(page, 'Shift+Tab');
    await focusGoesTo(page, 'box OK', 'Shift+Tab in the box');
    if (close === 'OK') await box.locator('button').click();
    else await keys(page, close);
    try {
      await box.waitFor({state: 'detached', timeout: 2000});
    } catch {
      throw new Failure(`${close} did not close the box for ${shown}`);
    }
    await focusGoesTo(page, startFor[entry], `${close} closed the box`);
  }
  await page.waitForTimeout(100);
  check(await page.evaluate(() => window.scatterInjected) === undefined, 'an entry\'s text ran as a script');
}

// The keyboard alone, as in the x11 test: START 40, five points, RUN.
async function keyboardRun(page) {
  await axeFindsNothing(page, 'on the first view');
  await page.keyboard.type('40');
  const shown = () => page.evaluate(() => ({copies: window.scatterTest.blits, fills: window.scatterTest.fills}));
  const before = await shown();
  await keys(page, 'Tab', 'Space');
  check(await textOf(page, 'out1') === 'ok', `40 gives "${await textOf(page, 'out1')}"`);
  // Each rectangle goes to the canvas as fills of one colour, none as a copy: 5 (its sides and
  // its inside), up to 16 where another overlaps it; the field below shows that every one of
  // them got there, over the erase.
  const after = await shown();
  const [copies, fills] = [after.copies - before.copies, after.fills - before.fills];
  check(copies === 0 && fills >= 5 * 40 && fills <= 16 * 40,
        `START 40 reached the canvas in ${copies} copies and ${fills} fills, not in 200 to 640 fills`);
  await drawnWith(page, 'out1', kai);
  await drawnWith(page, 'in1', sans);
  await accessibleAs(page, '#out1', 'status', 'Rectangle count verdict', 'ok');
  const forty = await fieldShot(page, 'web-forty');
  const differences = judge('first-field', forty, '40');
  check(differences === '0', `the field differs from 40 rectangles in ${differences} pixels`);
  await keys(page, 'Tab', 'Tab', 'Tab');
  await page.keyboard.type('5');
  await keys(page, 'Enter');
  const entered = await fieldShot(page, 'web-entered');
  check(judge('same-field', forty, entered) === '0', 'Enter in an entry drew');
  check(await textOf(page, 'out2') === '', 'Enter in an entry gave a verdict');
  await keys(page, 'Shift+Tab', 'Enter');
  const points = await fieldShot(page, 'web-points');
  const centres = judge('discs', points).split('\n').filter(Boolean).map((line) => line.split(' ').map(Number));
  check(centres.length === 5, `5 points drew ${centres.length} discs`);
  numbersDrawn(entered, points, centres);
  check(await textOf(page, 'out2') === 'ok', '5 points were not accepted');
  await keys(page, 'Tab', 'Tab', 'Enter');
  const joined = await fieldShot(page, 'web-joined');
  check(judge('lines', joined) === '5', 'RUN did not join the 5 points');
  await axeFindsNothing(page, 'after START 40, five points and RUN');
}

// axe-core's rules of every impact, run on the page as it stands: none may be broken. Its
// script is given to the page through the browser's debugger, which the page's policy (no
// inline script) does not stop, and so the console sees no refusal.
const axeSource = fs.readFileSync(require.resolve('axe-core/axe.min.js'), 'utf8');
async function axeFindsNothing(page, state) {
  if (!await page.evaluate(() => 'axe' in window)) await page.evaluate(axeSource);
  const found = await page.evaluate(async () => {
    const {violations} = await window.axe.run(document, {resultTypes: ['violations']});
    return violations.map((v) => `${v.id} (${v.impact}) at ${v.nodes.map((n) => n.target.join(' ')).join(', ')}`);
  });
  check(found.length === 0, `axe-core finds, ${state}: ${found.join('; ')}`);
  // axe-core lets a page without one pass when it takes something as large as the form for a
  // modal box: the page's one top heading is counted here.
  const headings = await page.getByRole('heading', {level: 1}).allTextContents();
  check(headings.length === 1, `${state}, the page has ${headings.length} top headings, not one: ${headings.join(', ')}`);
}

// How many error boxes the page has made since the last call.
async function boxesMade(page) {
  return page.evaluate(() => {
    if (window.boxWatch === undefined) {
      window.boxWatch = 0;
      new MutationObserver((changes) => {
        for (const change of changes)
          for (const node of change.addedNodes)
            if (node.matches && node.matches('dialog.error-box')) ++window.boxWatch;
      }).observe(document.body, {childList: true});
    }
    const made = window.boxWatch;
    window.boxWatch = 0;
    return made;
  });
}

// A double click on START, or Enter pressed on it again and again before the page has shown
// the first press's box, gives one box: the presses behind the failing one are held.
async function oneBoxAtATime(page) {
  const box = page.locator('dialog.error-box[open]');
  const boxComesAfter = async (what) => {
    try {
      await box.first().waitFor({timeout: 5000});
    } catch {
      throw new Failure(`${what} made no error box within 5 s`);
    }
  };
  const bursts = [
    ['a double click', () => page.dblclick('#Button1')],
    ['five queued Enter presses', async () => {
      await page.focus('#Button1');
      await Promise.all(Array.from({length: 5}, () => page.keyboard.press('Enter')));
    }]
  ];
  for (const [name, burst] of bursts) {
    await enter(page, 'in1', 'abc');
    await boxesMade(page);
    await burst();
    await boxComesAfter(`${name} on START`);
    await page.waitForTimeout(200);
    const made = await boxesMade(page);
    check(made === 1, `${name} on START made ${made} error boxes`);
    await box.locator('button').click();
    await box.waitFor({state: 'detached', timeout: 2000});
  }
  // A press made as soon as the box is closed is taken: the form is let go as the box closes,
  // not a task later, when the dialog's close event comes. The box is closed by Enter, by Escape
  // or by a click on OK, the focus is back on START, and Enter, sent without waiting for the
  // close, presses START again. A click's button goes down first, and comes up with the Enter.
  const closings = [
    ['Enter', {close: () => page.keyboard.press('Enter')}],
    ['Escape', {close: () => page.keyboard.press('Escape')}],
    ['a click on OK', {
      ready: async () => {
        const ok = await box.locator('button').boundingBox();
        await page.mouse.move(ok.x + ok.width / 2, ok.y + ok.height / 2);
        await page.mouse.down();
      },
      close: () => page.mouse.up()
    }]
  ];
  const rounds = 4 * closings.length;
  for (let round = 1; round <= rounds; ++round) {
    const [how, {ready = async () => {}, close}] = closings[(round - 1) % closings.length];
    await page.focus('#Button1');
    await page.keyboard.press('Enter');
    await boxComesAfter(`Enter on START (round ${round} of ${rounds})`);
    await ready();
    await boxesMade(page);
    await Promise.all([close(), page.keyboard.press('Enter')]);
    await page.waitForTimeout(100);
    const made = await boxesMade(page);
    check(made === 1, `Enter on START as soon as its box was closed by ${how} made ${made} boxes, not one` +
                     ` (round ${round} of ${rounds})`);
    await box.locator('button').click();
    await box.waitFor({state: 'detached', timeout: 2000});
  }
}

// An entry of U+202E and 04 shows 40; in the box, the quoted text is isolated, so the rest of
// the message still reads left to right.
async function quotedTextIsolated(page) {
  await enter(page, 'in1', '\u202e04');
  await page.click('#Button1');
  const box = page.locator('dialog.error-box[open]');
  await box.waitFor({timeout: 5000});
  const said = await box.locator('.message').textContent();
  check(said === "'\u2068\u202e04\u2069' is not a valid integer value.", `the box says ${JSON.stringify(said)}`);
  // Where each of the quote marks and the "is" after them is drawn.
  const [open, close, is] = await box.locator('.message').evaluate((message) => {
    const text = message.firstChild;
    const at = (offset) => {
      const range = document.createRange();
      range.setStart(text, offset);
      range.setEnd(text, offset + 1);
      return range.getBoundingClientRect();
    };
    const value = text.data;
    return [0, value.indexOf("'", 1), value.indexOf(' is') + 1].map(at).map((r) => [r.left, r.right]);
  });
  check(open[1] <= close[0] && close[1] <= is[0],
        `the message is not drawn in its order: quotes at ${open} and ${close}, "is" at ${is}`);
  await box.locator('button').click();
  await box.waitFor({state: 'detached', timeout: 2000});
}

// 29, then a count that is no number with the box holding the form, then 30 and RUN: the
// presses the Linux build is given too.
async function restOfThePresses(page) {
  // A paste keeps what comes before its first line break: a real Ctrl+V, whose default the
  // page must stop, of the clipboard's text.
  await paste(page, 'in1', '29\nabc');
  const pasted = await page.locator('#in1').inputValue();
  check(pasted === '29', `pasting "29", a line break and "abc" leaves "${pasted}"`);
  await enter(page, 'in1', '29');
  await page.click('#Button1');
  check(await textOf(page, 'out1') === '錯誤', `29 gives "${await textOf(page, 'out1')}"`);
  await drawnWith(page, 'out1', kai);
  check(judge('empty', await fieldShot(page, 'web-rejected')) === 'yes', '29 drew rectangles');

  await enter(page, 'in1', 'abc');
  await page.click('#Button1');
  const box = page.locator('dialog.error-box[open]');
  await box.waitFor({timeout: 5000});
  const message = await box.locator('.message').textContent();
  check(message === "'\u2068abc\u2069' is not a valid integer value.", `the box says "${message}"`);
  check(await box.locator('.title').textContent() === 'scatter', 'the box is not titled scatter');
  await axeFindsNothing(page, 'with the error box up');
  // The box holds the form: END and START do nothing while it is up.
  const start = await page.locator('#Button1').boundingBox();
  const end = await page.locator('#Button2').boundingBox();
  await page.mouse.click(end.x + end.width / 2, end.y + end.height / 2);
  check(await page.locator('.form').count() === 1, 'END worked past the error box');
  await page.mouse.click(start.x + start.width / 2, start.y + start.height / 2);
  check(await page.locator('dialog.error-box').count() === 1, 'more than one error box');
  await keys(page, 'Enter');
  await box.waitFor({state: 'detached', timeout: 5000});
  check(await focused(page) === 'Button1', `after the box the focus is in ${await focused(page)}, not START`);
  // Escape closes it as well.
  await keys(page, 'Enter');
  await box.waitFor({timeout: 5000});
  await keys(page, 'Escape');
  await box.waitFor({state: 'detached', timeout: 5000});
  check(await focused(page) === 'Button1', 'after Escape the focus is not back on START');

  await enter(page, 'in1', '30');
  await page.click('#Button1');
  await page.click('#Button4');
  check(await textOf(page, 'out1') === 'ok', '30 after the error box was not accepted');
  await fieldShot(page, 'web-black');
}

// Presses on a field that holds a drawing, as the Linux build is given them too: three more
// points over the black rectangles and the old points' lines, RUN, and a new START of 45 over
// all of it, which leaves no disc of before.
async function overTheDrawing(page) {
  await enter(page, 'in2', '3');
  await page.click('#Button3');
  check(await textOf(page, 'out2') === 'ok', '3 points over the drawing were not accepted');
  await page.click('#Button4');
  await fieldShot(page, 'web-added');
  await enter(page, 'in1', '45');
  await page.click('#Button1');
  check(await textOf(page, 'out1') === 'ok', '45 over the drawing was not accepted');
  const discs = judge('discs', await fieldShot(page, 'web-again')).split('\n').filter(Boolean).length;
  check(discs === 0, `START 45 over the drawing left ${discs} discs of before`);
}

// END ends the program: the form goes, nothing of it runs again, and the page offers a new start.
async function endEndsTheProgram(page) {
  const ids = await page.evaluate(() => Array.from(document.querySelectorAll('.form button'), (b) => b.id));
  const drawn = () => page.evaluate(() => window.scatterTest.blits + window.scatterTest.fills);
  const blits = await drawn();
  await page.click('#Button2');
  await page.locator('#ended').waitFor({state: 'visible', timeout: 5000});
  check(await page.locator('.form').count() === 0, 'the form is still on the page after END');
  check((await page.locator('#ended').textContent()).includes('The program has ended'),
        'the page does not say the program has ended');
  // A click that reaches the program after its end runs nothing.
  await page.evaluate(() => new Promise((done) => setTimeout(done, 50)));
  await page.evaluate(() => { for (let id = 0; id < 64; ++id) Module._scatter_page_clicked(id); });
  check(await drawn() === blits, 'a handler ran after END');
  check(await page.locator('dialog').count() === 0, 'a box came after END');
  check(ids.length === 4, `the form had ${ids.length} buttons`);
  await focusGoesTo(page, 'start-again', 'END');
  await accessibleAs(page, '#start-again', 'button', 'Start it again');
  await axeFindsNothing(page, 'after END');
  await keys(page, 'Enter');
  await page.waitForFunction(() => document.querySelector('.form:not([hidden])'), null, {timeout: 20000});
  await focusGoesTo(page, 'in1', 'the program started again');
}

// At a whole device scale (2, 3) every surface pixel is a block of its own colour, that many
// device pixels a side. The page is the product's, opened without ?test: once it has drawn, it
// shows no test hook.
async function crispAtWholeScales(browser, server) {
  const pages = [];
  for (const scale of [2, 3]) pages.push(await crispAtScale(browser, server, scale));
  return pages;
}
async function crispAtScale(browser, server, scale) {
  const page = await openPage(browser, server, {deviceScaleFactor: scale}, null, true);
  await enter(page, 'in1', '40');
  await page.click('#Button1');
  // Every hook is named scatter...; scatterPage is the page's own object, which the program's
  // script holds at its top level.
  const hooks = await page.evaluate(() => Object.getOwnPropertyNames(window).filter(
    (name) => /^scatter/i.test(name) && name !== 'scatterPage'));
  check(hooks.length === 0, `the page opened without ?test has test hooks: ${hooks.join(', ')}`);
  const surface = await fieldShot(page, `web-scale-${scale}-field`);
  const grabbed = path.join(shots, `web-scale-${scale}.png`);
  await page.locator('.form .surface').screenshot({path: grabbed});
  const device = path.join(shots, `web-scale-${scale}.ppm`);
  execFileSync('convert', [grabbed, '-depth', '8', `ppm:${device}`]);
  const small = readShot(surface);
  const big = readShot(device);
  check(big.width === scale * small.width && big.height === scale * small.height,
        `at scale ${scale} the canvas is ${big.width} x ${big.height} device pixels`);
  // The field, left of the control column, whose elements lie over the canvas.
  const fieldRight = 680;
  let differing = 0;
  for (let y = 0; y < big.height; ++y)
    for (let x = 0; x < scale * fieldRight; ++x)
      for (let c = 0; c < 3; ++c)
        if (big.pixels[3 * (y * big.width + x) + c] !==
            small.pixels[3 * (Math.floor(y / scale) * small.width + Math.floor(x / scale)) + c]) {
          ++differing;
          break;
        }
  check(differing === 0, `at scale ${scale}, ${differing} device pixels are not their surface pixel's colour`);
  return page;
}

// At every browser zoom (a device scale that need not be whole) each black pixel the field's
// canvas holds still shows in the screenshot, in device pixels: smoothed where the scale is not
// whole, but never dropped as a nearest-neighbour scale by 0.9 drops whole rows and columns.
// A pixel shows where a device pixel it covers, give or take half of one, is darker than the
// field's grey.
async function wholeAtEveryZoom(browser, server) {
  const lost = [];
  for (const zoom of [0.5, 0.67, 0.8, 0.9, 1.1, 1.5, 2, 2.5, 3]) {
    const page = await openPage(browser, server, {deviceScaleFactor: zoom});
    await enter(page, 'in1', '40');
    await page.click('#Button1');
    const name = `web-zoom-${Math.round(zoom * 100)}`;
    const small = readShot(await fieldShot(page, name));
    const corner = await page.evaluate(() => {
      const box = document.querySelector('.form .surface').getBoundingClientRect();
      return [box.left, box.top];
    });
    const device = path.join(shots, `${name}-device.ppm`);
    execFileSync('convert', [path.join(shots, `${name}.png`), '-depth', '8', `ppm:${device}`]);
    const big = readShot(device);
    const brightness = (x, y) => big.pixels[3 * (y * big.width + x)] + big.pixels[3 * (y * big.width + x) + 1] +
                                 big.pixels[3 * (y * big.width + x) + 2];
    const span = (at) => [Math.max(0, Math.floor(at * zoom - 0.5)), Math.ceil((at + 1) * zoom + 0.5)];
    let black = 0;
    let gone = 0;
    let first = null;
    for (let y = 0; y < small.height; ++y)
      for (let x = 0; x < 680; ++x) {
        const i = 3 * (y * small.width + x);
        if (small.pixels[i] + small.pixels[i + 1] + small.pixels[i + 2] !== 0) continue;
        ++black;
        const [left, right] = span(corner[0] + x);
        const [top, bottom] = span(corner[1] + y);
        let darkest = 3 * 255;
        for (let v = top; v < Math.min(bottom, big.height); ++v)
          for (let u = left; u < Math.min(right, big.width); ++u) darkest = Math.min(darkest, brightness(u, v));
        if (darkest < 3 * 200) continue;
        if (gone++ === 0) first = [x, y];
      }
    if (gone > 0) lost.push(`at ${Math.round(zoom * 100)} %, ${gone} of the field's ${black} black pixels do not show, the first at ${first}`);
    lost.push(...page.problems);
    await page.context().close();
  }
  check(lost.length === 0, lost.join('; '));
}

// On a 390 x 844 touch screen the page keeps its size and scrolls: the first view shows the
// field, taps reach every control, and the error box, long as an entry's text makes it, is wholly
// in what the user sees.
async function onAPhone(browser, server) {
  const page = await openPage(browser, server, {viewport: {width: 390, height: 844}, isMobile: true, hasTouch: true});
  await focusGoesTo(page, 'in1', 'the start on a phone');
  const view = () => page.evaluate(() => ({left: visualViewport.pageLeft, top: visualViewport.pageTop,
                                           width: visualViewport.width, height: visualViewport.height}));
  const first = await view();
  check(first.left === 0 && first.top === 0, `on a phone the first view is panned to ${first.left}, ${first.top}`);
  await page.tap('#in1');
  await page.keyboard.press('Control+A');
  await page.keyboard.type('abc'.repeat(40));
  await page.tap('#Button1');
  const box = page.locator('dialog.error-box[open]');
  await box.waitFor({timeout: 5000});
  const shown = await view();
  const placed = await box.evaluate((element) => {
    const own = element.getBoundingClientRect();
    return {left: own.left + scrollX, top: own.top + scrollY, right: own.right + scrollX, bottom: own.bottom + scrollY};
  });
  check(placed.left >= shown.left && placed.top >= shown.top && placed.right <= shown.left + shown.width &&
        placed.bottom <= shown.top + shown.height,
        `on a phone the box spans ${placed.left}..${placed.right} x ${placed.top}..${placed.bottom}, ` +
        `the view ${shown.left}..${shown.left + shown.width} x ${shown.top}..${shown.top + shown.height}`);
  await box.locator('button').tap();
  await page.tap('#in1');
  await page.keyboard.press('Control+A');
  await page.keyboard.type('40');
  await page.tap('#Button1');
  check(await textOf(page, 'out1') === 'ok', `on a phone 40 gives "${await textOf(page, 'out1')}"`);
  check(judge('first-field', await fieldShot(page, 'web-phone'), '40') === '0', 'on a phone 40 drew another field');
  return page;
}

// A load asks the server for each of the site's files once: the wasm's own fetch is not doubled by
// a preload the browser does not use, and nothing is asked for again once the form is up.
async function eachFileOnce(browser, server) {
  const before = server.requested.length;
  // Without its worker: on its first install the worker fetches each file once more, past the
  // HTTP cache, to keep it for offline use; what it keeps is checked in the worker's own steps.
  const page = await openPage(browser, server, {serviceWorkers: 'block'});
  await page.waitForLoadState('load');
  await page.evaluate(() => new Promise((done) => setTimeout(done, 200)));
  const counts = {};
  for (const name of server.requested.slice(before)) counts[name] = (counts[name] || 0) + 1;
  const twice = Object.entries(counts).filter(([, count]) => count > 1).map(([name, count]) => `${name} ${count} times`);
  check(twice.length === 0, `one load asked for ${twice.join(', ')}`);
  for (const name of ['/index.html', '/start.js', '/scatter.js', '/scatter.wasm', '/page.css',
                      '/fonts/sans.woff2', '/fonts/kai.woff2'])
    check(counts[name] === 1, `one load did not ask for ${name}`);
  // The page still tries to register its worker, which the context refuses with a warning.
  const blocked = (problem) => problem.includes('registration blocked by Playwright');
  for (let waited = 0; !page.problems.some(blocked) && waited < 5000; waited += 50)
    await page.waitForTimeout(50);
  check(page.problems.some(blocked), 'the page did not try to register its worker');
  page.problems = page.problems.filter((problem) => !blocked(problem));
  return page;
}

// A face that does not load leaves its text to the browser's fallback, and the program starts
// and draws all the same; the page says on its console which face it went without.
async function withoutTheKaiFace(browser, server) {
  const page = await openPage(browser, server, {}, '/fonts/kai.woff2');
  await focusGoesTo(page, 'in1', 'the start without the Kai face');
  await page.keyboard.type('40');
  await keys(page, 'Tab', 'Space');
  check(await textOf(page, 'out1') === 'ok', `without the Kai face 40 gives "${await textOf(page, 'out1')}"`);
  const differences = judge('first-field', await fieldShot(page, 'web-no-kai'), '40');
  check(differences === '0', `without the Kai face the field differs from 40 rectangles in ${differences} pixels`);
  const expected = ['console error: Failed to load resource: net::ERR_FAILED',
                    'console warning: scatter: a font did not load'];
  check(page.problems.some((problem) => problem.startsWith(expected[1])), 'the page did not say a face failed');
  page.problems = page.problems.filter((problem) => !expected.some((known) => problem.startsWith(known)));
  return page;
}

// The page runs under its own policy, the same in its <meta> as in the server's header, which
// forbids inline script (a violation is a console error, which fails the run), and says nothing
// of opening it as a file.
async function underItsPolicy(page) {
  const meta = await page.evaluate(() =>
    (document.querySelector('meta[http-equiv="Content-Security-Policy"]') || {}).content);
  check(meta === policy, `the page's <meta> policy is ${meta}, not the server's ${policy}`);
  const inline = await page.evaluate(() => [...document.scripts].filter((script) => !script.src).length);
  check(inline === 0, `the page has ${inline} inline script${inline === 1 ? '' : 's'}`);
  check(await page.isHidden('#serve-it'), 'served, the page says to serve its folder');
}

// Opened as a file, which the browser will not let fetch the wasm, the page says to serve the
// folder and how. The console has its say about the refused fetches, which is not judged. (The
// faces are refused too, and this browser has no other, so the line is shown but has no height.)
async function openedAsAFile(browser) {
  const context = await browser.newContext();
  // Whether the form was ever shown, if only for a moment.
  await context.addInitScript(() => {
    new MutationObserver(() => {
      const form = document.querySelector('.form');
      if (form && !form.hidden) window.formShown = true;
    }).observe(document, {subtree: true, childList: true, attributes: true, attributeFilter: ['hidden']});
  });
  try {
    const page = await context.newPage();
    await page.goto(`file://${path.resolve(site, 'index.html')}`);
    try {
      await page.waitForFunction(() => {
        const line = document.getElementById('serve-it');
        return !line.hidden && getComputedStyle(line).display !== 'none';
      }, null, {timeout: 10000});
    } catch {
      throw new Failure('opened as a file, the page does not say to serve its folder');
    }
    const said = await textOf(page, 'serve-it');
    check(said.includes('python3 -m http.server'), `opened as a file, the page says only "${said}"`);
    check(await page.evaluate(() => !window.formShown), 'opened as a file, the page showed a form no program runs');
  } finally {
    await context.close();
  }
}

// What a person does before the program is in (its wasm held back at the server), on the form
// the page's markup shows, is kept: the count typed and START pressed by Space give, once the
// program is in, the verdict and drawing they give after; a paste into the other entry keeps its
// first line from the first frame on; and the focus moved there stays where it was put.
async function beforeTheProgram(browser) {
  const server = await serve(site, 0, {hold: '/scatter.wasm'});
  const context = await browser.newContext({viewport: {width: 900, height: 640},
                                            permissions: ['clipboard-read', 'clipboard-write']});
  const page = await context.newPage();
  watchProblems(page);
  try {
    await page.goto(`${server.address}?test`, {waitUntil: 'domcontentloaded'});
    await page.waitForFunction(() => window.scatterTest && window.scatterTest.firstFrame !== undefined, null,
                               {timeout: 20000});
    check(await page.evaluate(() => window.scatterTest.ready === undefined), 'the program was in with its wasm held back');
    await focusGoesTo(page, 'in1', 'the first frame, before the program');
    await page.keyboard.type('40');
    await keys(page, 'Tab', 'Space');
    await paste(page, 'in2', '5\nabc');
    const pasted = await page.inputValue('#in2');
    check(pasted === '5', `before the program, a paste of 5, a line break and abc gives "${pasted}"`);
    server.release();
    await page.waitForFunction(() => window.scatterTest.ready !== undefined, null, {timeout: 20000});
    const typed = await Promise.all(['in1', 'in2'].map((id) => page.inputValue(`#${id}`)));
    check(typed.join() === '40,5', `once the program is in, the entries hold "${typed.join('", "')}", not the "40", "5" typed before`);
    for (let waited = 0; await textOf(page, 'out1') !== 'ok' && waited < 2000; waited += 20) await page.waitForTimeout(20);
    check(await textOf(page, 'out1') === 'ok', `START pressed before the program gives "${await textOf(page, 'out1')}" once it is in`);
    const differences = judge('first-field', await fieldShot(page, 'web-before'), '40');
    check(differences === '0', `START 40 pressed before the program drew a field 40 rectangles differ from in ${differences} pixels`);
    const now = await focused(page);
    check(now === 'in2', `the focus moved to in2 before the program is on ${now} once it is in`);
    return page;
  } finally {
    await context.close();
    await server.close();
  }
}

// The program that does not load (its wasm refused) leaves no form up that nothing runs: the
// page says it did not load.
async function withoutTheProgram(browser, server) {
  const context = await browser.newContext();
  try {
    const page = await context.newPage();
    const said = [];
    page.on('console', (message) => said.push(`${message.type()}: ${message.text()}`));
    page.on('pageerror', (error) => said.push(`page error: ${error.message}`));
    await context.route('**/scatter.wasm', (route) => route.abort());
    await page.goto(server.address);
    try {
      await page.waitForSelector('#not-loaded', {state: 'visible', timeout: 10000});
    } catch {
      throw new Failure(`with its wasm refused, the page does not say the program did not load${said.length ? `; the console said:\n${said.join('\n')}` : ''}`);
    }
    // Past the faces' arrival, when the page would show the form.
    await page.evaluate(() => document.fonts.ready);
    await page.waitForTimeout(200);
    check(await page.isHidden('.form'), 'with its wasm refused, the page shows a form no program runs');
    const expected = ['error: Failed to load resource: net::ERR_FAILED', 'error: scatter: the program did not load'];
    const other = said.filter((line) => !expected.some((known) => line.startsWith(known)));
    check(other.length === 0, `with its wasm refused, the console said:\n${other.join('\n')}`);
  } finally {
    await context.close();
  }
}

// Offline and installable: each step on a server of its own, so that its origin, and the worker
// registered there, is nobody else's, in a fresh context, closed (worker and caches with it) at
// the step's end.
async function withOwnServer(browser, folder, step) {
  const server = await serve(folder);
  const page = await openPage(browser, server);
  try {
    await step(page, server);
    check(page.problems.length === 0, page.problems.join('\n'));
  } finally {
    await page.context().close();
    await server.close();
  }
}
// Resolves once a service worker controls the page, or fails after 10 s.
async function controlled(page, when) {
  try {
    await page.waitForFunction(() => navigator.serviceWorker && navigator.serviceWorker.controller !== null,
                               null, {timeout: 10000});
  } catch {
    throw new Failure(`${when}, no service worker controls the page within 10 s`);
  }
}
const cacheNames = (page) => page.evaluate(() => caches.keys());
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
async function answerOf(server, name) {
  const response = await fetch(new URL(name, server.address));
  return {type: response.headers.get('content-type'), policy: response.headers.get('content-security-policy')};
}

// From an origin that is not secure (plain http from a host other than this machine), where a
// browser has no service worker, the page starts and draws all the same and asks for none.
async function fromAnInsecureOrigin() {
  const server = await serve(site);
  const port = new URL(server.address).port;
  const options = launchOptions();
  const browser = await chromium.launch({...options, args: [...options.args, '--host-resolver-rules=MAP scatter.test 127.0.0.1',
                                                            '--disable-features=HttpsUpgrades']});
  try {
    const page = await openPage({newContext: (settings) => browser.newContext(settings)},
                                {address: `http://scatter.test:${port}/`});
    check(await page.evaluate(() => !window.isSecureContext && navigator.serviceWorker === undefined),
          'the test\'s own host is a secure origin: it proves nothing');
    await enter(page, 'in1', '40');
    await page.click('#Button1');
    check(judge('first-field', await fieldShot(page, 'web-insecure'), '40') === '0', 'from an insecure origin 40 drew another field');
    await page.waitForTimeout(200);
    check(!server.requested.includes('/sw.js'), 'from an insecure origin the page asked for sw.js');
    check(page.problems.length === 0, page.problems.join('\n'));
  } finally {
    await browser.close();
    await server.close();
  }
}

// Chromium finds the page installable, and reads its manifest back as written: the program's
// name, a window of its own, the form's colour, and the icons at the sizes they say. The server
// gives the manifest and the worker their types and the policy, and the worker keeps exactly
// the site's files.
async function installable(page, server) {
  const session = await page.context().newCDPSession(page);
  const {installabilityErrors} = await session.send('Page.getInstallabilityErrors');
  check(installabilityErrors.length === 0, `Chromium finds the page not installable: ${JSON.stringify(installabilityErrors)}`);
  const {url, errors, data} = await session.send('Page.getAppManifest');
  await session.detach();
  check(url === `${server.address}manifest.webmanifest` && errors.length === 0,
        `the manifest at ${url} has errors: ${JSON.stringify(errors)}`);
  const manifest = JSON.parse(data);
  const read = ['name', 'short_name', 'start_url', 'scope', 'display', 'background_color', 'theme_color']
    .map((field) => `${field} ${manifest[field]}`).join(', ');
  const meant = 'name scatter, short_name scatter, start_url ./, scope ./, display standalone, ' +
    'background_color #f0f0f0, theme_color #f0f0f0';
  check(read === meant, `the manifest reads ${read}, not ${meant}`);
  const sizes = manifest.icons.map((icon) => `${icon.src} ${icon.sizes} ${pngSize(path.join(site, icon.src))}`);
  for (const wanted of ['192x192', '512x512'])
    check(sizes.some((icon) => icon.endsWith(` ${wanted} ${wanted}`)), `no ${wanted} PNG among the icons: ${sizes.join(', ')}`);
  check(sizes.every((icon) => icon.split(' ')[1] === icon.split(' ')[2]), `an icon is not the size it says: ${sizes.join(', ')}`);
  for (const [name, type] of [['manifest.webmanifest', 'application/manifest+json'], ['sw.js', 'text/javascript; charset=utf-8']]) {
    const answer = await answerOf(server, name);
    check(answer.type === type && answer.policy === policy, `${name} is served as ${answer.type} with the policy ${answer.policy}`);
  }
  await controlled(page, 'opened');
  const {cacheName, files} = workerOf(site);
  check(JSON.stringify(await cacheNames(page)) === JSON.stringify([cacheName]),
        `the caches are ${JSON.stringify(await cacheNames(page))}, not the worker's ${cacheName}`);
  const kept = await page.evaluate((name) => caches.open(name).then((cache) => cache.keys())
    .then((requests) => requests.map((request) => request.url)), cacheName);
  // (The compressed copies beside the files are the same files, as a server sends them.)
  const siteNames = filesUnder(site).filter((name) => name !== 'sw.js' && !/\.(br|gz)$/.test(name));
  for (const [what, names] of [['the worker\'s list', files],
                               ['its cache', kept.map((url) => url.slice(server.address.length))]]) {
    const lacks = siteNames.filter((name) => !names.includes(name));
    const extra = names.filter((name) => !siteNames.includes(name));
    check(lacks.length + extra.length === 0, `${what} lacks [${lacks.join(', ')}] and holds [${extra.join(', ')}] ` +
          'of the site\'s files (but sw.js)');
  }
}

// Served as a release's server would let its files be kept, a first visit downloads each file
// once: the worker's install takes what the page loaded from the browser's HTTP cache (each
// checked by its digest), the page too under the address it was opened at, and asks the server
// only for the rest. (The page is opened in a context of its own: one whose requests are
// watched, as openPage's are, has no HTTP cache.)
async function firstVisitOnce(browser) {
  const server = await serve(site, 0, {cache: 3600});
  const context = await browser.newContext();
  try {
    const page = await context.newPage();
    await page.goto(`${server.address}?test`);
    await controlled(page, 'opened');
    await page.waitForTimeout(300);
    const asked = server.requested;
    const twice = [...new Set(asked.filter((name, i) => asked.indexOf(name) !== i))];
    check(twice.length === 0, `a first visit asked for ${twice.join(', ')} more than once: ${asked.join(' ')}`);
    check(asked.includes('/scatter.wasm') && asked.includes('/fonts/LICENSE-kai.txt'), `a first visit asked only for ${asked.join(' ')}`);
  } finally {
    await context.close();
    await server.close();
  }
}

// A page once opened works with the network gone: reloaded offline, it starts from the worker's
// cache and START 40 draws its 40 rectangles, and not one request reaches the server.
async function worksOffline(page, server) {
  await controlled(page, 'opened');
  const asked = server.requested.length;
  await page.context().setOffline(true);
  try {
    await page.reload();
    await page.waitForFunction(() => window.scatterTest && window.scatterTest.firstFrame !== undefined,
                               null, {timeout: 20000});
  } catch (error) {
    throw new Failure(`offline, the reloaded page did not start: ${error.message.split('\n')[0]}`);
  }
  await enter(page, 'in1', '40');
  await page.click('#Button1');
  check(await textOf(page, 'out1') === 'ok', `offline, 40 gives "${await textOf(page, 'out1')}"`);
  const differences = judge('first-field', await fieldShot(page, 'web-offline'), '40');
  check(differences === '0', `offline, the field differs from 40 rectangles in ${differences} pixels`);
  const reached = server.requested.slice(asked);
  check(reached.length === 0, `offline, these requests reached the server: ${reached.join(', ')}`);
  await page.context().setOffline(false);
}

// A new release replaces the one the worker keeps. The site is copied, opened, and then made a
// new release as a build would: index.html changes, sw.js is written again by the build's own
// script from the files as they are now, and both are compressed again. The first reload still
// shows the old release (the old worker serves it, while the browser finds the new one, which
// takes over at once); the second shows the new, and only the new release's cache is left.
async function newReleaseReplacesTheOld(browser) {
  const copy = fs.mkdtempSync(path.join(scratch, 'release-'));
  try {
    fs.cpSync(site, copy, {recursive: true});
    await withOwnServer(browser, copy, async (page) => {
      await controlled(page, 'opened');
      const old = workerOf(copy);
      const index = path.join(copy, 'index.html');
      fs.writeFileSync(index, fs.readFileSync(index, 'utf8').replace('<title>', '<meta name="release" content="new">\n<title>'));
      execFileSync(process.env.SCATTER_CMAKE || 'cmake',
                   [`-DSITE=${copy}`, `-DTEMPLATE=${path.join(here, '..', '..', 'app', 'web', 'sw.js')}`,
                    `-DFILES=${old.files.join(';')}`, '-P', path.join(here, '..', '..', 'app', 'web', 'make-worker.cmake')]);
      execFileSync('/usr/bin/python3', [path.join(here, '..', '..', 'app', 'web', 'compress.py'), copy, 'index.html', 'sw.js']);
      const {cacheName} = workerOf(copy);
      check(cacheName !== old.cacheName, `the new release's worker keeps its files in the old one's cache ${cacheName}`);
      const isNew = () => page.evaluate(() => document.querySelector('meta[name="release"]') !== null);
      await page.reload();
      check(!await isNew(), 'the first reload after a release already shows it: the worker did not serve from its cache');
      let names;
      for (const start = Date.now(); JSON.stringify(names = await cacheNames(page)) !== JSON.stringify([cacheName]) &&
           Date.now() - start < 20000;)
        await page.waitForTimeout(100);
      check(JSON.stringify(names) === JSON.stringify([cacheName]),
            `20 s after a reload the caches are ${JSON.stringify(names)}, not only the new release's ${cacheName}`);
      await page.reload();
      await page.waitForFunction(() => window.scatterTest && window.scatterTest.firstFrame !== undefined,
                                 null, {timeout: 20000});
      check(await isNew(), 'the second reload after a release still shows the old one');
      names = await cacheNames(page);
      check(JSON.stringify(names) === JSON.stringify([cacheName]), `after the release the caches are ${JSON.stringify(names)}`);
    });
  } finally {
    fs.rmSync(copy, {recursive: true, force: true});
  }
}

async function main() {
  fs.rmSync(shots, {recursive: true, force: true});
  fs.mkdirSync(shots, {recursive: true});
  const server = await serve(site);
  const browser = await launch();
  const pages = [];
  const steps = [];
  try {
    steps.push('the start');
    const page = await openPage(browser, server);
    pages.push(page);
    for (const [name, step] of [['the page\'s policy', underItsPolicy],
                                ['layout, focus and tab order', startsAsLaidOut],
                                ['accessible names', namesAsOnLinux],
                                ['captions from the shipped faces', captionsFromShippedFaces],
                                ['odd entries and the error box', oddEntriesAndTheBox],
                                ['one error box at a time', oneBoxAtATime],
                                ['the quoted text isolated', quotedTextIsolated]]) {
      steps.push(name);
      await step(page);
    }
    const run = await openPage(browser, server);
    pages.push(run);
    for (const [name, step] of [['START 40, five points and RUN', keyboardRun],
                                ['29, abc and the error box, 30', restOfThePresses],
                                ['points and a START over the drawing', overTheDrawing],
                                ['END', endEndsTheProgram]]) {
      steps.push(name);
      await step(run);
    }
    steps.push('crisp at device scales of 2 and 3');
    pages.push(...await crispAtWholeScales(browser, server));
    steps.push('whole at every zoom and device scale from 50 to 300 %');
    await wholeAtEveryZoom(browser, server);
    steps.push('on a 390 x 844 touch screen');
    pages.push(await onAPhone(browser, server));
    steps.push('each file fetched once');
    pages.push(await eachFileOnce(browser, server));
    steps.push('without the Kai face');
    pages.push(await withoutTheKaiFace(browser, server));
    steps.push('opened as a file');
    await openedAsAFile(browser);
    steps.push('used before the program is in');
    pages.push(await beforeTheProgram(browser));
    steps.push('the program not loaded');
    await withoutTheProgram(browser, server);
    steps.push('installable');
    await withOwnServer(withProfile(), site, installable);
    steps.push('a first visit from a server that lets files be kept');
    await firstVisitOnce(browser);
    steps.push('offline');
    await withOwnServer(browser, site, worksOffline);
    steps.push('an insecure origin');
    await fromAnInsecureOrigin();
    steps.push('a new release replaces the cached one');
    await newReleaseReplacesTheOld(browser);
    steps.push('console and requests');
    for (const each of pages)
      check(each.problems.length === 0, each.problems.join('\n'));
    console.log(`PASS: ${steps.join('; ')}`);
  } catch (error) {
    console.error(`FAIL (${steps[steps.length - 1]}): ${error instanceof Failure ? error.message : error.stack}`);
    // A step that failed after the console had its say (a sanitizer's report, which stops the
    // program) fails because of what it said.
    const said = pages.flatMap((each) => each.problems);
    if (said.length > 0 && steps[steps.length - 1] !== 'console and requests')
      console.error(`the console and requests before that:\n${said.join('\n')}`);
    console.error(`screenshots in ${shots}`);
    process.exitCode = 1;
  } finally {
    await browser.close();
    await server.close();
  }
}

main();
