// The browser build in Debian's Chromium on a phone's screen (844x390 landscape, touch): the first
// frame, the City level 1 road tapped by touch, every screen's control and text sizes at 640x360 and
// 844x390, saved progress across a reload and a browser restart and from an earlier build's storage,
// one tab at a time, a link's arguments kept from a player's game, play with the network off, and level
// 160 to its end. The tests' own game is the page's ?test=1, on a store of its own. Prints figures
// (download size, first frame, frames per second) and
// screenshots into build-web/screens/, and closes with "N passed, N failed".
//
// The tests run side by side, each in browser contexts of its own (IVR_WEB_PARALLEL at once, 3 unless
// given; 1 for frame rates measured on a quiet machine). They wait on the game's state (a button shown,
// a run ended, the game's own seconds), never on a window of wall-clock time: a slow or busy machine
// only takes longer. The only wall-clock limit is the hang guard (IVR_WEB_HANG_GUARD_S, 600 s a wait).
//
//   node tests/web/run.mjs SITE_DIR
//   IVR_WEB_TEST=part-of-a-name node tests/web/run.mjs SITE_DIR    one test (or those whose names match)
import { execFileSync } from 'node:child_process';
import { mkdirSync, mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';
import { startServer } from '../../web/serve.mjs';
import { fingerFight } from './finger.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const root = resolve(here, '../..');
const site = resolve(process.argv[2] || join(root, 'build-web/site'));
const screens = join(root, 'build-web/screens');
mkdirSync(screens, { recursive: true });

const executablePath = execFileSync('sh', ['-c', 'command -v chromium'], { encoding: 'utf8' }).trim();
const browserArgs = [
  '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist',
  '--autoplay-policy=no-user-gesture-required', '--disable-background-networking',
  '--disable-component-update', '--disable-sync', '--no-first-run',
];
if (process.getuid && process.getuid() === 0) browserArgs.push('--no-sandbox');
const phone = (scale) => ({
  viewport: { width: 844, height: 390 }, deviceScaleFactor: scale, hasTouch: true, isMobile: true,
});
const script = (name) => readFileSync(join(root, 'tests/scripted_runs', name), 'utf8');
// How long any one wait on the game may take before the test counts it as hung.
const hangGuardMs = Number(process.env.IVR_WEB_HANG_GUARD_S || 600) * 1000;
const lanes = Math.max(1, Number(process.env.IVR_WEB_PARALLEL || 3));

const server = await startServer(site, '127.0.0.1', 0);
const base = `http://127.0.0.1:${server.address().port}/`;

// --- the page, as a test sees it -------------------------------------------------------------------

// Page errors, console errors and WebGL's warnings of a page, checked at the end of every test. The
// browser reports a draw it refused as a warning ("[.WebGL-...]GL_INVALID_OPERATION: ...", "WebGL:
// INVALID_OPERATION: ...", "WebGL: too many errors"), so WebGL's texts count whatever their level.
function watch(page) {
  const errors = [];
  page.on('pageerror', (e) => errors.push('page error: ' + e.message));
  page.on('console', (m) => {
    const type = m.type(), text = m.text();
    if (type === 'error' || /WebGL|GL_INVALID/.test(text)) errors.push(`console ${type}: ${text}`);
  });
  return errors;
}

async function open(context, query = '', scriptText = null) {
  const page = context.pages()[0] || (await context.newPage());
  const errors = watch(page);
  if (scriptText !== null) await page.addInitScript((text) => { window.IVR_SCRIPT = text; }, scriptText);
  const started = Date.now();
  await page.goto(base + query);
  await firstFrame(page);
  return { page, errors, wallMs: Date.now() - started };
}

const firstFrame = (page) => page.waitForFunction(() => window.ivrFirstFrameMs, null, { timeout: hangGuardMs });

// The end of a scripted run: its exit code, once the saved progress is in the browser's storage.
async function ended(page, timeout = hangGuardMs) {
  await page.waitForFunction(() => window.ivrGameEnd !== undefined, null, { timeout });
  await storeSettled(page);
  return page.evaluate(() => window.ivrGameEnd);
}

const storeSettled = (page) =>
  page.waitForFunction(() => Module.ivrStoreSettled && Module.ivrStoreSettled(), null, { timeout: hangGuardMs });

// The game's own seconds since its start: real frame times, clamped as the engine clamps them.
const gameSeconds = (page) => page.evaluate(() => Module.ccall('ivr_game_seconds', 'number', [], []));

// Lets `seconds` of the game's own time pass (however long the page takes to run them).
async function gameTimePasses(page, seconds) {
  const from = await gameSeconds(page);
  await page.waitForFunction(
    ([t0, s]) => Module.ccall('ivr_game_seconds', 'number', [], []) >= t0 + s, [from, seconds],
    { timeout: hangGuardMs, polling: 100 });
}

async function rectOf(page, fn, name) {
  return page.evaluate(([f, n]) => {
    const at = Module.ccall(f, 'number', n === null ? [] : ['string'], n === null ? [] : [n]) >> 2;
    const c = Module.canvas.getBoundingClientRect();
    const r = Module.HEAPF32.subarray(at, at + 4);
    return { x: c.left + r[0], y: c.top + r[1], w: r[2], h: r[3] };
  }, [fn, name]);
}

// Taps a button by its name with a finger, once it has stood still for a moment; closes the test ads
// that come up on the way with their own close control.
async function tap(page, name, timeoutMs = hangGuardMs) {
  const until = Date.now() + timeoutMs;
  let last = null;
  while (Date.now() < until) {
    const ad = await rectOf(page, 'ivr_ad_close_rect', null);
    if (ad.w > 0) {
      await page.touchscreen.tap(ad.x + ad.w / 2, ad.y + ad.h / 2);
      last = null;
    } else {
      const r = await rectOf(page, 'ivr_button_rect', name);
      if (r.w > 0 && last && JSON.stringify(r) === JSON.stringify(last)) {
        await page.touchscreen.tap(r.x + r.w / 2, r.y + r.h / 2);
        return;
      }
      last = r.w > 0 ? r : null;
    }
    await page.waitForTimeout(250);
  }
  throw new Error(`no button "${name}" to tap (hang guard: ${timeoutMs / 1000} s)`);
}

// Taps `name` until `next` is shown (an ad that comes up meanwhile is closed with its own control).
async function tapUntilShown(page, name, next, timeoutMs = hangGuardMs) {
  const until = Date.now() + timeoutMs;
  while (Date.now() < until) {
    if (await shown(page, next, 2000)) return true;
    const r = await rectOf(page, 'ivr_button_rect', name);
    if (r.w > 0) await page.touchscreen.tap(r.x + r.w / 2, r.y + r.h / 2);
  }
  return false;
}

async function shown(page, name, timeoutMs = hangGuardMs) {
  const until = Date.now() + timeoutMs;
  while (Date.now() < until) {
    const ad = await rectOf(page, 'ivr_ad_close_rect', null);
    if (ad.w > 0) await page.touchscreen.tap(ad.x + ad.w / 2, ad.y + ad.h / 2);
    else if ((await rectOf(page, 'ivr_button_rect', name)).w > 0) return true;
    await page.waitForTimeout(250);
  }
  return false;
}

// A finger put down at `from`, drawn to `to` in `steps` moves `stepMs` apart and lifted (CSS px of
// the page), as the browser's touch events.
async function swipe(page, from, to, steps = 10, stepMs = 16) {
  const cdp = await page.context().newCDPSession(page);
  const at = (t) => [{ x: from.x + (to.x - from.x) * t, y: from.y + (to.y - from.y) * t, id: 7 }];
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: at(0) });
  for (let i = 1; i <= steps; i++) {
    await page.waitForTimeout(stepMs);
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: at(i / steps) });
  }
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  await cdp.detach();
}

