'use strict';
// The error box: a count that is no number brings up a modal box with the entry's text as it
// stands, which keeps the focus and holds the form until it is closed, each way it closes; one
// box for a burst of presses; a press as soon as it closed is taken; the quoted text isolated.
const {inEveryEngine} = require('./harness.js');
const {check, sleep, focused, focusGoesTo, enter, paste, startFor, boxSays, boxComes, boxGoes, notANumber} =
  require('./steps.js');

// Entries that are no number, with markup, quotes and control characters in them, typed or
// pasted: [entry, how the text gets there, the text, how the box is closed].
const oddEntries = [
  ['in1', 'type', '<img src=x onerror="window.scatterInjected=1">', 'Enter'],
  ['in2', 'paste', '</p><script>window.scatterInjected=2</script><b>5', 'Escape'],
  ['in1', 'paste', `'40' "40" \`40\``, 'OK'],
  ['in2', 'type', '&lt;5&gt; &amp; &#53;', 'Space'],
  ['in1', 'paste', '4\t0\u0007\u001b[31m\u007f', 'Enter'],
  ['in2', 'paste', '\u202e5\u200b\u0000 5', 'OK']
];
const closeBox = (page, how) => (how === 'OK' ? page.click('dialog.error-box button') : page.press(how));

// How many error boxes the page has made since the last call.
const boxesMade = (page) => page.evaluate(() => {
  if (window.boxWatch === undefined) {
    window.boxWatch = 0;
    new MutationObserver((changes) => {
      for (const change of changes)
        for (const node of change.addedNodes)
          if (node.matches && node.matches('dialog.error-box')) ++window.boxWatch;
    }).observe(document.body, {childList: true});
  }
  const made = window.boxWatch;
  window.boxWatch = 0;
  return made;
});

