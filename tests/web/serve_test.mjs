// The site's server: it answers only with files inside the site's folder, whatever the request's
// path and the folder's links say, and never tells a client more than a fixed word about a fault.
//
//   node --test tests/web/serve_test.mjs
import assert from 'node:assert/strict';
import { mkdirSync, mkdtempSync, rmSync, symlinkSync, writeFileSync } from 'node:fs';
import { request } from 'node:http';
import { tmpdir } from 'node:os';
import { join, relative } from 'node:path';
import { after, before, test } from 'node:test';
import { startServer } from '../../web/serve.mjs';

// A site beside a neighbour whose name starts with the site's, a secret above both, and links inside
// the site that lead in and out of it.
const top = mkdtempSync(join(tmpdir(), 'ivr-serve-'));
const site = join(top, 'site');
mkdirSync(join(site, 'sub'), { recursive: true });
mkdirSync(join(top, 'site-private'));
writeFileSync(join(site, 'index.html'), '<p>the game</p>');
writeFileSync(join(site, 'sub', 'page.txt'), 'inside');
writeFileSync(join(top, 'site-private', 'key.txt'), 'NEIGHBOUR');
writeFileSync(join(top, 'secret.txt'), 'SECRET');
symlinkSync(join(top, 'secret.txt'), join(site, 'out.txt'));
symlinkSync(join(top, 'site-private'), join(site, 'private'));
symlinkSync(join(site, 'sub', 'page.txt'), join(site, 'alias.txt'));

function get(server, path) {
  return new Promise((resolve, reject) => {
    const req = request({ host: '127.0.0.1', port: server.address().port, path }, (res) => {
      let body = '';
      res.on('data', (c) => { body += c; });
      res.on('end', () => resolve({ status: res.statusCode, headers: res.headers, body }));
    });
    req.on('error', reject);
    req.end();
  });
}

const servers = {};
const cwd = process.cwd();
before(async () => {
  servers.absolute = await startServer(site, '127.0.0.1', 0);
  // A relative root, as `node serve.mjs .` run inside the site gives.
  process.chdir(site);
  servers.relative = await startServer('.', '127.0.0.1', 0);
  process.chdir(cwd);
  servers.dotted = await startServer(relative(cwd, site), '127.0.0.1', 0);
});
after(() => {
  for (const s of Object.values(servers)) s.close();
  rmSync(top, { recursive: true, force: true });
});

const outside = [
  '/..%2fsecret.txt', '/..%2f..%2f..%2f..%2f..%2f..%2fetc%2fpasswd', '/%2e%2e/secret.txt',
  '/%2e%2e%2fsite-private%2fkey.txt', '/..%2fsite-private/key.txt', '/sub/..%2f..%2fsecret.txt',
  '/out.txt', '/private/key.txt', '/%2fetc%2fpasswd', '/..%5csecret.txt',
];

for (const root of ['absolute', 'relative', 'dotted']) {
  test(`served from a ${root} root, nothing outside the site is read`, async () => {
    for (const path of outside) {
      const r = await get(servers[root], path);
      assert.equal(r.status, 404, path);
      assert.equal(r.body, 'not found', path);
    }
  });

  test(`served from a ${root} root, the site's own files and links inside it are`, async () => {
    assert.equal((await get(servers[root], '/')).body, '<p>the game</p>');
    assert.equal((await get(servers[root], '/sub/page.txt')).body, 'inside');
    assert.equal((await get(servers[root], '/sub/..%2fsub%2fpage.txt')).body, 'inside');
    assert.equal((await get(servers[root], '/alias.txt')).body, 'inside');
  });
}

test('a request that cannot be decoded gets a fixed answer', async () => {
  for (const path of ['/%E0%A4%A', '/%ZZ', '/index.html%00.txt']) {
    const r = await get(servers.absolute, path);
    assert.equal(r.status, 400, path);
    assert.equal(r.body, 'bad request', path);
  }
  const folder = await get(servers.absolute, '/sub');
  assert.equal(folder.status, 404);
});

test('every answer carries the content policy and no sniffing', async () => {
  for (const path of ['/', '/missing', '/%ZZ']) {
    const r = await get(servers.absolute, path);
    assert.equal(r.headers['content-security-policy'], "default-src 'self'; script-src 'self' 'wasm-unsafe-eval'", path);
    assert.equal(r.headers['x-content-type-options'], 'nosniff', path);
  }
});