// The end of a fight the bot fights: the win panel ('nextlevel'), or the finish panel a death opens
// ('OnReplay'), whichever shows first.
async function fightOutcome(page, timeoutMs = hangGuardMs) {
  const until = Date.now() + timeoutMs;
  while (Date.now() < until) {
    const ad = await rectOf(page, 'ivr_ad_close_rect', null);
    if (ad.w > 0) await page.touchscreen.tap(ad.x + ad.w / 2, ad.y + ad.h / 2);
    else if ((await rectOf(page, 'ivr_button_rect', 'nextlevel')).w > 0) return 'won';
    else if ((await rectOf(page, 'ivr_button_rect', 'OnReplay')).w > 0) return 'lost';
    await page.waitForTimeout(250);
  }
  return 'hung';
}

async function expectWon(page) {
  const outcome = await fightOutcome(page);
  if (outcome !== 'won') throw new Error(outcome === 'lost' ? 'the player died in the fight' : 'the fight never ended');
}

// The share of the drawing buffer's resolution the world is drawn at, as the page hears it.
// The world's render scale, and the pixel ratio of the drawing buffer it is a share of.
const renderScale = async (page) => {
  const [scale, ratio] = await page.evaluate(() => [Module.ivrRenderScale ?? 0, window.ivrPixelRatio ?? 0]);
  return `${scale.toFixed(2)} of a drawing buffer at pixel ratio ${ratio}`;
};

