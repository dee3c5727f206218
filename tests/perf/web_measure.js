'use strict';
// The page's figures in Debian's headless Chromium, each against a yardstick of the same run:
//   node web_measure.js SITE [PAIRS]
// - start-up: navigation to the first frame with the form drawn, the page against
//   yardstick.html (the same elements, styles and fonts, no wasm), each loaded in a fresh
//   browser context, taking turns at going first; the ratio is taken within each pair.
// - presses: what a press costs, as a multiple of the least a rectangle START does in the
//   browser: a rejected count, which erases the surface and shows all of it.
const {chromium} = require('playwright-core');
const {scratchFolder} = require('../web/scratch.js');
const {serve} = require('../web/server.js');

const [site, pairsArgument] = process.argv.slice(2);
const pairs = Number(pairsArgument || 21);
scratchFolder('scatter-measure');

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = sorted.length >> 1;
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
};

// When the form's first frame was drawn: the page, opened with ?test, says it in its test hooks,
// and the yardstick in a global of its own.
async function firstFrame(browser, url) {
  const context = await browser.newContext({viewport: {width: 900, height: 640}});
  const page = await context.newPage();
  await page.goto(url);
  const shown = () => (window.scatterTest ? window.scatterTest.firstFrame : window.scatterFirstFrame);
  await page.waitForFunction(`(${shown})() !== undefined`, null, {timeout: 20000});
  const time = await page.evaluate(shown);
  await context.close();
  return time;
}

// Milliseconds a press of the button takes, the median of five runs of `times` presses, each
// run after `prepare` (presses that are not timed).
async function pressCost(page, button, entry, count, times, prepare) {
  return page.evaluate(({button, entry, count, times, prepare}) => {
    const set = (id, value) => { document.getElementById(id).value = value; };
    const press = (id) => document.getElementById(id).click();
    const runs = [];
    for (let run = 0; run < 5; ++run) {
      for (const [id, value, pressed] of prepare) {
        set(id, value);
        press(pressed);
      }
      set(entry, count);
      const start = performance.now();
      for (let i = 0; i < times; ++i) press(button);
      runs.push((performance.now() - start) / times);
    }
    runs.sort((a, b) => a - b);
    return runs[2];
  }, {button, entry, count, times, prepare});
}

async function main() {
  const server = await serve([site, __dirname], 0, {withPolicy: false});
  const browser = await chromium.launch({
    executablePath: process.env.SCATTER_CHROMIUM || '/usr/bin/chromium',
    headless: true,
    args: ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
           '--disable-component-update', '--disable-sync']
  });
  try {
    const page = [];
    const yardstick = [];
    const tested = server.address + '?test';
    // One of each first, not counted: the browser's own start-up.
    await firstFrame(browser, tested);
    await firstFrame(browser, server.address + 'yardstick.html');
    for (let pair = 0; pair < pairs; ++pair) {
      if (pair % 2 === 0) {
        page.push(await firstFrame(browser, tested));
        yardstick.push(await firstFrame(browser, server.address + 'yardstick.html'));
      } else {
        yardstick.push(await firstFrame(browser, server.address + 'yardstick.html'));
        page.push(await firstFrame(browser, tested));
      }
    }
    const ratios = page.map((time, i) => time / yardstick[i]);
    console.log(`navigation to first frame, ${pairs} pairs: page ${median(page).toFixed(1)} ms, ` +
                `yardstick ${median(yardstick).toFixed(1)} ms, ratio ${median(ratios).toFixed(2)} ` +
                `(${Math.min(...ratios).toFixed(2)} - ${Math.max(...ratios).toFixed(2)})`);

    const context = await browser.newContext({viewport: {width: 900, height: 640}});
    const tab = await context.newPage();
    await tab.goto(server.address);
    await tab.waitForFunction(() => document.querySelector('.form:not([hidden])'));
    const floor = await pressCost(tab, 'Button1', 'in1', '29', 50, []);
    const costs = [
      ['rectangle START, 30', await pressCost(tab, 'Button1', 'in1', '30', 50, [])],
      ['rectangle START, 50', await pressCost(tab, 'Button1', 'in1', '50', 50, [])],
      ['point START, 5', await pressCost(tab, 'Button3', 'in2', '5', 1, [['in1', '50', 'Button1']])],
      ['RUN, 5 points', await pressCost(tab, 'Button4', 'in2', '5', 50,
                                        [['in1', '50', 'Button1'], ['in2', '5', 'Button3']])]
    ];
    console.log(`floor (a rejected rectangle START: erase and show the whole surface): ${(floor * 1000).toFixed(0)} us`);
    for (const [name, cost] of costs)
      console.log(`${name}: ${(cost / floor).toFixed(2)} x floor (${(cost * 1000).toFixed(0)} us)`);
    await context.close();
  } finally {
    await browser.close();
    await server.close();
  }
}

main();
