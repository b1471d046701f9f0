// What the browser tests share: the static server, the browser, the screen comparison, the audio probe.
import { spawn } from 'node:child_process';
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
