'use strict';
// A private temporary folder for a run and for the browser it starts (its profile goes there
// too, through TMPDIR), removed when the run ends, also when it is interrupted. It is made in the
// system's temporary folder unless another parent is given.
const fs = require('fs');
const os = require('os');
const path = require('path');

function scratchFolder(prefix, parent = os.tmpdir()) {
  fs.mkdirSync(parent, {recursive: true});
  const folder = fs.mkdtempSync(path.join(path.resolve(parent), `${prefix}-`));
  process.env.TMPDIR = folder;
  // A browser's helper processes may still be writing into it as they end.
  const remove = () => fs.rmSync(folder, {recursive: true, force: true, maxRetries: 20, retryDelay: 100});
  process.on('exit', remove);
  for (const [signal, status] of [['SIGINT', 130], ['SIGTERM', 143]])
    process.on(signal, () => process.exit(status));
  return folder;
}

module.exports = {scratchFolder};
