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

module.exports = {measureInChromium, viewport};
