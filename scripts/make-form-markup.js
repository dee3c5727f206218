'use strict';
// Makes the form's markup, which the page shows before its program is in and the program then
// adopts, from the program itself: the built site served with the page as it is written
// (app/web/index.html, no form in it), so that the program makes its form from nothing in
// headless Chromium; the form, once shown, is written out hidden, one element a line.
//   node make-form-markup.js SITE OUTPUT      (scripts/make-form-markup.sh runs it)
// makeMarkup(site, inspect) gives the markup, with the page's title and the control the program
// gave the first focus to, and what inspect(page) gives of the page before it closes, to the
// markup test (tests/web/form_markup_test.js).
const fs = require('fs');
const path = require('path');
const {chromium} = require('playwright-core');
const {formMarkup} = require('../tests/web/form_markup.js');
const {scratchFolder} = require('../tests/web/scratch.js');
const {serve} = require('../tests/web/server.js');

const written = path.join(__dirname, '..', 'app', 'web');
const heading = '<!-- The form as the program makes it, made by scripts/make-form-markup.sh: ' +
                'make it again after a change to the form. -->\n';

async function makeMarkup(site, inspect = async () => undefined) {
  // The page as written comes first: index.html without the form's markup, with the head the
  // build wrote (the release and the integrity it names, which start.js holds against its own).
  const page = path.join(scratchFolder('scatter-markup'), 'page');
  fs.mkdirSync(page);
  const head = (text) => text.match(/<head>[^]*<\/head>/)[0];
  const built = fs.readFileSync(path.join(site, 'index.html'), 'utf8');
  const source = fs.readFileSync(path.join(written, 'index.html'), 'utf8');
  fs.writeFileSync(path.join(page, 'index.html'), source.replace(head(source), () => head(built)));
  const server = await serve([page, site]);
  const browser = await chromium.launch({
    executablePath: process.env.SCATTER_CHROMIUM || '/usr/bin/chromium',
    headless: true,
    args: ['--disable-gpu', '--no-first-run', '--disable-background-networking', '--disable-component-update']
  });
  try {
    const context = await browser.newContext({serviceWorkers: 'block'});
    const tab = await context.newPage();
    const said = [];
    tab.on('pageerror', (error) => said.push(error.message));
    const served = await tab.goto(server.address);
    // Made from a page that has the markup already, it would be the markup as adopted.
    if ((await served.text()).includes('class="form"')) throw new Error('the page it was made from had a form already');
    await tab.waitForFunction(() => Module.calledRun && document.querySelector('.form:not([hidden])'), null,
                              {timeout: 20000}).catch(() => {
      throw new Error(`the program did not show its form${said.length ? `: ${said.join('; ')}` : ''}`);
    });
    const markup = heading + await tab.evaluate(formMarkup) + '\n';
    const title = await tab.title();
    const focused = await tab.evaluate(() => document.activeElement && document.activeElement.id);
    const inspected = await inspect(tab, markup);
    await context.close();
    return {markup, title, focused, inspected};
  } finally {
    await browser.close();
    await server.close();
  }
}

if (require.main === module) {
  const [site, output] = process.argv.slice(2);
  makeMarkup(site).then(({markup}) => fs.writeFileSync(output, markup)).catch((error) => {
    console.error(`make-form-markup.js: ${error.message}`);
    process.exitCode = 1;
  });
}

module.exports = {makeMarkup};