// Waits until the render scale and the drawing buffer's ratio have held for three seconds of the
// game's time, or 15 seconds have passed (a scale that keeps moving about its aim).
async function scaleSettles(page) {
  const scaleNow = () => page.evaluate(() => `${Module.ivrRenderScale} ${window.ivrPixelRatio}`);
  let last = await scaleNow(), held = 0;
  for (let waited = 0; waited < 15 && held < 3; ++waited) {
    await gameTimePasses(page, 1);
    const now = await scaleNow();
    held = now === last ? held + 1 : 0;
    last = now;
  }
}

async function framesPerSecond(page, seconds = 3) {
  const f0 = await page.evaluate(() => Module.ivrFrames);
  const t0 = await page.evaluate(() => performance.now());
  await page.waitForTimeout(seconds * 1000);
  const [f1, t1] = await page.evaluate(() => [Module.ivrFrames, performance.now()]);
  return ((f1 - f0) * 1000) / (t1 - t0);
}

// What a first visit downloads, as a server of its own sends it (headers included): the page's files
// and the offline worker's copies of them, up to the worker being ready.
async function firstVisitBytes(browser) {
  const own = await startServer(site, '127.0.0.1', 0);
  const sockets = new Set();
  own.on('connection', (socket) => sockets.add(socket));
  const context = await browser.newContext(phone(1));
  try {
    const page = await context.newPage();
    await page.goto(`http://127.0.0.1:${own.address().port}/`);
    await firstFrame(page);
    await page.evaluate(() => window.ivrWorkerReady);
  } finally {
    await context.close();
    own.closeAllConnections();
    await new Promise((done) => own.close(done));
  }
  return [...sockets].reduce((sum, socket) => sum + socket.bytesWritten, 0);
}

const launch = () => chromium.launch({ executablePath, args: browserArgs });
const figures = [];

// What a won City level 1 leaves in the saved progress, and a check of it in a run of its own on the
// same storage.
const wonCityLevel1 = { citylvl: 1, totalpoints: 60 };
const progressCheck = 'wait 5s\n' + Object.entries(wonCityLevel1).map(([k, v]) => `expect-key ${k} ${v}\n`).join('');

// --- the tests ------------------------------------------------------------------------------------

const tests = [];
const test = (name, body) => tests.push({ name, body });

for (const scale of [1, 3]) {
  test(`the first frame comes, without errors, at pixel ratio ${scale}`, async () => {
    const browser = await launch();
    try {
      const context = await browser.newContext(phone(scale));
      const { page, errors, wallMs } = await open(context, `?maxdpr=${scale}`);
      const firstFrame = await page.evaluate(() => window.ivrFirstFrameMs);
      figures.push(`pixel ratio ${scale}: first frame ${firstFrame.toFixed(0)} ms after navigation (${wallMs} ms to the test)`);
      if (scale === 1) figures.push(`first visit: ${await firstVisitBytes(browser)} bytes over the network`);
      if (!(await shown(page, 'play'))) throw new Error('the home screen never showed');
      // The menu as a player sees it: once the start (the worker's caching, the first shaders, the
      // quality picked, the render scale and the drawing buffer finding their levels) is over.
      await page.waitForFunction(() => Module.ccall('ivr_get_int', 'number', ['string'], ['graphicsQuality']) !== 0,
        null, { timeout: hangGuardMs, polling: 250 });
      await gameTimePasses(page, 5);
      await scaleSettles(page);
      figures.push(`pixel ratio ${scale}: menu at ${(await framesPerSecond(page)).toFixed(1)} fps, ` +
                   `render scale ${await renderScale(page)}`);
      await page.screenshot({ path: join(screens, `menu-${844 * scale}x${390 * scale}.png`) });
      if (errors.length) throw new Error(errors.join('\n'));
    } finally {
      await browser.close();
    }
  });
}

