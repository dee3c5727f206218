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
// line break after it, which is kept, with the presses, for the program, whose rule says what
// the entry keeps of it (its first line, once the program is in).
const inSecondEntry = [
  ['typed', [], (page) => page.click('#in2').then(() => page.type('5'))],
  ['pasted', ['clip'], (page) => paste(page, 'in2', '5\nabc')]
];

// What the page shows of a press that waits for the program: the buttons kept pressed, and
// whether its line, a live region, is shown in the view.
const waiting = (page) => page.evaluate(() => {
  const line = document.getElementById('waiting');
  const text = line.querySelector('span');
  const box = text.getBoundingClientRect();
  const shown = !text.hidden && box.height > 0 && box.top >= 0 && box.bottom <= innerHeight;
  const pressed = Array.from(document.querySelectorAll('.form button'))
    .filter((button) => button.getAttribute('aria-describedby') === 'waiting' &&
                        getComputedStyle(button).backgroundColor !== getComputedStyle(document.getElementById('Button4')).backgroundColor)
    .map((button) => button.id);
  return {line: shown ? `${line.getAttribute('role')}: ${text.textContent}` : null, pressed: pressed.join()};
});

inEveryEngine((check_) => {
  // The program held back at the server: the count typed in the first entry and START pressed
  // by Space give, once the program is in, the verdict and drawing they give after, whatever was
  // typed over the count since (START is carried out with the 40 it was pressed with, not the 4
  // typed after it); the second entry keeps its text, and the focus moved there stays where it
  // was put.
  for (const [how, needs, second] of inSecondEntry) {
    check_(`presses and a count ${how} before the program are kept`, {needs, serve: {hold: '/scatter.wasm'}},
           async ({page, server, shots, engine}) => {
             await page.open(`${server.address}${hooks.query}`);
             await untilTrue(() => hooks.firstFrameDrawn(page), 'the page drew no first frame', 20000);
             check(!await hooks.programIn(page), 'the program was in with its wasm held back');
             await focusGoesTo(page, 'in1', 'the first frame, before the program');
             await page.type('40');
             check((await waiting(page)).line === null, 'before any press, the page says a press waits');
             await page.press('Tab', 'Space');
             const shown = await waiting(page);
             check(shown.pressed === 'Button1' && /^status: The program is still loading/.test(shown.line),
                   `START pressed before the program shows ${shown.pressed || 'no button'} pressed and ` +
                   `${shown.line ? `the line "${shown.line}"` : 'no line in view'}, not START pressed and the page's status that it waits`);
             await page.press('Shift+Tab', 'Control+A');
             await page.type('4');
             await second(page);
             server.release();
             await untilTrue(() => hooks.programIn(page), 'the program did not come in once its wasm was let go', 20000);
             const after = await waiting(page);
             check(after.line === null && after.pressed === '' &&
                   await page.evaluate(() => !document.querySelector('.form [data-waiting], .form [aria-describedby]')),
                   `once the program is in, the page still shows ${after.pressed || 'no button'} waiting, and ${after.line || 'no line'}`);
             const typed = [await valueOf(page, 'in1'), await valueOf(page, 'in2')];
             check(typed.join() === '4,5', `once the program is in, the entries hold "${typed.join('", "')}", not the "4", "5" given before`);
             for (const start = Date.now(); await textOf(page, 'out1') !== 'ok' && Date.now() - start < 2000;) await sleep(20);
             check(await textOf(page, 'out1') === 'ok', `START pressed before the program gives "${await textOf(page, 'out1')}" once it is in`);
             await fortyDrawn(page, shots, `${engine}-before`, 'START 40 pressed before the program: ');
             const now = await focused(page);
             check(now === 'in2', `the focus moved to in2 before the program is on ${now} once it is in`);
           });
  }

  // A page that draws no frame (one in the background) still starts its program, a tenth of a
  // second after it showed the form's markup. (The wait polls by time: by frame it would never
  // end.)
  check_('a page that draws no frame starts its program', {needs: ['initScript']}, async ({page, server}) => {
    await page.initScript(() => { window.requestAnimationFrame = () => 0; });
    await page.open(server.address);
    await untilTrue(() => hooks.startedAsShipped(page), 'a page that draws no frame never starts its program', 10000);
  });

  // Opened as a file, which most browsers will not let fetch the wasm, the page says to serve the
  // folder and how, in every engine, and never shows the form, if only for a moment. The page
  // says nothing on the console; where the engine refuses the faces the page's head preloads
  // (Chromium), the browser says so itself, and that it preloaded scatter.js, which the page,
  // opened as a file, never runs; only that is let pass. (The faces are refused
  // there, and the browser has no other, so the line is shown but has no height.)
  check_('opened as a file, it says to serve it', {needs: ['initScript']}, async ({page, site, allow, can}) => {
    if (!can('quietFromFile')) {
      allow(/^console error: Access to font at 'file:[^']*\/fonts\/(kai|sans)\.woff2' from origin 'null' has been blocked by CORS policy/);
      allow(/^console error: Failed to load resource: net::ERR_FAILED$/);
      allow(/^console warning: A preload for 'file:[^']*\/fonts\/(kai|sans)\.woff2' is found, but is not used/);
      allow(/^console warning: The resource file:[^ ]*\/(fonts\/(kai|sans)\.woff2|scatter\.js) was preloaded using link preload but not used/);
    }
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
    // What the page's own load would say (a preload not used, a program it gave up on) comes
    // within a few seconds of its load event.
    await sleep(4000);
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

  // A program that stalls (its wasm held at the server, and never let go) is given up on after
  // the time the page's line states (here, given as ?test&patience=2, two seconds after the page
  // began to load it), as a refused one is: the line says it did not load within that time, the
  // form and its waiting press go, the wasm's fetch is cut off, and the wasm let go late starts
  // nothing. The time is the server's, from the wasm asked for to its fetch cut off: a loaded
  // machine may hand the page to the test only after it has given up.
  check_('a program that does not arrive in time is said not to have loaded', {serve: {hold: '/scatter.wasm'}},
         async ({page, server, allow}) => {
           allow(/scatter: the program did not load/);
           const lineShown = () => page.evaluate(() => !document.getElementById('not-loaded').hidden);
           await page.open(`${server.address}${hooks.query}&patience=2`);
           if (!await lineShown()) {
             await untilTrue(() => hooks.firstFrameDrawn(page), 'the page drew no first frame', 20000);
             await page.click('#Button1');
             const pressed = (await waiting(page)).pressed;
             check(pressed === 'Button1' || await lineShown(), 'START pressed before the program is not shown waiting');
           }
           await untilTrue(lineShown, 'with its wasm held, the page did not say the program did not load', 10000);
           await untilTrue(async () => server.cut.includes('/scatter.wasm'), 'given up on, the page did not cut the wasm\'s fetch off', 5000);
           const after = server.cutAfter[server.cut.indexOf('/scatter.wasm')];
           check(after >= 1900, `with its wasm held, the page gave up on it ${after} ms after asking for it, not 2 s after`);
           const said = await textOf(page, 'not-loaded');
           check(/did not load within 2 seconds/.test(said), `the page says "${said}", not that it did not load within 2 seconds`);
           check(await page.evaluate(() => document.querySelector('.form').hidden), 'given up on, the page shows a form no program runs');
           check((await waiting(page)).line === null, 'given up on, the page still says a press waits');
           server.release();
           await sleep(1000);
           check(!await hooks.programIn(page) && await page.evaluate(() => document.querySelector('.form').hidden),
                 'the wasm let go after the page gave up on it started the program');
           check((await page.problems()).some((line) => /scatter: the program did not load/.test(line)),
                 'the console did not say the program did not load');
         });

  // A program that arrives in time is not given up on: past the time stated, the form is up and
  // answers, and a press it takes at once is not shown waiting.
  check_('a program that arrives in time is kept', {}, async ({page, server}) => {
    await page.open(`${server.address}${hooks.query}&patience=3`);
    await untilTrue(() => hooks.started(page), 'the program did not start', 20000);
    await until(page, () => performance.now() - performance.getEntriesByType('navigation')[0].domContentLoadedEventStart > 3500,
                'the time stated did not pass', 10000);
    check(await page.evaluate(() => document.getElementById('not-loaded').hidden && !document.querySelector('.form').hidden),
          'a program in within the time stated was given up on');
    await page.click('#in1');
    await page.type('40');
    await page.click('#Button1');
    await until(page, () => document.getElementById('out1').textContent === 'ok', 'past the time stated, START 40 gave no "ok"', 5000);
    const shown = await waiting(page);
    check(shown.line === null && shown.pressed === '', `START pressed once the program is in shows ${shown.pressed || 'no button'} waiting, and ${shown.line || 'no line'}`);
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

  // A face the stylesheet did not get (its requests cut off, not the page's own fetch) is
  // fetched again: the form's buttons are drawn with it all the same, and the page does not say a
  // face failed.
  check_('a face the stylesheet did not get is fetched again', {serve: {refuse: '/fonts/sans.woff2', refuseAs: 'font'}},
         async ({page, open, allow, can}) => {
           allow(/Failed to load resource|downloadable font: download failed/);
           await open();
           check(await page.evaluate(() => [...document.fonts].some((face) => face.family.replace(/"/g, '') === 'Scatter Sans' &&
                                                                             face.status === 'loaded')),
                 'with the stylesheet\'s requests for the sans face cut off, no sans face is loaded');
           if (!can('fontsOf')) return;
           const fonts = await page.fontsOf('#Button1');
           check(fonts.length > 0 && fonts.every((font) => font.isCustomFont && font.postScriptName === 'ScatterSans-Regular'),
                 `with the stylesheet's requests for the sans face cut off, START is drawn with ${JSON.stringify(fonts)}`);
         });
});
