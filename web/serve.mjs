// A small static server for the built site: sends the pre-compressed copy (.br, else .gz) that the
// browser accepts, with the right types, and asks the browser to check back each time (the offline
// worker does the caching).
import { createServer } from 'node:http';
import { createHash } from 'node:crypto';
import { readFile, stat } from 'node:fs/promises';
import { extname, join, normalize } from 'node:path';

const [root = 'build-web/site', host = '127.0.0.1', port = '8000'] = process.argv.slice(2);
const types = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8', '.mjs': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8', '.wasm': 'application/wasm', '.data': 'application/octet-stream',
  '.png': 'image/png', '.webmanifest': 'application/manifest+json', '.txt': 'text/plain; charset=utf-8',
  '.json': 'application/json',
};

async function exists(path) {
  try { return (await stat(path)).isFile(); } catch { return false; }
}

export function startServer(dir = root, h = host, p = Number(port)) {
  const server = createServer(async (req, res) => {
    try {
      let path = decodeURIComponent(new URL(req.url, 'http://x').pathname);
      if (path.endsWith('/')) path += 'index.html';
      const file = normalize(join(dir, path));
      if (!file.startsWith(normalize(dir)) || !(await exists(file))) {
        res.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found');
        return;
      }
      const accepts = String(req.headers['accept-encoding'] || '');
      let body = file, encoding = null;
      if (/\bbr\b/.test(accepts) && (await exists(file + '.br'))) { body = file + '.br'; encoding = 'br'; }
      else if (/\bgzip\b/.test(accepts) && (await exists(file + '.gz'))) { body = file + '.gz'; encoding = 'gzip'; }
      const data = await readFile(body);
      const etag = '"' + createHash('sha1').update(data).digest('hex').slice(0, 16) + '"';
      const headers = {
        'Content-Type': types[extname(file)] || 'application/octet-stream',
        'Cache-Control': 'no-cache', ETag: etag, Vary: 'Accept-Encoding',
      };
      if (encoding) headers['Content-Encoding'] = encoding;
      if (req.headers['if-none-match'] === etag) { res.writeHead(304, headers).end(); return; }
      headers['Content-Length'] = data.length;
      res.writeHead(200, headers).end(req.method === 'HEAD' ? undefined : data);
    } catch (e) {
      res.writeHead(500, { 'Content-Type': 'text/plain' }).end(String(e));
    }
  });
  return new Promise((resolve) => server.listen(p, h, () => resolve(server)));
}

if (import.meta.url === `file://${process.argv[1]}`) {
  const server = await startServer();
  const { port: actual } = server.address();
  console.log(`serving ${root} on http://${host}:${actual}/`);
}
