'use strict';
// The page's own start, in a file of the site so that the page's policy can forbid every inline
// script. It runs in the page's head and loads scatter.js, which reads Module.

// Module, which scatter.js reads, is the only name the page adds to the window.
var Module = (function () {
  // The program's wasm is fetched here once, as soon as this runs (on a network a round trip
  // sooner than once the form is shown), and compiled as the form's markup is shown, off the
  // page's thread where the browser can, so that its compile never competes with the first
  // frame's work; scatter.js, which the page preloads, runs then too, and the program is
  // instantiated and started only once that frame is drawn. A <link rel="preload"> of the wasm
  // had WebKit fetch it twice: WebKit did not hand the preloaded response to the program's own
  // fetch.
  var fetched = null;
  var compiled = null;
  if (location.protocol !== 'file:') {
    fetched = fetch('scatter.wasm', {credentials: 'same-origin'});
    // A failure is handled once scatter.js is in (instantiateWasm, below); till then the browser
    // would report it as unhandled.
    fetched.catch(function () {});
  }
  function compileWasm() {
    if (compiled || !fetched) return;
    compiled = fetched.then(function (response) {
      if (!response.ok) throw new Error('scatter.wasm: ' + response.status + ' ' + response.statusText);
      // A server that does not call it application/wasm gets it compiled once it is all in.
      var fallback = response.clone();
      return WebAssembly.compileStreaming(response).catch(function () {
        return fallback.arrayBuffer().then(function (bytes) { return WebAssembly.compile(bytes); });
      });
    });
    compiled.catch(function () {});
  }
  var loading = false;
  function loadProgram() {
    if (loading) return;
    loading = true;
    compileWasm();
    var script = document.createElement('script');
    script.src = 'scatter.js';
    document.body.appendChild(script);
  }

  // Called by scatter.js, which may come before the first frame is drawn.
  function instantiate(imports) {
    if (!compiled) return Promise.reject(new Error('opened as a file, the page cannot fetch scatter.wasm'));
    return Promise.all([compiled, frameDrawn]).then(function (loaded) {
      var module = loaded[0];
      return WebAssembly.instantiate(module, imports).then(function (instance) {
        return {instance: instance, module: module};
      });
    });
  }

  // The faces are the stylesheet's: they can be waited for once it is in.
  function stylesheetLoaded() {
    return new Promise(function (loaded) {
      var link = document.querySelector('link[rel="stylesheet"]');
      if (!link || link.sheet) return loaded();
      link.addEventListener('load', loaded);
      link.addEventListener('error', loaded);
    });
  }

  // The form's markup (made ahead from the program's own, form.html) is shown as soon as the
  // stylesheet and both faces are in, before the program, which adopts it once it is in: the
  // canvas in the form's colour, and the focus where the program's first focus goes, its first
  // control. The program is loaded after it.
  var facesIn = null;
  function formShown() {
    if (!facesIn) {
      facesIn = stylesheetLoaded()
        .then(function () {
          return Promise.all([document.fonts.load('16px "Scatter Kai"', '矩形數'),
                              document.fonts.load('11px "Scatter Sans"', 'START')]);
        })
        .catch(function (error) { console.warn('scatter: a font did not load', error); })
        .then(showMarkup)
        .then(loadProgram);
    }
    return facesIn;
  }
  var failed = false;
  var frameDrawn = null;
  function markup() { return document.querySelector('#scatter .form'); }
  function showMarkup() {
    var form = markup();
    if (!form || failed || location.protocol === 'file:') return;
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
    if (first) first.focus({preventScroll: true});
    Module.firstFocus = first;
    // The program is fetched while this frame is drawn, and starts once it is drawn, not in the
    // same task, which would hold the frame back by the whole of its start; should no frame come
    // (a page in the background), in a tenth of a second all the same.
    frameDrawn = new Promise(function (drawn) {
      requestAnimationFrame(function () { setTimeout(drawn, 0); });
      setTimeout(drawn, 100);
    }).then(function () {
      var test = window.scatterTest;
      if (test && test.firstFrame === undefined) test.firstFrame = performance.now();
    });
    loadProgram();
    return frameDrawn;
  }

  // The program did not load: the form, which it would have run, goes, and the page says so.
  // (Opened as a file the page says what to do instead.)
  function notLoaded(error) {
    if (failed) return;
    failed = true;
    console.error('scatter: the program did not load', error);
    var form = markup();
    if (form) form.hidden = true;
    if (location.protocol !== 'file:') {
      var said = document.getElementById('not-loaded');
      if (said) said.hidden = false;
    }
  }
  window.addEventListener('error', function (event) {
    if (event.target instanceof HTMLScriptElement) notLoaded(new Error(event.target.src + ' did not load'));
  }, true);

  // What a person does to the form before the program has taken it over is kept: a press of a
  // button (a click, or Enter or Space on it) is carried out once the program is in, in order,
  // each with the entries' texts as they were at its press.
  var ready = false;
  var presses = [];
  document.addEventListener('click', function (event) {
    var button = event.target instanceof Element && event.target.closest('.form button');
    if (ready || !button) return;
    var entries = Array.from(document.querySelectorAll('.form input'), function (entry) {
      return [entry, entry.value];
    });
    presses.push({button: button, entries: entries});
  });
  function pressesKept() {
    var now = Array.from(document.querySelectorAll('.form input'), function (entry) {
      return [entry, entry.value];
    });
    presses.splice(0).forEach(function (press) {
      press.entries.forEach(function (entry) { if (entry[0].value !== entry[1]) entry[0].value = entry[1]; });
      press.button.click();
    });
    now.forEach(function (entry) { if (entry[0].value !== entry[1]) entry[0].value = entry[1]; });
  }

  // A one-line entry keeps what comes before the first line break of a paste, as the classic
  // edit control does; left alone, the browser would join the lines. From the first frame on,
  // the markup's entries and the program's alike.
  document.addEventListener('paste', function (event) {
    var entry = event.target;
    if (!(entry instanceof HTMLInputElement) || !entry.closest('.form')) return;
    var text = event.clipboardData ? event.clipboardData.getData('text/plain') : '';
    var lineBreak = text.search(/[\r\n]/);
    if (lineBreak < 0) return;
    event.preventDefault();
    entry.setRangeText(text.slice(0, lineBreak), entry.selectionStart, entry.selectionEnd, 'end');
  });

  if (new URLSearchParams(location.search).has('test'))
    window.scatterTest = {firstFrame: undefined, ready: undefined};

  return {
    formShown: formShown,
    instantiateWasm: function (imports, receive) {
      instantiate(imports).then(function (result) { receive(result.instance, result.module); }, notLoaded);
      return {};
    },
    // The program has taken the form over: the presses made before it are its now.
    postRun: [function () {
      ready = true;
      if (window.scatterTest) window.scatterTest.ready = performance.now();
      pressesKept();
      requestAnimationFrame(function () { setTimeout(registerWorker, 0); });
    }],
    print: function (text) { console.log(text); },
    printErr: function (text) { console.error(text); }
  };
})();

document.addEventListener('DOMContentLoaded', function () {
  document.getElementById('start-again').addEventListener('click', function () {
    location.reload();
  });
  // Opened from the disk, the browser refuses to fetch scatter.wasm, and the page would stay
  // blank with the reason only on the console: the page says what to do.
  if (location.protocol === 'file:') document.getElementById('serve-it').hidden = false;
  Module.formShown();
});

// Offline and installable: the service worker (sw.js) keeps the site's files. It is registered
// once the program has drawn its first frame, so that its downloads never hold the page's own
// up, and only where a browser has it: served over http(s), from a secure origin (https, or
// this machine), never opened as a file.
function registerWorker() {
  if (!/^https?:$/.test(location.protocol) || !window.isSecureContext || !('serviceWorker' in navigator)) return;
  navigator.serviceWorker.register('sw.js').catch(function (error) {
    console.warn('scatter: the page will not work offline:', error);
  });
}
