'use strict';
// The page's figures in Debian's headless Chromium, each against a yardstick of the same run:
//   node web_measure.js SITE [PAIRS] [NETWORK]
// NETWORK is loopback (unless told: this machine's own, and the presses' figures too), fast-4g or
// slow-4g (Chromium's own profiles of those names: each load's requests are slowed as the
// profile says), or second-visit (each page opened once and, in the same context, opened again
// on fast 4G: the page from its service worker, the yardstick from the browser's cache). On a
// network it also prints what a first visit downloads, the worker's install included.
// - start-up: navigation to the first frame with the form drawn, the page against
//   yardstick.html (a plain page: the same elements, styles and fonts, one fillRect, no wasm),
//   each loaded in a fresh browser context, taking turns at going first; the ratio is taken
//   within each pair. It is taken twice: by the pages' own marks, and by a watcher of this
//   script's that both pages run alike (the first frame after the form is shown, as
//   requestAnimationFrame sees it), and by the browser's first contentful paint, which check the
//   first; and the page's program ready to take a press (its adoption of the form done) against
//   the yardstick's first frame.
// - presses: what a press costs, as a multiple of the least a rectangle START does in the
//   browser: a rejected count, which erases the surface and shows all of it. The page is served
//   cross-origin isolated, for a clock of 5 us steps; each sample times many presses, each
//   with what the canvas has pending drawn out before it and what it drew drawn within it, the
//   floor's and the press's in turns, and the ratio is taken within each pair of samples.
const os = require('os');
const {measureInChromium, networkNamed, slowed, viewport, workerInControl} = require('./chromium.js');

const [site, pairsArgument, network = 'loopback'] = process.argv.slice(2);
const pairs = Number(pairsArgument || 21);
const {conditions, secondVisit} = networkNamed('web_measure', network);

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = sorted.length >> 1;
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
};
const spread = (values) =>
  `median ${median(values).toFixed(2)}, least ${Math.min(...values).toFixed(2)}, greatest ${Math.max(...values).toFixed(2)}`;
const load = () => os.loadavg().map((figure) => figure.toFixed(1)).join(' ');

// Run in both pages before their own scripts: the time of the first frame with the form shown,
// seen by this script alone. Each frame looks for the form before it is drawn; the first that
// finds it shown draws it, and the task after that frame takes the time.
function watchFirstFrame() {
  const look = () => {
    const form = document.querySelector('.form');
    if (form && !form.hidden) {
      setTimeout(() => { window.measuredFirstFrame = performance.now(); }, 0);
      return;
    }
    requestAnimationFrame(look);
  };
  requestAnimationFrame(look);
}

// When the form's first frame was drawn, by the page's own mark and by the watcher: the page,
// opened with ?test, says it in its test hooks, and the yardstick in a global of its own.
async function firstFrame(browser, url) {
  const context = await browser.newContext({viewport});
  await context.addInitScript(watchFirstFrame);
  if (secondVisit) await firstVisit(context, url);
  const page = await context.newPage();
  await slowed(context, page, conditions);
  await page.goto(url);
  // The browser's own first contentful paint, which neither page marks; and for the page, when
  // its program had taken the form over, ready to take a press (the yardstick's first frame).
  // (A function, not a string: the page's policy forbids the eval a string is polled with.)
  const shown = () => {
    const painted = performance.getEntriesByName('first-contentful-paint')[0];
    const times = [window.scatterTest ? window.scatterTest.firstFrame : window.scatterFirstFrame,
                   window.measuredFirstFrame, painted && painted.startTime,
                   window.scatterTest ? window.scatterTest.ready : window.scatterFirstFrame];
    return times.every((time) => time !== undefined) && times;
  };
  const [own, watched, paint, ready] = await (await page.waitForFunction(shown, null, {timeout: 20000})).jsonValue();
  await context.close();
  return {own, watched, paint, ready};
}

