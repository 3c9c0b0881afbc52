#!/usr/bin/env node
// Figures of the browser build in Debian's headless Chromium (software WebGL), as docs/performance.md
// quotes them: download size (gzip, as scripts/serve-web sends it), page load to the first frame of
// the play scene (a fresh profile, `?skip-intro`), and frames per second there at 844x390.
// Usage: [taskset -c 0,1] node bench/web/measure.js [build/web] [runs]
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const zlib = require('zlib');

const ROOT = path.resolve(__dirname, '../..');
const puppeteer = require(path.join(ROOT, 'build/node/node_modules/puppeteer-core'));
const { serve } = require(path.join(ROOT, 'scripts/serve-web'));
const WEB_DIR = path.resolve(process.argv[2] || path.join(ROOT, 'build/web'));
const RUNS = Number(process.argv[3] || 3);
const SHOP_SCENE = 3;

function median(xs) {
  const s = [...xs].sort((a, b) => a - b);
  return s[Math.floor(s.length / 2)];
}

async function run(port) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'tovimart-measure-'));
  const browser = await puppeteer.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium', headless: true, userDataDir: profile,
    args: ['--no-sandbox', '--enable-unsafe-swiftshader', '--use-angle=swiftshader', '--ignore-gpu-blocklist'],
  });
  try {
    const page = await browser.newPage();
    await page.emulate({
      userAgent: 'Mozilla/5.0 (Linux; Android 14) Mobile',
      viewport: { width: 844, height: 390, deviceScaleFactor: 1, isMobile: true, hasTouch: true, isLandscape: true },
    });
    await page.goto(`http://127.0.0.1:${port}/?skip-intro&seed=1`);
    await page.waitForFunction('window.Module && Module.startedAt', { timeout: 60000 });
    // The first frame of the play scene: polled once a frame from the page itself.
    const firstPlayFrame = await page.evaluate((shop) => new Promise((resolve) => {
      const poll = () => {
        const s = JSON.parse(Module.request('{"id":1,"cmd":"state"}'));
        if (s.scene === shop && s.game && s.game.tutorialStep) resolve(performance.now());
        else requestAnimationFrame(poll);
      };
      poll();
    }), SHOP_SCENE);
    await new Promise((r) => setTimeout(r, 2000));
    const fps = await page.evaluate(() => new Promise((resolve) => {
      let n = 0;
      const t = performance.now();
      const tick = () => (++n, performance.now() - t < 5000 ? requestAnimationFrame(tick) : resolve((n * 1000) / (performance.now() - t)));
      requestAnimationFrame(tick);
    }));
    return { firstPlayFrame, fps };
  } finally {
    await browser.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
}

async function main() {
  const size = (f) => fs.statSync(path.join(WEB_DIR, f)).size;
  const gz = (f) => zlib.gzipSync(fs.readFileSync(path.join(WEB_DIR, f)), { level: 9 }).length;
  const mb = (n) => (n / 1e6).toFixed(2) + ' MB';
  for (const f of ['index.wasm', 'index.data', 'index.js', 'index.html'])
    console.log(`${f}: ${mb(size(f))}, gzip ${mb(gz(f))}`);
  console.log(`wasm + data, gzip: ${mb(gz('index.wasm') + gz('index.data'))}`);
  const server = await new Promise((resolve) => {
    const s = serve(WEB_DIR, '127.0.0.1', 0, (a) => resolve({ s, port: a.port }));
  });
  const results = [];
  for (let i = 0; i < RUNS; i++) {
    const r = await run(server.port);
    console.log(`run ${i + 1}: first play frame ${Math.round(r.firstPlayFrame)} ms after the page's start, ${r.fps.toFixed(1)} fps`);
    results.push(r);
  }
  console.log(`median: first play frame ${Math.round(median(results.map((r) => r.firstPlayFrame)))} ms, ` +
              `${median(results.map((r) => r.fps)).toFixed(1)} fps at 844x390`);
  server.s.close();
}

main().catch((e) => { console.error(e); process.exit(1); });
