// The browser window around the lesson, in headless Chromium:
//   node window.test.mjs SITE-DIR DESKTOP-PROGRAM OUT-DIR
// 1. Resizing: the page's window made landscape and then tall while the lesson runs; the stage keeps
//    its proportions, centred, with black bars outside it, shows what the desktop shows, and taps at
//    the stage's new place land on the buttons drawn there.
// 2. The Back key: Backspace, and the browser's history Back button, lead from a topic menu home,
//    and the page stays the lesson.
// 3. A hidden tab: the sound the page hands to the audio output stops while another tab is in
//    front and comes back when the lesson's tab is shown again.
import fs from 'node:fs';
import path from 'node:path';
import {
  harness, launchBrowser, serve, openLesson, section, probe, waitSection, waitShown, waitStill, tapAt, tapPath, pause,
  runDesktop, compareLetterbox, stageRect, VIEW,
} from './support.mjs';

const [site, desktop, out] = process.argv.slice(2);
if (!site || !desktop || !out) {
  console.error('usage: node window.test.mjs SITE-DIR DESKTOP-PROGRAM OUT-DIR');
  process.exit(2);
}
fs.mkdirSync(out, { recursive: true });
const { check, finish } = harness('web window');
const MAX_DIFFERENT = 0.05;

const homeShot = path.join(out, 'desktop-home.png');
runDesktop(desktop, `frames 60\nscreenshot ${homeShot}\n`);

// Peak level of the audio output from `fromMs` to `toMs` after now (page time), and how many
// readings it took.
async function level(page, fromMs, toMs) {
  const t0 = await page.evaluate(() => performance.now());
  await pause(toMs);
  return page.evaluate((a, b) => {
    const seen = window.__jtLevels.filter(([t]) => t >= a && t <= b);
    return { peak: seen.reduce((m, [, v]) => Math.max(m, v), 0), readings: seen.length };
  }, t0 + fromMs, t0 + toMs);
}

const server = await serve(site);
const browser = await launchBrowser();
try {
  const base = `http://127.0.0.1:${server.port}/`;
  const page = await openLesson(browser, `${base}?seed=1`, { probe: true });
  check((await waitSection(page, 'home')) === 'home', 'the lesson starts at home');

  // [1] resizing
  const sizes = [
    { name: 'landscape', view: { width: 1280, height: 720 }, topic: 'pageHome.btnHomeAI', menu: 'AI', by: 'mouse' },
    { name: 'tall', view: { width: 400, height: 1000 }, topic: 'pageHome.btnHomePD', menu: 'PD', by: 'touch' },
  ];
  for (const s of sizes) {
    await page.setViewport(s.view);
    await page.waitForFunction((w, h) => {
      const c = document.getElementById('canvas');
      return c.width === w && c.height === h;
    }, { timeout: 5000, polling: 50 }, s.view.width, s.view.height).catch(() => {});
    const shot = path.join(out, `web-${s.name}.png`);
    let best = { differ: 1, bars: 1 };
    const end = Date.now() + 8000;
    do {
      await pause(300);
      await page.screenshot({ path: shot });
      const got = await compareLetterbox(browser, homeShot, shot, stageRect(s.view));
      if (got.differ + got.bars < best.differ + best.bars) best = got;
    } while ((best.differ > MAX_DIFFERENT || best.bars > 0.01) && Date.now() < end);
    check(best.differ <= MAX_DIFFERENT && best.bars <= 0.01,
      `${s.name} ${s.view.width} x ${s.view.height}: the stage keeps its proportions, centred, bars outside`,
      `${(100 * best.differ).toFixed(2)} % of the stage's pixels differ from the desktop's, ${(100 * best.bars).toFixed(2)} % of the bars are not black`);
    const button = await waitShown(page, s.topic);
    await tapAt(page, button, s.by, s.view);
    check((await waitSection(page, s.menu)) === s.menu, `${s.name}: a ${s.by === 'touch' ? 'tap' : 'click'} on the topic button opens its menu`,
      await section(page));
    await page.keyboard.press('Escape');
    check((await waitSection(page, 'home')) === 'home', `${s.name}: Escape leads home`);
  }
  await page.setViewport(VIEW);

  // [2] the Back key
  const url = page.url();
  // Home comes back with its buttons sliding in: a tap aimed at one still moving lands where it was.
  await waitStill(page, 'pageHome.btnHomeAI');
  await tapPath(page, 'pageHome.btnHomeAI');
  await waitSection(page, 'AI');
  await page.keyboard.press('Backspace');
  check((await waitSection(page, 'home')) === 'home', 'Backspace leads from the menu home', await section(page));
  for (const round of [1, 2]) {
    await waitStill(page, 'pageHome.btnHomeAI');
    await tapPath(page, 'pageHome.btnHomeAI', 'touch');
    await waitSection(page, 'AI');
    await page.goBack({ timeout: 2000 }).catch(() => {});  // stays in the page: no navigation to wait for
    const got = await waitSection(page, 'home');
    const still = page.url() === url && (await page.evaluate(() => window.jtLesson.phase)) === 'running';
    check(got === 'home' && still, `the history Back button leads from the menu home (${round})`, `${got}, ${page.url()}`);
  }

  // [3] a hidden tab
  const playing = await level(page, 300, 1500);
  check(playing.peak > 0.01, 'the lesson\'s tab in front: sound reaches the audio output', `peak ${playing.peak.toFixed(4)}`);
  const other = await browser.newPage();
  await other.bringToFront();
  await page.waitForFunction(() => document.visibilityState === 'hidden', { timeout: 5000 }).catch(() => {});
  const hidden = await level(page, 500, 3000);
  check(hidden.readings > 0 && hidden.peak < 0.001, 'another tab in front: the lesson is silent',
    `peak ${hidden.peak.toFixed(4)} over ${hidden.readings} readings`);
  await page.bringToFront();
  await page.waitForFunction(() => document.visibilityState === 'visible', { timeout: 5000 }).catch(() => {});
  const back = await level(page, 700, 2500);
  check(back.peak > 0.01, 'the lesson\'s tab in front again: the sound goes on', `peak ${back.peak.toFixed(4)}`);
  check((await section(page)) === 'home', 'the lesson is where it was');
  await other.close();
  await page.close();
} finally {
  await browser.close();
  server.stop();
}
finish();
