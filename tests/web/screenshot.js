'use strict';
// The README's picture of the page: the form after START 40, START 5 and RUN.
//   node screenshot.js SITE OUTPUT.png
const {chromium} = require('playwright-core');
const {scratchFolder} = require('./scratch.js');
const {serve} = require('./server.js');

const [site, output] = process.argv.slice(2);
scratchFolder('scatter-screenshot');

(async () => {
  const server = await serve(site);
  const browser = await chromium.launch({
    executablePath: process.env.SCATTER_CHROMIUM || '/usr/bin/chromium',
    args: ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
           '--disable-component-update', '--disable-sync']
  });
  try {
    const page = await browser.newPage({viewport: {width: 900, height: 640}});
    await page.goto(server.address);
    await page.waitForFunction(() => document.querySelector('.form:not([hidden])'));
    await page.keyboard.type('40');
    for (const key of ['Tab', 'Space', 'Tab', 'Tab', 'Tab']) await page.keyboard.press(key);
    await page.keyboard.type('5');
    for (const key of ['Shift+Tab', 'Enter', 'Tab', 'Tab', 'Enter']) await page.keyboard.press(key);
    await page.locator('.form').screenshot({path: output});
  } finally {
    await browser.close();
    await server.close();
  }
})();
