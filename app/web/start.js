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
  //
  // This start's release and its program's integrity, which the build writes in
  // (make-start.cmake): the page runs only the program of its own release, and one of another,
  // from a worker that took over while the page loaded or a cache that kept it, is refused. The
  // page's HTML names its release too: a page whose HTML and start are of two releases runs no
  // program.
  var release = {name: '@SCATTER_RELEASE@', js: '@sha256:scatter.js@', wasm: '@sha256:scatter.wasm@'};
  var oneRelease = !!document.currentScript && document.currentScript.dataset.release === release.name;
  var fetched = null;
  var compiled = null;
  // Cuts the wasm's fetch off once the page has given up on it.
  var aborter = typeof AbortController === 'function' ? new AbortController() : null;
  if (location.protocol !== 'file:' && oneRelease) {
    fetched = fetch('scatter.wasm', {credentials: 'same-origin', integrity: release.wasm,
                                     signal: aborter ? aborter.signal : undefined});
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
    script.integrity = release.js;
    document.body.appendChild(script);
  }

  // Called by scatter.js, which may come before the first frame is drawn (scatter.js is only
  // loaded once the wasm is asked for: never opened as a file, nor in a page of two releases).
  var arrived = false;
  function instantiate(imports) {
    return Promise.all([compiled, frameDrawn]).then(function (loaded) {
      // Come after the page gave up on it, the program is not started.
      if (failed) return new Promise(function () {});
      arrived = true;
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

  // A face the browser did not load (dropped on the way, or, in Chromium now and then, one it
  // had fetched whole) is fetched once more and added as a face of its own; one that fails
  // again is left to the browser's fallback.
  function faceIn(family, size, text, file) {
    return document.fonts.load(size + ' "' + family + '"', text).catch(function (error) {
      return fetch(file, {credentials: 'same-origin'})
        .then(function (response) {
          if (!response.ok) throw error;
          return response.arrayBuffer();
        })
        .then(function (bytes) {
          var face = new FontFace(family, bytes, {display: 'block'});
          return face.load().then(function () { document.fonts.add(face); });
        });
    });
  }

  // The form's markup is shown by the web backend (Module.backend, which the build puts after
  // this file) as soon as the stylesheet and both faces are in, before the program; the program
  // is loaded after it, and instantiated once the frame that shows it is drawn.
  var facesIn = null;
  function formShown() {
    // Opened as a file, the form is never shown, and neither the faces, which most browsers
    // refuse a file, nor the program, whose integrity a file cannot be checked for, is waited
    // for or run.
    if (location.protocol === 'file:') return Promise.resolve();
    if (!facesIn) {
      giveUpInTime();
      facesIn = stylesheetLoaded()
        .then(function () {
          return Promise.all([faceIn('Scatter Kai', '16px', '矩形數', 'fonts/kai.woff2'),
                              faceIn('Scatter Sans', '11px', 'START', 'fonts/sans.woff2')]);
        })
        .catch(function (error) { console.warn('scatter: a font did not load', error); })
        .then(function () {
          if (!oneRelease) return notLoaded(new Error('the page and start.js are of two releases'));
          if (!failed) frameDrawn = Module.backend.show();
          loadProgram();
        });
    }
    return facesIn;
  }
  var failed = false;
  var frameDrawn = null;

  // The program did not load: the form, which it would have run, goes, and the page says so.
  // (Opened as a file the page says what to do instead.)
  function notLoaded(error) {
    if (failed) return;
    failed = true;
    // A new release's worker that took over while the page loaded serves a release the page's
    // own files are not of: loaded again (now, or once it has taken over), the page is that
    // release, whole.
    if (releaseChanged) {
      location.reload();
      return;
    }
    console.error('scatter: the program did not load', error);
    if (aborter) aborter.abort();
    Module.backend.hide();
    if (location.protocol !== 'file:') {
      var said = document.getElementById('not-loaded');
      if (said) said.hidden = false;
    }
  }

  // A program that has not arrived (its wasm and scatter.js in, and the wasm compiled) as many
  // seconds after the page began to load it as its line says, 30, one that stalled on the way,
  // did not load either: a first visit on a slow 3G link has it in well within that. Opened with
  // ?test&patience=SECONDS, the page waits that long, and its line says so.
  function giveUpInTime() {
    var stated = document.getElementById('patience');
    if (!stated) return;
    var test = Module.backend.test;
    if (test && test.patience) stated.textContent = String(test.patience);
    var seconds = Number(stated.textContent);
    setTimeout(function () {
      if (!arrived) notLoaded(new Error('the program did not arrive within ' + seconds + ' s'));
    }, seconds * 1000);
  }
  var releaseChanged = false;
  if (navigator.serviceWorker && navigator.serviceWorker.controller) {
    navigator.serviceWorker.addEventListener('controllerchange', function () {
      releaseChanged = true;
      if (failed) location.reload();
    });
  }
  window.addEventListener('error', function (event) {
    if (event.target instanceof HTMLScriptElement) notLoaded(new Error(event.target.src + ' did not load'));
  }, true);

  return {
    formShown: formShown,
    instantiateWasm: function (imports, receive) {
      instantiate(imports).then(function (result) { receive(result.instance, result.module); }, notLoaded);
      return {};
    },
    postRun: [function () {
      Module.backend.started();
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
