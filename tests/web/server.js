'use strict';
// A static web server on 127.0.0.1 for the browser tests, the start-up measurement and
// scripts/serve-web.sh: the files of one folder, as they are, with their types. It keeps a list
// of what was asked for.
//   node server.js FOLDER [PORT]   serves FOLDER and prints its address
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
  '.png': 'image/png'
};

// Serves the folders (the first that has a file wins) and resolves with the server, its
// address (ending in /) and the paths asked for.
function serve(folders, port = 0) {
  const roots = [].concat(folders).map((folder) => path.resolve(folder));
  const requested = [];
  const server = http.createServer((request, response) => {
    const url = new URL(request.url, 'http://127.0.0.1');
    let name = decodeURIComponent(url.pathname);
    if (name.endsWith('/')) name += 'index.html';
    requested.push(name);
    for (const root of roots) {
      const file = path.join(root, path.normalize(name));
      if (!file.startsWith(root + path.sep)) break;
      let data;
      try {
        data = fs.readFileSync(file);
      } catch {
        continue;
      }
      response.writeHead(200, {
        'Content-Type': types[path.extname(file)] || 'application/octet-stream',
        'Content-Length': data.length,
        'Cache-Control': 'no-store'
      });
      response.end(data);
      return;
    }
    response.writeHead(404, {'Content-Type': 'text/plain'});
    response.end('not found\n');
  });
  return new Promise((resolve, reject) => {
    server.on('error', reject);
    server.listen(port, '127.0.0.1', () => {
      const address = `http://127.0.0.1:${server.address().port}/`;
      resolve({server, address, requested, close: () => new Promise((done) => server.close(done))});
    });
  });
}

module.exports = {serve};

if (require.main === module) {
  const [folder, port] = process.argv.slice(2);
  if (!folder) {
    console.error('usage: server.js FOLDER [PORT]');
    process.exit(2);
  }
  serve(folder, Number(port || 0)).then(({address}) => {
    console.log(`Serving ${folder} at ${address} (Ctrl+C stops it)`);
  });
}
