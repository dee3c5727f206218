'use strict';
// A private temporary folder for a run and for the browser it starts (its profile goes there
// too, through TMPDIR), removed when the run ends, also when it is interrupted.
const fs = require('fs');
const os = require('os');
const path = require('path');

function scratchFolder(prefix) {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), `${prefix}-`));
  process.env.TMPDIR = folder;
  const remove = () => fs.rmSync(folder, {recursive: true, force: true});
  process.on('exit', remove);
  for (const [signal, status] of [['SIGINT', 130], ['SIGTERM', 143]])
    process.on(signal, () => process.exit(status));
  return folder;
}

module.exports = {scratchFolder};
