'use strict';
// The field as the page's canvas holds it, written as a binary PPM the way shot.py reads the
// Linux build's window, and judged with the same reader.
const {execFileSync} = require('child_process');
const fs = require('fs');
const path = require('path');
const {check} = require('./steps.js');

const shotReader = path.join(__dirname, '..', 'e2e', 'shot.py');
const judge = (...args) => execFileSync('python3', [shotReader, ...args], {encoding: 'utf8'}).trim();
// The discs' centres, [x, y] each.
const discs = (file) => judge('discs', file).split('\n').filter(Boolean).map((line) => line.split(' ').map(Number));

// The canvas into SHOTS/NAME.ppm (and, where the engine takes screenshots, the page into
// NAME.png, to look at after a failure); every pixel of it opaque, since one the page left
// transparent shows the page behind it, whatever its colour reads as.
async function fieldShot(page, shots, name) {
  const {width, height, data, seeThrough, first} = await page.evaluate(() => {
    // Read from a copy, so that the page's own canvas is never read back.
    const shown = document.querySelector('.form .surface');
    const canvas = document.createElement('canvas');
    canvas.width = shown.width;
    canvas.height = shown.height;
    const context = canvas.getContext('2d', {willReadFrequently: true});
    context.drawImage(shown, 0, 0);
    const pixels = context.getImageData(0, 0, canvas.width, canvas.height).data;
    const rgb = [];
    let seeThrough = 0;
    let first = null;
    for (let i = 0; i < pixels.length; i += 4) {
      rgb.push(String.fromCharCode(pixels[i], pixels[i + 1], pixels[i + 2]));
      if (pixels[i + 3] !== 255 && seeThrough++ === 0) first = [(i / 4) % canvas.width, Math.floor(i / 4 / canvas.width)];
    }
    return {width: canvas.width, height: canvas.height, data: btoa(rgb.join('')), seeThrough, first};
  });
  check(seeThrough === 0, `${name}: ${seeThrough} pixels of the canvas are not opaque, the first at ${first}`);
  fs.mkdirSync(shots, {recursive: true});
  const file = path.join(shots, `${name}.ppm`);
  fs.writeFileSync(file, Buffer.concat([Buffer.from(`P6\n${width} ${height}\n255\n`), Buffer.from(data, 'base64')]));
  if (page.screenshot) await page.screenshot(path.join(shots, `${name}.png`));
  return file;
}

// A binary PPM as fieldShot writes it: its size and its pixels, three bytes each.
function readShot(file) {
  const data = fs.readFileSync(file);
  const header = data.toString('latin1', 0, 32).match(/^P6\s+(\d+)\s+(\d+)\s+255\s/);
  return {width: Number(header[1]), height: Number(header[2]), pixels: data.subarray(header[0].length)};
}
// A PNG screenshot as a PPM beside it.
function pngToShot(png) {
  const ppm = png.replace(/\.png$/, '-device.ppm');
  execFileSync('convert', [png, '-depth', '8', `ppm:${ppm}`]);
  return readShot(ppm);
}

// Each point's number stands in its cell, left of its disc, in the font's pure black as the
// classic canvas draws it unsmoothed: the START changed at least a few pixels of the cell, and
// every one of them is black.
function numbersDrawn(before, after, centres) {
  const [was, now] = [readShot(before), readShot(after)];
  const colour = (shot, x, y) => shot.pixels.subarray(3 * (y * shot.width + x), 3 * (y * shot.width + x) + 3).join();
  for (const [cx, cy] of centres) {
    let drawn = 0;
    let notBlack = 0;
    for (let y = Math.max(0, cy - 9); y < cy + 9; ++y)
      for (let x = Math.max(0, cx - 16); x < cx - 5; ++x)
        if (colour(was, x, y) !== colour(now, x, y)) {
          ++drawn;
          if (colour(now, x, y) !== '0,0,0') ++notBlack;
        }
    check(drawn >= 8 && notBlack === 0,
          `the number of the point at ${cx}, ${cy} has ${drawn} pixels, ${notBlack} of them not black`);
  }
}

// START 40 drew the field of 40 rectangles, pixel for pixel.
async function fortyDrawn(page, shots, name, when = '') {
  const differences = judge('first-field', await fieldShot(page, shots, name), '40');
  check(differences === '0', `${when}the field differs from 40 rectangles in ${differences} pixels`);
}

module.exports = {judge, discs, fieldShot, readShot, pngToShot, numbersDrawn, fortyDrawn};
