'use strict';
// Before the program: what a person does on the form the page's markup shows before the program
// is in is kept; the page opened as a file says to serve it; a program that does not load leaves
// no form up that nothing runs; a face that does not load leaves its text to the fallback.
const path = require('path');
const {inEveryEngine} = require('./harness.js');
const hooks = require('./hooks.js');
const {fortyDrawn} = require('./field.js');
const {check, sleep, until, untilTrue, focused, focusGoesTo, textOf, valueOf, paste} = require('./steps.js');

// How the count for the second entry gets there before the program: typed, or pasted with a
// line break after it (which the page keeps from its first frame on).
const inSecondEntry = [
  ['typed', [], (page) => page.click('#in2').then(() => page.type('5'))],
  ['pasted', ['clip'], async (page) => {
    await paste(page, 'in2', '5\nabc');
    const pasted = await valueOf(page, 'in2');
    check(pasted === '5', `before the program, a paste of 5, a line break and abc gives "${pasted}"`);
  }]
];

// The markup is made in Chromium: another engine's measure of a caption may differ from it by a
// pixel (Firefox's captions are 17 pixels high, Chromium's 16), which is that engine's, not stale
// markup.
const measuredSize = ['style width', 'style height', 'style line-height'];
const ownMeasure = (engine, difference) => engine !== 'chromium' && /^(label|output)$/.test(difference.tag) &&
  measuredSize.includes(difference.key) && Math.abs(parseFloat(difference.markup) - parseFloat(difference.program)) <= 1;

inEveryEngine((check_) => {
  // The form's markup, which the page shows before the program is in, is what the program makes
  // of it from nothing: each attribute, style and text, no element the markup lacks or the
  // program left, and the first focus where the program gives it.
  check_('the form\'s markup is what the program makes', {}, async ({page, open, engine}) => {
    await open();
    const stale = (await hooks.staleMarkup(page)).filter((difference) => !ownMeasure(engine, difference));
    check(stale.length === 0, `the page's markup of the form is not what the program makes: ` +
                              `${stale.map((difference) => difference.what).join('; ')}; make it again with scripts/make-form-markup.sh`);
  });

  // The program held back at the server: the count typed in the first entry and START pressed
  // by Space give, once the program is in, the verdict and drawing they give after; the second
  // entry keeps its text, and the focus moved there stays where it was put.
  for (const [how, needs, second] of inSecondEntry) {
    check_(`presses and a count ${how} before the program are kept`, {needs, serve: {hold: '/scatter.wasm'}},
           async ({page, server, shots, engine}) => {
             await page.open(`${server.address}${hooks.query}`);
             await untilTrue(() => hooks.firstFrameDrawn(page), 'the page drew no first frame', 20000);
             check(!await hooks.programIn(page), 'the program was in with its wasm held back');
             await focusGoesTo(page, 'in1', 'the first frame, before the program');
             await page.type('40');
             await page.press('Tab', 'Space');
             await second(page);
             server.release();
             await untilTrue(() => hooks.programIn(page), 'the program did not come in once its wasm was let go', 20000);
             const typed = [await valueOf(page, 'in1'), await valueOf(page, 'in2')];
             check(typed.join() === '40,5', `once the program is in, the entries hold "${typed.join('", "')}", not the "40", "5" given before`);
             for (const start = Date.now(); await textOf(page, 'out1') !== 'ok' && Date.now() - start < 2000;) await sleep(20);
             check(await textOf(page, 'out1') === 'ok', `START pressed before the program gives "${await textOf(page, 'out1')}" once it is in`);
             await fortyDrawn(page, shots, `${engine}-before`, 'START 40 pressed before the program: ');
             const now = await focused(page);
             check(now === 'in2', `the focus moved to in2 before the program is on ${now} once it is in`);
           });
  }

  // Opened as a file, which the browser will not let fetch the wasm, the page says to serve the
  // folder and how, and never shows the form, if only for a moment. The console has its say
  // about the refused fetches, which is not judged. (The faces are refused too, and the browser
  // has no other, so the line is shown but has no height.)
  check_('opened as a file, it says to serve it', {needs: ['initScript']}, async ({page, site, allow}) => {
    allow(/./);
    await page.initScript(() => {
      new MutationObserver(() => {
        const form = document.querySelector('.form');
        if (form && !form.hidden) window.formShown = true;
      }).observe(document, {subtree: true, childList: true, attributes: true, attributeFilter: ['hidden']});
    });
    await page.open(`file://${path.resolve(site, 'index.html')}`);
    await until(page, () => {
      const line = document.getElementById('serve-it');
      return !line.hidden && getComputedStyle(line).display !== 'none';
    }, 'opened as a file, the page did not say to serve its folder', 10000);
    const said = await textOf(page, 'serve-it');
    check(said.includes('python3 -m http.server'), `opened as a file, the page says only "${said}"`);
    check(await page.evaluate(() => !window.formShown), 'opened as a file, the page showed a form no program runs');
  });

  // The program that does not load (its wasm cut off) leaves no form up that nothing runs, past
  // the faces' arrival, when the page would show the form: the page says it did not load, and
  // the console says so and no more than the browser's word on the failed fetch.
  check_('a program that does not load is said so', {serve: {refuse: '/scatter.wasm'}}, async ({page, server, allow, can}) => {
    allow(/scatter: the program did not load/);
    allow(/Failed to load resource/);
    await page.open(server.address);
    await until(page, () => { const line = document.getElementById('not-loaded'); return line && !line.hidden; },
                'with its wasm cut off, the page did not say the program did not load', 10000);
    await page.evaluate(() => document.fonts.ready.then(() => new Promise((done) => setTimeout(done, 200))));
    check(await page.evaluate(() => document.querySelector('.form').hidden), 'with its wasm cut off, the page shows a form no program runs');
    check(!can('earlyConsole') || (await page.problems()).some((line) => /scatter: the program did not load/.test(line)),
          'the console did not say the program did not load');
  });

  // A face that does not load leaves its text to the browser's fallback, and the program starts
  // and draws all the same; the page says on its console which face it went without.
  check_('without the Kai face it starts all the same', {serve: {refuse: '/fonts/kai.woff2'}},
         async ({page, open, allow, can, shots, engine}) => {
           allow(/scatter: a font did not load/);
           allow(/Failed to load resource|downloadable font: download failed/);
           await open();
           await focusGoesTo(page, 'in1', 'the start without the Kai face');
           await page.type('40');
           await page.press('Tab', 'Space');
           for (const start = Date.now(); await textOf(page, 'out1') !== 'ok' && Date.now() - start < 2000;) await sleep(20);
           check(await textOf(page, 'out1') === 'ok', `without the Kai face 40 gives "${await textOf(page, 'out1')}"`);
           await fortyDrawn(page, shots, `${engine}-no-kai`, 'without the Kai face ');
           check(!can('earlyConsole') || (await page.problems()).some((line) => /scatter: a font did not load/.test(line)),
                 'the page did not say a face failed');
         });
});
