'use strict';
// Accessibility: what assistive tools are told, as the engine's accessibility tree has it (the
// names the Linux build gives AT-SPI, the verdicts described by their text, the field hidden
// from them), and axe-core's rules at each state of the page.
const fs = require('fs');
const {inEveryEngine} = require('./harness.js');
const {check, until, focusGoesTo, verdictIs, enter, boxComes} = require('./steps.js');

// axe-core's rules of every impact, run on the page as it stands: none may be broken. Its
// script is given to the page through the driver, which the page's policy (no inline script)
// does not stop, and so the console sees no refusal.
const axeSource = fs.readFileSync(require.resolve('axe-core/axe.min.js'), 'utf8');
async function axeFindsNothing(page, state) {
  if (!await page.evaluate(() => 'axe' in window)) await page.evaluateSource(axeSource);
  const found = await page.evaluate(async () => {
    const {violations} = await window.axe.run(document, {resultTypes: ['violations']});
    return violations.map((v) => `${v.id} (${v.impact}) at ${v.nodes.map((n) => n.target.join(' ')).join(', ')}`);
  });
  check(found.length === 0, `axe-core finds, ${state}: ${found.join('; ')}`);
  // axe-core lets a page without one pass when it takes something as large as the form for a
  // modal box: the page's one top heading that is not hidden is counted here.
  const headings = await page.evaluate(() => [...document.querySelectorAll('h1, [role="heading"][aria-level="1"]')]
    .filter((heading) => !heading.closest('[hidden]') && getComputedStyle(heading).display !== 'none').map((heading) => heading.textContent));
  check(headings.length === 1, `${state}, the page has ${headings.length} top headings, not one: ${headings.join(', ')}`);
}
async function toldAs(page, selector, role, name, description = '') {
  const told = await page.accessibilityTree(selector);
  const meant = `${role} "${name}" "${description}"`;
  check(told === meant, `assistive tools are told ${selector} is ${told}, not ${meant}`);
}

inEveryEngine((check_) => {
  check_('the names assistive tools are told', {needs: ['accessibilityTree']}, async ({page, open}) => {
    await open();
    const told = [['#in1', 'textbox', '矩形數30-50'], ['#in2', 'textbox', '點數2-5'],
                  ['#Button1', 'button', 'START'], ['#Button2', 'button', 'END'],
                  ['#Button3', 'button', 'START'], ['#Button4', 'button', 'RUN'],
                  ['#out1', 'status', 'Rectangle count verdict'], ['#out2', 'status', 'Point count verdict']];
    for (const [selector, role, name] of told) await toldAs(page, selector, role, name);
    const field = await page.accessibilityTree('.form .surface');
    check(field === 'hidden', `assistive tools are told the field is ${field}`);
    await enter(page, 'in1', '40');
    await page.click('#Button1');
    await verdictIs(page, 'out1', 'ok', '40');
    await toldAs(page, '#out1', 'status', 'Rectangle count verdict', 'ok');
    await page.click('#Button2');
    await focusGoesTo(page, 'start-again', 'END');
    await toldAs(page, '#start-again', 'button', 'Start it again');
  });

  // The first view; after START 40, five points and RUN; with the error box up; after END.
  check_('axe-core finds nothing at each state', {}, async ({page, open}) => {
    await open();
    await axeFindsNothing(page, 'on the first view');
    await page.type('40');
    await page.press('Tab', 'Space');
    await verdictIs(page, 'out1', 'ok', 'START 40');
    await page.press('Tab', 'Tab', 'Tab');
    await page.type('5');
    await page.press('Shift+Tab', 'Enter', 'Tab', 'Tab', 'Enter');
    await verdictIs(page, 'out2', 'ok', 'START 5');
    await axeFindsNothing(page, 'after START 40, five points and RUN');
    await enter(page, 'in1', 'abc');
    await page.click('#Button1');
    await boxComes(page, 'abc');
    await axeFindsNothing(page, 'with the error box up');
    await page.press('Enter');
    await until(page, () => !document.querySelector('dialog.error-box'), 'Enter did not close the box');
    await page.click('#Button2');
    await focusGoesTo(page, 'start-again', 'END');
    await axeFindsNothing(page, 'after END');
  });
});
