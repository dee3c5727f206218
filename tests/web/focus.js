'use strict';
// Where the focus is on the page, for browser_test.js (a playwright page) and engine_checks.js (an
// engine's driver): either gives evaluate(fn). A focus that does not come where it should fails
// with a Failure, which both tests throw for their own checks too, so that they print its
// message alone and a fault of the test itself with its stack.

class Failure extends Error {}
function check(condition, message) {
  if (!condition) throw new Failure(message);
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
  for (const start = Date.now(); (now = await focused(page)) !== expected && Date.now() - start < 2000;)
    await new Promise((done) => setTimeout(done, 20));
  check(now === expected, `after ${step} the focus is on ${now}, not ${expected}`);
}

module.exports = {Failure, check, focused, focusGoesTo};
