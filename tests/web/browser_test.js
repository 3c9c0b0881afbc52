#!/usr/bin/env node
// The browser build played by touch in Debian's Chromium, headless, as a phone held sideways
// (844x390, touch only), over the DevTools protocol: the page loads, the consent and the welcome
// are answered by taps, a drag on the look pad turns the view, the stick walks (while a second
// finger looks), the tutorial moves on, the picture is not blank, and after a reload the save is
// still there. Fingers are real touch events of the browser; the automation protocol (the page's
// Module.request) only reads where things are and what the game's state is.
// Usage: node tests/web/browser_test.js [build/web] — prints the figures it measured; exit 1 on a fault.
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');

const ROOT = path.resolve(__dirname, '../..');
const puppeteer = require(path.join(ROOT, 'build/node/node_modules/puppeteer-core'));
const { serve } = require(path.join(ROOT, 'scripts/serve-web'));

const WEB_DIR = path.resolve(process.argv[2] || path.join(ROOT, 'build/web'));
const OUT_DIR = path.join(path.dirname(WEB_DIR), 'web-test');
const WIDTH = 844, HEIGHT = 390;
const MENU_SCENE = 2, SHOP_SCENE = 3;
const CANVAS = [1920, 1080];  // the automation protocol's screen points

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
let failures = 0;
function check(ok, what) {
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}`);
  if (!ok) failures++;
  return ok;
}

class Game {
  constructor(page, cdp) {
    this.page = page;
    this.cdp = cdp;
    this.id = 0;
  }
  async request(body) {
    const line = JSON.stringify({ id: ++this.id, ...body });
    return JSON.parse(await this.page.evaluate((l) => Module.request(l), line));
  }
  async state() { return this.request({ cmd: 'state' }); }
  async game() { return (await this.state()).game; }
  // An element on screen: its centre and size in page pixels, or null.
  async element(query) {
    const r = await this.request({ cmd: 'find', ...query });
    const o = (r.objects || []).find((x) => x.activeInHierarchy && x.screen && x.size);
    if (!o) return null;
    const k = [WIDTH / CANVAS[0], HEIGHT / CANVAS[1]];
    return { path: o.path, x: o.screen[0] * k[0], y: o.screen[1] * k[1], w: o.size[0] * k[0], h: o.size[1] * k[1], o };
  }
  async waitFor(what, probe, seconds) {
    const end = Date.now() + seconds * 1000;
    for (;;) {
      const v = await probe();
      if (v) return v;
      if (Date.now() > end) throw new Error(`waited ${seconds} s for ${what}`);
      await sleep(100);
    }
  }
  // Fingers: each entry of `points` is [id, x, y]; the browser turns them into touch events.
  async touch(type, points) {
    await this.cdp.send('Input.dispatchTouchEvent', {
      type, touchPoints: points.map(([id, x, y]) => ({ id, x, y, radiusX: 4, radiusY: 4, force: 1 })),
    });
  }
  async tap(x, y) {
    await this.touch('touchStart', [[0, x, y]]);
    await sleep(80);
    await this.touch('touchEnd', []);
    await sleep(250);
  }
  async tapElement(query) {
    const e = await this.element(query);
    if (!e) throw new Error(`nothing on screen at ${JSON.stringify(query)}`);
    await this.tap(e.x, e.y);
    return e;
  }
  // One finger per track, moved together in `steps` frames' time: track = {id, from:[x,y], by:[dx,dy]}.
  async drag(tracks, ms, holdMs = 0) {
    const steps = Math.max(2, Math.round(ms / 16));
    const at = (t, i) => [t.id, t.from[0] + (t.by[0] * i) / steps, t.from[1] + (t.by[1] * i) / steps];
    await this.touch('touchStart', tracks.map((t) => at(t, 0)));
    for (let i = 1; i <= steps; i++) {
      await sleep(16);
      await this.touch('touchMove', tracks.map((t) => at(t, i)));
    }
    for (let held = 0; held < holdMs; held += 100) {
      await sleep(100);
      await this.touch('touchMove', tracks.map((t) => at(t, steps)));
    }
    await this.touch('touchEnd', []);
    await sleep(200);
  }
  // A full-screen advertisement in the way is closed by its button (a rewarded one once it has run).
  async clearAds(seconds = 20) {
    const end = Date.now() + seconds * 1000;
    while (Date.now() < end) {
      const ad = await this.request({ cmd: 'find', path: 'ServiceOverlay/FullScreenAd' });
      if (!(ad.objects || []).some((o) => o.activeInHierarchy)) return;
      const countdown = await this.element({ path: 'ServiceOverlay/FullScreenAd/Countdown/Text' });
      const close = await this.element({ path: 'ServiceOverlay/FullScreenAd/Close' });
      if (close && !(countdown && /^Reward in/.test(countdown.o.text || ''))) await this.tap(close.x, close.y);
      else await sleep(500);
    }
  }
  async cameraYaw() {
    const cams = (await this.request({ cmd: 'find', component: 'Camera' })).objects || [];
    const cam = cams.find((c) => c.activeInHierarchy);
    return cam ? cam.euler[1] : NaN;
  }
  async playerPosition() {
    return (await this.request({ cmd: 'get', component: 'Transform', object: 'PlayerRoot/Player', field: 'position' })).value;
  }
}

// How many colours a screenshot holds (to 4 bits a channel), and the share of the commonest one,
// counted by the page itself from the PNG.
async function colours(page, png) {
  return page.evaluate(async (b64) => {
    const img = new Image();
    img.src = 'data:image/png;base64,' + b64;
    await img.decode();
    const c = document.createElement('canvas');
    c.width = img.width;
    c.height = img.height;
    const ctx = c.getContext('2d');
    ctx.drawImage(img, 0, 0);
    const d = ctx.getImageData(0, 0, c.width, c.height).data;
    const counts = new Map();
    for (let i = 0; i < d.length; i += 4) {
      const k = ((d[i] >> 4) << 8) | ((d[i + 1] >> 4) << 4) | (d[i + 2] >> 4);
      counts.set(k, (counts.get(k) || 0) + 1);
    }
    return { distinct: counts.size, commonest: Math.max(...counts.values()) / (d.length / 4) };
  }, Buffer.from(png).toString('base64'));
}

async function gameStart(page, what) {
  await page.waitForFunction('window.Module && Module.startedAt', { timeout: 60000 }).catch((e) => {
    throw new Error(`waited for ${what}: ${e.message}`);
  });
}

async function openPage(browser, url) {
  const page = await browser.newPage();
  const log = [];
  page.on('console', (m) => log.push(m.text()));
  page.on('pageerror', (e) => log.push('page error: ' + e.message));
  await page.emulate({
    userAgent: 'Mozilla/5.0 (Linux; Android 14; Pixel 7) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/156.0 Mobile Safari/537.36',
    viewport: { width: WIDTH, height: HEIGHT, deviceScaleFactor: 1, isMobile: true, hasTouch: true, isLandscape: true },
  });
  const cdp = await page.createCDPSession();
  const started = Date.now();
  await page.goto(url);
  try {
    await gameStart(page, 'the game to start');
  } catch (e) {
    // What the page said is the only clue to why it never started.
    console.log('page log:\n  ' + log.slice(-40).join('\n  '));
    throw e;
  }
  return { page, cdp, log, game: new Game(page, cdp), started };
}

async function main() {
  if (!fs.existsSync(path.join(WEB_DIR, 'index.wasm'))) throw new Error(`${WEB_DIR} has no build (make web)`);
  fs.mkdirSync(OUT_DIR, { recursive: true });
  const t0 = Date.now();
  const server = await new Promise((resolve) => {
    const s = serve(WEB_DIR, '127.0.0.1', 0, (a) => resolve({ s, port: a.port }));
  });
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'tovimart-chromium-'));
  const browser = await puppeteer.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    headless: true,
    userDataDir: profile,
    // Software WebGL (SwiftShader): CI machines have no GPU.
    args: ['--no-sandbox', '--enable-unsafe-swiftshader', '--use-angle=swiftshader', '--ignore-gpu-blocklist',
           '--no-first-run', '--no-default-browser-check'],
  });
  const url = `http://127.0.0.1:${server.port}/?seed=7`;
  let session;
  try {
    session = await openPage(browser, url);
    let { page, game } = session;
    const firstFrame = await page.evaluate(() => Module.startedAt);
    console.log(`page load to the game's first frame: ${Math.round(firstFrame)} ms`);

    // Consent: the form, then the age question (a tap on the slider's middle, then accept).
    await game.waitFor('the consent questions', async () =>
      (await game.element({ path: 'ServiceOverlay/ConsentForm/Panel/Consent' })) ||
      (await game.element({ path: 'AdsManager/ConsentDialogue/Card/AgeSlider' })), 30);
    if (await game.element({ path: 'ServiceOverlay/ConsentForm/Panel/Consent' }))
      await game.tapElement({ path: 'ServiceOverlay/ConsentForm/Panel/Consent' });
    await game.waitFor('the age question', () => game.element({ path: 'AdsManager/ConsentDialogue/Card/AgeSlider' }), 10);
    await game.tapElement({ path: 'AdsManager/ConsentDialogue/Card/AgeSlider' });
    await game.tapElement({ path: 'AdsManager/ConsentDialogue/Card/ContinueButton' });

    // The main menu, then the shop.
    await game.waitFor('the main menu', async () => (await game.state()).scene === MENU_SCENE, 30);
    await game.waitFor('the play button', () => game.element({ path: 'MainMenuCanvas/PlayButton' }), 10);
    await game.waitFor('the shop', async () => {
      await game.clearAds();
      const s = await game.state();
      if (s.scene === SHOP_SCENE) return true;
      const play = await game.element({ path: 'MainMenuCanvas/PlayButton' });
      if (play) await game.tap(play.x, play.y);
      await sleep(1000);
      return false;
    }, 40);
    const playAt = Date.now();

    // The welcome (and the objective after it) closed by taps.
    const welcome = await game.waitFor('the welcome screen',
      () => game.element({ path: 'HUD/welcomeScreen/Card/CloseWelcome' }), 15).catch(() => null);
    check(!!welcome, 'the welcome screen shows');
    for (let round = 0; round < 4; round++) {
      await game.clearAds();
      let closed = false;
      for (const close of ['HUD/welcomeScreen/Card/CloseWelcome', 'HUD/ObjectiveScreen/Card/CloseObjective']) {
        if (await game.element({ path: close })) {
          await game.tapElement({ path: close });
          closed = true;
          await sleep(500);
        }
      }
      if (!closed) break;
    }
    const panels = (await game.game()).panels;
    check(!panels.includes('welcomeScreen'), `the welcome screen closed by a tap (open now: ${JSON.stringify(panels)})`);
    const firstStep = (await game.game()).tutorialStep;
    check(firstStep === 'LookAround', `the tutorial starts with LookAround (${firstStep})`);

    // A drag on the look pad turns the view.
    const pad = await game.element({ name: 'TouchPad', component: 'TouchPad' });
    check(!!pad, 'the look pad is on screen');
    const yaw0 = await game.cameraYaw();
    const padFrom = [pad.x - pad.w * 0.3, pad.y];
    await game.drag([{ id: 1, from: padFrom, by: [pad.w * 0.4, 0] }], 500);
    const yaw1 = await game.cameraYaw();
    const turned = Math.abs(((yaw1 - yaw0 + 540) % 360) - 180);
    check(turned > 5, `a drag on the look pad turns the view (${turned.toFixed(1)} degrees)`);
    // And down at the floor ahead, which the first tutorial step asks for.
    await game.drag([{ id: 1, from: [pad.x, pad.y - pad.h * 0.25], by: [0, pad.h * 0.4] }], 500);

    // The stick walks, while a second finger looks around on the pad.
    const stick = (await game.element({ name: 'Joystick', component: 'Joystick' })) ||
      (await game.element({ path: 'HUD/PanelController/Joystick' }));
    check(!!stick, 'the stick is on screen');
    const p0 = await game.playerPosition();
    const yaw2 = await game.cameraYaw();
    await game.drag([{ id: 2, from: [stick.x, stick.y], by: [0, -stick.h * 0.45] },
                     { id: 3, from: padFrom, by: [pad.w * 0.15, 0] }], 300, 1500);
    const p1 = await game.playerPosition();
    const yaw3 = await game.cameraYaw();
    const walked = Math.hypot(p1[0] - p0[0], p1[2] - p0[2]);
    check(walked > 0.3, `the stick walks the player (${walked.toFixed(2)} m)`);
    check(Math.abs(((yaw3 - yaw2 + 540) % 360) - 180) > 1, 'a second finger looks around while the stick walks');

    // The tutorial moves on from its first step.
    const stepNow = await game.waitFor('the tutorial to move on', async () => {
      const s = (await game.game()).tutorialStep;
      return s && s !== firstStep ? s : null;
    }, 10).catch(() => null);
    check(!!stepNow, `the first tutorial step advances (now ${stepNow})`);
    const lookedKey = 'ScreenLookAround';
    const looked = await game.request({ cmd: 'pref_get', key: lookedKey });

    const audio = await page.evaluate(() => (Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : 'none'));
    check(audio === 'running', `sound plays after the first touch (audio context ${audio})`);

    // A picture, not a blank page.
    const shot = await page.screenshot({ path: path.join(OUT_DIR, 'play.png') });
    const seen = await colours(page, shot);
    check(seen.distinct >= 40 && seen.commonest < 0.8,
      `the screenshot shows a picture (${seen.distinct} colours, the commonest on ${(100 * seen.commonest).toFixed(0)}%)`);

    // Frames per second while playing.
    const fps = await page.evaluate(() => new Promise((resolve) => {
      let n = 0;
      const t = performance.now();
      const tick = () => (++n, performance.now() - t < 3000 ? requestAnimationFrame(tick) : resolve((n * 1000) / (performance.now() - t)));
      requestAnimationFrame(tick);
    }));
    console.log(`frames per second in the shop at ${WIDTH}x${HEIGHT}: ${fps.toFixed(1)}`);
    console.log(`menu to play took ${playAt - session.started} ms from the page's start`);

    // The save survives a reload: written back to the browser's storage, read again.
    await game.waitFor('the saves written back', () => page.evaluate(() => !Module.saves.dirty && !Module.saves.syncing), 10);
    await page.reload();
    await gameStart(page, 'the game to start again after the reload');
    game = new Game(page, session.cdp);
    const after = await game.request({ cmd: 'pref_get', key: lookedKey });
    check(looked.kind !== 'none' && JSON.stringify(after.value) === JSON.stringify(looked.value),
      `after a reload the save still holds ${lookedKey} = ${JSON.stringify(after.value)} (was ${JSON.stringify(looked.value)})`);
    await game.waitFor('the main menu after the reload', async () => (await game.state()).scene >= MENU_SCENE, 30);
    check(!(await game.element({ path: 'AdsManager/ConsentDialogue/Card/AgeSlider' })),
      'after a reload the consent is not asked again');
  } catch (e) {
    check(false, e.message);
    if (session) {
      await session.page.screenshot({ path: path.join(OUT_DIR, 'failure.png') }).catch(() => {});
      console.log('page log:\n  ' + session.log.slice(-40).join('\n  '));
    }
  } finally {
    await browser.close();
    server.s.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
  console.log(`browser test: ${failures ? failures + ' failed' : 'passed'} in ${((Date.now() - t0) / 1000).toFixed(1)} s`);
  process.exit(failures ? 1 : 0);
}

main().catch((e) => {
  console.error(e);
  process.exit(1);
});
