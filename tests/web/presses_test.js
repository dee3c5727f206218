'use strict';
// Presses and the field: START 40, five points and RUN from the keyboard, the Linux build's
// presses with the fields they draw the Linux build's, a paste, the verdicts' faces, and END.
const fs = require('fs');
const path = require('path');
const {inEveryEngine} = require('./harness.js');
const hooks = require('./hooks.js');
const {judge, discs, fieldShot, numbersDrawn, fortyDrawn} = require('./field.js');
const {check, until, focusGoesTo, textOf, valueOf, verdictIs, enter, paste, boxComes, boxGoes, notANumber, boxSays} =
  require('./steps.js');

// The fields the Linux build draws for the same presses (linux_field.sh makes them).
const linuxFields = ['joined', 'black', 'added', 'again', 'over'];

inEveryEngine((check_) => {
  // With the keyboard alone, as in the x11 test: START 40, five points, RUN. Each rectangle goes
  // to the canvas as fills of one colour, none as a copy: 5 (its sides and its inside), up to 16
  // where another overlaps it; the field shows that every one of them got there, over the erase.
  check_('START 40, five points and RUN from the keyboard', {}, async ({page, open, engine, shots}) => {
    await open();
    await focusGoesTo(page, 'in1', 'the start');
    await page.type('40');
    const before = await hooks.drawn(page);
    await page.press('Tab', 'Space');
    await verdictIs(page, 'out1', 'ok', 'START 40');
    const after = await hooks.drawn(page);
    const [copies, fills] = [after.copies - before.copies, after.fills - before.fills];
    check(copies === 0 && fills >= 5 * 40 && fills <= 16 * 40,
          `START 40 reached the canvas in ${copies} copies and ${fills} fills, not in 200 to 640 fills`);
    await fortyDrawn(page, shots, `${engine}-forty`);
    await page.press('Tab', 'Tab', 'Tab');
    await page.type('5');
    await page.press('Enter');
    const entered = await fieldShot(page, shots, `${engine}-entered`);
    check(judge('whole-field', path.join(shots, `${engine}-forty.ppm`), entered) === '0', 'Enter in an entry drew');
    check(await textOf(page, 'out2') === '', 'Enter in an entry gave a verdict');
    await page.press('Shift+Tab', 'Enter');
    await verdictIs(page, 'out2', 'ok', 'START 5');
    const points = await fieldShot(page, shots, `${engine}-points`);
    const centres = discs(points);
    check(centres.length === 5, `5 points drew ${centres.length} discs`);
    numbersDrawn(entered, points, centres);
    await page.press('Tab', 'Tab', 'Enter');
    check(judge('lines', await fieldShot(page, shots, `${engine}-joined`)) === '5', 'RUN did not join the 5 points');
  });

  // The presses the Linux build is given too (tests/e2e/drive.sh): START 40, five points, RUN;
  // 29, then a count that is no number, its box closed, then 30 and RUN; then on the field that
  // holds that drawing three more points and RUN, and a START of 45 over all of it, which leaves
  // no disc of before; then four point STARTs of 5, whose last 4 stands over a rectangle's ink.
  check_('the Linux build\'s presses', {}, async ({page, open, engine, shots}) => {
    await open();
    const shot = (name) => fieldShot(page, shots, `${engine}-${name}`);
    await enter(page, 'in1', '40');
    await page.click('#Button1');
    await verdictIs(page, 'out1', 'ok', 'START 40');
    await enter(page, 'in2', '5');
    await page.click('#Button3');
    await verdictIs(page, 'out2', 'ok', 'START 5');
    await page.click('#Button4');
    check(judge('lines', await shot('joined')) === '5', 'RUN did not join the 5 points');
    await enter(page, 'in1', '29');
    await page.click('#Button1');
    await verdictIs(page, 'out1', '錯誤', '29');
    check(judge('empty', await shot('rejected')) === 'yes', '29 drew rectangles');
    await enter(page, 'in1', 'abc');
    await page.click('#Button1');
    await boxComes(page, 'abc');
    check((await boxSays(page))[1] === notANumber('abc'), `the box for abc says ${JSON.stringify(await boxSays(page))}`);
    await page.press('Enter');
    await boxGoes(page, 'Enter');
    await enter(page, 'in1', '30');
    await page.click('#Button1');
    await page.click('#Button4');
    await verdictIs(page, 'out1', 'ok', '30 after the error box');
    await shot('black');
    await enter(page, 'in2', '3');
    await page.click('#Button3');
    await verdictIs(page, 'out2', 'ok', '3 points over the drawing');
    await page.click('#Button4');
    await shot('added');
    await enter(page, 'in1', '45');
    await page.click('#Button1');
    await verdictIs(page, 'out1', 'ok', '45 over the drawing');
    const left = discs(await shot('again')).length;
    check(left === 0, `START 45 over the drawing left ${left} discs of before`);
    for (const time of [1, 2, 3, 4]) {
      await enter(page, 'in2', '5');
      await page.click('#Button3');
      await verdictIs(page, 'out2', 'ok', `5 points, time ${time} of 4`);
    }
    await shot('over');
  });

  // Those fields are the Linux build's, pixel for pixel, the points' numbers too: the page draws
  // them from the Linux build's own glyphs.
  check_('the fields are the Linux build\'s', {}, async ({engine, shots, skip}) => {
    const missing = linuxFields.filter((name) => !fs.existsSync(path.join(shots, `linux-${name}.ppm`)));
    if (missing.length > 0)
      return skip(`no Linux build's ${missing.join(', ')} field in ${shots} to compare with (linux_field.sh makes them)`);
    for (const name of linuxFields) {
      const own = path.join(shots, `${engine}-${name}.ppm`);
      check(fs.existsSync(own), `no ${own}: the Linux build's presses did not get that far`);
      const differences = judge('whole-field', own, path.join(shots, `linux-${name}.ppm`));
      check(differences === '0', `${name}: the page and the Linux build differ in ${differences} field pixels`);
    }
  });

  // A paste keeps what comes before its first line break: a real Ctrl+V, whose default the page
  // must stop, of the clipboard's text.
  check_('a paste keeps its first line', {needs: ['clip']}, async ({page, open}) => {
    await open();
    await paste(page, 'in1', '29\nabc');
    const pasted = await valueOf(page, 'in1');
    check(pasted === '29', `pasting "29", a line break and "abc" leaves "${pasted}"`);
  });

  // Every glyph of the verdicts and the entries' texts drawn by the page's own face, by the
  // PostScript names in the faces' name tables: the Kai subset keeps its own, and the sans subset
  // has a name of its own, since "Liberation" is a reserved name.
  check_('the verdicts and entries drawn by the page\'s faces', {needs: ['fontsOf']}, async ({page, open}) => {
    const [kai, sans] = ['ZenKai-Medium', 'ScatterSans-Regular'];
    const drawnWith = async (id, face) => {
      const fonts = await page.fontsOf(`#${id}`);
      const text = await page.evaluate((name) => {
        const element = document.getElementById(name);
        return element.tagName === 'INPUT' ? element.value : element.textContent;
      }, id);
      const glyphs = fonts.reduce((sum, font) => sum + font.glyphCount, 0);
      check(fonts.length > 0 && fonts.every((font) => font.isCustomFont && font.postScriptName === face) &&
            glyphs === [...text].length,
            `${id} ("${text}") is drawn with ${JSON.stringify(fonts)}, not ${[...text].length} glyphs of ${face}`);
    };
    await open();
    for (const [id, face] of [['Label1', kai], ['Label2', kai], ['Button1', sans], ['Button4', sans]]) await drawnWith(id, face);
    for (const [count, verdict] of [['40', 'ok'], ['29', '錯誤']]) {
      await enter(page, 'in1', count);
      await page.click('#Button1');
      await verdictIs(page, 'out1', verdict, count);
      await drawnWith('out1', kai);
      await drawnWith('in1', sans);
    }
  });

  // END, clicked or pressed: the form goes, the page says the program has ended, the focus is on
  // the button that starts it again, and a click that reaches the program after its end runs
  // nothing. Enter on that button starts the program again, the focus in the first entry.
  for (const [how, end] of [['clicked', (page) => page.click('#Button2')],
                            ['from the keyboard', async (page) => {
                              await page.press('Tab', 'Tab');
                              await focusGoesTo(page, 'Button2', 'Tab and Tab from the first entry');
                              await page.press('Enter');
                            }]]) {
    check_(`END ${how}`, {}, async ({page, open}) => {
      await open();
      const ids = await page.evaluate(() => Array.from(document.querySelectorAll('.form button'), (button) => button.id));
      check(ids.length === 4, `the form has ${ids.length} buttons`);
      const count = async () => { const {copies, fills} = await hooks.drawn(page); return copies + fills; };
      const before = await count();
      await end(page);
      await until(page, () => { const ended = document.getElementById('ended'); return ended && !ended.hidden; },
                  'the page did not say the program ended after END');
      check(await page.evaluate(() => document.querySelectorAll('.form').length) === 0, 'the form is still on the page after END');
      check((await textOf(page, 'ended')).includes('The program has ended'), 'the page does not say the program has ended');
      await focusGoesTo(page, 'start-again', 'END');
      await hooks.clickEveryElement(page);
      check(await count() === before, 'a handler ran after END');
      check(await page.evaluate(() => document.querySelectorAll('dialog').length) === 0, 'a box came after END');
      await page.press('Enter');
      await until(page, () => !!document.querySelector('.form:not([hidden])'), 'Start it again brought no form', 20000);
      await focusGoesTo(page, 'in1', 'the program started again');
    });
  }
});
