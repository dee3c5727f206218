'use strict';
// How the browser tests run: from a checkout at a long path (a Unix socket's path has room for
// 107 bytes, and a browser's profile and sockets must not land under the build folder), and a
// failing check ending its run at once, its browser and server gone.
//   SCATTER_SITE, SCATTER_ENGINES as for the other files; the build folder is SCATTER_SITE's.
const assert = require('assert');
const {execFileSync, spawnSync} = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const {test} = require('node:test');
const {absent} = require('./engines.js');
const {site} = require('./harness.js');

const source = path.join(__dirname, '..', '..');
const build = path.dirname(site);
const chromium = absent('chromium');

// A folder of its own in the system's temporary folder, removed after use, on a failure too.
function inScratch(use) {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'scatter-runs-'));
  try {
    return use(folder);
  } finally {
    fs.rmSync(folder, {recursive: true, force: true, maxRetries: 20, retryDelay: 100});
  }
}

// The checkout's files: those git tracks, or, in a tree that is no git checkout (a release's
// sources, a fresh system's copy), every file but the builds'.
function sourceFiles() {
  const listed = spawnSync('git', ['-C', source, 'ls-files', '-z'], {encoding: 'utf8'});
  if (listed.status === 0) return listed.stdout.split('\0').filter(Boolean);
  const skipped = new Set(['.git', 'build', 'dist', 'node_modules']);
  const files = [];
  (function walk(folder) {
    for (const entry of fs.readdirSync(path.join(source, folder), {withFileTypes: true})) {
      const name = path.join(folder, entry.name);
      if (entry.isDirectory()) {
        if (!skipped.has(entry.name)) walk(name);
      } else if (entry.isFile()) {
        files.push(name);
      }
    }
  })('');
  return files;
}

// A copy of the checkout (the files git tracks, as they stand) at a path of 60 characters or
// more, configured with the web preset; this build's site and npm modules stand in for a build
// there. Its layout checks, run by ctest as the web workflow runs them, pass in Chromium.
test('the browser tests from a checkout at a long path', {skip: chromium || false, timeout: 240000}, () => inScratch((scratch) => {
  const checkout = path.join(scratch, 'a-checkout-whose-path-is-as-long-as-a-deep-home-folders');
  assert.ok(checkout.length >= 60, `${checkout} is shorter than 60 characters`);
  const tracked = sourceFiles();
  for (const name of tracked) {
    const from = path.join(source, name);
    if (!fs.existsSync(from)) continue;
    fs.mkdirSync(path.dirname(path.join(checkout, name)), {recursive: true});
    fs.copyFileSync(from, path.join(checkout, name));
  }
  const binary = path.join(checkout, 'build', 'web');
  execFileSync(process.env.SCATTER_CMAKE || 'cmake', ['--preset', 'web'], {cwd: checkout, stdio: 'ignore'});
  fs.cpSync(site, path.join(binary, 'site'), {recursive: true});
  fs.mkdirSync(path.join(binary, 'npm'), {recursive: true});
  fs.symlinkSync(path.join(build, 'npm', 'node_modules'), path.join(binary, 'npm', 'node_modules'));
  const run = spawnSync(process.env.SCATTER_CTEST || 'ctest', ['--test-dir', binary, '-R', '^browser-layout$', '--output-on-failure'],
                        {encoding: 'utf8', env: {...process.env, SCATTER_ENGINES: 'chromium'}, timeout: 180000});
  assert.strictEqual(run.status, 0, `ctest in ${checkout} failed:\n${run.stdout}${run.stderr}`);
  assert.match(run.stdout, /100% tests passed, 0 tests failed out of 1/, `ctest in ${checkout} ran no layout test:\n${run.stdout}`);
}));

// A check that fails ends its run at once: the run exits with a failure within seconds, its
// browser closed and its server gone, not waiting out ctest's limit.
test('a failing check ends its run at once', {skip: chromium || false, timeout: 120000}, () => inScratch((scratch) => {
  const file = path.join(scratch, 'failing_test.js');
  fs.writeFileSync(file, `'use strict';\nrequire(${JSON.stringify(path.join(__dirname, 'harness.js'))}).inEveryEngine((check) => {\n` +
    `  check('fails', {}, async ({open}) => { await open(); throw new Error('planted'); });\n});\n`);
  const started = Date.now();
  const run = spawnSync(process.execPath, [file], {encoding: 'utf8', env: {...process.env, SCATTER_ENGINES: 'chromium'}, timeout: 60000});
  const seconds = (Date.now() - started) / 1000;
  assert.notStrictEqual(run.signal, 'SIGTERM', `the failing run did not end within 60 s:\n${run.stdout}`);
  assert.strictEqual(run.status, 1, `the failing run ended with ${run.status}:\n${run.stdout}${run.stderr}`);
  assert.match(run.stdout, /not ok 1 - fails/, `the failing check was not told:\n${run.stdout}`);
  assert.ok(seconds < 30, `the failing run took ${seconds} s to end`);
}));
