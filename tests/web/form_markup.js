'use strict';
// The form's markup (app/web/form.html) as scripts/make-form-markup.js writes it from the page,
// and the differences between two markups, element by element and attribute by attribute, as an
// engine reads them, which the markup test (form_markup_test.js) and each engine's checks
// (layout_test.js) report.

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

// Run in the page: the elements of a markup, the form and its children in order, each as what is
// set on it (its tag, its attributes, each property of its style as the engine reads it, its
// text), known by its id, or its class where it has none.
function markupElements(markup) {
  const template = document.createElement('template');
  template.innerHTML = markup;
  const form = template.content.querySelector('.form');
  return [form, ...form.children].map((element) => {
    const seen = {tag: element.tagName.toLowerCase()};
    for (const attribute of element.attributes)
      if (attribute.name !== 'data-style') seen[attribute.name] = attribute.value;
    const style = document.createElement('div').style;
    style.cssText = element.getAttribute('data-style') || '';
    for (let i = 0; i < style.length; ++i) seen[`style ${style[i]}`] = style.getPropertyValue(style[i]);
    if (/^(label|output|button)$/.test(seen.tag)) seen.text = element.textContent;
    return [seen.id || seen.class || seen.tag, seen];
  });
}

// Each difference between the markup as written and as made: an element one has and the other
// lacks, or a value of an element (its tag, an attribute, a property of its style, its text)
// that differs, as {element, tag, key, written, made, what}; the elements' order is compared too.
// Each side is what markupElements gives.
function markupDifferences(written, made) {
  const had = new Map(written);
  const got = new Map(made);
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

module.exports = {formMarkup, markupElements, markupDifferences};
