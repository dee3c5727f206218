'use strict';
// What a person does on the page and what the checks wait for, on an engine's page
// (engines.js). A check that fails throws a Failure, which the run prints as its message alone,
// and a fault of the test itself with its stack.
class Failure extends Error {}
function check(condition, message) {
  if (!condition) throw new Failure(message);
}

const sleep = (ms) => new Promise((done) => setTimeout(done, ms));
// Polls a function in the page until it gives a true value, or fails saying what was awaited.
// A page that is navigating (a reload) cannot be asked: it is asked again.
async function until(page, fn, what, ms = 5000, ...args) {
  let value;
  let trouble = '';
  const ask = () => page.evaluate(fn, ...args).catch((error) => { trouble = `; asking it: ${error.message.split('\n')[0]}`; });
  for (const start = Date.now(); !(value = await ask()); await sleep(50))
    check(Date.now() - start < ms, `${what} within ${ms / 1000} s${trouble}`);
  return value;
}
// The same for a test of the page's state on the node side.
async function untilTrue(probe, what, ms = 5000) {
  let trouble = '';
  const ask = () => probe().catch((error) => { trouble = `; asking it: ${error.message.split('\n')[0]}`; });
  for (const start = Date.now(); !(await ask()); await sleep(50)) check(Date.now() - start < ms, `${what} within ${ms / 1000} s${trouble}`);
}

// A control's id, "box OK" for a button of the error box, or "nothing".
const focused = (page) => page.evaluate(() => {
  const element = document.activeElement;
  if (!element || element === document.body) return 'nothing';
  if (element.closest('dialog')) return `box ${element.tagName === 'BUTTON' ? element.textContent : element.tagName}`;
  return element.id || element.tagName;
});

// The focus goes to expected after a step, within two seconds (the box takes it back a moment
// after it strays, and a loaded machine may take a while).
async function focusGoesTo(page, expected, step) {
  let now;
  for (const start = Date.now(); (now = await focused(page)) !== expected && Date.now() - start < 2000;) await sleep(20);
  check(now === expected, `after ${step} the focus is on ${now}, not ${expected}`);
}

const textOf = (page, id) => page.evaluate((name) => document.getElementById(name).textContent, id);
const valueOf = (page, id) => page.evaluate((name) => document.getElementById(name).value, id);
// The verdict comes within two seconds.
async function verdictIs(page, id, expected, step) {
  for (const start = Date.now(); await textOf(page, id) !== expected && Date.now() - start < 2000;) await sleep(20);
  const said = await textOf(page, id);
  check(said === expected, `${step} gives "${said}" in ${id}, not "${expected}"`);
}
// A click in an entry, all of its text chosen, and text typed over it.
async function enter(page, id, text) {
  await page.click(`#${id}`);
  await page.press('Control+A');
  await page.type(text);
}
// Text put on the clipboard and pasted over an entry's text with Ctrl+V, as a person does.
async function paste(page, id, text) {
  await page.clip(text);
  await page.click(`#${id}`);
  await page.press('Control+A', 'Control+V');
}
// Each entry's START button.
const startFor = {in1: 'Button1', in2: 'Button3'};

// The error box: whether it is up, and its title and message.
const boxUp = (page) => page.evaluate(() => !!document.querySelector('dialog.error-box[open]'));
const boxGone = (page) => page.evaluate(() => !document.querySelector('dialog.error-box'));
const boxSays = (page) => page.evaluate(() => ['.title', '.message'].map((part) =>
  document.querySelector(`dialog.error-box ${part}`).textContent));
async function boxComes(page, what) {
  await until(page, () => !!document.querySelector('dialog.error-box[open]'), `${what} brought up no error box`);
}
async function boxGoes(page, what) {
  await until(page, () => !document.querySelector('dialog.error-box'), `${what} did not close the box`, 2000);
}
// The message of a count that is no number: the entry's text between the isolates U+2068 and
// U+2069, which take no room.
const notANumber = (text) => `'\u2068${text}\u2069' is not a valid integer value.`;

module.exports = {Failure, check, sleep, until, untilTrue, focused, focusGoesTo, textOf, valueOf, verdictIs, enter, paste,
                  startFor, boxUp, boxGone, boxSays, boxComes, boxGoes, notANumber};
