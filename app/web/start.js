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
  if (location.protocol !== 'file:' && oneRelease) {
    fetched = fetch('scatter.wasm', {credentials: 'same-origin', integrity: release.wasm});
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

  // Called by scatter.js, which may come before the first frame is drawn.
  function instantiate(imports) {
    if (!compiled) {
      return Promise.reject(new Error(oneRelease ? 'opened as a file, the page cannot fetch scatter.wasm'
                                                 : 'the page and start.js are of two releases'));
    }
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

  // The form's markup is shown by the web backend (Module.backend, which the build puts after
  // this file) as soon as the stylesheet and both faces are in, before the program; the program
  // is loaded after it, and instantiated once the frame that shows it is drawn.
  var facesIn = null;
  function formShown() {
    if (!facesIn) {
      facesIn = stylesheetLoaded()
        .then(function () {
          return Promise.all([document.fonts.load('16px "Scatter Kai"', '矩形數'),
                              document.fonts.load('11px "Scatter Sans"', 'START')]);
        })
        .catch(function (error) { console.warn('scatter: a font did not load', error); })
        .then(function () {
          if (!oneRelease) return notLoaded(new Error('the page and start.js are of two releases'));
          if (!failed && location.protocol !== 'file:') frameDrawn = Module.backend.show();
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
    Module.backend.hide();
    if (location.protocol !== 'file:') {
      var said = document.getElementById('not-loaded');
      if (said) said.hidden = false;
    }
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
