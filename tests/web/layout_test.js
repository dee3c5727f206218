'use strict';
// Layout and focus: the form and each control where tests/layout.txt puts them, the form's markup
// what the program makes of it, the captions as big as their texts, the page's own two faces drawing every glyph, the first focus, the tab
// order.
const fs = require('fs');
const path = require('path');
const {formMarkup, markupElements, markupDifferences} = require('./form_markup.js');
const {inEveryEngine} = require('./harness.js');
const {readLayout} = require('./layout.js');
const {check, focused, focusGoesTo} = require('./steps.js');

const {layout, tabOrder} = readLayout();

// How the document draws each [character, family] on a canvas 24 pixels square at 16 pixels:
// each pixel's alpha, once the family's face for the character has loaded.
const inks = (page, pairs) => page.evaluate(async (wanted) => {
  const drawn = [];
  for (const [character, family] of wanted) {
    await document.fonts.load(`16px ${family}`, character);
    const canvas = document.createElement('canvas');
    canvas.width = canvas.height = 24;
    const context = canvas.getContext('2d', {willReadFrequently: true});
    context.font = `16px ${family}`;
    context.fillText(character, 2, 18);
    drawn.push(Array.from(context.getImageData(0, 0, 24, 24).data.filter((_, i) => i % 4 === 3)));
  }
  return drawn;
}, pairs);
const apart = (a, b) => a.filter((alpha, i) => Math.abs(alpha - b[i]) > 64).length;
const texts = [['Scatter Kai', '矩形數30-50點數2-5ok錯誤'], ['Scatter Sans', 'STARENDU0123456789']];
const characters = (text) => [...new Set(text)];
// The markup is made in Chromium: another engine's measure of a caption may differ from it by a
// pixel (Firefox's captions are 17 pixels high, Chromium's 16), which is that engine's, not stale
// markup; it is said on the check's report.
const written = fs.readFileSync(path.join(__dirname, '..', '..', 'app', 'web', 'form.html'), 'utf8');
const measuredSize = ['style width', 'style height', 'style line-height'];
const ownMeasure = (engine, difference) => engine !== 'chromium' && /^(label|output)$/.test(difference.tag) &&
  measuredSize.includes(difference.key) && Math.abs(parseFloat(difference.written) - parseFloat(difference.made)) <= 1;
const faces = [['Label1', 'Scatter Kai'], ['Label2', 'Scatter Kai'], ['out1', 'Scatter Kai'],
               ['in1', 'Scatter Sans'], ['Button1', 'Scatter Sans'], ['Button2', 'Scatter Sans'], ['Button4', 'Scatter Sans']];

