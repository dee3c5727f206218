'use strict';
// What the tests read of the page's own workings, in this one place: the test hooks the page
// has only when opened with ?test (one object, window.scatterTest), and the program's exports.
// A hook renamed in the page is renamed here alone.
const query = '?test';

// Whether the program is in and the form drawn: opened with ?test, the hooks say when the first
// frame was drawn and when the program was ready; opened as it ships, the form shows and
// emscripten's run has been called.
const started = (page) => page.evaluate(() => window.scatterTest !== undefined && window.scatterTest.firstFrame !== undefined &&
                                               window.scatterTest.ready !== undefined);
const startedAsShipped = (page) => page.evaluate(() => !!document.querySelector('.form:not([hidden])') &&
                                                      typeof Module === 'object' && !!Module.calledRun);
// The first frame with the form drawn, the program in or not.
const firstFrameDrawn = (page) => page.evaluate(() => window.scatterTest !== undefined && window.scatterTest.firstFrame !== undefined);
const programIn = (page) => page.evaluate(() => window.scatterTest.ready !== undefined);
// Each difference the page found between the form's markup and what the program makes of it,
// as the program took the markup over: {what, tag, key, markup, program}.
const staleMarkup = (page) => page.evaluate(() => window.scatterTest.stale);
// How many parts of the surface the page copied to the canvas, and how many rectangles it filled.
const drawn = (page) => page.evaluate(() => ({copies: window.scatterTest.blits, fills: window.scatterTest.fills}));
// A click on each element number the program may have given, straight to the program.
const clickEveryElement = (page) => page.evaluate(() => { for (let id = 0; id < 64; ++id) Module._scatter_page_clicked(id); });
// The names on window a hook could have, but for the page's own object, which the program's
// script holds at its top level.
const hookNames = (page) => page.evaluate(() => Object.getOwnPropertyNames(window).filter(
  (name) => /^scatter/i.test(name) && name !== 'scatterPage'));

module.exports = {query, started, staleMarkup, startedAsShipped, firstFrameDrawn, programIn, drawn, clickEveryElement, hookNames};
