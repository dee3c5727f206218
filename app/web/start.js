'use strict';
// The page's own start, in a file of the site so that the page's policy can forbid every inline
// script. It runs in the page's head, before scatter.js, which reads Module.

// Module, which scatter.js reads, is the only name the page adds to the window.
var Module = (function () {
  // The wasm is fetched here, once, as soon as the page is read, and compiled as it arrives
  // while the stylesheet, the faces and scatter.js load. A <link rel="preload"> of it had WebKit
  // fetch it twice: WebKit did not hand the preloaded response to the program's own fetch.
  var wasm = location.protocol === 'file:' ? null : fetch('scatter.wasm', {credentials: 'same-origin'});

  // Compiles the wasm as it streams in; a server that does not call it application/wasm gets it
  // compiled once it is all in.
  function compile(imports) {
    if (!wasm) return Promise.reject(new Error('opened as a file, the page cannot fetch scatter.wasm'));
    return wasm.then(function (response) {
      if (!response.ok) throw new Error('scatter.wasm: ' + response.status + ' ' + response.statusText);
      var fallback = response.clone();
      return WebAssembly.instantiateStreaming(response, imports).catch(function () {
        return fallback.arrayBuffer().then(function (bytes) {
          return WebAssembly.instantiate(bytes, imports);
        });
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

  // The program starts once both faces are in, so that the labels measure their text in them.
  return {
    instantiateWasm: function (imports, receive) {
      compile(imports).then(function (result) { receive(result.instance, result.module); },
                            function (error) { console.error('scatter: the program did not load', error); });
      return {};
    },
    preRun: [function () {
      Module.addRunDependency('fonts');
      stylesheetLoaded()
        .then(function () {
          return Promise.all([document.fonts.load('16px "Scatter Kai"', '矩形數'),
                              document.fonts.load('11px "Scatter Sans"', 'START')]);
        })
        .catch(function (error) { console.warn('scatter: a font did not load', error); })
        .then(function () { Module.removeRunDependency('fonts'); });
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
Module.postRun = [function () {
  requestAnimationFrame(function () { setTimeout(registerWorker, 0); });
}];