inEveryEngine((check_) => {
  // The captions, verdicts, entries and buttons set in the page's own two faces, both loaded,
  // and every character of their texts a glyph of its face. The browser sees no font of the
  // machine, so a character the face lacks is drawn by the engine's last resort: the face's own
  // blank or box, the same for every character it lacks (Chromium, WebKit), or a box that spells
  // out the character's code point (Firefox), which differs from the box of the face's blank in
  // its digits only, less than half the box's ink. A glyph is drawn unlike the blank by more than
  // that, and unlike the last resort's drawing before the page came. The last resort is asked
  // first, on a blank page: asked later, Firefox draws a character the page has shown with the
  // page's face, from any document. So this check comes first in its engine's browser.
  check_('every glyph from the page\'s own faces', {}, async ({page, open}) => {
    await page.open('about:blank');
    const all = characters(texts.map(([, text]) => text).join(''));
    const drawn = await inks(page, all.map((character) => [character, 'sans-serif']));
    const resort = Object.fromEntries(all.map((character, i) => [character, drawn[i]]));
    await open();
    const used = await page.evaluate((ids) => ids.map((id) =>
      getComputedStyle(document.getElementById(id)).fontFamily.split(',')[0].trim().replace(/^"|"$/g, '')), faces.map(([id]) => id));
    faces.forEach(([id, face], i) => check(used[i] === face, `${id} is set in ${used[i]}, not ${face}`));
    const loaded = await page.evaluate(() =>
      [...document.fonts].filter((face) => face.status === 'loaded').map((face) => face.family.replace(/"/g, '')));
    const lacking = [];
    for (const [face, text] of texts) {
      check(loaded.includes(face), `the face ${face} is not loaded`);
      const [blank, ...own] = await inks(page, ['\uE000', ...characters(text)].map((character) => [character, `"${face}"`]));
      const unlike = Math.max(8, blank.filter((alpha) => alpha > 64).length / 2);
      characters(text).forEach((character, i) => {
        const [fromBlank, fromResort] = [apart(own[i], blank), apart(own[i], resort[character])];
        if (fromBlank < unlike || fromResort < 8)
          lacking.push(`${character} in ${face} (${fromBlank} pixels apart from its blank, ${fromResort} from the last resort's)`);
      });
    }
    check(lacking.length === 0, `these characters have no glyph of the page's faces: ${lacking.join(', ')}`);
  });

  // The title, the form's size and colour, each control's element, place and size, and each
  // caption as wide and high as its text in its own font: nothing spills out of it.
  check_('the form as laid out', {}, async ({page, open}) => {
    await open();
    check(await page.evaluate(() => document.title) === 'Form1', 'the title is not Form1');
    const seen = await page.evaluate((ids) => {
      const form = document.querySelector('.form');
      const frame = form.getBoundingClientRect();
      const boxes = {};
      for (const id of ids) {
        const element = document.getElementById(id);
        const own = element && element.getBoundingClientRect();
        boxes[id] = element && {tag: element.tagName, left: own.left - frame.left, top: own.top - frame.top,
                                width: own.width, height: own.height, scroll: element.scrollWidth,
                                innerWidth: element.clientWidth, innerHeight: element.clientHeight};
      }
      return {width: frame.width, height: frame.height, colour: getComputedStyle(form).backgroundColor, boxes};
    }, Object.keys(layout));
    check(seen.width === 792 && seen.height === 566, `the form is ${seen.width} x ${seen.height}`);
    check(seen.colour === 'rgb(240, 240, 240)', `the form is ${seen.colour}, not the button face`);
    for (const [id, [tag, left, top, width, height]] of Object.entries(layout)) {
      const box = seen.boxes[id];
      check(box, `no element ${id}`);
      check(box.tag === tag, `${id} is a ${box.tag}, not a ${tag}`);
      check(box.left === left && box.top === top, `${id} is at ${box.left}, ${box.top}, not ${left}, ${top}`);
      if (width !== undefined)
        check(box.width === width && box.height === height, `${id} is ${box.width} x ${box.height}, not ${width} x ${height}`);
    }
    for (const id of ['Label1', 'Label2']) {
      const {scroll, innerWidth, innerHeight} = seen.boxes[id];
      check(innerWidth > 0 && scroll <= innerWidth && innerHeight >= 16 && innerHeight <= 24,
            `${id} is not sized to its text: ${JSON.stringify({scroll, innerWidth, innerHeight})}`);
    }
  });

  // The form's markup, which the page shows before the program is in, is what the program makes
  // of it in each engine: once the program has taken the markup over and set on it what it sets,
  // the form written out as scripts/make-form-markup.js writes it is app/web/form.html (the
  // form-markup test holds the program's form made from nothing against it in Chromium).
  check_('the form\'s markup is what the program makes', {}, async ({page, openShipped, engine, say}) => {
    await openShipped();
    const made = await page.evaluate(formMarkup);
    const found = markupDifferences(await page.evaluate(markupElements, written), await page.evaluate(markupElements, made));
    const stale = found.filter((difference) => !ownMeasure(engine, difference));
    check(stale.length === 0, `the page's markup of the form is not what the program makes: ` +
                              `${stale.map((difference) => difference.what).join('; ')}; ` +
                              'make it again with scripts/make-form-markup.sh');
    const own = found.filter((difference) => ownMeasure(engine, difference));
    if (own.length > 0) say(`${engine}'s own measure of a caption, a pixel from Chromium's: ${own.map((d) => d.what).join('; ')}`);
  });

  // The focus first in the first entry, Tab through the controls in the layout's order, and
  // Shift+Tab back from the last.
  check_('the first focus and the tab order', {}, async ({page, open}) => {
    await open();
    await focusGoesTo(page, tabOrder[0], 'the start');
    const visited = [];
    for (let i = 1; i < tabOrder.length; ++i) {
      await page.press('Tab');
      visited.push(await focused(page));
    }
    check(visited.join() === tabOrder.slice(1).join(), `Tab goes ${visited.join(', ')}, not ${tabOrder.slice(1).join(', ')}`);
    await page.press('Shift+Tab');
    await focusGoesTo(page, tabOrder[tabOrder.length - 2], 'Shift+Tab from the last control');
  });
});
