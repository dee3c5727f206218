'use strict';
// The page's own start, in a file of the site so that the page's policy can forbid every inline
// script. It runs before scatter.js, which reads Module.
document.getElementById('start-again').addEventListener('click', function () {
  location.reload();
});

// Opened from the disk, the browser refuses to fetch scatter.wasm, and the page would stay blank
// with the reason only on the console: the page says what to do.
if (location.protocol === 'file:') document.getElementById('serve-it').hidden = false;

// The program starts once both faces are in, so that the labels measure their text in them.
var Module = {
  preRun: [function () {
    Module.addRunDependency('fonts');
    Promise.all([document.fonts.load('16px "Scatter Kai"', '矩形數'),
                 document.fonts.load('11px "Scatter Sans"', 'START')])
      .catch(function (error) { console.warn('scatter: a font did not load', error); })
      .then(function () { Module.removeRunDependency('fonts'); });
  }],
  print: function (text) { console.log(text); },
  printErr: function (text) { console.error(text); }
};
