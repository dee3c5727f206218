'use strict';
// The form's markup the page shows before its program is in (app/web/form.html) is what the
// program makes of its form from nothing: scripts/make-form-markup.js makes it again, into MADE,
// and each difference is named by its element and attribute (or style, or text), as are a title
// or a first focus other than the page's.
//   node form_markup_test.js SITE MADE
const fs = require('fs');
const path = require('path');
const {makeMarkup} = require('../../scripts/make-form-markup.js');
const {markupElements, markupDifferences} = require('./form_markup.js');

const [site, made] = process.argv.slice(2);
const written = path.join(__dirname, '..', '..', 'app', 'web');

async function main() {
  const markup = fs.readFileSync(path.join(written, 'form.html'), 'utf8');
  const program = await makeMarkup(site, async (page, making) =>
    markupDifferences(await page.evaluate(markupElements, markup), await page.evaluate(markupElements, making)));
  fs.writeFileSync(made, program.markup);
  const problems = program.inspected.map((difference) => difference.what);
  const title = /<title>([^<]*)<\/title>/.exec(fs.readFileSync(path.join(written, 'index.html'), 'utf8'))[1];
  if (title !== program.title) problems.push(`index.html's title is "${title}", the program's "${program.title}"`);
  // The page gives the first focus to the markup's first control that takes it.
  const first = /^<(?:input|button)\b(?![^>]*tabindex="-1")[^>]*\bid="([^"]*)"/m.exec(markup);
  const given = first ? first[1] : 'none';
  if (given !== program.focused) problems.push(`the page gives the first focus to ${given}, the program to ${program.focused}`);
  if (problems.length) {
    console.error(`FAIL: app/web/form.html is not what the program makes (${made}):\n  ${problems.join('\n  ')}\n` +
                  'Make it again with scripts/make-form-markup.sh.');
    process.exitCode = 1;
    return;
  }
  console.log('PASS: app/web/form.html, the title and the first focus are what the program makes');
}

main().catch((error) => {
  console.error(`FAIL: ${error.message}`);
  process.exitCode = 1;
});
