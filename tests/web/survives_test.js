'use strict';
// What of a drawing survives on the page: a resize keeps it (the form keeps its size, and
// nothing of it is drawn again), where the desktop builds erase it; Back, from another page,
// restores it from the back/forward cache where the server lets the page be kept, and from a
// server that sends no-store starts the program afresh.
const {inEveryEngine} = require('./harness.js');
const {fortyDrawn} = require('./field.js');
const hooks = require('./hooks.js');
const {check, until, untilTrue, focusGoesTo, verdictIs} = require('./steps.js');

async function startForty(page) {
  await focusGoesTo(page, 'in1', 'the start');
  await page.type('40');
  await page.press('Tab', 'Space');
  await verdictIs(page, 'out1', 'ok', 'START 40');
}

// The field's pixels that are not the form's colour: none on a field that nothing has drawn on.
const inked = (page) => page.evaluate(() => {
  const shown = document.querySelector('.form .surface');
  const canvas = document.createElement('canvas');
  canvas.width = shown.width;
  canvas.height = shown.height;
  const context = canvas.getContext('2d', {willReadFrequently: true});
  context.drawImage(shown, 0, 0);
  const pixels = context.getImageData(0, 0, canvas.width, canvas.height).data;
  let count = 0;
  for (let i = 0; i < pixels.length; i += 4) if (pixels[i] !== 240 || pixels[i + 1] !== 240 || pixels[i + 2] !== 240) ++count;
  return count;
});

// START 40, a mark left on the page's window, another page of the site opened, and Back: the
// page comes back, from the back/forward cache (the mark still there) or loaded anew. The page
// is left once its worker has taken it over, as a person leaves it seconds later: a worker that
// takes over while the page is away has the browser drop the page it kept (Chromium, which says
// navigation-canceled, 1 time in 10 without the wait).
async function backToForty(page, server) {
  await startForty(page);
  await until(page, () => !navigator.serviceWorker || !!navigator.serviceWorker.controller, 'the worker did not take the page over', 20000);
  await page.evaluate(() => { window.beforeBack = true; });
  await page.open(`${server.address}fonts/LICENSE-sans.txt`);
  await page.back();
  await until(page, () => location.search === '?test' && document.readyState === 'complete', 'Back did not come back to the page', 10000);
  return page.evaluate(() => window.beforeBack === true);
}
// Why the browser did not keep the page, where it says (Chromium's notRestoredReasons).
const whyNotKept = (page) => page.evaluate(() => {
  const [entry] = performance.getEntriesByType('navigation');
  const reasons = entry && entry.notRestoredReasons && entry.notRestoredReasons.reasons;
  return reasons && reasons.length ? ` (the browser says: ${reasons.map((reason) => reason.reason).join(', ')})` : '';
});

inEveryEngine((check_) => {
  // Made smaller than the form and larger than the view was, the page keeps its form's size and
  // the field its 40 rectangles.
  check_('a resize keeps the drawing', {needs: ['resize']}, async ({page, open, shots, engine}) => {
    await open();
    await startForty(page);
    for (const [width, height] of [[480, 360], [1000, 720]]) {
      await page.resize(width, height);
      await until(page, (w, h) => innerWidth === w && innerHeight === h, `the view did not become ${width} × ${height}`,
                  5000, width, height);
      // A frame and a task for what a resize might set off.
      await page.evaluate(() => new Promise((done) => requestAnimationFrame(() => setTimeout(done, 100))));
      const size = await page.evaluate(() => {
        const box = document.querySelector('.form').getBoundingClientRect();
        return `${box.width} × ${box.height}`;
      });
      check(size === '792 × 566', `resized to ${width} × ${height}, the form is ${size}, not 792 × 566`);
      await fortyDrawn(page, shots, `${engine}-resized-${width}`, `resized to ${width} × ${height}, `);
    }
  });

  // A server that lets the page be kept (max-age=0, as a plain static server's no word at all
  // does): Back restores the page as it was, the drawing, the count and the verdict with it.
  check_('Back restores the drawing from a server that lets the page be kept', {serve: {cache: 0}},
         async ({page, open, server, shots, engine}) => {
           await open();
           check(await backToForty(page, server), `Back, from a server that lets the page be kept, loaded it anew${await whyNotKept(page)}`);
           await verdictIs(page, 'out1', 'ok', 'START 40 before Back');
           await fortyDrawn(page, shots, `${engine}-back`, 'after Back: ');
         });

  // A server that sends no-store (as the tests' own does): Chromium and Firefox keep no such page,
  // and Back starts the program afresh, the field empty; WebKitGTK keeps it all the same (over
  // http), and restores it.
  check_('Back from a server that sends no-store', {}, async ({page, open, server, shots, engine, can}) => {
    await open();
    const kept = await backToForty(page, server);
    if (!can('forgetNoStorePage')) {
      check(kept, 'Back, from a server that sends no-store, loaded the page anew where this engine keeps it');
      await fortyDrawn(page, shots, `${engine}-back-no-store`, 'after Back: ');
      return;
    }
    check(!kept, 'Back, from a server that sends no-store, restored the page as it was');
    await untilTrue(() => hooks.started(page), 'after Back the program did not start again', 20000);
    await focusGoesTo(page, 'in1', 'Back');
    const left = await inked(page);
    check(left === 0, `after Back the program started again on a field with ${left} pixels drawn`);
  });
});