test('the same scripted run as headless wins City level 1 in the page', async () => {
  const browser = await launch();
  try {
    const { page, errors } = await open(await browser.newContext(phone(1)), '?sw=0&test=1', script('city_level_1.txt'));
    const code = await ended(page);
    if (code !== 0) throw new Error(`the script ended with ${code}`);
    if (errors.length) throw new Error(errors.join('\n'));
  } finally {
    await browser.close();
  }
});

for (const scale of [1, 3]) {
  test(`City level 1 by touch at pixel ratio ${scale}: the menus tapped, the fight won, level 2 open`, async () => {
    const browser = await launch();
    try {
      const context = await browser.newContext(phone(scale));
      const { page, errors } = await open(context, `?sw=0&test=1&maxdpr=${scale}`);
      for (const name of ['play', 'city', 'Level 1', 'canvass']) await tap(page, name);
      // The fight itself is the bot pilot's, on the player's controls.
      await page.evaluate(() => Module.ccall('ivr_hunt', null, ['number'], [1]));
      // The fight as the phone shows it, with the touch controls over it.
      await gameTimePasses(page, 2);
      await page.screenshot({ path: join(screens, `fight-${844 * scale}x${390 * scale}.png`) });
      await expectWon(page);
      await page.evaluate(() => Module.ccall('ivr_hunt', null, ['number'], [0]));
      if (scale === 3) await page.screenshot({ path: join(screens, 'won-2532x1170.png') });
      // The win's interstitial may come up under the finger and take the tap: tap again until the grid shows.
      if (!(await tapUntilShown(page, 'nextlevel', 'Level 2'))) throw new Error('level 2 is not open on the grid');
      await page.screenshot({ path: join(screens, `grid-${844 * scale}x${390 * scale}.png`) });
      await storeSettled(page);
      if (errors.length) throw new Error(errors.join('\n'));
      // What the touch road saved, read by a scripted run after a reload.
      await page.addInitScript((text) => { window.IVR_SCRIPT = text; }, progressCheck);
      await page.reload();
      const code = await ended(page);
      if (code !== 0) throw new Error('after a reload the saved progress was not there');
    } finally {
      await browser.close();
    }
  });
}

// City level 1 fought by fingers alone on the real controls (see finger.mjs), with aim assist on and
// off; the times to the kill and to the win panel are figures, never checked against a bound.
for (const assist of [1, 0]) {
  test(`City level 1 by fingers alone, aim assist ${assist ? 'on' : 'off'}: stick, look drag and FIRE win it`, async () => {
    const browser = await launch();
    try {
      const { page, errors } = await open(await browser.newContext(phone(1)), '?sw=0&test=1');
      await setKey(page, 'aimAssist', assist);
      for (const name of ['play', 'city', 'Level 1', 'canvass']) await tap(page, name);
      if (!(await shown(page, 'pause', 30000))) throw new Error('the mission did not start');
      const t0 = Date.now();
      const { killSeconds, killFrames, inReachSeconds, fireHolds } = await fingerFight(page);
      if (!(await shown(page, 'nextlevel', 30000))) throw new Error('no win panel after the kill');
      figures.push(`fingers alone, City level 1, aim assist ${assist ? 'on' : 'off'}: the kill after ` +
                   `${killSeconds.toFixed(1)} s (${killFrames} frames; ${inReachSeconds.toFixed(1)} s from the enemy on ` +
                   `screen within reach, ${fireHolds} FIRE holds), the win panel after ${((Date.now() - t0) / 1000).toFixed(1)} s`);
      await page.screenshot({ path: join(screens, `finger-won-assist-${assist ? 'on' : 'off'}-844x390.png`) });
      if (errors.length) throw new Error(errors.join('\n'));
    } finally {
      await browser.close();
    }
  });
}

