'use strict';
// What the browser measurements (web_measure.js, web_trace.js) share: the folders served
// cross-origin isolated on 127.0.0.1, Debian's headless Chromium (SCATTER_CHROMIUM names
// another) with its profile in a scratch folder that goes when the run ends, and the ending:
// a failure is printed with the script's name and makes the exit status 1.
const {chromium} = require('playwright-core');
const {scratchFolder} = require('../web/scratch.js');
const {serve} = require('../web/server.js');

// Each load gets a fresh context of this size: the page's form and control column fit.
const viewport = {width: 900, height: 640};

// Runs measure(browser, address, server) with the folders served (the first that has a file
// wins), then closes the browser and the server.
function measureInChromium(name, folders, measure) {
  scratchFolder(`scatter-${name}`);
  const run = async () => {
    // Without the policy header: the start-up measurement's yardstick is a page of inline
    // script and styles; the page has its own policy in its <meta>. The files may be kept for an
    // hour, as a release's server would let them, so that a second visit to the yardstick is
    // served by the browser's own cache (each load has a fresh context, and so a cache of its
    // own).
    const server = await serve(folders, 0, {withPolicy: false, isolated: true, cache: 3600});
    try {
      const browser = await chromium.launch({
        executablePath: process.env.SCATTER_CHROMIUM || '/usr/bin/chromium',
        headless: true,
        args: ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
               '--disable-component-update', '--disable-sync']
      });
      try {
        await measure(browser, server.address, server);
      } finally {
        await browser.close();
      }
    } finally {
      // Closed also when the browser did not start, or the run would wait on it.
      await server.close();
    }
  };
  run().catch((error) => {
    console.error(`${name}.js: ${error.message}`);
    process.exitCode = 1;
  });
}

// Chromium's own profiles (DevTools' and Lighthouse's): bytes a second each way, and the latency
// each request is given, in ms; a second visit is on fast 4G.
const fast4g = {downloadThroughput: 9e6 / 8 * 0.9, uploadThroughput: 1.5e6 / 8 * 0.9, latency: 60 * 2.75};
const slow4g = {downloadThroughput: 1.6e6 / 8 * 0.9, uploadThroughput: 750e3 / 8 * 0.9, latency: 150 * 3.75};
const networks = {
  'loopback': {conditions: null, secondVisit: false},
  'fast-4g': {conditions: fast4g, secondVisit: false},
  'slow-4g': {conditions: slow4g, secondVisit: false},
  'second-visit': {conditions: fast4g, secondVisit: true}
};
function networkNamed(script, name) {
  if (networks[name]) return networks[name];
  console.error(`${script}.js: ${name} is no network: give one of ${Object.keys(networks).join(', ')}`);
  process.exit(2);
}

// Gives a tab's requests the network's speed and latency (none for loopback).
async function slowed(context, page, conditions) {
  if (!conditions) return;
  const session = await context.newCDPSession(page);
  await session.send('Network.enable');
  await session.send('Network.emulateNetworkConditions', {offline: false, ...conditions});
}

// Waits until the page (not the yardstick, which has none) is in its service worker's control:
// the worker installed, with every file kept.
async function workerInControl(page) {
  const hasWorker = await page.evaluate(() => window.scatterTest !== undefined);
  if (!hasWorker) return;
  try {
    await page.waitForFunction(() => navigator.serviceWorker.controller !== null, null, {timeout: 10000});
  } catch {
    throw new Error('the page\'s service worker did not take control in 10 s');
  }
}

module.exports = {measureInChromium, networkNamed, slowed, viewport, workerInControl};
