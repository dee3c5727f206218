'use strict';
// Takes a script of the page (scatter.js, emscripten's loader of the program, and start.js) down
// to what a browser runs: emscripten leaves its loader's names whole unless closure runs,
// which Debian's emscripten cannot without a download, and start.js is written with its names
// whole (make-start.cmake). The names inside its functions are shortened, and Module's is kept (start.js sets it
// before scatter.js runs, and the page reads the program's exports from it). The names at the
// top of a script stay: emscripten's loader of another release, or of the sanitizer's build,
// no longer ran with them shortened.
//   node minify-script.js FILE   (in place; Debian's terser, found under NODE_PATH)
const fs = require('fs');
const {minify} = require('terser');

const file = process.argv[2];
minify(fs.readFileSync(file, 'utf8'), {mangle: {reserved: ['Module']}, compress: true})
  .then(({code}) => fs.writeFileSync(file, code))
  .catch((error) => {
    console.error(`minify-script.js: ${file}: ${error.message}`);
    process.exit(1);
  });