// Every screen a finger reaches, at a small and a wide phone: each control a tap would reach at least
// 44 CSS px on its short side, each text at least 12 CSS px high, as window.ivrControls() gives them.
// Screenshots of every screen; the smallest sizes found are printed as figures.
const phones = [
  { width: 640, height: 360, scale: 2 },
  { width: 844, height: 390, scale: 3 },
];
for (const size of phones) {
  const at = `${size.width}x${size.height}@${size.scale}`;
  test(`every screen at ${at}: controls at least 44 CSS px, texts at least 12`, async () => {
    const browser = await launch();
    const faults = [];
    try {
      const context = await browser.newContext({
        viewport: { width: size.width, height: size.height }, deviceScaleFactor: size.scale, hasTouch: true, isMobile: true,
      });
      const { page, errors } = await open(context, '?sw=0&test=1');
      // The screen that shows once `name` can be tapped: measured after its panels' grace, with no ad up.
      const visit = async (screen, name) => {
        if (!(await shown(page, name))) throw new Error(`${screen}: no "${name}" to tap`);
        await gameTimePasses(page, 0.7);
        if (!(await shown(page, name))) throw new Error(`${screen}: "${name}" went away`);
        const all = await page.evaluate(() => window.ivrControls());
        const controls = all.filter((c) => c.kind !== 'text');
        const texts = all.filter((c) => c.kind === 'text');
        const small = controls.filter((c) => Math.min(c.w, c.h) < 44);
        const tiny = texts.filter((t) => t.size < 12);
        for (const c of small) faults.push(`${screen}: ${c.kind} "${c.name}" is ${c.w.toFixed(0)}x${c.h.toFixed(0)}`);
        for (const t of tiny) faults.push(`${screen}: text "${t.name}" is ${t.size.toFixed(1)} px high`);
        const least = controls.reduce((m, c) => (Math.min(c.w, c.h) < m.v ? { v: Math.min(c.w, c.h), n: c.name } : m), { v: Infinity, n: '' });
        const leastText = texts.reduce((m, t) => Math.min(m, t.size), Infinity);
        figures.push(`${at} ${screen}: ${controls.length} controls, least ${least.v.toFixed(0)} px ("${least.n}"), least text ${leastText.toFixed(1)} px`);
        await page.screenshot({ path: join(screens, `layout-${screen}-${size.width}x${size.height}.png`) });
        if (!controls.length) faults.push(`${screen}: no control a tap would reach`);
      };
      await visit('home', 'play');
      await tap(page, 'setting');
      await visit('settings', 'settingback');
      // The touch play box, its rows dragged up to the last one, and the layout editor it opens.
      await tap(page, 'controls');
      await visit('touch-controls', 'controlsBack');
      const row = await rectOf(page, 'ivr_button_rect', 'aimAssist');
      await swipe(page, { x: row.x, y: row.y }, { x: row.x, y: row.y - 200 });
      await visit('touch-controls-end', 'layout');
      await tap(page, 'layout');
      await visit('layout-editor', 'layoutDone');
      await tap(page, 'layoutDone');
      await tap(page, 'controlsBack');
      await tap(page, 'settingback');
      await tap(page, 'gunpanel');
      await visit('gun-shop', 'closeit');
      await tap(page, 'closeit');
      await tap(page, 'storedd');
      await visit('weapon-shop', 'mainback4');
      await tap(page, 'mainback4');
      await tap(page, 'weaponz');
      await visit('chooser', 'OnNext');
      await tap(page, 'backfromGunSelection');
      await tap(page, 'play');
      await visit('locations', 'city');
      await tap(page, 'city');
      await visit('level-grid', 'Level 1');
      await tap(page, 'Level 1');
      await visit('briefing', 'canvass');
      await tap(page, 'canvass');
      await visit('mission-hud', 'pause');
      await tap(page, 'pause');
      await visit('pause', 'OnResume');
      // An interstitial may come up under the finger and take the tap: tap again until the fail panel shows.
      if (!(await tapUntilShown(page, 'fail', 'skipwatch'))) throw new Error('GIVE UP did not open the fail panel');
      await visit('fail', 'skipwatch');
      // The fail panel's interstitial may come up under the finger: tap again until the briefing shows.
      if (!(await tapUntilShown(page, 'restart', 'canvass'))) throw new Error('REPLAY did not restart the level');
      await tap(page, 'canvass');
      await page.evaluate(() => Module.ccall('ivr_hunt', null, ['number'], [1]));
      await expectWon(page);
      await page.evaluate(() => Module.ccall('ivr_hunt', null, ['number'], [0]));
      await visit('win', 'nextlevel');
      faults.push(...errors);
    } finally {
      await browser.close();
    }
    if (faults.length) throw new Error(faults.join('\n'));
  });
}

