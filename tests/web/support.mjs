// What the browser tests share: the static server, the browser, the screen comparison, the audio probe.
import { spawn, spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import puppeteer from 'puppeteer-core';

/// Serves a folder with Python's plain static server on a free port (no special headers).
export function serve(dir) {
  return new Promise((resolve, reject) => {
    const p = spawn('python3', ['-u', '-m', 'http.server', '0', '--bind', '127.0.0.1', '--directory', dir],
      { stdio: ['ignore', 'pipe', 'ignore'] });
    let text = '';
    p.stdout.on('data', (d) => {
      text += d;
      const m = text.match(/port (\d+)/);
      if (m) resolve({ port: +m[1], stop: () => p.kill() });
    });
    p.on('exit', (code) => reject(new Error('the static server ended: ' + code)));
  });
}

/// Debian's Chromium, headless, software GL, nothing fetched from outside.
export function launchBrowser(extra = []) {
  const args = ['--use-gl=swiftshader', '--disable-background-networking', '--disable-component-update',
    '--disable-sync', '--no-first-run', `--user-data-dir=${fs.mkdtempSync(path.join(os.tmpdir(), 'jt-chromium-'))}`, ...extra];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  return puppeteer.launch({ executablePath: process.env.CHROMIUM || '/usr/bin/chromium', headless: true, args });
}

/// The share of pixels that differ clearly between two PNGs, both drawn at the second one's size.
export async function compareScreens(browser, fileA, fileB) {
  const page = await browser.newPage();
  try {
    const a = 'data:image/png;base64,' + fs.readFileSync(fileA).toString('base64');
    const b = 'data:image/png;base64,' + fs.readFileSync(fileB).toString('base64');
    return await page.evaluate(async (a, b) => {
      const load = (src) => new Promise((ok, no) => { const i = new Image(); i.onload = () => ok(i); i.onerror = no; i.src = src; });
      const [ia, ib] = await Promise.all([load(a), load(b)]);
      const w = ib.naturalWidth, h = ib.naturalHeight;
      const pixels = (img) => {
        const c = new OffscreenCanvas(w, h);
        const g = c.getContext('2d');
        g.imageSmoothingQuality = 'high';
        g.drawImage(img, 0, 0, w, h);
        return g.getImageData(0, 0, w, h).data;
      };
      const pa = pixels(ia), pb = pixels(ib);
      let differ = 0;
      for (let i = 0; i < pa.length; i += 4) {
        const d = Math.abs(pa[i] - pb[i]) + Math.abs(pa[i + 1] - pb[i + 1]) + Math.abs(pa[i + 2] - pb[i + 2]);
        if (d > 60) differ++;
      }
      return differ / (w * h);
    }, a, b);
  } finally {
    await page.close();
  }
}

/// Put into the page before it loads: whatever the page connects to its audio output passes through
/// an analyser first, and window.__jtLevels collects [time, peak] of the samples every 50 ms.
export function audioProbe() {
  window.__jtLevels = [];
  const connect = AudioNode.prototype.connect;
  AudioNode.prototype.connect = function (target, ...rest) {
    if (target instanceof AudioDestinationNode) {
      const ctx = target.context;
      if (!ctx.__jtAnalyser) {
        const a = ctx.createAnalyser();
        a.fftSize = 2048;
        connect.call(a, target);
        ctx.__jtAnalyser = a;
        const buf = new Float32Array(a.fftSize);
        setInterval(() => {
          if (ctx.state !== 'running') return;
          a.getFloatTimeDomainData(buf);
          let peak = 0;
          for (const v of buf) peak = Math.max(peak, Math.abs(v));
          window.__jtLevels.push([performance.now(), peak]);
        }, 50);
      }
      return connect.call(this, ctx.__jtAnalyser, ...rest);
    }
    return connect.call(this, target, ...rest);
  };
}

/// ok/not ok lines and the tally; finish() prints it and ends the process with the verdict.
export function harness(name) {
  let passes = 0;
  let failures = 0;
  return {
    check(ok, what, detail = '') {
      console.log(`${ok ? 'ok' : 'not ok'} - ${what}${detail ? ' (' + detail + ')' : ''}`);
      if (ok) passes++;
      else failures++;
      return ok;
    },
    finish() {
      console.log(`${name}: ${passes} passed, ${failures} failed`);
      process.exit(failures ? 1 : 0);
    },
  };
}

/// The stage at half size: no letterbox bars.
export const VIEW = { width: 540, height: 960 };
export const STAGE = { width: 1080, height: 1920 };

/// Where a stage point lies in a page of the given size: the stage is scaled to fit and centred.
export function stageToPage(p, view = VIEW) {
  const s = Math.min(view.width / STAGE.width, view.height / STAGE.height);
  return { x: (view.width - STAGE.width * s) / 2 + p.x * s, y: (view.height - STAGE.height * s) / 2 + p.y * s };
}

/// A new page with the lesson loaded and started (or failed); `probe` collects the audio output's levels.
export async function openLesson(browser, url, { probe = false, view = VIEW } = {}) {
  const page = await browser.newPage();
  await page.setViewport(view);
  if (probe) await page.evaluateOnNewDocument(audioProbe);
  page.on('pageerror', (e) => console.log('# page error:', e.message));
  await page.goto(url);
  await page.waitForFunction(() => window.jtLesson && window.jtLesson.phase !== 'loading', { timeout: 60000 });
  return page;
}

export const section = (page) => page.evaluate(() => window.jtLesson.section());

/// The program's own answer for a display path: {label, visible, x, y, w, h, text} or a field's value.
export const probe = (page, path, name = '') => page.evaluate((p, n) => window.jtLesson.probe(p, n), path, name);

/// Waits until the main stage shows the section; returns the section it shows at the end.
export async function waitSection(page, want, ms = 10000) {
  await page.waitForFunction((w) => window.jtLesson.section() === w, { timeout: ms, polling: 50 }, want).catch(() => {});
  return section(page);
}

/// Waits until the object at a path has the label (and, with `visible`, a tappable size); returns
/// what the program says of it at the end.
export async function waitLabel(page, path, label, ms = 10000) {
  await page.waitForFunction((p, l) => {
    const o = window.jtLesson.probe(p);
    return o.label === l && o.w > 0;
  }, { timeout: ms, polling: 50 }, path, label).catch(() => {});
  return probe(page, path);
}

/// Waits until the object at a path is shown with a size to tap; returns what the program says of it.
export async function waitShown(page, path, ms = 10000) {
  await page.waitForFunction((p) => {
    const o = window.jtLesson.probe(p);
    return o.visible && o.w > 0;
  }, { timeout: ms, polling: 50 }, path).catch(() => {});
  return probe(page, path);
}

/// Waits until the clip at a path has played to a frame or past it (a screen's in transition to its
/// stop, after which its buttons stand where they stay); returns what the program says of it.
export async function waitFrame(page, path, frame, ms = 10000) {
  await page.waitForFunction((p, f) => window.jtLesson.probe(p).frame >= f, { timeout: ms, polling: 50 }, path, frame)
    .catch(() => {});
  return probe(page, path);
}

/// Waits until the object at a path has stopped moving (an intro's tweens have ended): the same stage
/// bounds over 15 turns of the stage and half a second, or for a second in which the stage did not
/// turn at all (a screen at rest). Counted in turns as well as time: a busy machine turns the page's
/// stage slowly, and a button that waits some turns before it slides in must not pass for still.
export async function waitStill(page, path, ms = 10000) {
  await page.evaluate((p) => { if (window.__jtStill) delete window.__jtStill[p]; }, path);
  await page.waitForFunction((p) => {
    const o = window.jtLesson.probe(p);
    const now = `${o.x} ${o.y} ${o.w} ${o.h}`;
    const turns = window.jtLesson.frames().turns;
    const seen = (window.__jtStill ||= {});
    const t = performance.now();
    if (!(o.w > 0) || !seen[p] || seen[p].at !== now) seen[p] = { at: now, since: t, turns, turnAt: t, lastTurns: turns };
    const s = seen[p];
    if (turns !== s.lastTurns) Object.assign(s, { lastTurns: turns, turnAt: t });
    return o.w > 0 && ((t - s.since >= 500 && turns - s.turns >= 15) || t - s.turnAt >= 1000);
  }, { timeout: ms, polling: 50 }, path).catch(() => {});
  return probe(page, path);
}

/// Taps the centre of a stage rectangle (or a point) by touch or by mouse.
export async function tapAt(page, r, by = 'mouse', view = VIEW) {
  const q = stageToPage(r.w !== undefined ? { x: r.x + r.w / 2, y: r.y + r.h / 2 } : r, view);
  if (by === 'touch') await page.touchscreen.tap(q.x, q.y);
  else await page.mouse.click(q.x, q.y);
}

/// Taps the object at a display path where the program itself says it is; false when it draws nothing.
export async function tapPath(page, path, by = 'mouse', view = VIEW) {
  const o = await probe(page, path);
  if (o.error || !(o.w > 0)) return false;
  await tapAt(page, o, by, view);
  return true;
}

export const pause = (ms) => new Promise((r) => setTimeout(r, ms));

/// The screen settles (art arrives, transitions end): the best match within a few seconds counts.
export async function matchScreen(page, browser, file, shotFile, limit) {
  let best = 1;
  const end = Date.now() + 8000;
  await pause(1200);
  do {
    await page.screenshot({ path: shotFile });
    best = Math.min(best, await compareScreens(browser, file, shotFile));
    if (best <= limit) break;
    await pause(500);
  } while (Date.now() < end);
  return best;
}

/// The desktop program's scenario runner on a script; its standard output.
export function runDesktop(desktop, script, args = []) {
  const r = spawnSync(desktop, ['--headless', '--seed', '1', ...args, '--script', '-'], { input: script, encoding: 'utf8' });
  if (r.status !== 0) throw new Error('the desktop run failed: ' + r.stderr + r.stdout);
  return r.stdout;
}

/// A page screenshot against the desktop's stage in a letterboxed window: the share of pixels that
/// differ clearly inside `rect` (the desktop's stage drawn at that size), and the share of pixels
/// outside it, a margin of `edge` pixels left out, that are not the bars' black.
export async function compareLetterbox(browser, stageFile, shotFile, rect, edge = 2) {
  const page = await browser.newPage();
  try {
    const a = 'data:image/png;base64,' + fs.readFileSync(stageFile).toString('base64');
    const b = 'data:image/png;base64,' + fs.readFileSync(shotFile).toString('base64');
    return await page.evaluate(async (a, b, r, edge) => {
      const load = (src) => new Promise((ok, no) => { const i = new Image(); i.onload = () => ok(i); i.onerror = no; i.src = src; });
      const [ia, ib] = await Promise.all([load(a), load(b)]);
      const W = ib.naturalWidth, H = ib.naturalHeight;
      const shot = new OffscreenCanvas(W, H).getContext('2d');
      shot.drawImage(ib, 0, 0);
      const pb = shot.getImageData(0, 0, W, H).data;
      const stage = new OffscreenCanvas(W, H).getContext('2d');
      stage.imageSmoothingQuality = 'high';
      stage.drawImage(ia, r.x, r.y, r.w, r.h);
      const pa = stage.getImageData(0, 0, W, H).data;
      let inside = 0, differ = 0, outside = 0, lit = 0;
      for (let y = 0; y < H; y++) {
        for (let x = 0; x < W; x++) {
          const i = 4 * (y * W + x);
          const near = x > r.x - edge && x < r.x + r.w + edge && y > r.y - edge && y < r.y + r.h + edge;
          const within = x > r.x + edge && x < r.x + r.w - edge && y > r.y + edge && y < r.y + r.h - edge;
          if (within) {
            inside++;
            if (Math.abs(pa[i] - pb[i]) + Math.abs(pa[i + 1] - pb[i + 1]) + Math.abs(pa[i + 2] - pb[i + 2]) > 60) differ++;
          } else if (!near) {
            outside++;
            if (pb[i] + pb[i + 1] + pb[i + 2] > 30) lit++;
          }
        }
      }
      return { differ: differ / Math.max(inside, 1), bars: lit / Math.max(outside, 1), outside };
    }, a, b, rect, edge);
  } finally {
    await page.close();
  }
}

/// The stage's rectangle in a page of the given size.
export function stageRect(view) {
  const s = Math.min(view.width / STAGE.width, view.height / STAGE.height);
  const w = STAGE.width * s, h = STAGE.height * s;
  return { x: (view.width - w) / 2, y: (view.height - h) / 2, w, h };
}
