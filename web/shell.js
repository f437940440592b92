// The page around the game: the loading screen, the tests' arguments from the address, one tab at a
// time, full screen and orientation on the first tap, sound and pause when the tab hides, and the
// offline worker.
'use strict';
(function () {
  const params = new URLSearchParams(location.search);
  const $ = (id) => document.getElementById(id);
  const loading = $('loading'), progress = $('progress'), status = $('status');
  const say = (text) => { status.textContent = text; };

  // The drawing buffer takes a phone's pixel ratio up to 3, for sharp text and buttons: the world is
  // drawn at a share of it that follows the frame time (down to half of each side), which is what
  // holds its cost. The address can ask for another cap (maxdpr=1).
  const maxRatio = Number(params.get('maxdpr')) || 3;
  const realRatio = window.devicePixelRatio || 1;
  if (realRatio > maxRatio) {
    Object.defineProperty(window, 'devicePixelRatio', { configurable: true, get: () => maxRatio });
  }

  if (!document.createElement('canvas').getContext('webgl2')) {
    say('This browser cannot draw the game: it has no WebGL 2.');
    return;
  }

  // Download progress over the module and the packed files; their sizes are written in at build time.
  const [wasmBytes, dataBytes] = (document.querySelector('meta[name=ivr-sizes]').content || '0 0').split(' ').map(Number);
  let wasmLoaded = 0, dataLoaded = 0;
  const showProgress = () => {
    const total = wasmBytes + dataBytes;
    if (total > 0) progress.style.width = Math.min(100, (100 * (wasmLoaded + dataLoaded)) / total) + '%';
  };

  // ?test=1 is the browser tests' own game: a store of its own, and only there does the page take a
  // scripted run (script=URL of this site, or the text a test put on the page as window.IVR_SCRIPT)
  // and more arguments (args=, space separated) from the address. A player's game takes neither, so
  // that a link cannot press its buttons or write over its progress.
  const testing = params.get('test') === '1';
  const storeDir = testing ? '/iron-viper-raid-test' : '/iron-viper-raid';
  const args = ['--data-dir', storeDir];
  let scriptText = null;
  if (testing && typeof window.IVR_SCRIPT === 'string') {
    scriptText = Promise.resolve(window.IVR_SCRIPT);
  } else if (testing && params.get('script')) {
    const url = new URL(params.get('script'), location.href);
    scriptText = url.origin !== location.origin
      ? Promise.reject(new Error('script ' + url + ' is not of this site'))
      : fetch(url).then((r) => {
        if (!r.ok) throw new Error('script ' + url + ': HTTP ' + r.status);
        return r.text();
      });
  }
  if (scriptText) args.push('--script', '/run/script.txt');
  if (testing && params.get('args')) args.push(...params.get('args').split(' ').filter(Boolean));
  if (!testing && (params.has('script') || params.has('args'))) {
    console.warn('script= and args= in the address are for the browser tests (test=1); the game ignores them');
  }

  const ended = (text) => {
    $('ended-text').textContent = text;
    $('ended').classList.remove('hidden');
  };

  window.Module = {
    canvas: $('canvas'),
    arguments: args,
    ivrScript: scriptText,
    ivrStoreDir: storeDir,
    ivrLegacyStoreDir: testing ? null : '/data',
    onWaitForOtherTab: () => {
      progress.parentNode.classList.add('hidden');
      say('Iron Viper Raid is already open in another tab or window. It starts here as soon as that one is closed.');
    },
    onOtherTabGone: () => {
      progress.parentNode.classList.remove('hidden');
      say('Loading…');
    },
    print: (text) => console.log(text),
    // The game's log: errors as errors, the rest as plain lines.
    printErr: (text) => (/^(error|exception): |failed/.test(text) ? console.error(text) : console.log(text)),
    setStatus: (text) => {
      const m = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text || '');
      if (m) { dataLoaded = Number(m[1]); showProgress(); }
    },
    // The module is compiled while it streams in, counting its bytes for the progress bar.
    instantiateWasm: (imports, receive) => {
      fetch('iron-viper-raid.wasm')
        .then((response) => {
          if (!response.ok) throw new Error('iron-viper-raid.wasm: HTTP ' + response.status);
          const reader = response.body.getReader();
          const counted = new ReadableStream({
            async pull(controller) {
              const { done, value } = await reader.read();
              if (done) { controller.close(); return; }
              wasmLoaded += value.length;
              showProgress();
              controller.enqueue(value);
            },
          });
          return WebAssembly.instantiateStreaming(
            new Response(counted, { headers: { 'Content-Type': 'application/wasm' } }), imports);
        })
        .then((result) => receive(result.instance, result.module))
        .catch((e) => { say('The game could not load: ' + e.message); console.error(e); });
      return {};
    },
    onFirstFrame: () => {
      window.ivrFirstFrameMs = performance.now();
      loading.classList.add('hidden');
    },
    onGameEnd: (code) => {
      window.ivrGameEnd = code;
      ended(code === 0 ? 'Thanks for playing.' : 'The game stopped (code ' + code + ').');
    },
    onAbort: (what) => say('The game stopped: ' + what),
  };
  say('Loading…');
  $('again').addEventListener('click', () => location.reload());

  // The first tap: full screen and landscape where the browser allows it, and sound.
  const firstTap = () => {
    const root = document.documentElement;
    if (matchMedia('(pointer: coarse)').matches && !document.fullscreenElement && root.requestFullscreen) {
      root.requestFullscreen({ navigationUI: 'hide' })
        .then(() => screen.orientation && screen.orientation.lock && screen.orientation.lock('landscape'))
        .catch(() => {});
    }
    resumeSound();
  };
  const resumeSound = () => {
    const ctx = window.Module.SDL2 && window.Module.SDL2.audioContext;
    if (ctx && ctx.state === 'suspended') ctx.resume().catch(() => {});
  };
  document.addEventListener('pointerdown', firstTap, { once: true, capture: true });
  document.addEventListener('keydown', resumeSound, { capture: true });

  // Hidden: silent, paused (the game pauses a mission when it loses focus) and saved.
  document.addEventListener('visibilitychange', () => {
    const ctx = window.Module.SDL2 && window.Module.SDL2.audioContext;
    if (document.hidden) {
      if (ctx) ctx.suspend().catch(() => {});
      window.dispatchEvent(new Event('blur'));
      if (window.Module.ivrSync) window.Module.ivrSync();
    } else if (ctx) {
      ctx.resume().catch(() => {});
    }
  });
  window.addEventListener('pagehide', () => { if (window.Module.ivrSync) window.Module.ivrSync(); });

  // The drawing buffer's own ratio follows the frame rate as well. When the world already holds its
  // least share of it (the render scale has stopped moving) and frames still miss 27 a second for two
  // seconds, or miss 15 a second for two seconds whatever the world does, the buffer steps down (3, 2,
  // 1.5, 1; the page stretches it, a little softer): on a slow software renderer filling a ratio-3
  // buffer alone takes longer than a frame may. It steps back up after five seconds at 55 a second or
  // more.
  const ratioSteps = [...new Set([Math.min(realRatio, maxRatio), 2, 1.5, 1])]
    .filter((r) => r <= Math.min(realRatio, maxRatio)).sort((a, b) => b - a);
  let ratioStep = 0, slowLooks = 0, quickLooks = 0, seenFrames = -1, seenAt = 0, seenScale = -1;
  window.ivrPixelRatio = ratioSteps[0];
  const useRatio = (step) => {
    ratioStep = step;
    const ratio = ratioSteps[step];
    window.ivrPixelRatio = ratio;
    Object.defineProperty(window, 'devicePixelRatio', { configurable: true, get: () => ratio });
    window.dispatchEvent(new Event('resize'));
    slowLooks = quickLooks = 0;
    seenFrames = -1;
  };
  setInterval(() => {
    const frames = window.Module.ivrFrames, now = performance.now();
    const scale = window.Module.ivrRenderScale;
    if (typeof frames !== 'number' || document.hidden || seenFrames < 0) {
      seenFrames = typeof frames === 'number' ? frames : -1;
      seenAt = now;
      seenScale = scale;
      return;
    }
    const fps = ((frames - seenFrames) * 1000) / (now - seenAt);
    const settled = scale === seenScale;
    [seenFrames, seenAt, seenScale] = [frames, now, scale];
    slowLooks = (fps < 27 && settled) || fps < 15 ? slowLooks + 1 : 0;
    quickLooks = fps >= 55 ? quickLooks + 1 : 0;
    if (slowLooks >= 2 && ratioStep + 1 < ratioSteps.length) useRatio(ratioStep + 1);
    else if (quickLooks >= 5 && ratioStep > 0) useRatio(ratioStep - 1);
  }, 1000);

  // No pinch zoom, double-tap zoom or long-press menu over the game.
  for (const type of ['gesturestart', 'dblclick', 'contextmenu'])
    document.addEventListener(type, (e) => e.preventDefault(), { passive: false });
  document.addEventListener('touchmove', (e) => { if (e.touches.length > 1) e.preventDefault(); }, { passive: false });

  window.addEventListener('error', (e) => say('The game stopped: ' + e.message));

  // The tests' page (?test=1) can ask what a tap would reach now: every control as {name, kind, x, y,
  // w, h} in CSS px of the page (buttons by their object names, touch controls by their labels, the
  // ad's close control as ad-close), then the texts drawn, each with its height in CSS px (size).
  if (testing) {
    window.ivrControls = () => {
      if (!window.Module.calledRun) return [];
      const c = window.Module.canvas.getBoundingClientRect();
      return JSON.parse(window.Module.ccall('ivr_controls', 'string', [], []))
        .map((e) => ({ ...e, x: c.left + e.x, y: c.top + e.y }));
    };
  }

  // The worker keeps every file of the game, so that it starts and plays with the network off.
  if ('serviceWorker' in navigator && params.get('sw') !== '0') {
    window.ivrWorkerReady = navigator.serviceWorker.register('sw.js').then(() => navigator.serviceWorker.ready);
  }
})();