test('saved progress survives a reload and a browser restart with the same profile', async () => {
  const profile = mkdtempSync(join(tmpdir(), 'ivr-profile-'));
  try {
    // What a won City level 1 leaves, set through the game's own store (the touch tests win it).
    let context = await chromium.launchPersistentContext(profile, { executablePath, args: browserArgs, ...phone(1) });
    let run = await open(context, '?sw=0&test=1');
    for (const [key, value] of Object.entries(wonCityLevel1)) await setKey(run.page, key, value);
    const errors = [...run.errors];
    run = await open(context, '?sw=0&test=1&check=reload', progressCheck);
    if ((await ended(run.page)) !== 0) throw new Error('after a reload the saved progress was not there');
    errors.push(...run.errors);
    await context.close();

    context = await chromium.launchPersistentContext(profile, { executablePath, args: browserArgs, ...phone(1) });
    run = await open(context, '?sw=0&test=1&check=restart', progressCheck);
    if ((await ended(run.page)) !== 0) throw new Error('after a browser restart the saved progress was not there');
    errors.push(...run.errors);
    await context.close();
    if (errors.length) throw new Error(errors.join('\n'));
  } finally {
    rmSync(profile, { recursive: true, force: true });
  }
});

test('with the network cut after the first visit, the game loads and plays', async () => {
  const browser = await launch();
  try {
    const context = await browser.newContext(phone(1));
    const first = await open(context, '');
    await first.page.evaluate(() => window.ivrWorkerReady);
    await first.page.waitForFunction(() => navigator.serviceWorker.controller !== null, null, { timeout: hangGuardMs });
    await context.setOffline(true);
    const play = 'wait 5s\npress play\npress city\nexpect-text levettoptext City Levels 160\nwait 1\n' +
                 'press "Level 1"\nwait 5s\nexpect-text startext Target Enemy : 1\npress canvass\nwait 2\n' +
                 'expect-active PlayerHP\n';
    const { page, errors } = await open(context, '?test=1&offline=1', play);
    const code = await ended(page);
    if (code !== 0) throw new Error(`offline, the scripted play ended with ${code}`);
    if ([...first.errors, ...errors].length) throw new Error([...first.errors, ...errors].join('\n'));
  } finally {
    await browser.close();
  }
});

// Sets a whole-number key of the saved progress and waits until it is in the browser's storage: the
// store commits at the end of a frame, so two frames on the storage has what was set.
async function setKey(page, key, value) {
  const f = await page.evaluate(([k, v]) => {
    Module.ccall('ivr_set_int', null, ['string', 'number'], [k, v]);
    return Module.ivrFrames;
  }, [key, value]);
  await page.waitForFunction((f0) => Module.ivrFrames > f0 + 1 && Module.ivrStoreSettled(), f, { timeout: hangGuardMs });
}

// The bytes a store file of the page starts with.
const fileStart = (page, path) =>
  page.evaluate((p) => String.fromCharCode(...Module.FS.readFile(p).subarray(0, 15)), path);

