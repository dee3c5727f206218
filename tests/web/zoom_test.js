'use strict';
// Zoom and scales: crisp at whole device scales, the drawing whole at every zoom from 50 to
// 300 %, and a phone's touch screen.
const path = require('path');
const {inEveryEngine} = require('./harness.js');
const hooks = require('./hooks.js');
const {fieldShot, fortyDrawn, readShot, pngToShot} = require('./field.js');
const {check, focusGoesTo, verdictIs, enter, boxComes} = require('./steps.js');

// The field, left of the control column, whose elements lie over the canvas.
const fieldRight = 680;

inEveryEngine((check_) => {
  // At a whole device scale (2, 3) every surface pixel is a block of its own colour, that many
  // device pixels a side. The page is the product's, opened without ?test: once it has drawn, it
  // shows no test hook.
  for (const scale of [2, 3]) {
    check_(`crisp at a device scale of ${scale}`, {needs: ['deviceScale', 'screenshot'], page: {deviceScale: scale}},
           async ({page, openShipped, shots, engine}) => {
             await openShipped();
             await enter(page, 'in1', '40');
             await page.click('#Button1');
             await verdictIs(page, 'out1', 'ok', `at scale ${scale}, 40`);
             const hookNames = await hooks.hookNames(page);
             check(hookNames.length === 0, `the page opened without ${hooks.query} has test hooks: ${hookNames.join(', ')}`);
             const small = readShot(await fieldShot(page, shots, `${engine}-scale-${scale}-field`));
             const grabbed = path.join(shots, `${engine}-scale-${scale}.png`);
             await page.screenshot(grabbed, '.form .surface');
             const big = pngToShot(grabbed);
             check(big.width === scale * small.width && big.height === scale * small.height,
                   `at scale ${scale} the canvas is ${big.width} x ${big.height} device pixels`);
             let differing = 0;
             for (let y = 0; y < big.height; ++y)
               for (let x = 0; x < scale * fieldRight; ++x)
                 for (let c = 0; c < 3; ++c)
                   if (big.pixels[3 * (y * big.width + x) + c] !==
                       small.pixels[3 * (Math.floor(y / scale) * small.width + Math.floor(x / scale)) + c]) {
                     ++differing;
                     break;
                   }
             check(differing === 0, `at scale ${scale}, ${differing} device pixels are not their surface pixel's colour`);
           });
  }

  // At every browser zoom (a device scale that need not be whole) each black pixel the field's
  // canvas holds still shows in the screenshot, in device pixels: smoothed where the scale is not
  // whole, but never dropped as a nearest-neighbour scale by 0.9 drops whole rows and columns.
  // A pixel shows where a device pixel it covers, give or take half of one, is darker than the
  // field's grey.
  for (const zoom of [0.5, 0.67, 0.8, 0.9, 1.1, 1.5, 2, 2.5, 3]) {
    check_(`the drawing whole at ${Math.round(zoom * 100)} %`, {needs: ['deviceScale', 'screenshot'], page: {deviceScale: zoom}},
           async ({page, open, shots, engine}) => {
             await open();
             await enter(page, 'in1', '40');
             await page.click('#Button1');
             await verdictIs(page, 'out1', 'ok', `at ${zoom * 100} %, 40`);
             const name = `${engine}-zoom-${Math.round(zoom * 100)}`;
             const small = readShot(await fieldShot(page, shots, name));
             const corner = await page.evaluate(() => {
               const box = document.querySelector('.form .surface').getBoundingClientRect();
               return [box.left, box.top];
             });
             const big = pngToShot(path.join(shots, `${name}.png`));
             const brightness = (x, y) => big.pixels[3 * (y * big.width + x)] + big.pixels[3 * (y * big.width + x) + 1] +
                                          big.pixels[3 * (y * big.width + x) + 2];
             const span = (at) => [Math.max(0, Math.floor(at * zoom - 0.5)), Math.ceil((at + 1) * zoom + 0.5)];
             let black = 0;
             let gone = 0;
             let first = null;
             for (let y = 0; y < small.height; ++y)
               for (let x = 0; x < fieldRight; ++x) {
                 const i = 3 * (y * small.width + x);
                 if (small.pixels[i] + small.pixels[i + 1] + small.pixels[i + 2] !== 0) continue;
                 ++black;
                 const [left, right] = span(corner[0] + x);
                 const [top, bottom] = span(corner[1] + y);
                 let darkest = 3 * 255;
                 for (let v = top; v < Math.min(bottom, big.height); ++v)
                   for (let u = left; u < Math.min(right, big.width); ++u) darkest = Math.min(darkest, brightness(u, v));
                 if (darkest < 3 * 200) continue;
                 if (gone++ === 0) first = [x, y];
               }
             check(gone === 0, `at ${Math.round(zoom * 100)} %, ${gone} of the field's ${black} black pixels do not show, the first at ${first}`);
           });
  }

  // On a 390 x 844 touch screen the page keeps its size and scrolls: the first view shows the
  // field, taps reach every control, and the error box, long as an entry's text makes it, is
  // wholly in what the user sees.
  check_('on a 390 x 844 touch screen', {needs: ['phone'], page: {phone: true}}, async ({page, open, shots, engine}) => {
    await open();
    await focusGoesTo(page, 'in1', 'the start on a phone');
    const view = () => page.evaluate(() => ({left: visualViewport.pageLeft, top: visualViewport.pageTop,
                                             width: visualViewport.width, height: visualViewport.height}));
    const first = await view();
    check(first.left === 0 && first.top === 0, `on a phone the first view is panned to ${first.left}, ${first.top}`);
    await page.tap('#in1');
    await page.press('Control+A');
    await page.type('abc'.repeat(40));
    await page.tap('#Button1');
    await boxComes(page, 'a long count that is no number');
    const shown = await view();
    const placed = await page.evaluate(() => {
      const own = document.querySelector('dialog.error-box[open]').getBoundingClientRect();
      return {left: own.left + scrollX, top: own.top + scrollY, right: own.right + scrollX, bottom: own.bottom + scrollY};
    });
    check(placed.left >= shown.left && placed.top >= shown.top && placed.right <= shown.left + shown.width &&
          placed.bottom <= shown.top + shown.height,
          `on a phone the box spans ${placed.left}..${placed.right} x ${placed.top}..${placed.bottom}, ` +
          `the view ${shown.left}..${shown.left + shown.width} x ${shown.top}..${shown.top + shown.height}`);
    await page.tap('dialog.error-box button');
    await page.tap('#in1');
    await page.press('Control+A');
    await page.type('40');
    await page.tap('#Button1');
    await verdictIs(page, 'out1', 'ok', 'on a phone 40');
    await fortyDrawn(page, shots, `${engine}-phone`, 'on a phone ');
  });
});
