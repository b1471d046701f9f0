// The browser's figures for the README beside the desktop program's, all in one run
// (scripts/web --figures):
//   node figures.mjs SITE-DIR BUILD-DIR
// BUILD-DIR is the ci build (its jelajah-tubuh, bench/spawn_timer, bench/bare_sdl and
// bench/sdl_tour_bench). The desktop runs in a window on an X server of its own (Xvfb, 1280 x 960, so
// the window is 540 x 960), the page in headless Chromium at 540 x 960.
// - the site's size;
// - what arrives before the home art shows: the bytes on the wire for the page; the asset files the
//   desktop program opens (its own file is mapped from the disk, not read whole);
// - start to the home art: page load (navigation start) to the first frame with all the home art, on
//   the local link and on an emulated 10 Mbit/s link; process start to the same frame for the desktop
//   program, beside a bare SDL2 program that shows the home background;
// - scrubbing the eye-protector panel's model: a press on the model, then a move every 33 ms along
//   the same sine on both: the frames the program drew and presented a second (its own count, not
//   the browser's frame callbacks), the model's frames shown a second, the stage's turns a second
//   and the drawn frames' work.
// Runs are repeated and their medians given; compare within one run only (the machine is shared).
import { spawn, spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { launchBrowser, serve, stageToPage, tapPath, waitSection, waitShown, waitStill, pause, VIEW } from './support.mjs';

const [site, build] = process.argv.slice(2);
if (!site || !build) {
  console.error('usage: node figures.mjs SITE-DIR BUILD-DIR');
  process.exit(2);
}
const root = path.resolve(path.dirname(new URL(import.meta.url).pathname), '../..');
const du = (d) => fs.readdirSync(d, { withFileTypes: true })
  .reduce((n, e) => n + (e.isDirectory() ? du(path.join(d, e.name)) : fs.statSync(path.join(d, e.name)).size), 0);
const mb = (n) => (n / 1e6).toFixed(2) + ' MB';
const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
const SCRUB_SECONDS = 4;
const RUNS = { start: 10, page: 5, slow: 3, scrub: 3 };

// [desktop]
function startX() {
  for (let n = 80; n <= 89; n++) {
    if (fs.existsSync(`/tmp/.X11-unix/X${n}`) || fs.existsSync(`/tmp/.X${n}-lock`)) continue;
    const p = spawn('Xvfb', [`:${n}`, '-screen', '0', '1280x960x24', '-noreset', '-nolisten', 'tcp'], { stdio: 'ignore' });
    const end = Date.now() + 10000;
    while (!fs.existsSync(`/tmp/.X11-unix/X${n}`) && Date.now() < end) spawnSync('sleep', ['0.1']);
    return { display: `:${n}`, stop: () => p.kill() };
  }
  throw new Error('no free X display from :80 to :89');
}

function desktopFigures(display) {
  const env = { ...process.env, DISPLAY: display, SDL_AUDIODRIVER: 'dummy' };
  const program = path.join(build, 'jelajah-tubuh');
  const assets = path.join(root, 'assets');
  // Start: spawn_timer takes turns between the bare program and ours.
  const t = spawnSync(path.join(build, 'bench/spawn_timer'), [String(RUNS.start), path.join(build, 'bench/bare_sdl'), 'first-svg',
    path.join(assets, 'art/bg/home.svg'), '--', program, '--assets', assets, '--software', '--exit-after-first-frame'],
  { env, encoding: 'utf8' });
  const starts = [...t.stdout.matchAll(/median_ms ([\d.]+)/g)].map((m) => +m[1]);
  // What it reads before the home art: the program's file and the asset files it opens.
  const trace = path.join(os.tmpdir(), `jt-figures-${process.pid}.strace`);
  spawnSync('strace', ['-f', '-e', 'trace=openat', '-o', trace, program, '--assets', assets, '--software', '--exit-after-first-frame'],
    { env, encoding: 'utf8' });
  const opened = new Set();
  if (fs.existsSync(trace)) {
    for (const line of fs.readFileSync(trace, 'utf8').split('\n')) {
      const m = line.match(/openat\([^"]*"([^"]+)"/);
      if (m && !line.includes('ENOENT') && m[1].startsWith(assets + '/') && fs.statSync(m[1], { throwIfNoEntry: false })?.isFile()) opened.add(m[1]);
    }
    fs.rmSync(trace);
  }
  const assetBytes = [...opened].reduce((n, f) => n + fs.statSync(f).size, 0);
  const scrubs = [];
  for (let i = 0; i < RUNS.scrub; i++) {
    const r = spawnSync(path.join(build, 'bench/sdl_tour_bench'), ['scrub', String(SCRUB_SECONDS)], { env, encoding: 'utf8' });
    const m = r.stdout.match(/drawn_per_s ([\d.]+) model_frames_per_s ([\d.]+) turns_per_s ([\d.]+) work_median_ms ([\d.]+) work_p95_ms ([\d.]+)/);
    if (m) scrubs.push(m.slice(1).map(Number));
  }
  return {
    bareStartMs: starts[0], startMs: starts[1],
    programBytes: fs.statSync(program).size, assetBytes, assetFiles: opened.size,
    scrub: scrubs.length ? [0, 1, 2, 3, 4].map((k) => median(scrubs.map((s) => s[k]))) : null,
  };
}

// [browser]
async function homeArt(browser, base, link) {
  const page = await browser.newPage();
  await page.setViewport(VIEW);
  const cdp = await page.createCDPSession();
  await cdp.send('Network.enable');
  await cdp.send('Network.setCacheDisabled', { cacheDisabled: true });
  if (link) await cdp.send('Network.emulateNetworkConditions', { offline: false, latency: link.latencyMs,
    downloadThroughput: link.bitsPerSecond / 8, uploadThroughput: link.bitsPerSecond / 8 });
  let bytes = 0, atHome = false;
  cdp.on('Network.loadingFinished', (e) => { if (!atHome) bytes += e.encodedDataLength; });
  await page.goto(base + '?background=off');
  await page.waitForFunction(() => window.jtLesson && (window.jtLesson.homeArtMs || window.jtLesson.phase === 'failed'),
    { timeout: 120000, polling: 20 });
  atHome = true;
  const ms = await page.evaluate(() => window.jtLesson.homeArtMs);
  await page.close();
  return { ms, bytes };
}

async function scrub(browser, base) {
  const page = await browser.newPage();
  await page.setViewport(VIEW);
  await page.goto(base);
  await page.waitForFunction(() => window.jtLesson && window.jtLesson.backgroundDone, { timeout: 120000 });
  await tapPath(page, 'pageHome.btnHomeAI');
  await waitSection(page, 'AI');
  await waitShown(page, 'pageAI.btnMata');
  await tapPath(page, 'pageAI.btnMata');
  await waitSection(page, 'AIPlMata');
  await waitStill(page, 'subScreen._3DPlMata');
  const stageX = 540, stageY = 660, swing = 150;  // stage pixels, as the desktop's scrub
  const at = (dx) => stageToPage({ x: stageX + dx, y: stageY });
  await page.mouse.move(at(0).x, at(0).y);
  await page.mouse.down();
  await page.evaluate(() => {
    // The model's frame as each browser frame shows it: its changes are the model's frames shown.
    const watch = (window.__jtModel = { last: null, changes: 0, on: true });
    const look = () => {
      const f = window.jtLesson.probe('subScreen._3DPlMata').frame;
      if (watch.last !== null && f !== watch.last) watch.changes++;
      watch.last = f;
      if (watch.on) requestAnimationFrame(look);
    };
    requestAnimationFrame(look);
  });
  const before = await page.evaluate(() => ({ ...window.jtLesson.frames(), t: performance.now() }));
  const t0 = Date.now();
  for (let k = 1; Date.now() - t0 < SCRUB_SECONDS * 1000; k++) {
    const p = at(swing * Math.sin(k / 4));
    await page.mouse.move(p.x, p.y);
    const next = t0 + k * 33.3 - Date.now();
    if (next > 0) await pause(next);
  }
  const after = await page.evaluate(() => {
    window.__jtModel.on = false;
    return { ...window.jtLesson.frames(), t: performance.now(), model: window.__jtModel.changes };
  });
  await page.mouse.up();
  const work = await page.evaluate((a, b) => Array.from({ length: b - a }, (_, i) => window.jtLesson.frameWorkMs(a + i)).filter((v) => v >= 0),
    before.drawn, after.drawn);
  await page.close();
  const s = (after.t - before.t) / 1000;
  work.sort((a, b) => a - b);
  return [(after.drawn - before.drawn) / s, after.model / s, (after.turns - before.turns) / s,
    work[Math.floor(work.length / 2)] || 0, work[Math.floor(work.length * 0.95)] || 0];
}

const x = startX();
let desktop;
try {
  desktop = desktopFigures(x.display);
} finally {
  x.stop();
}
const server = await serve(site);
const browser = await launchBrowser();
const base = `http://127.0.0.1:${server.port}/`;
try {
  const local = [], slow = [], scrubs = [];
  for (let i = 0; i < RUNS.page; i++) local.push(await homeArt(browser, base, null));
  for (let i = 0; i < RUNS.slow; i++) slow.push(await homeArt(browser, base, { bitsPerSecond: 10e6, latencyMs: 20 }));
  for (let i = 0; i < RUNS.scrub; i++) scrubs.push(await scrub(browser, base));
  const web = [0, 1, 2, 3, 4].map((k) => median(scrubs.map((s) => s[k])));
  const d = desktop;
  const program = JSON.parse(fs.readFileSync(path.join(site, 'files.json'), 'utf8')).program.reduce((n, f) => n + f[1], 0);
  console.log(`site size: ${mb(du(site))} (program ${mb(program)})`);
  console.log(`before the home art: browser ${mb(median(local.map((r) => r.bytes)))} on the wire; ` +
    `desktop ${d.assetFiles} asset files read, ${mb(d.assetBytes)}, beside its program file of ${mb(d.programBytes)} (mapped from disk, debug information included); target at most 4 MB (browser)`);
  console.log(`start to the home art, local link: browser ${(median(local.map((r) => r.ms)) / 1000).toFixed(2)} s (median of ${RUNS.page}); ` +
    `desktop ${d.startMs} ms beside a bare SDL2 program's ${d.bareStartMs} ms (${(d.startMs / d.bareStartMs).toFixed(2)} x, medians of ${RUNS.start})`);
  console.log(`start to the home art, 10 Mbit/s + 20 ms: browser ${(median(slow.map((r) => r.ms)) / 1000).toFixed(2)} s (median of ${RUNS.slow}); target within 5 s`);
  const row = (s) => `${s[0].toFixed(1)} frames drawn a second, model frames ${s[1].toFixed(1)} a second, ${s[2].toFixed(1)} turns a second, work ${s[3].toFixed(2)} ms median, ${s[4].toFixed(2)} ms p95`;
  console.log(`scrubbing a model (medians of ${RUNS.scrub} runs of ${SCRUB_SECONDS} s): browser ${row(web)}; desktop ${d.scrub ? row(d.scrub) : 'no figure'}; target 30 frames a second`);
} finally {
  await browser.close();
  server.stop();
}