test("a link's script and arguments never reach a player's game, nor any output the store's files", async () => {
  const browser = await launch();
  try {
    const context = await browser.newContext(phone(1));
    // A player's game ignores them: it plays on its own store with only that named.
    const digestsOverStore = 'args=--frame-digests%20/iron-viper-raid/progress.db';
    let run = await open(context, `?sw=0&${digestsOverStore}&script=/index.html`);
    const errors = [...run.errors];
    if (JSON.stringify(await run.page.evaluate(() => Module.arguments)) !== '["--data-dir","/iron-viper-raid"]')
      throw new Error('the page passed the address on: ' + (await run.page.evaluate(() => Module.arguments)));
    await run.page.waitForFunction((f) => Module.ivrFrames > f + 60, await run.page.evaluate(() => Module.ivrFrames));
    if ((await fileStart(run.page, '/iron-viper-raid/progress.db')) !== 'SQLite format 3')
      throw new Error("the player's store is not a store any more");
    // The tests' game takes them, and the game refuses an output over its store with status 2.
    run = await open(context, '?sw=0&test=1', 'wait 1\n');
    if ((await ended(run.page)) !== 0) throw new Error('the short run did not end well');
    errors.push(...run.errors);
    const page = context.pages()[0];
    await page.goto(base + '?sw=0&test=1&args=--frame-digests%20/iron-viper-raid-test/../iron-viper-raid-test/progress.db');
    const code = await ended(page);
    if (code !== 2) throw new Error(`an output over the store ended with ${code}, not 2`);
    if ((await fileStart(page, '/iron-viper-raid-test/progress.db')) !== 'SQLite format 3')
      throw new Error("the tests' store was written over");
    if (errors.length) throw new Error(errors.join('\n'));
  } finally {
    await browser.close();
  }
});

test('one tab plays; a second says why it waits, and starts on the saved progress once the first closes', async () => {
  const browser = await launch();
  try {
    const context = await browser.newContext(phone(1));
    const first = await open(context, '?sw=0&test=1');
    await setKey(first.page, 'citylvl', 5);
    const second = await context.newPage();
    const errors = watch(second);
    await second.goto(base + '?sw=0&test=1');
    await second.waitForFunction(() => /already open in another tab/.test(document.getElementById('status').textContent),
      null, { timeout: hangGuardMs });
    if (await second.evaluate(() => Module.ivrFrames !== undefined)) throw new Error('the second tab plays too');
    await first.page.close();
    await firstFrame(second);
    const level = await second.evaluate(() => Module.ccall('ivr_get_int', 'number', ['string', 'number'], ['citylvl', -1]));
    if (level !== 5) throw new Error(`the second tab read citylvl ${level}, not the first tab's 5`);
    figures.push(`persistent storage granted: ${await second.evaluate(() => Module.ivrPersisted)}`);
    if ([...first.errors, ...errors].length) throw new Error([...first.errors, ...errors].join('\n'));
  } finally {
    await browser.close();
  }
});

test("a player's progress in an earlier build's /data storage moves to the game's own", async () => {
  const browser = await launch();
  try {
    const context = await browser.newContext(phone(1));
    const first = await open(context, '?sw=0');
    await setKey(first.page, 'citylvl', 7);
    // The store as an earlier build kept it: the same files in a database named /data, and none of
    // the game's own.
    await first.page.evaluate(() => new Promise((resolve, reject) => {
      const { FS, IDBFS } = Module;
      FS.mkdir('/data');
      FS.mount(IDBFS, {}, '/data');
      for (const n of FS.readdir('/iron-viper-raid')) {
        if (n !== '.' && n !== '..') FS.writeFile('/data/' + n, FS.readFile('/iron-viper-raid/' + n));
      }
      FS.syncfs(false, (err) => (err ? reject(err) : resolve()));
    }));
    await first.page.close();
    await context.addInitScript(() => indexedDB.deleteDatabase('/iron-viper-raid'));
    const { page, errors } = await open(context, '?sw=0');
    const level = await page.evaluate(() => Module.ccall('ivr_get_int', 'number', ['string', 'number'], ['citylvl', -1]));
    if (level !== 7) throw new Error(`after the move citylvl reads ${level}, not 7`);
    // The old database goes once the move is in the game's own storage.
    await page.waitForFunction(async () => !(await indexedDB.databases()).some((d) => d.name === '/data'), null,
      { timeout: hangGuardMs, polling: 100 });
    const names = await page.evaluate(async () => (await indexedDB.databases()).map((d) => d.name));
    if (names.includes('/data') || !names.includes('/iron-viper-raid')) throw new Error('databases: ' + names.join(', '));
    if ([...first.errors, ...errors].length) throw new Error([...first.errors, ...errors].join('\n'));
  } finally {
    await browser.close();
  }
});

