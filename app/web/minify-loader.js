'use strict';
// Takes scatter.js, emscripten's loader of the program, down to what a browser needs: emscripten
// leaves its names whole unless closure runs, which Debian's emscripten cannot without a
// download. Its own names are shortened, but Module's, which start.js sets before it runs and
// the page's own scripts read the program's exports from; the program's exports and the
// wasm's imports are named in strings, which stay.
//   node minify-loader.js FILE   (in place; Debian's terser, found under NODE_PATH)
const fs = require('fs');
const {minify} = require('terser');

const file = process.argv[2];
minify(fs.readFileSync(file, 'utf8'), {toplevel: true, mangle: {reserved: ['Module']}, compress: true})
  .then(({code}) => fs.writeFileSync(file, code))
  .catch((error) => {
    console.error(`minify-loader.js: ${file}: ${error.message}`);
    process.exit(1);
  });
