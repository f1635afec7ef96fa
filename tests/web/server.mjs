// A static file server for the page: the folder's files on one address, nothing outside it.
// `node server.mjs FOLDER [PORT] [HOST]` serves until stopped (make serve-web); the tests import
// serve().
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const types = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.png': 'image/png',
  '.txt': 'text/plain; charset=utf-8',
};

export function serve(folder, port = 0, host = '127.0.0.1') {
  const rootFolder = path.resolve(folder);
  // Addresses may carry a whole script (script=...), longer than node's usual limit allows.
  const server = http.createServer({ maxHeaderSize: 1 << 20 }, (request, response) => {
    let name;
    try {
      name = decodeURIComponent(new URL(request.url, 'http://page').pathname);
    } catch {
      response.writeHead(400).end();
      return;
    }
    if (name.endsWith('/')) name += 'index.html';
    const file = path.resolve(rootFolder, '.' + path.posix.normalize(name));
    if (!file.startsWith(rootFolder + path.sep) || request.method !== 'GET') {
      response.writeHead(request.method === 'GET' ? 403 : 405).end();
      return;
    }
    fs.readFile(file, (error, bytes) => {
      if (error) {
        response.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found\n');
        return;
      }
      response.writeHead(200, {
        'Content-Type': types[path.extname(file)] || 'application/octet-stream',
        'Cache-Control': 'no-cache',
      });
      response.end(bytes);
    });
  });
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, host, () => {
      const address = server.address();
      const shown = host.includes(':') ? `[${host}]` : host;
      resolve({ url: `http://${shown}:${address.port}/`, close: () => new Promise((done) => server.close(done)) });
    });
  });
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const [folder = 'build/web', port = '8080', host = '127.0.0.1'] = process.argv.slice(2);
  if (!fs.existsSync(path.join(folder, 'index.html'))) {
    console.error(`serve-web: no page in ${folder}; make web builds it`);
    process.exit(1);
  }
  const { url } = await serve(folder, Number(port), host);
  console.log(`serve-web: Boltsquad at ${url} (Ctrl+C stops it)`);
}