// The whole fight is played once, at pixel ratio 1; at ratio 3 its first seconds give the frame rate.
for (const [scale, toTheEnd] of [[1, true], [3, false]]) {
  const what = toTheEnd ? 'runs to its end' : 'draws its frames';
  test(`level 160 ${what} on the software renderer at pixel ratio ${scale} (its frame rate a figure)`, async () => {
    const browser = await launch();
    try {
      const context = await browser.newContext(phone(scale));
      // The bot goes for level 160 once the store has every level before it won: the store is
      // seeded in a first page, before the bot's run looks at the level grid.
      const { page, errors } = await open(context, `?sw=0&test=1&maxdpr=${scale}`);
      await setKey(page, 'citylvl', 159);
      await page.goto(base + `?sw=0&test=1&maxdpr=${scale}&args=--autoplay --location city --levels 160-160`);
      await firstFrame(page);
      const t0 = Date.now(), f0 = await page.evaluate(() => Module.ivrFrames);
      // Frames advance (a few seconds of the mission at 60 a second), or the run is already over.
      await page.waitForFunction((f) => window.ivrGameEnd !== undefined || Module.ivrFrames > f + 600, f0,
        { timeout: hangGuardMs, polling: 250 });
      if (await page.evaluate(() => window.ivrGameEnd === undefined)) {
        figures.push(`pixel ratio ${scale}: level 160 (bot playing) at ${(await framesPerSecond(page)).toFixed(1)} fps, ` +
                     `render scale ${await renderScale(page)}`);
        await page.screenshot({ path: join(screens, `level160-${844 * scale}x${390 * scale}.png`) });
      }
      if (!toTheEnd) {
        if (errors.length) throw new Error(errors.join('\n'));
        return;
      }
      // However slow the machine, the run plays on and comes to its end.
      const code = await ended(page, 30 * 60000);
      const frames = (await page.evaluate(() => Module.ivrFrames)) - f0, seconds = (Date.now() - t0) / 1000;
      figures.push(`pixel ratio ${scale}: level 160 run ended with status ${code} after ${frames} frames in ` +
                   `${seconds.toFixed(0)} s (${(frames / seconds).toFixed(1)} fps on average)`);
      if (frames <= 0) throw new Error('no frame ran');
      if (errors.length) throw new Error(errors.join('\n'));
    } finally {
      await browser.close();
    }
  });
}

// --- running them -----------------------------------------------------------------------------------

// Each lane takes the next test not yet started; the longest ones were registered last, so they are
// started first and the lanes end close together.
let passed = 0, failed = 0;
const only = process.env.IVR_WEB_TEST;
const queue = tests.filter((t) => !only || t.name.includes(only)).reverse();
const runStarted = Date.now();
async function lane() {
  for (let t = queue.shift(); t; t = queue.shift()) {
    const t0 = Date.now();
    try {
      await t.body();
      passed++;
      console.log(`ok    ${t.name} (${((Date.now() - t0) / 1000).toFixed(1)} s)`);
    } catch (e) {
      failed++;
      console.log(`FAIL  ${t.name} (${((Date.now() - t0) / 1000).toFixed(1)} s)\n      ${String(e.stack || e).split('\n').join('\n      ')}`);
    }
  }
}
await Promise.all(Array.from({ length: lanes }, lane));
server.close();
for (const f of figures) console.log('figure: ' + f);
if (lanes > 1) console.log(`figures: frame rates measured with up to ${lanes} tests running at once (IVR_WEB_PARALLEL=1 for a quiet machine)`);
console.log(`${passed} passed, ${failed} failed in ${((Date.now() - runStarted) / 1000).toFixed(0)} s, ${lanes} at once`);
process.exit(failed === 0 ? 0 : 1);
