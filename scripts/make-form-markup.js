'use strict';
// Makes the form's markup, which the page shows before its program is in and the program then
// adopts, from the program itself: the built site served with the page as it is written
// (app/web/index.html, no form in it), so that the program makes its form from nothing in
// headless Chromium; the form, once shown, is written out hidden, one element a line.
//   node make-form-markup.js SITE OUTPUT      (scripts/make-form-markup.sh runs it)
const fs = require('fs');
const path = require('path');
const {chromium} = require('playwright-core');
const {scratchFolder} = require('../tests/web/scratch.js');
const {serve} = require('../tests/web/server.js');

const [site, output] = process.argv.slice(2);
const written = path.join(__dirname, '..', 'app', 'web');
scratchFolder('scatter-markup');

async function main() {
  // The page's own files as written come first: index.html without the form's markup.
  const server = await serve([written, site]);
  const browser = await chromium.launch({
    executablePath: process.env.SCATTER_CHROMIUM || '/usr/bin/chromium',
    headless: true,
    args: ['--disable-gpu', '--no-first-run', '--disable-background-networking', '--disable-component-update']
  });
  try {
    const context = await browser.newContext({serviceWorkers: 'block'});
    const page = await context.newPage();
    const said = [];
    page.on('pageerror', (error) => said.push(error.message));
    await page.goto(server.address);
    await page.waitForFunction(() => Module.calledRun && document.querySelector('.form:not([hidden])'), null,
                               {timeout: 20000}).catch(() => {
      throw new Error(`the program did not show its form${said.length ? `: ${said.join('; ')}` : ''}`);
    });
    const markup = await page.evaluate(() => {
      const form = document.querySelector('.form').cloneNode(true);
      form.hidden = true;
      // The page's policy allows no style attribute in its HTML: the page sets them from script.
      for (const element of [form, ...form.querySelectorAll('[style]')]) {
        element.setAttribute('data-style', element.getAttribute('style'));
        element.removeAttribute('style');
      }
      const open = form.outerHTML.slice(0, form.outerHTML.indexOf('>') + 1);
      return [open, ...Array.from(form.children, (child) => child.outerHTML), '</div>'].join('\n');
    });
    fs.writeFileSync(output, '<!-- The form as the program makes it, made by scripts/make-form-markup.sh: ' +
                             'make it again after a change to the form. -->\n' + markup + '\n');
    await context.close();
  } finally {
    await browser.close();
    await server.close();
  }
}

main().catch((error) => {
  console.error(`make-form-markup.js: ${error.message}`);
  process.exitCode = 1;
});
