// The browser's figures for the README, in one run (scripts/web --figures):
//   node figures.mjs SITE-DIR
// the site's size, the bytes fetched before the home art shows, the time from page load to the home
// art on the local link and on an emulated 10 Mbit/s link, and the frame time while a model is
// scrubbed on its panel.
import fs from 'node:fs';
import path from 'node:path';
import { launchBrowser, serve } from './support.mjs';

const [site] = process.argv.slice(2);
const du = (d) => fs.readdirSync(d, { withFileTypes: true })
  .reduce((n, e) => n + (e.isDirectory() ? du(path.join(d, e.name)) : fs.statSync(path.join(d, e.name)).size), 0);
const mb = (n) => (n / 1e6).toFixed(1) + ' MB';
const server = await serve(site);
const browser = await launchBrowser();
const base = `http://127.0.0.1:${server.port}/`;
const VIEW = { width: 540, height: 960 };

// Page load to the first frame with all the home art, and the bytes the network brought until then.
async function homeArt(link) {
  const page = await browser.newPage();
  await page.setViewport(VIEW);
  const cdp = await page.createCDPSession();
  await cdp.send('Network.enable');
  await cdp.send('Network.setCacheDisabled', { cacheDisabled: true });
  if (link) await cdp.send('Network.emulateNetworkConditions', { offline: false, latency: link.latencyMs,
    downloadThroughput: link.bitsPerSecond / 8, uploadThroughput: link.bitsPerSecond / 8 });
  let bytes = 0, atHome = null;
  cdp.on('Network.loadingFinished', (e) => { if (atHome === null) bytes += e.encodedDataLength; });
  const t0 = Date.now();
  await page.goto(base + '?background=off');
  await page.waitForFunction(() => window.jtLesson && (window.jtLesson.homeArtMs || window.jtLesson.phase === 'failed'),
    { timeout: 120000, polling: 20 });
  const ms = await page.evaluate(() => window.jtLesson.homeArtMs);
  atHome = bytes;
  await page.close();
  return { ms, bytes: atHome, wall: Date.now() - t0 };
}

// Frame intervals while a finger drags the eye's model left and right on its panel.
async function scrub() {
  const page = await browser.newPage();
  await page.setViewport(VIEW);
  await page.goto(base);
  await page.waitForFunction(() => window.jtLesson && window.jtLesson.homeArtMs, { timeout: 60000 });
  await page.waitForFunction(() => window.jtLesson.backgroundDone, { timeout: 120000 });
  const tap = async (x, y) => page.mouse.click(x / 2, y / 2);
  await tap(556, 1321);  // pageHome.btnHomeAI
  await new Promise((r) => setTimeout(r, 1500));
  await tap(556, 581);   // pageAI.btnMata
  await new Promise((r) => setTimeout(r, 2500));
  await page.evaluate(() => {
    window.__frames = [];
    const f = (t) => { window.__frames.push(t); requestAnimationFrame(f); };
    requestAnimationFrame(f);
  });
  await page.mouse.move(270, 330);
  await page.mouse.down();
  for (let i = 0; i < 120; i++) {
    await page.mouse.move(270 + 150 * Math.sin(i / 8), 330, { steps: 1 });
    await new Promise((r) => setTimeout(r, 16));
  }
  await page.mouse.up();
  const frames = await page.evaluate(() => window.__frames);
  await page.close();
  const d = frames.slice(1).map((t, i) => t - frames[i]).sort((a, b) => a - b);
  return { median: d[Math.floor(d.length / 2)], p95: d[Math.floor(d.length * 0.95)], fps: 1000 / (frames.at(-1) - frames[0]) * (frames.length - 1) };
}

try {
  const local = await homeArt(null);
  const slow = await homeArt({ bitsPerSecond: 10e6, latencyMs: 20 });
  const s = await scrub();
  console.log(`site size: ${mb(du(site))}`);
  console.log(`fetched before the home art: ${mb(local.bytes)} (target at most 4 MB)`);
  console.log(`page load to home art, local link: ${(local.ms / 1000).toFixed(2)} s`);
  console.log(`page load to home art, 10 Mbit/s: ${(slow.ms / 1000).toFixed(2)} s (target within 5 s)`);
  console.log(`scrubbing a model: frame ${s.median.toFixed(1)} ms median, ${s.p95.toFixed(1)} ms p95, ${s.fps.toFixed(1)} frames a second (target 30)`);
} finally {
  await browser.close();
  server.stop();
}
