'use strict';
// Zoom and scales: crisp at whole device scales, every side of the rectangles dark at every zoom
// from 50 to 200 % and device scale from 1 to 3, and a phone's first view and touch screen.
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

  // At every browser zoom and device scale, each side of each of START 40's rectangles is at
  // least 2:1 darker than the field, by the two colours' contrast ratio as WCAG reckons it
  // ((L1 + 0.05) / (L2 + 0.05) of their relative luminances): the field's grey 240 against a
  // side of 172 or darker. A side is as dark as its lightest black pixel, and a pixel as dark as the
  // darkest device pixel of the screenshot it covers, give or take half of one. In Chromium and
  // Firefox a zoom is a device scale to the page (devicePixelRatio follows it), and a device
  // scale of 0.5 to 6 covers zooms of 50 to 200 % at device scales of 1 to 3; WebKitGTK keeps
  // devicePixelRatio at 1 under its own zoom, which MiniBrowser's keys set.
  const sidesShow = async ({page, open, shots, engine}, name, meant, set, setAfter = false) => {
    await open();
    if (!setAfter) await set();
    // From the keyboard: WebKit's pointer does not follow its zoom.
    await focusGoesTo(page, 'in1', `the start at ${name}`);
    await page.type('40');
    await page.press('Tab', 'Space');
    await verdictIs(page, 'out1', 'ok', `at ${name}, 40`);
    // START again, a drawing over the first: the view follows each.
    await page.press('Space');
    await verdictIs(page, 'out1', 'ok', `at ${name}, 40 again`);
    if (setAfter) await set();
    await page.evaluate(() => new Promise((drawn) => requestAnimationFrame(() => requestAnimationFrame(drawn))));
    const small = readShot(await fieldShot(page, shots, `${engine}-zoom-${name.replace(/ /g, '')}`));
    const [corner, cssWidth] = await page.evaluate(() => {
      const box = document.querySelector('.form .surface').getBoundingClientRect();
      return [[box.left, box.top], innerWidth];
    });
    const big = pngToShot(path.join(shots, `${engine}-zoom-${name.replace(/ /g, '')}.png`));
    const scale = big.width / cssWidth;
    check(Math.abs(scale - meant) < 0.01, `at ${name}, a CSS pixel is ${scale.toFixed(3)} device pixels, not ${meant.toFixed(3)}`);
    const linear = (value) => ((value /= 255) <= 0.04045 ? value / 12.92 : ((value + 0.055) / 1.055) ** 2.4);
    const luminance = (pixels, i) => 0.2126 * linear(pixels[i]) + 0.7152 * linear(pixels[i + 1]) + 0.0722 * linear(pixels[i + 2]);
    const field = luminance(small.pixels, 0);
    const black = (x, y) => x >= 0 && y >= 0 && x < small.width && y < small.height &&
                            small.pixels.subarray(3 * (y * small.width + x), 3 * (y * small.width + x) + 3).every((c) => c === 0);
    const span = (at) => [Math.floor(at * scale - 0.5), Math.ceil((at + 1) * scale + 0.5)];
    // The contrast of a surface pixel against the field, or null where it lies out of the view.
    const contrast = (x, y) => {
      const [left, right] = span(corner[0] + x);
      const [top, bottom] = span(corner[1] + y);
      if (left < 0 || top < 0 || right > big.width || bottom > big.height) return null;
      let darkest = 1;
      for (let v = top; v < bottom; ++v)
        for (let u = left; u < right; ++u) darkest = Math.min(darkest, luminance(big.pixels, 3 * (v * big.width + u)));
      return (field + 0.05) / (darkest + 0.05);
    };
    let rectangles = 0;
    let faint = 0;
    let first = '';
    for (let y = 0; y < small.height; ++y)
      for (let x = 0; x < fieldRight; ++x) {
        if (!black(x, y) || black(x - 1, y) || black(x, y - 1)) continue;
        const sides = {top: [], bottom: [], left: [], right: []};
        for (let i = 0; i < 15; ++i) sides.top.push([x + i, y]), sides.bottom.push([x + i, y + 9]);
        for (let j = 0; j < 10; ++j) sides.left.push([x, y + j]), sides.right.push([x + 14, y + j]);
        // Where another rectangle overlaps it, its inside covers part of a side: what is left is
        // what is asked.
        const ratios = Object.entries(sides).map(([side, points]) => [side, points.filter(([u, v]) => black(u, v))
                                                                               .map(([u, v]) => contrast(u, v))]);
        if (ratios.some(([, values]) => values.includes(null))) continue;
        ++rectangles;
        const lost = ratios.filter(([, values]) => Math.min(...values) < 2);
        if (lost.length > 0 && faint++ === 0)
          first = `, the first at ${x}, ${y} (its ${lost[0][0]} ${Math.min(...lost[0][1]).toFixed(2)}:1)`;
      }
    check(rectangles >= 10, `at ${name}, only ${rectangles} rectangles are wholly in view`);
    check(faint === 0, `at ${name}, ${faint} of the ${rectangles} rectangles in view have a side less than 2:1 darker ` +
          `than the field${first}`);
  };
  for (const scale of [0.5, 0.58, 0.67, 0.75, 0.8, 0.9, 1.1, 1.25, 1.5, 2, 2.5, 3, 4]) {
    check_(`each side dark at a device scale of ${scale}`, {needs: ['deviceScale', 'screenshot'], page: {deviceScale: scale}},
           (ctx) => sidesShow(ctx, `scale ${scale}`, scale, async () => {}));
  }
  for (const level of [-3, -2, -1, 1, 2, 3, 4]) {
    const percent = Math.round(100 * 1.2 ** level);
    check_(`each side dark zoomed to ${percent} %`, {needs: ['zoom', 'screenshot']},
           (ctx) => sidesShow(ctx, `${percent} %`, 1.2 ** level, () => ctx.page.zoom(level)));
  }
  // Zoomed out, a press that draws without erasing (RUN's lines, filled) reaches the view too.
  check_('RUN shown zoomed out', {needs: ['deviceScale'], page: {deviceScale: 0.67}}, async ({page, open}) => {
    await open();
    const view = () => page.evaluate(() => new Promise((drawn) => requestAnimationFrame(() => requestAnimationFrame(drawn)))
      .then(() => {
        const zoomed = document.querySelector('.form .zoomed');
        if (!zoomed) return 'none';
        const copy = document.createElement('canvas');
        [copy.width, copy.height] = [zoomed.width, zoomed.height];
        const context = copy.getContext('2d');
        context.drawImage(zoomed, 0, 0);
        return Array.from(context.getImageData(0, 0, copy.width, copy.height).data).filter((value) => value === 0).length;
      }));
    await enter(page, 'in1', '40');
    await page.click('#Button1');
    await enter(page, 'in2', '5');
    await page.click('#Button3');
    await verdictIs(page, 'out2', 'ok', 'zoomed out, 5 points');
    const before = await view();
    await page.click('#Button4');
    const after = await view();
    check(before !== 'none' && after > before, `zoomed out, RUN left the view's black at ${before}, now ${after}`);
  });

  // A zoom changed over a drawing is followed, out and back: at 100 % again the view is the
  // surface's pixels, one for one.
  check_('a drawing zoomed out to 69 % and back', {needs: ['zoom', 'screenshot']}, async (ctx) => {
    const {page, shots, engine} = ctx;
    await sidesShow(ctx, '69 % after START', 1.2 ** -2, () => page.zoom(-2), true);
    await page.zoom(0);
    await page.evaluate(() => new Promise((drawn) => requestAnimationFrame(() => requestAnimationFrame(drawn))));
    const small = readShot(await fieldShot(page, shots, `${engine}-zoom-back`));
    const big = pngToShot(path.join(shots, `${engine}-zoom-back.png`));
    const [left, top] = await page.evaluate(() => {
      const box = document.querySelector('.form .surface').getBoundingClientRect();
      return [Math.round(box.left), Math.round(box.top)];
    });
    let differing = 0;
    for (let y = 0; y < small.height; ++y)
      for (let x = 0; x < fieldRight; ++x)
        if ([0, 1, 2].some((c) => big.pixels[3 * ((top + y) * big.width + left + x) + c] !==
                                  small.pixels[3 * (y * small.width + x) + c])) ++differing;
    check(differing === 0, `zoomed back to 100 %, ${differing} pixels of the field are not the surface's`);
  });

  // A view 390 pixels wide, a phone's or a narrow window's: the page keeps its size and scrolls.
  // Its first view shows the first entry and START whole, and the field's left edge is a scroll
  // to the left away.
  const view = (page) => page.evaluate(() => ({left: visualViewport.pageLeft, top: visualViewport.pageTop,
                                                width: visualViewport.width, height: visualViewport.height}));
  const inView = (page, selector) => page.evaluate((chosen) => {
    const box = document.querySelector(chosen).getBoundingClientRect();
    const [left, top] = [visualViewport.pageLeft, visualViewport.pageTop];
    return box.left + scrollX >= left && box.top + scrollY >= top && box.right + scrollX <= left + visualViewport.width &&
           box.bottom + scrollY <= top + visualViewport.height;
  }, selector);
  async function firstViewShowsControls(page, what) {
    await focusGoesTo(page, 'in1', `the start ${what}`);
    const first = await view(page);
    for (const id of ['in1', 'Button1'])
      check(await inView(page, `#${id}`), `${what} the first view (${first.left}..${first.left + first.width} x ` +
            `${first.top}..${first.top + first.height}) does not show ${id} whole`);
    await page.evaluate(() => scrollTo(0, 0));
    const scrolled = await view(page);
    const edge = await page.evaluate(() => document.querySelector('.form .surface').getBoundingClientRect().left + scrollX);
    check(scrolled.left <= edge,
          `${what} a scroll to the left shows the view from ${scrolled.left}, not the field's left edge at ${edge}`);
  }
  check_('a narrow window first shows the controls', {needs: ['narrow'], page: {narrow: true}}, async ({page, open}) => {
    await open();
    await firstViewShowsControls(page, 'in a narrow window');
  });

  // On a 390 x 844 touch screen the same, and taps reach every control, and the error box, long
  // as an entry's text makes it, is wholly in what the user sees.
  check_('on a 390 x 844 touch screen', {needs: ['phone'], page: {phone: true}}, async ({page, open, shots, engine}) => {
    await open();
    await firstViewShowsControls(page, 'on a phone');
    await page.tap('#in1');
    await page.press('Control+A');
    await page.type('abc'.repeat(40));
    await page.tap('#Button1');
    await boxComes(page, 'a long count that is no number');
    const shown = await view(page);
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