// Opens the url in a tab of the context, on the network given, and waits until all it loads is
// in: the page's program ready and its service worker installed and in control (the yardstick
// has none), and a moment more; then closes the tab.
async function firstVisit(context, url, network = null) {
  const page = await context.newPage();
  await slowed(context, page, network);
  await page.goto(url);
  await page.waitForFunction(() => window.scatterTest ? window.scatterTest.ready !== undefined : window.scatterFirstFrame !== undefined,
                             null, {timeout: 20000});
  await workerInControl(page);
  await page.waitForTimeout(300);
  await page.close();
}

// What a first visit downloads: each answer the server sent in one first visit to the url, on
// the network, with the worker's install, and whether any file was sent twice.
async function downloaded(browser, server, url, name) {
  const context = await browser.newContext({viewport});
  const before = server.sent.length;
  await firstVisit(context, url, conditions);
  await context.close();
  const sent = server.sent.slice(before);
  const names = sent.map((answer) => answer.name);
  const twice = [...new Set(names.filter((file, i) => names.indexOf(file) !== i))];
  const bytes = sent.reduce((sum, answer) => sum + answer.bytes, 0);
  const coded = sent.filter((answer) => answer.encoding).map((answer) => `${answer.name} ${answer.encoding}`);
  console.log(`a first visit to ${name}: ${sent.length} answers, ${bytes} bytes; ` +
              `${twice.length ? `sent more than once: ${twice.join(', ')}` : 'each file once'}; ` +
              `compressed: ${coded.length ? coded.join(', ') : 'none'}`);
}

// Milliseconds the floor and a press take, each the mean over `times` presses, the floor's
// and the press's in turns, one and then the other going first, so that whatever else the
// machine is doing weighs on both alike; each press comes after its `prepare` presses (not
// timed). Chromium's canvas keeps what it is told to draw pending and draws it at the next
// frame, when a putImageData comes, or when a readback asks for its pixels. So before each timed
// press an untimed readback of one pixel draws out what the presses before it left pending, and
// the same readback ends the timed interval, so that what the press itself drew is counted,
// fills and copies alike, the floor's as the press's.
function pairSample(page, floor, press) {
  return page.evaluate(({floor, press}) => {
    const set = (id, value) => { document.getElementById(id).value = value; };
    const canvas = document.querySelector('.form canvas').getContext('2d');
    const drawPending = () => canvas.getImageData(0, 0, 1, 1);
    const timed = ({button, entry, count, prepare}) => {
      for (const [id, value, pressed] of prepare) {
        set(id, value);
        document.getElementById(pressed).click();
      }
      set(entry, count);
      drawPending();
      const start = performance.now();
      document.getElementById(button).click();
      drawPending();
      return performance.now() - start;
    };
    let floorSpent = 0;
    let spent = 0;
    for (let i = 0; i < press.times; ++i) {
      if (i % 2 === 0) {
        floorSpent += timed(floor);
        spent += timed(press);
      } else {
        spent += timed(press);
        floorSpent += timed(floor);
      }
    }
    return {floor: floorSpent / press.times, cost: spent / press.times};
  }, {floor, press});
}

const times = 200;
const floor = {button: 'Button1', entry: 'in1', count: '29', times, prepare: []};
const presses = [
  ['rectangle START, 30', {button: 'Button1', entry: 'in1', count: '30', times, prepare: []}],
  ['rectangle START, 40', {button: 'Button1', entry: 'in1', count: '40', times, prepare: []}],
  ['rectangle START, 50', {button: 'Button1', entry: 'in1', count: '50', times, prepare: []}],
  ['point START, 5', {button: 'Button3', entry: 'in2', count: '5', times, prepare: [['in1', '50', 'Button1']]}],
  ['RUN, 5 points', {button: 'Button4', entry: 'in2', count: '5', times,
                     prepare: [['in1', '50', 'Button1'], ['in2', '5', 'Button3']]}]
];

