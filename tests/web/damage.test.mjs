// Damaged lesson files on the server, in headless Chromium, beside the desktop program on a copy of
// the assets with the same damage:
//   node damage.test.mjs SITE-DIR DESKTOP-PROGRAM OUT-DIR
// 1. The music garbled (random bytes) and the home narration cut short: on both, the part of the
//    narration that is there plays, then all is silent; a line names the music's file; the lesson
//    goes on, its effects heard.
// 2. An art file of the home screen missing: the desktop program does not start and says so in one
//    line naming the file; the page shows one line naming it, never a blank page.
// 3. An art file of a later screen missing: the page cannot know before the lesson starts (it
//    fetches that file later), so the lesson runs and goes on past that screen without its picture.
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { harness, launchBrowser, serve, openLesson, section, waitSection, waitShown, waitStill, tapPath, pause } from './support.mjs';

const [site, desktop, out] = process.argv.slice(2);
if (!site || !desktop || !out) {
  console.error('usage: node damage.test.mjs SITE-DIR DESKTOP-PROGRAM OUT-DIR');
  process.exit(2);
}
fs.mkdirSync(out, { recursive: true });
const { check, finish } = harness('web damage');

// A copy of the site (hard links: quick, and a damaged file is replaced, never written through).
function damagedSite(name, damage) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), `jt-web-${name}-`));
  const r = spawnSync('cp', ['-al', site, path.join(dir, 'site')]);
  if (r.status !== 0) throw new Error('cannot copy the site: ' + r.stderr);
  const root = path.join(dir, 'site');
  for (const [file, bytes] of Object.entries(damage)) {
    const at = path.join(root, 'assets', file);
    const old = fs.readFileSync(at);
    fs.rmSync(at);
    if (bytes) fs.writeFileSync(at, bytes(old));
  }
  return { root, assets: path.join(root, 'assets'), remove: () => fs.rmSync(dir, { recursive: true, force: true }) };
}
let seed = 7;
const randomBytes = (n) => Buffer.from(Array.from({ length: n }, () => ((seed = (seed * 1103515245 + 12345) & 0x7fffffff) >> 16) & 255));

// The desktop program in its window (no display needed: SDL's dummy video) for `seconds`, its sound
// recorded by SDL's disk driver: the peak of each quarter second and what it wrote to stderr.
function desktopHeard(assets, seconds) {
  const raw = path.join(out, 'desktop-sound.raw');
  const r = spawnSync('timeout', [String(seconds), desktop, '--assets', assets], {
    encoding: 'utf8', env: { ...process.env, SDL_VIDEODRIVER: 'dummy', SDL_AUDIODRIVER: 'disk', SDL_DISKAUDIOFILE: raw } });
  const pcm = fs.existsSync(raw) ? fs.readFileSync(raw) : Buffer.alloc(0);
  const quarter = 44100 * 2 * 2 / 4;  // 16-bit stereo at 44.1 kHz
  const peaks = [];
  for (let at = 0; at + 2 <= pcm.length; at += quarter) {
    let peak = 0;
    for (let i = at; i + 2 <= Math.min(at + quarter, pcm.length); i += 2) peak = Math.max(peak, Math.abs(pcm.readInt16LE(i)));
    peaks.push(peak / 32768);
  }
  return { peaks, err: r.stderr, running: r.status === 124 };
}

// The page's peak level from `fromMs` to `toMs` after `t0` (page time).
async function levelSince(page, t0, fromMs, toMs) {
  const now = await page.evaluate(() => performance.now());
  if (t0 + toMs > now) await pause(t0 + toMs - now);
  return page.evaluate((a, b) => window.__jtLevels.filter(([t]) => t >= a && t <= b).reduce((m, [, v]) => Math.max(m, v), 0),
    t0 + fromMs, t0 + toMs);
}

