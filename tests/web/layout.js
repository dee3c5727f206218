'use strict';
// The form's layout as the tests expect it (tests/layout.txt), in CSS pixels of the form: each
// control's element and place, and for an entry or a button its size (a caption is as big as
// its text in the page's font); and the tab order, by the controls' ids.
const fs = require('fs');
const path = require('path');

const tags = {label: 'LABEL', verdict: 'OUTPUT', edit: 'INPUT', button: 'BUTTON'};

function readLayout(file = path.join(__dirname, '..', 'layout.txt')) {
  const layout = {};
  const tabbed = [];
  for (const line of fs.readFileSync(file, 'utf8').split('\n')) {
    if (line.startsWith('#') || !line.trim()) continue;
    const [name, kind, left, top, width, height, tab] = line.trim().split(/\s+/);
    const sized = kind === 'edit' || kind === 'button';
    layout[name] = [tags[kind], +left, +top, ...(sized ? [+width, +height] : [])];
    if (tab !== '-') tabbed.push([+tab, name]);
  }
  return {layout, tabOrder: tabbed.sort((a, b) => a[0] - b[0]).map(([, name]) => name)};
}

module.exports = {readLayout};
