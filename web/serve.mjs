// A small static server for the built site: sends the pre-compressed copy (.br, else .gz) that the
// browser accepts, with the right types, and asks the browser to check back each time (the offline
// worker does the caching). Only files inside the site's folder are served, as their real paths show.
import { createServer } from 'node:http';
import { createHash } from 'node:crypto';
import { readFile, realpath, stat } from 'node:fs/promises';
import { extname, join, sep } from 'node:path';

const [root = 'build-web/site', host = '127.0.0.1', port = '8000'] = process.argv.slice(2);
const types = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8', '.mjs': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8', '.wasm': 'application/wasm', '.data': 'application/octet-stream',
  '.png': 'image/png', '.webmanifest': 'application/manifest+json', '.txt': 'text/plain; charset=utf-8',
  '.json': 'application/json',
};
// The page loads only its own files; the module is compiled from its own bytes.
export const securityHeaders = {
  'Content-Security-Policy': "default-src 'self'; script-src 'self' 'wasm-unsafe-eval'",
  'X-Content-Type-Options': 'nosniff',
};

// The real path of a regular file inside the real folder `top`, or null (missing, a folder, or,
// once links and `..` are resolved, somewhere else).
async function inside(top, path) {
  try {
    const real = await realpath(path);
    if (!real.startsWith(top.endsWith(sep) ? top : top + sep) || !(await stat(real)).isFile()) return null;
    return real;
  } catch {
    return null;
  }
}

function answer(res, status, text) {
  res.writeHead(status, { ...securityHeaders, 'Content-Type': 'text/plain; charset=utf-8' }).end(text);
}

export async function startServer(dir = root, h = host, p = Number(port)) {
  const top = await realpath(dir);
  const server = createServer(async (req, res) => {
    try {
      let path;
      try {
        path = decodeURIComponent(new URL(req.url, 'http://x').pathname);
      } catch {
        answer(res, 400, 'bad request');
        return;
      }
      if (path.includes('\0')) { answer(res, 400, 'bad request'); return; }
      if (path.endsWith('/')) path += 'index.html';
      const file = await inside(top, join(top, path));
      if (!file) { answer(res, 404, 'not found'); return; }
      const accepts = String(req.headers['accept-encoding'] || '');
      let body = file, encoding = null, packed;
      if (/\bbr\b/.test(accepts) && (packed = await inside(top, file + '.br'))) { body = packed; encoding = 'br'; }
      else if (/\bgzip\b/.test(accepts) && (packed = await inside(top, file + '.gz'))) { body = packed; encoding = 'gzip'; }
      const data = await readFile(body);
      const etag = '"' + createHash('sha1').update(data).digest('hex').slice(0, 16) + '"';
      const headers = {
        ...securityHeaders,
        'Content-Type': types[extname(file)] || 'application/octet-stream',
        'Cache-Control': 'no-cache', ETag: etag, Vary: 'Accept-Encoding',
      };
      if (encoding) headers['Content-Encoding'] = encoding;
      if (req.headers['if-none-match'] === etag) { res.writeHead(304, headers).end(); return; }
      headers['Content-Length'] = data.length;
      res.writeHead(200, headers).end(req.method === 'HEAD' ? undefined : data);
    } catch (e) {
      // What went wrong is for the one who runs the server, not for whoever asked.
      console.error(`${req.url}: ${e.message}`);
      if (!res.headersSent) answer(res, 500, 'server error');
      else res.destroy();
    }
  });
  return new Promise((resolve) => server.listen(p, h, () => resolve(server)));
}

if (import.meta.url === `file://${process.argv[1]}`) {
  const server = await startServer();
  const { port: actual } = server.address();
  console.log(`serving ${root} on http://${host}:${actual}/`);
}
