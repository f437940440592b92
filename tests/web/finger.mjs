// A fight played by fingers alone, as the browser's touch events on the game's real controls: a thumb
// on the move stick (left half), one dragging the view (right half) and one holding FIRE. It looks at
// the screen as a player does: the crosshair, and the enemies the HUD marks (their bodies on screen, or
// the edge arrow's side), read through the page's ivr_sight hook; nothing steers the controls
// but the touches sent here. Returns the wall seconds and frames to the last kill, the seconds from the
// first moment an enemy stood on screen within the pistol's reach (the shooting, not the walk), and how
// often FIRE was held.
//
//   const { killSeconds, killFrames, inReachSeconds, fireHolds } = await fingerFight(page)

// CSS px of drag per 100 ms at most, as a thumb drags.
const kMaxDragPer100Ms = 40;
// Screen px of the enemy's offset from the crosshair that one px of drag takes away, about: the view
// turns ~0.55 degrees per px of drag and the picture shows ~0.15 degrees per px.
const kDragPerScreenPx = 0.28;
// Nearer than this (metres) the pistol's shots land; farther the stick walks on.
const kFireRange = 30;

const sight = (page) => page.evaluate(() => JSON.parse(Module.ccall('ivr_sight', 'string', [], [])));
const clamp = (v, m) => Math.max(-m, Math.min(m, v));

export async function fingerFight(page, { timeoutMs = 240000 } = {}) {
  const cdp = await page.context().newCDPSession(page);
  const { width: w, height: h } = page.viewportSize();
  const touches = new Map();
  const send = (type) => cdp.send('Input.dispatchTouchEvent', {
    type, touchPoints: [...touches].map(([id, p]) => ({ id, x: p.x, y: p.y })),
  });
  const down = (id, x, y) => { touches.set(id, { x, y }); return send('touchStart'); };
  const move = (id, x, y) => { touches.set(id, { x, y }); return send('touchMove'); };
  const up = (id) => { touches.delete(id); return send('touchEnd'); };
  const STICK = 1, LOOK = 2, FIRE = 3;
  const stickRest = { x: w * 0.2, y: h * 0.68 };
  const lookRest = { x: w * 0.66, y: h * 0.42 };

  const t0 = Date.now();
  const f0 = await page.evaluate(() => Module.ivrFrames);
  let last = Date.now();
  let fireAt = null;
  let inReachAt = null, fireHolds = 0;
  try {
    while (Date.now() - t0 < timeoutMs) {
      const s = await sight(page);
      if (s.living === 0) {
        const end = Date.now();
        return {
          killSeconds: (end - t0) / 1000, killFrames: (await page.evaluate(() => Module.ivrFrames)) - f0,
          inReachSeconds: inReachAt ? (end - inReachAt) / 1000 : 0, fireHolds,
        };
      }
      // The FIRE button shows once a finger has touched the screen.
      if (!fireAt) {
        const fire = (await page.evaluate(() => window.ivrControls())).find((c) => c.kind === 'touch' && c.name === 'FIRE');
        if (fire) fireAt = { x: fire.x + fire.w / 2, y: fire.y + fire.h / 2 };
      }
      const now = Date.now();
      const budget = (kMaxDragPer100Ms * Math.min(now - last, 200)) / 100;
      last = now;
      const shown = s.enemies.filter((e) => e.on).sort((a, b) => a.m - b.m)[0];
      if (shown && shown.m < kFireRange && inReachAt === null) inReachAt = now;
      const any = s.enemies.slice().sort((a, b) => Math.abs(a.yaw) - Math.abs(b.yaw))[0];
      // The look: the enemy's body onto the crosshair, or towards the edge arrow's side.
      let dx = 0, dy = 0, onIt = false;
      if (shown && s.crosshair) {
        dx = (shown.x - s.crosshair[0]) * kDragPerScreenPx;
        dy = (shown.y - s.crosshair[1]) * kDragPerScreenPx;
        onIt = Math.hypot(shown.x - s.crosshair[0], shown.y - s.crosshair[1]) < Math.max(8, 260 / Math.max(shown.m, 1));
      } else if (any) {
        dx = Math.sign(any.yaw) * budget;
      }
      const len = Math.hypot(dx, dy);
      if (len > budget) { dx *= budget / len; dy *= budget / len; }
      if (!touches.has(LOOK)) {
        await down(LOOK, lookRest.x, lookRest.y);
      } else if (Math.hypot(dx, dy) >= 0.5) {
        const p = touches.get(LOOK);
        const x = p.x + dx, y = p.y + dy;
        // Out of room on the glass: the thumb comes up, and goes down at its rest on the next look.
        if (x < w * 0.5 || x > w - 16 || y < 16 || y > h - 16) await up(LOOK);
        else await move(LOOK, x, y);
      }
      // FIRE held while the crosshair is on the body within the pistol's reach.
      const fire = onIt && shown.m < kFireRange && fireAt;
      if (fire && !touches.has(FIRE)) {
        await down(FIRE, fireAt.x, fireAt.y);
        fireHolds++;
      }
      if (!fire && touches.has(FIRE)) await up(FIRE);
      // The stick forward while the enemy is far, or unseen ahead.
      const target = shown || any;
      const walk = target && target.m >= kFireRange - 4 && Math.abs(target.yaw) < 35;
      if (walk && !touches.has(STICK)) {
        await down(STICK, stickRest.x, stickRest.y);
        await move(STICK, stickRest.x, stickRest.y - 40);
      }
      if (!walk && touches.has(STICK)) await up(STICK);
      await page.waitForTimeout(30);
    }
    throw new Error(`no kill within ${timeoutMs / 1000} s of fingers`);
  } finally {
    for (const id of [...touches.keys()]) await up(id);
    await cdp.detach();
  }
}