async function startUp(browser, address) {
  const tested = address + '?test';
  const yardstickPage = address + 'yardstick.html';
  // One of each first, not counted: the browser's own start-up.
  await firstFrame(browser, tested);
  await firstFrame(browser, yardstickPage);
  const page = [];
  const yardstick = [];
  for (let pair = 0; pair < pairs; ++pair) {
    if (pair % 2 === 0) {
      page.push(await firstFrame(browser, tested));
      yardstick.push(await firstFrame(browser, yardstickPage));
    } else {
      yardstick.push(await firstFrame(browser, yardstickPage));
      page.push(await firstFrame(browser, tested));
    }
  }
  const medians = {};
  for (const [name, key] of [['by the pages\' own marks', 'own'], ['by the watcher', 'watched'],
                             ['by the browser\'s first contentful paint', 'paint'],
                             ['the page\'s program ready to take a press', 'ready']]) {
    const ratios = page.map((time, i) => time[key] / yardstick[i][key]);
    medians[key] = median(ratios);
    console.log(`navigation to first frame, ${pairs} pairs, ${name}: page ${median(page.map((time) => time[key])).toFixed(1)} ms, ` +
                `yardstick ${median(yardstick.map((time) => time[key])).toFixed(1)} ms, ratio ${spread(ratios)}`);
  }
  // The pages' marks are what the figure is; the watcher and the browser's paint, the same for
  // both, check them.
  for (const [other, name] of [['watched', 'the watcher'], ['paint', 'the first contentful paint']])
    if (Math.abs(medians.own / medians[other] - 1) > 0.1)
      throw new Error(`the pages' own marks give ${medians.own.toFixed(2)}, ${name} ${medians[other].toFixed(2)}: more than 10 % apart`);
}

async function pressCosts(browser, address) {
  const context = await browser.newContext({viewport});
  const tab = await context.newPage();
  await tab.goto(address);
  await tab.waitForFunction(() => document.querySelector('.form:not([hidden])'));
  const clock = await tab.evaluate(() => {
    let step = Infinity;
    for (let i = 0, last = performance.now(); i < 100000 && step > 0.001; ++i) {
      const now = performance.now();
      if (now > last) step = Math.min(step, now - last);
      last = now;
    }
    return {isolated: crossOriginIsolated, step: step * 1000};
  });
  console.log(`presses: crossOriginIsolated ${clock.isolated}, the clock's step ${clock.step.toFixed(1)} us`);
  // A coarser clock would leave a press's cost to a few ticks.
  if (!clock.isolated || clock.step > 5.05)
    throw new Error('the page is not cross-origin isolated with a clock of 5 us steps: the press figures would not hold');
  // Each press pressed a few times first, not counted.
  for (const [, press] of presses) await pairSample(tab, floor, {...press, times: 4});
  // Round after round of a pair of samples of each press, so that each figure's pairs are spread
  // over the whole measurement as the others' are.
  const samples = Math.max(pairs, 11);
  const floors = [];
  const ratios = presses.map(() => []);
  const costs = presses.map(() => []);
  for (let sample = 0; sample < samples; ++sample) {
    for (const [k, [, press]] of presses.entries()) {
      const pair = await pairSample(tab, floor, press);
      floors.push(pair.floor);
      costs[k].push(pair.cost);
      ratios[k].push(pair.cost / pair.floor);
    }
  }
  for (const [k, [name]] of presses.entries())
    console.log(`${name}: ${spread(ratios[k])} x floor (${(median(costs[k]) * 1000).toFixed(0)} us), ` +
                `${samples} pairs of samples of ${times} presses`);
  console.log(`floor (a rejected rectangle START: erase and show the whole surface): ` +
              `${(median(floors) * 1000).toFixed(0)} us`);
  await context.close();
}

measureInChromium('web_measure', [site, __dirname], async (browser, address, server) => {
  console.log(`network: ${network}; load average before: ${load()}`);
  await startUp(browser, address);
  if (conditions) {
    await downloaded(browser, server, address + '?test', 'the page');
    await downloaded(browser, server, address + 'yardstick.html', 'the yardstick');
  } else {
    await pressCosts(browser, address);
  }
  console.log(`load average after: ${load()}`);
});
