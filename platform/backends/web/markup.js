// The web backend's part that runs before its program is in, from the page's start (the build
// puts it into the site's start.js, after app/web/start.js): the form's markup (form.html, made
// ahead from the program's own form) shown as soon as the faces are in, the presses and pastes
// made on it kept for the program, and the test hooks.
//
// start.js and the backend meet in Module.backend alone:
//   show()     start.js, once the stylesheet and the faces are in: shows the markup, with the
//              focus where the program's first focus goes; gives a promise of the frame that
//              shows it drawn (or null, without markup), which the program's start waits for
//   hide()     start.js, when the program did not load: the form, which it would have run, goes
//   started()  start.js, once the program has run: the presses and pastes kept are its now
//   focusGiven true once show() has given the first focus (page.js then leaves it)
//   pasted     set by page.js once the program shows its form: what an entry keeps of a paste
//   test       window.scatterTest, there only when the page is opened with ?test: when the first
//              frame with the form was drawn (firstFrame), when the program was ready (ready),
//              and how many parts of the surface page.js copied to the canvas (blits) and how
//              many rectangles it filled (fills); and, given as ?test&patience=SECONDS, how long
//              start.js waits for the program before it says it did not load (patience, or null
//              for the time the page states)
Module.backend = (function () {
  var backend = {focusGiven: false, pasted: null, test: null};
  var query = new URLSearchParams(location.search);
  if (query.has('test')) {
    backend.test = window.scatterTest = {firstFrame: undefined, ready: undefined, blits: 0, fills: 0,
                                         patience: Number(query.get('patience')) || null};
  }

  function markup() { return document.querySelector('#scatter .form'); }

  backend.show = function () {
    var form = markup();
    if (!form) return null;
    // The page's policy allows no style attribute in its HTML: the markup carries each element's
    // style as data, set from here as the program sets its own.
    [form].concat(Array.from(form.querySelectorAll('[data-style]'))).forEach(function (element) {
      element.style.cssText = element.getAttribute('data-style');
      element.removeAttribute('data-style');
    });
    var canvas = form.querySelector('canvas');
    var context = canvas.getContext('2d');
    context.fillStyle = form.style.backgroundColor;
    context.fillRect(0, 0, canvas.width, canvas.height);
    form.hidden = false;
    var first = form.querySelector('input:not([tabindex="-1"]), button:not([tabindex="-1"])');
    if (first) {
      first.focus({preventScroll: true});
      backend.focusGiven = true;
    }
    // A view narrower than the form (a phone's) first shows its right part, where the controls
    // are, with the field's right part beside them: the rest of the field is a scroll to the left.
    var view = document.documentElement;
    if (view.scrollWidth > view.clientWidth) window.scrollTo(view.scrollWidth - view.clientWidth, 0);
    // The program starts once this frame is drawn, not in the same task, which would hold the
    // frame back by the whole of its start; should no frame come (a page in the background), in
    // a tenth of a second all the same.
    return new Promise(function (drawn) {
      requestAnimationFrame(function () { setTimeout(drawn, 0); });
      setTimeout(drawn, 100);
    }).then(function () {
      if (backend.test && backend.test.firstFrame === undefined) backend.test.firstFrame = performance.now();
    });
  };

  backend.hide = function () {
    var form = markup();
    if (form) form.hidden = true;
    waitsNoMore();
  };

  // What a person does to the form before the program has taken it over is kept, in order: a
  // press of a button (a click, or Enter or Space on it), each with the entries' texts as they
  // were at its press, and a paste, which the program's rule takes once it is in.
  var ready = false;
  var kept = [];
  function entries() {
    return Array.from(document.querySelectorAll('.form input'), function (entry) { return [entry, entry.value]; });
  }
  document.addEventListener('click', function (event) {
    var button = event.target instanceof Element && event.target.closest('.form button');
    if (ready || !button) return;
    kept.push({button: button, entries: entries()});
    waits(button);
  });

  // A press that waits for the program says so: its button stays pressed, described by the
  // page's line that the program is still loading (#waiting, a live region, which assistive
  // tools read out as it shows), until the program is in or the page gives up on it.
  function waitingLine() { return document.querySelector('#waiting > span'); }
  function waits(button) {
    button.setAttribute('data-waiting', '');
    button.setAttribute('aria-describedby', 'waiting');
    var line = waitingLine();
    if (line) line.hidden = false;
  }
  function waitsNoMore() {
    Array.from(document.querySelectorAll('.form button[data-waiting]'), function (button) {
      button.removeAttribute('data-waiting');
      button.removeAttribute('aria-describedby');
    });
    var line = waitingLine();
    if (line) line.hidden = true;
  }

  // A one-line entry keeps of a paste what the layer's rule keeps; left alone, the browser would
  // join the lines. A paste the rule keeps whole is the browser's own, which it can undo.
  function paste(entry, text, start, end) {
    entry.setRangeText(backend.pasted(text), start, end, 'end');
  }
  document.addEventListener('paste', function (event) {
    var entry = event.target;
    if (!(entry instanceof HTMLInputElement) || !entry.closest('.form')) return;
    var text = event.clipboardData ? event.clipboardData.getData('text/plain') : '';
    if (ready && backend.pasted(text) === text) return;
    event.preventDefault();
    if (ready) paste(entry, text, entry.selectionStart, entry.selectionEnd);
    else kept.push({entry: entry, text: text, start: entry.selectionStart, end: entry.selectionEnd, entries: entries()});
  });

  // Each press is carried out with the entries' texts as they were at it, but for what a paste
  // kept before it put into an entry that was not typed into since.
  backend.started = function () {
    ready = true;
    if (backend.test) backend.test.ready = performance.now();
    waitsNoMore();
    var now = entries();
    var pastedOver = new Map();
    function restore(values) {
      values.forEach(function (entry) {
        if (pastedOver.get(entry[0]) === entry[1]) return;
        pastedOver.delete(entry[0]);
        if (entry[0].value !== entry[1]) entry[0].value = entry[1];
      });
    }
    kept.splice(0).forEach(function (action) {
      restore(action.entries);
      if (action.button) {
        action.button.click();
        return;
      }
      var before = action.entry.value;
      paste(action.entry, action.text, action.start, action.end);
      pastedOver.set(action.entry, before);
    });
    restore(now);
  };

  return backend;
})();