const browser = await launchBrowser();
try {
  // [1] sounds
  {
    const copy = damagedSite('sound', {
      'mp3/_BGM.mp3': () => randomBytes(40000),
      'mp3/Home.mp3': (old) => old.subarray(0, 3000),
    });
    const server = await serve(copy.root);
    try {
      const d = desktopHeard(copy.assets, 4);
      const dPart = Math.max(...d.peaks.slice(0, 4)), dAfter = Math.max(...d.peaks.slice(6));
      check(d.running && dPart > 0.01 && dAfter < 0.001 && d.err.includes('mp3/_BGM.mp3'),
        'desktop: the narration\'s part plays, then silence; a line names the music; the program runs',
        `peak ${dPart.toFixed(4)} in the first second, ${dAfter.toFixed(4)} after 1.5 s`);

      const page = await openLesson(browser, `http://127.0.0.1:${server.port}/`, { probe: true });
      check((await waitSection(page, 'home')) === 'home', 'page: the lesson starts at home');
      // Headless Chromium lets the page's sound start without a tap: the output's first reading is
      // where the home narration starts.
      await page.waitForFunction(() => window.__jtLevels.length > 0, { timeout: 10000, polling: 20 }).catch(() => {});
      const t0 = await page.evaluate(() => (window.__jtLevels.length ? window.__jtLevels[0][0] : performance.now()));
      const part = await levelSince(page, t0, 0, 1000);
      const after = await levelSince(page, t0, 1500, 3500);
      const named = await page.evaluate(() => window.jtLesson.log.some((l) => l.includes('mp3/_BGM.mp3')));
      check(part > 0.01 && after < 0.001 && named, 'page: the narration\'s part plays, then silence; a line names the music',
        `peak ${part.toFixed(4)} in the first second, ${after.toFixed(4)} after 1.5 s`);
      await waitStill(page, 'pageHome.btnHomeAI');
      const t1 = await page.evaluate(() => performance.now());
      await tapPath(page, 'pageHome.btnHomeAI');
      const click = await levelSince(page, t1, 0, 600);
      check((await waitSection(page, 'AI')) === 'AI' && click > 0.01, 'page: the lesson goes on, its click heard',
        `${await section(page)}, peak ${click.toFixed(4)}`);
      await page.close();
    } finally {
      server.stop();
      copy.remove();
    }
  }

  // [2] an art file of the home screen missing
  {
    const file = 'art/home/guide.svg';
    const copy = damagedSite('home-art', { [file]: null });
    const server = await serve(copy.root);
    try {
      const d = spawnSync(desktop, ['--check-library', '--assets', copy.assets], { encoding: 'utf8' });
      check(d.status === 1 && d.stderr.trim().split('\n').length === 1 && d.stderr.includes(file),
        'desktop: the program does not start; one line names the file', d.stderr.trim());
      const page = await openLesson(browser, `http://127.0.0.1:${server.port}/`);
      const said = await page.evaluate(() => ({
        phase: window.jtLesson.phase,
        cover: getComputedStyle(document.getElementById('cover')).display !== 'none',
        canvas: getComputedStyle(document.getElementById('canvas')).display !== 'none',
        text: document.getElementById('message').textContent,
      }));
      check(said.phase === 'failed' && said.cover && !said.canvas && said.text.startsWith('Pelajaran tidak dapat dimulai') &&
        said.text.includes(file) && !said.text.includes('\n'), 'page: one line names the file, no lesson drawn',
      JSON.stringify(said));
      await page.screenshot({ path: path.join(out, 'web-cannot-start.png') });
      await page.close();
    } finally {
      server.stop();
      copy.remove();
    }
  }

  // [3] an art file of the sense-organ menu missing
  {
    const file = 'art/menus/ai-organs.svg';
    const copy = damagedSite('menu-art', { [file]: null });
    const server = await serve(copy.root);
    try {
      const page = await openLesson(browser, `http://127.0.0.1:${server.port}/`);
      const errors = [];
      page.on('pageerror', (e) => errors.push(e.message));
      check((await waitSection(page, 'home')) === 'home', 'page: the lesson starts at home');
      await page.waitForFunction((f) => window.jtLesson.missing.includes(f), { timeout: 20000, polling: 50 }, file).catch(() => {});
      await tapPath(page, 'pageHome.btnHomeAI');
      const menu = await waitSection(page, 'AI');
      await waitShown(page, 'pageAI.btnMata');
      await pause(1000);
      await page.screenshot({ path: path.join(out, 'web-menu-without-art.png') });
      await tapPath(page, 'pageAI.btnMata');
      const panel = await waitSection(page, 'AIPlMata');
      const phase = await page.evaluate(() => window.jtLesson.phase);
      check(menu === 'AI' && panel === 'AIPlMata' && phase === 'running' && !errors.length,
        'page: the menu shows without that picture and the lesson goes on', `${menu}, ${panel}, ${phase} ${errors.join('; ')}`);
      await page.close();
    } finally {
      server.stop();
      copy.remove();
    }
  }
} finally {
  await browser.close();
}
finish();