inEveryEngine((check_) => {
  // Each box's message is exactly the text, with nothing made of it and nothing of it run; the
  // box holds its title, message and OK alone, Tab and Shift+Tab keep the focus on OK, and
  // assistive tools, where the engine tells what they are told, get the text as a page's text
  // is read: each run of white space one space.
  for (const [entry, how, text, close] of oddEntries) {
    const shown = JSON.stringify(text);
    const needs = how === 'paste' ? ['clip', ...(text.includes('\0') ? ['clipKeepsNul'] : [])] : [];
    check_(`the box for ${how === 'type' ? 'typed' : 'pasted'} ${shown}, closed by ${close}`, {needs},
           async ({page, open}) => {
             await open();
             if (how === 'type') await enter(page, entry, text);
             else await paste(page, entry, text);
             const held = await page.evaluate((id) => document.getElementById(id).value, entry);
             check(held === text, `${how === 'type' ? 'typing' : 'pasting'} ${shown} leaves ${JSON.stringify(held)}`);
             await page.click(`#${startFor[entry]}`);
             await boxComes(page, shown);
             await focusGoesTo(page, 'box OK', `the box for ${shown} opened`);
             const message = notANumber(text);
             const said = (await boxSays(page))[1];
             check(said === message, `for ${shown} the box says ${JSON.stringify(said)}`);
             const parts = await page.evaluate(() => document.querySelectorAll('dialog.error-box[open] *').length);
             check(parts === 3, `for ${shown} the box holds ${parts} elements, not its title, message and OK`);
             if (page.accessibilityTree) {
               const told = await page.accessibilityTree('dialog.error-box');
               const meant = `alertdialog "scatter" "${message.replace(/[ \t\n\f\r]+/g, ' ')}"`;
               check(told === meant, `assistive tools are told the box is ${told}, not ${meant}`);
             }
             await page.press('Tab');
             await focusGoesTo(page, 'box OK', 'Tab in the box');
             await page.press('Shift+Tab');
             await focusGoesTo(page, 'box OK', 'Shift+Tab in the box');
             await closeBox(page, close);
             await boxGoes(page, `${close} for ${shown}`);
             await focusGoesTo(page, startFor[entry], `${close} closed the box`);
             await sleep(100);
             check(await page.evaluate(() => typeof window.scatterInjected) === 'undefined', 'an entry\'s text ran as a script');
           });
  }

  // A count that is no number: the box, modal, titled scatter, its OK drawn as the form's
  // buttons are, not as the engine's own button. A click on END or START behind it does nothing
  // and leaves the focus in the box (Firefox gives it to the <dialog> itself on a click outside
  // it, where Chromium and WebKit leave it on OK), and Tab then takes it to OK; Enter closes it
  // with the focus back on START, and so do Space, after another click behind it, and Escape.
  check_('the box holds the form until it is closed', {}, async ({page, open}) => {
    await open();
    await page.click('#in1');
    await page.press('Control+A');
    await page.type('abc');
    await page.press('Tab', 'Space');
    await boxComes(page, 'abc');
    await focusGoesTo(page, 'box OK', 'the box for abc opened');
    const [title, message] = await boxSays(page);
    check(message === notANumber('abc'), `the box says ${JSON.stringify(message)}`);
    check(title === 'scatter', `the box is titled "${title}"`);
    const looks = await page.evaluate(() => ['dialog.error-box button', '#Button1'].map((selector) => {
      const style = getComputedStyle(document.querySelector(selector));
      return ['color', 'backgroundColor', 'borderTopStyle', 'borderTopWidth', 'borderTopColor', 'borderTopLeftRadius']
        .map((property) => style[property]).join(' ');
    }));
    check(looks[0] === looks[1], `the box's OK is drawn in ${looks[0]}, not as the form's buttons: ${looks[1]}`);
    await boxesMade(page);
    await page.click('#Button2');
    check(await page.evaluate(() => !!document.querySelector('.form')), 'END worked past the error box');
    await page.click('#Button1');
    await sleep(100);
    const made = await boxesMade(page);
    check(made === 0 && await page.evaluate(() => document.querySelectorAll('dialog.error-box').length) === 1,
          `START behind the box made ${made} more boxes`);
    const kept = await focused(page);
    check(kept.startsWith('box '), `after a click on END behind the box the focus is on ${kept}, outside the box`);
    await page.press('Enter');
    await boxGoes(page, 'Enter');
    await focusGoesTo(page, 'Button1', 'Enter closed the box');
    await page.press('Enter');
    await boxComes(page, 'Enter on START');
    await page.click('#Button2');
    await page.press('Tab');
    await focusGoesTo(page, 'box OK', 'a click behind the box and Tab');
    await page.click('#Button2');
    await page.press('Space');
    await boxGoes(page, 'Space after a click behind the box');
    await focusGoesTo(page, 'Button1', 'Space closed the box');
    await page.press('Enter');
    await boxComes(page, 'Enter on START');
    await page.press('Escape');
    await boxGoes(page, 'Escape');
    await focusGoesTo(page, 'Button1', 'Escape closed the box');
  });

  // A double click on START, or Enter pressed on it again and again before the page has shown
  // the first press's box, gives one box: the presses behind the failing one are held.
  for (const [burst, needs, press] of [['a double click', [], (page) => page.dblclick('#Button1')],
                                       ['five queued Enter presses', ['pressAtOnce'], (page) => page.pressAtOnce('Enter', 5)]]) {
    check_(`one box for ${burst} on START`, {needs}, async ({page, open}) => {
      await open();
      await enter(page, 'in1', 'abc');
      await page.evaluate(() => document.getElementById('Button1').focus());
      await boxesMade(page);
      await press(page);
      await boxComes(page, `${burst} on START`);
      await sleep(200);
      const made = await boxesMade(page);
      check(made === 1, `${burst} on START made ${made} error boxes`);
    });
  }

  // A press made as soon as the box is closed is taken: the form is let go as the box closes,
  // not a task later, when the dialog's close event comes. The box is closed by Enter, by Escape
  // or by a click on OK, the focus is back on START, and Enter, sent without waiting for the
  // close, presses START again. A click's button goes down first, and comes up with the Enter.
  // Where the driver cannot send two inputs without waiting for the first, the Enter follows
  // the close at once.
  check_('a press as soon as the box closed is taken', {}, async ({page, open, can}) => {
    const closings = [
      ['Enter', {close: () => page.press('Enter')}],
      ['Escape', {close: () => page.press('Escape')}],
      ['a click on OK', {ready: () => page.pointer('dialog.error-box button', 'down'),
                         close: () => page.pointer(null, 'up')}]
    ];
    await open();
    await enter(page, 'in1', 'abc');
    const rounds = 4 * closings.length;
    for (let round = 1; round <= rounds; ++round) {
      const [how, {ready = async () => {}, close}] = closings[(round - 1) % closings.length];
      await page.evaluate(() => document.getElementById('Button1').focus());
      await page.press('Enter');
      await boxComes(page, `Enter on START (round ${round} of ${rounds})`);
      await ready();
      await boxesMade(page);
      if (can('pressAtOnce')) await Promise.all([close(), page.press('Enter')]);
      else await close().then(() => page.press('Enter'));
      await sleep(100);
      const made = await boxesMade(page);
      check(made === 1, `Enter on START as soon as its box was closed by ${how} made ${made} boxes, not one (round ${round} of ${rounds})`);
      await page.click('dialog.error-box button');
      await boxGoes(page, 'OK');
    }
  });

  // An entry of U+202E and 04 shows 40; in the box, the quoted text is isolated, so the rest of
  // the message still reads left to right.
  check_('the quoted text isolated', {}, async ({page, open}) => {
    await open();
    await enter(page, 'in1', '\u202e04');
    await page.click('#Button1');
    await boxComes(page, 'U+202E 04');
    const said = (await boxSays(page))[1];
    check(said === notANumber('\u202e04'), `the box says ${JSON.stringify(said)}`);
    // Where each of the quote marks and the "is" after them is drawn.
    const [first, second, is] = await page.evaluate(() => {
      const text = document.querySelector('dialog.error-box .message').firstChild;
      const at = (offset) => {
        const range = document.createRange();
        range.setStart(text, offset);
        range.setEnd(text, offset + 1);
        return range.getBoundingClientRect();
      };
      const value = text.data;
      return [0, value.indexOf("'", 1), value.indexOf(' is') + 1].map(at).map((r) => [r.left, r.right]);
    });
    check(first[1] <= second[0] && second[1] <= is[0],
          `the message is not drawn in its order: quotes at ${first} and ${second}, "is" at ${is}`);
  });
});
