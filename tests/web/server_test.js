'use strict';
// The server: the static server (server.js, which scripts/serve-web.sh runs) given bad requests
// over a raw socket, each with its status, every answer carrying the page's policy and nosniff,
// and the server still serving after each; the manifest and the worker with their types; a file
// compressed as the browser takes it; a taken
// port and a port that is no number each ending it with one line; and the page under the same
// policy in its <meta>.
const assert = require('assert');
const {spawnSync} = require('child_process');
const fs = require('fs');
const http = require('http');
const net = require('net');
const path = require('path');
const zlib = require('zlib');
const {test, before, after} = require('node:test');
const {inEveryEngine, site} = require('./harness.js');
const {serve, policy} = require('./server.js');
const {check} = require('./steps.js');

const script = path.join(__dirname, 'server.js');

// What the server answers to the bytes of one request: its status and its headers.
function ask(port, bytes) {
  return new Promise((resolve, reject) => {
    const socket = net.connect(port, '127.0.0.1', () => socket.end(bytes));
    let reply = '';
    socket.setEncoding('latin1');
    socket.on('data', (chunk) => { reply += chunk; });
    socket.on('error', reject);
    socket.on('close', () => {
      const [head] = reply.split('\r\n\r\n');
      const [statusLine, ...lines] = head.split('\r\n');
      const headers = Object.fromEntries(lines.map((line) => {
        const colon = line.indexOf(':');
        return [line.slice(0, colon).toLowerCase(), line.slice(colon + 1).trim()];
      }));
      resolve({status: Number((statusLine || '').split(' ')[1]), headers});
    });
  });
}
const get = (target) => `GET ${target} HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n`;

// [what, the request's bytes, its status, its type if it is one of the site's own files]
const requests = [
  ['the page', get('/'), 200],
  ['a file of the site', get('/start.js'), 200],
  ['the manifest', get('/manifest.webmanifest'), 200, 'application/manifest+json'],
  ['the service worker', get('/sw.js'), 200, 'text/javascript; charset=utf-8'],
  ['a well-formed path the site lacks', get('/absent.html'), 404],
  ['a bad percent-encoding', get('/100%'), 400],
  ['a percent-encoding of no UTF-8', get('/%C0%AF'), 400],
  ['a path of //', get('//'), 400],
  ['a step out of the site', get('/../../etc/passwd'), 400],
  ['an encoded step out of the site', get('/%2e%2e/%2e%2e/etc/passwd'), 400],
  ['an encoded NUL', get('/index.html%00'), 400],
  ['a target that is no path', get('*'), 400],
  ['a request line it cannot parse', 'NONSENSE\r\n\r\n', 400],
  ['a header it cannot parse', 'GET / HTTP/1.1\r\nHost 127.0.0.1\r\n\r\n', 400]
];

let server;
before(async () => { server = await serve(site); });
after(() => server.close());
for (const [what, bytes, expected, type] of requests) {
  test(`${what}: ${expected}, the policy, nosniff, and the server serving after`, async () => {
    const port = server.server.address().port;
    const {status, headers} = await ask(port, bytes);
    assert.strictEqual(status, expected, `${what}: ${status || 'no answer'}, not ${expected}`);
    assert.strictEqual(headers['content-security-policy'], policy, `${what}: not the page's policy in the answer`);
    assert.strictEqual(headers['x-content-type-options'], 'nosniff', `${what}: no nosniff in the answer`);
    if (type) assert.strictEqual(headers['content-type'], type, `${what} is served as ${headers['content-type']}`);
    const afterwards = await ask(port, get('/index.html'));
    assert.strictEqual(afterwards.status, 200, `after ${what} the page gets ${afterwards.status || 'no answer'}`);
  });
}

// A file asked for with the encodings a browser takes: the compressed copy beside it where there
// is one in an encoding taken, brotli first, and the file as it is where there is none; what comes
// decodes to the file.
const encodings = [
  ['scatter.wasm', 'gzip, deflate, br', 'br'],
  ['scatter.wasm', 'gzip', 'gzip'],
  ['scatter.wasm', '', undefined],
  ['fonts/kai.woff2', 'gzip, deflate, br', undefined]
];
const decoders = {br: zlib.brotliDecompressSync, gzip: zlib.gunzipSync};
function fetchEncoded(port, name, taken) {
  return new Promise((resolve, reject) => {
    http.get({host: '127.0.0.1', port, path: `/${name}`, headers: taken ? {'Accept-Encoding': taken} : {}}, (response) => {
      const chunks = [];
      response.on('data', (chunk) => chunks.push(chunk));
      response.on('end', () => resolve({encoding: response.headers['content-encoding'], body: Buffer.concat(chunks)}));
    }).on('error', reject);
  });
}
for (const [name, taken, expected] of encodings) {
  test(`${name} taking "${taken}": sent ${expected || 'as it is'}, decoding to the file`, async () => {
    const {encoding, body} = await fetchEncoded(server.server.address().port, name, taken);
    assert.strictEqual(encoding, expected, `${name} taking "${taken}": sent as ${encoding || 'it is'}, not ${expected || 'as it is'}`);
    const decoded = encoding ? decoders[encoding](body) : body;
    assert.ok(decoded.equals(fs.readFileSync(path.join(site, name))), `${name} taking "${taken}" does not decode to the file`);
  });
}

// The server run as serve-web.sh runs it, on a port: its status and what it said on stderr.
for (const [what, badPort, expected] of [['a taken port', null, 1], ['a port that is no number', 'abc', 2]]) {
  test(`${what}: status ${expected} and one line naming the port`, () => {
    const port = badPort || String(server.server.address().port);
    const result = spawnSync(process.execPath, [script, site, port], {encoding: 'utf8', timeout: 10000});
    const said = result.stderr.trim();
    assert.strictEqual(result.status, expected, `${what}: status ${result.status}, not ${expected}`);
    assert.ok(said.split('\n').length === 1 && !/ at /.test(said) && said.includes(port), `${what}: not one line naming the port, but:\n${said}`);
  });
}

inEveryEngine((check_) => {
  // The page runs under its own policy, the same in its <meta> as in the server's header, which
  // forbids inline script (a violation is a console error, which fails the check), and says
  // nothing of opening it as a file.
  check_('the page under the server\'s policy', {}, async ({page, open}) => {
    await open();
    const meta = await page.evaluate(() => (document.querySelector('meta[http-equiv="Content-Security-Policy"]') || {}).content);
    check(meta === policy, `the page's <meta> policy is ${meta}, not the server's ${policy}`);
    const inline = await page.evaluate(() => [...document.scripts].filter((element) => !element.src).length);
    check(inline === 0, `the page has ${inline} inline script${inline === 1 ? '' : 's'}`);
    check(await page.evaluate(() => document.getElementById('serve-it').hidden), 'served, the page says to serve its folder');
  });
});
