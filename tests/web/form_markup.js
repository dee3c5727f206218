'use strict';
// The form's markup (app/web/form.html) as scripts/make-form-markup.js writes it from the page,
// and the differences between two markups, element by element and attribute by attribute, which
// the markup test (form_markup_test.js) and each engine's checks (engine_checks.js) report.

// Run in the page: the form as it stands, hidden, one element a line, each element's style as
// data (the page's policy allows no style attribute in its HTML; the page sets them from script).
function formMarkup() {
  const form = document.querySelector('.form').cloneNode(true);
  form.hidden = true;
  for (const element of [form, ...form.querySelectorAll('[style]')]) {
    element.setAttribute('data-style', element.getAttribute('style'));
    element.removeAttribute('style');
  }
  const open = form.outerHTML.slice(0, form.outerHTML.indexOf('>') + 1);
  return [open, ...Array.from(form.children, (child) => child.outerHTML), '</div>'].join('\n');
}

// The elements of a markup, one a line, as what is set on each: its tag, its attributes, each
// property of its style, and its text; each known by its id, or its class where it has none.
function elementsOf(markup) {
  const elements = new Map();
  for (const line of markup.split('\n')) {
    const found = /^<(\w+)((?:\s+[\w-]+(?:="[^"]*")?)*)\s*>([^<]*)/.exec(line);
    if (!found) continue;
    const seen = {tag: found[1]};
    for (const [, name, value = ''] of found[2].matchAll(/([\w-]+)(?:="([^"]*)")?/g)) {
      if (name !== 'data-style') seen[name] = value;
      else for (const property of value.split(';').map((part) => part.trim()).filter(Boolean)) {
        const colon = property.indexOf(':');
        seen[`style ${property.slice(0, colon).trim()}`] = property.slice(colon + 1).trim();
      }
    }
    if (found[3] || /^(label|output|button)$/.test(found[1])) seen.text = found[3];
    elements.set(seen.id || seen.class || seen.tag, seen);
  }
  return elements;
}

// Each difference between the markup as written and as made: an element one has and the other
// lacks, or a value of an element (its tag, an attribute, a property of its style, its text)
// that differs, as {element, tag, key, written, made, what}; the elements' order is compared too.
function markupDifferences(written, made) {
  const had = elementsOf(written);
  const got = elementsOf(made);
  const quoted = (value) => (value === undefined ? 'none' : JSON.stringify(value));
  const differences = [];
  for (const name of had.keys())
    if (!got.has(name)) differences.push({element: name, what: `the markup has ${name}, which the program does not make`});
  for (const [name, seen] of got) {
    const before = had.get(name);
    if (!before) {
      differences.push({element: name, what: `the markup lacks ${name}, which the program makes`});
      continue;
    }
    for (const key of new Set([...Object.keys(before), ...Object.keys(seen)]))
      if (before[key] !== seen[key])
        differences.push({element: name, tag: seen.tag, key, written: before[key], made: seen[key],
                          what: `${name}'s ${key} is ${quoted(before[key])} in the markup, ${quoted(seen[key])} as the program makes it`});
  }
  const order = (elements) => [...elements.keys()].filter((name) => had.has(name) && got.has(name)).join(' ');
  if (order(had) !== order(got))
    differences.push({what: `the markup's elements come in the order ${order(had)}, the program's ${order(got)}`});
  return differences;
}

module.exports = {formMarkup, markupDifferences};
