'use strict';
// The static server (server.js, which scripts/serve-web.sh runs) given bad requests over a raw
// socket: each gets its status, every answer carries the page's policy and nosniff, and the
// server still serves after each; a file comes compressed as the browser takes it. A taken port and a port that is no number each end it with
// one line.
//   node server_test.js SITE
const {spawnSync} = require('child_process');
const fs = require('fs');
const http = require('http');
const net = require('net');
const path = require('path');
const zlib = require('zlib');
const {serve} = require('./server.js');

const [site] = process.argv.slice(2);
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

const requests = [
  ['the page', get('/'), 200],
  ['a file of the site', get('/start.js'), 200],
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

// The server run as serve-web.sh runs it, on a port: its status and what it said on stderr.
function run(port) {
  const result = spawnSync(process.execPath, [script, site, port], {encoding: 'utf8', timeout: 10000});
  return {status: result.status, said: result.stderr.trim()};
}

async function main() {
  const failures = [];
  const server = await serve(site);
  const port = server.server.address().port;
  try {
    for (const [what, bytes, expected] of requests) {
      const {status, headers} = await ask(port, bytes);
      if (status !== expected) failures.push(`${what}: ${status || 'no answer'}, not ${expected}`);
      if (!/script-src 'self' 'wasm-unsafe-eval'/.test(headers['content-security-policy'] || ''))
        failures.push(`${what}: no Content-Security-Policy of the page's in the answer`);
      if (headers['x-content-type-options'] !== 'nosniff') failures.push(`${what}: no nosniff in the answer`);
      const after = await ask(port, get('/index.html'));
      if (after.status !== 200) failures.push(`after ${what} the page gets ${after.status || 'no answer'}`);
    }
    for (const [name, taken, expected] of encodings) {
      const {encoding, body} = await fetchEncoded(port, name, taken);
      const decoded = encoding ? decoders[encoding](body) : body;
      if (encoding !== expected) failures.push(`${name} taking "${taken}": sent as ${encoding || 'it is'}, not ${expected || 'as it is'}`);
      else if (!decoded.equals(fs.readFileSync(path.join(site, name)))) failures.push(`${name} taking "${taken}" does not decode to the file`);
    }
    for (const [what, badPort, expected] of [['a taken port', String(port), 1],
                                             ['a port that is no number', 'abc', 2]]) {
      const {status, said} = run(badPort);
      if (status !== expected) failures.push(`${what}: status ${status}, not ${expected}`);
      if (said.split('\n').length !== 1 || / at /.test(said) || !said.includes(badPort))
        failures.push(`${what}: not one line naming the port, but:\n${said}`);
    }
  } finally {
    await server.close();
  }
  if (failures.length > 0) {
    console.error(`FAIL: ${failures.join('\n')}`);
    process.exitCode = 1;
  } else {
    console.log(`PASS: ${requests.length} requests, each with its status, headers and the server serving after; ` +
                `${encodings.length} files each in the encoding taken; both port errors`);
  }
}

main();
