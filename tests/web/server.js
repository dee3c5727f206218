'use strict';
// A static web server on 127.0.0.1 for the browser tests, the start-up measurement and
// scripts/serve-web.sh: the files of one folder, as they are, with their types; where the folder
// holds a file compressed beside it (NAME.br, NAME.gz) and the browser takes that encoding, the
// compressed file. It keeps a list of what was asked for, and with --log prints each path asked
// for as it comes.
//   node server.js FOLDER [PORT] [--log]   serves FOLDER and prints its address
const fs = require('fs');
const http = require('http');
const path = require('path');

const types = {
  '.html': 'text/html; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.woff2': 'font/woff2',
  '.txt': 'text/plain; charset=utf-8',
  '.png': 'image/png',
  '.webmanifest': 'application/manifest+json'
};

// What every response carries: the page's own policy (the same as its <meta>), and no guessing
// of a file's type from its bytes.
const policy = "default-src 'self'; script-src 'self' 'wasm-unsafe-eval'; object-src 'none'; " +
  "base-uri 'none'; form-action 'none'";
const always = {'X-Content-Type-Options': 'nosniff', 'Cache-Control': 'no-store'};

// The path a request names inside the site, or null if it names none: a target that is not an
// absolute path, a bad percent-encoding, a NUL, or a step out of the folder.
function sitePath(target) {
  if (!target.startsWith('/') || target.startsWith('//')) return null;
  let name;
  try {
    name = decodeURIComponent(target.replace(/[?#].*$/s, ''));
  } catch {
    return null;
  }
  if (name.includes('\0') || name.split('/').includes('..')) return null;
  return name.endsWith('/') ? name + 'index.html' : name;
}

function answer(response, headers, status, type, data, encoding = null) {
  const coding = encoding ? {'Content-Encoding': encoding, 'Vary': 'Accept-Encoding'} : {};
  response.writeHead(status, {...headers, ...coding, 'Content-Type': type, 'Content-Length': data.length});
  response.end(data);
}

// The encodings a browser takes, best first, and the ending of the file each is kept in.
const encodings = [['br', '.br'], ['gzip', '.gz']];

// What makes a page cross-origin isolated, which gives it a clock of 5 us steps in place of
// 100 us: the measurement of a press (tests/perf/web_measure.js) asks for it.
const isolation = {'Cross-Origin-Opener-Policy': 'same-origin', 'Cross-Origin-Embedder-Policy': 'require-corp'};

// Serves the folders (the first that has a file wins) and resolves with the server, its
// address (ending in /) and the paths asked for. A request it cannot make sense of gets a 400,
// and the server goes on. Without the policy, for the start-up measurement's yardstick (a page
// of inline script and styles), the page still has its own in its <meta>. Isolated, every
// answer carries the isolation headers; with log, each path asked for is printed. With hold (a
// path), the answer to that path waits until the server's release() is called: a test holds the
// program back so as to use the page before it is in. With refuse (a path), a request for it is
// cut off unanswered, as a network that fails does (with refuseAs, only a request whose
// Sec-Fetch-Dest is that: 'font', the stylesheet's, not a script's fetch); and once offline() is called, every request
// is (and still counted), as when the network has gone; a held request the browser cuts off
// before it is answered is listed in cut, and how long after it was asked for in cutAfter (ms).
// With cache (seconds), the answers may be
// kept that long by the browser, as a server of a release would let them be, in place of no-store;
// the bytes of each answer's body are listed in sent.
function serve(folders, port = 0, {withPolicy = true, isolated = false, log = false, hold = null, refuse = null, refuseAs = null, cache = null} = {}) {
  const headers = {...(withPolicy ? {'Content-Security-Policy': policy} : {}), ...always,
                   ...(isolated ? isolation : {}),
                   ...(cache === null ? {} : {'Cache-Control': `max-age=${cache}`})};
  const sent = [];
  const roots = [].concat(folders).map((folder) => path.resolve(folder));
  const requested = [];
  const cut = [];
  const cutAfter = [];
  let release = () => {};
  let online = true;
  const held = new Promise((resolve) => { release = resolve; });
  const server = http.createServer((request, response) => {
    try {
      const name = sitePath(request.url);
      if (name === null) return answer(response, headers, 400, 'text/plain', 'bad request\n');
      requested.push(name);
      if (log) console.log(`${request.method} ${name}`);
      const refused = name === refuse && (refuseAs === null || request.headers['sec-fetch-dest'] === refuseAs);
      if (refused || !online) return request.socket.destroy();
      const taken = String(request.headers['accept-encoding'] || '').split(',').map((coding) => coding.trim().split(';')[0]);
      if (name === hold) {
        // A held request the browser gives up on before it is answered is listed in cut.
        const asked = Date.now();
        response.on('close', () => {
          if (response.writableFinished) return;
          cut.push(name);
          cutAfter.push(Date.now() - asked);
        });
        return held.then(() => send(response, name, taken));
      }
      send(response, name, taken);
    } catch (error) {
      console.error(`server.js: ${request.url}: ${error.message}`);
      if (!response.headersSent) answer(response, headers, 500, 'text/plain', 'server error\n');
      else response.destroy();
    }
  });
  function send(response, name, taken) {
    const type = types[path.extname(name)] || 'application/octet-stream';
    for (const root of roots) {
      const file = path.join(root, name);
      let data;
      try {
        data = fs.readFileSync(file);
      } catch {
        continue;
      }
      const [encoding, ending] = encodings.find(([coding, end]) => taken.includes(coding) && fs.existsSync(file + end)) || [null, ''];
      if (encoding) data = fs.readFileSync(file + ending);
      sent.push({name, bytes: data.length, encoding});
      return answer(response, headers, 200, type, data, encoding);
    }
    answer(response, headers, 404, 'text/plain', 'not found\n');
  }
  // A request line or header node cannot parse never reaches the handler.
  server.on('clientError', (error, socket) => {
    if (!socket.writable) return socket.destroy();
    const lines = Object.entries(headers).map(([key, value]) => `${key}: ${value}\r\n`).join('');
    socket.end(`HTTP/1.1 400 Bad Request\r\n${lines}Content-Length: 0\r\nConnection: close\r\n\r\n`);
  });
  return new Promise((resolve, reject) => {
    server.on('error', reject);
    server.listen(port, '127.0.0.1', () => {
      const address = `http://127.0.0.1:${server.address().port}/`;
      // A held answer goes out as the server closes, which would otherwise wait for it.
      // A browser's idle keep-alive connections are cut, which would otherwise hold the close.
      const close = () => {
        release();
        const closed = new Promise((done) => server.close(done));
        setImmediate(() => server.closeIdleConnections());
        return closed;
      };
      resolve({server, address, requested, sent, cut, cutAfter, release, close, offline: () => { online = false; }});
    });
  });
}

module.exports = {serve, policy};

if (require.main === module) {
  const given = process.argv.slice(2);
  const log = given.includes('--log');
  const [folder, port = '0'] = given.filter((word) => word !== '--log');
  if (!folder || !/^\d{1,5}$/.test(port) || Number(port) > 65535) {
    console.error(folder ? `server.js: ${port} is no port: give a number from 0 to 65535 (0 picks a free one)`
                         : 'usage: server.js FOLDER [PORT]');
    process.exit(2);
  }
  serve(folder, Number(port), {log}).then(({address}) => {
    console.log(`Serving ${folder} at ${address} (Ctrl+C stops it)`);
  }, (error) => {
    console.error(error.code === 'EADDRINUSE' ? `server.js: port ${port} is taken: give another, or 0 for a free one`
                  : error.code === 'EACCES' ? `server.js: port ${port} is not yours to take: give one above 1023`
                  : `server.js: cannot serve on port ${port}: ${error.message}`);
    process.exit(1);
  });
}
