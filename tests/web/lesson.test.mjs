// The lesson in headless Chromium, served from a plain static server (scripts/test web).
//   node lesson.test.mjs SITE-DIR DESKTOP-PROGRAM OUT-DIR
// 1. The walk: home -> the narrator switched off -> the sense-organ menu -> the eye-protection panel
//    -> its next entry -> the menu -> the quiz -> an answer checked. The desktop program walks the
//    same steps headless and says where each button is and what the screen shows; on each step the
//    page's section must be the desktop's, and its screenshot must differ from the desktop's in at
//    most a few percent of pixels.
// 2. Sound: the samples the page hands to the browser's audio output are loud while a narration
//    plays with the music off, and silent once the narrator is off as well.
// 3. Start-up: home shows with only the files fetched before the lesson starts (nothing from the
//    background), and a program that cannot load leaves a one-line message, never a blank page.
// 4. The exit dialog's "Ya" leaves the page saying the tab may be closed.
// 5. The lesson's own trace of values ("play") stays out of the page's console.
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { harness, launchBrowser, serve, openLesson, probe, section, waitSection, waitStill, tapAt, matchScreen } from './support.mjs';

const [site, desktop, out] = process.argv.slice(2);
if (!site || !desktop || !out) {
  console.error('usage: node lesson.test.mjs SITE-DIR DESKTOP-PROGRAM OUT-DIR');
  process.exit(2);
}
fs.mkdirSync(out, { recursive: true });
// Share of pixels allowed to differ from the desktop's screenshot. The walk switches the narrator off
// first: the read-along would light the sentence being spoken by the real clock in the page and by the
// virtual one on the desktop, and one sentence lit on one side only changes more than that.
const MAX_DIFFERENT = 0.05;
const SEED = 1;
const { check, finish } = harness('web');

// The walk on the desktop program: each step taps a button by its path; the output gives the button's
// bounds (stage pixels, 1080 x 1920) and the section after it. The page taps a `still` step's button
// once it has come to rest (the settings window slides in).
const steps = [
  { name: 'home' },
  { name: 'settings', tap: 'pageHome.btnHomeSet', by: 'mouse', shot: false, still: true },
  { name: 'narrator off', tap: 'windowSetting.btnCheckNarator', by: 'touch', shot: false, still: true, narrator: 0 },
  { name: 'settings closed', key: 'Escape', shot: false },
  { name: 'menu', tap: 'pageHome.btnHomeAI', by: 'touch' },
  { name: 'panel', tap: 'pageAI.btnMata', by: 'mouse' },
  { name: 'next entry', tap: 'subScreen.btnNextPart', by: 'touch' },
  { name: 'menu again', key: 'Escape', shot: false },
  { name: 'quiz', tap: 'pageAI.btnEvalAI', by: 'mouse', shot: false },
  { name: 'answer', tap: 'subScreen.@mcrdoJawab', by: 'touch', shot: false },
  { name: 'checked', tap: 'subScreen.btnPeriksa', by: 'mouse' },
];
function desktopWalk() {
  let script = 'frames 60\n';
  steps.forEach((s, i) => {
    if (s.tap) script += `print ${s.tap}\ntap ${s.tap}\n`;
    if (s.key) script += 'back\n';
    script += `frames ${s.tap || s.key ? 60 : 0}\nprint section\n`;
    if (s.shot !== false) script += `screenshot ${path.join(out, `desktop-${i}.png`)}\n`;
  });
  const r = spawnSync(desktop, ['--headless', '--seed', String(SEED), '--script', '-'], { input: script, encoding: 'utf8' });
  if (r.status !== 0) throw new Error('the desktop walk failed: ' + r.stderr + r.stdout);
  const sections = [...r.stdout.matchAll(/^section: (.*)$/gm)].map((m) => m[1]);
  const bounds = {};
  for (const m of r.stdout.matchAll(/^(\S+): frame=.* x=(-?[\d.]+) y=(-?[\d.]+) w=([\d.]+) h=([\d.]+)/gm))
    bounds[m[1]] = { x: +m[2] + +m[4] / 2, y: +m[3] + +m[5] / 2 };
  const exit = spawnSync(desktop, ['--headless', '--script', '-'], {
    input: 'frames 60\nback\nframes 20\nprint @mcExit.btnYa\n', encoding: 'utf8' });
  for (const m of exit.stdout.matchAll(/^(\S+): frame=.* x=(-?[\d.]+) y=(-?[\d.]+) w=([\d.]+) h=([\d.]+)/gm))
    bounds[m[1]] = { x: +m[2] + +m[4] / 2, y: +m[3] + +m[5] / 2 };
  return { sections, bounds };
}

const server = await serve(site);
const browser = await launchBrowser();
try {
  const base = `http://127.0.0.1:${server.port}/`;

  // [1] the walk
  const { sections, bounds } = desktopWalk();
  const page = await openLesson(browser, `${base}?seed=${SEED}`);
  const consoleLines = [];
  page.on('console', (m) => consoleLines.push(m.text()));
  check((await page.evaluate(() => window.jtLesson.phase)) === 'running', 'the lesson starts in the page');
  for (let i = 0; i < steps.length; i++) {
    const s = steps[i];
    if (s.tap) {
      if (!check(bounds[s.tap], `the desktop program shows ${s.tap}`)) break;
      if (s.still) await waitStill(page, s.tap);
      await tapAt(page, bounds[s.tap], s.by);
    }
    if (s.key) await page.keyboard.press(s.key);
    const got = await waitSection(page, sections[i]);
    check(got === sections[i], `${s.name}: section ${sections[i]}`, `page: ${got}`);
    if (s.narrator !== undefined) {
      // A tap is taken at the page's next frame.
      await page.waitForFunction((w) => window.jtLesson.probe('windowSetting', 'cekNarator') === w, { timeout: 3000, polling: 50 }, s.narrator)
        .catch(() => {});
      const v = await probe(page, 'windowSetting', 'cekNarator');
      check(v === s.narrator, `${s.name}: the narrator switch reads ${s.narrator}`, `page: ${v}`);
    }
    if (s.shot !== false) {
      const d = await matchScreen(page, browser, path.join(out, `desktop-${i}.png`), path.join(out, `web-${i}.png`), MAX_DIFFERENT);
      check(d <= MAX_DIFFERENT, `${s.name}: the page shows what the desktop shows`, `${(100 * d).toFixed(2)} % of pixels differ`);
    } else {
      await new Promise((r) => setTimeout(r, 600));
    }
  }
  // The lesson's own trace of values stays in the page's log, out of its console.
  const log = await page.evaluate(() => window.jtLesson.log);
  const traced = consoleLines.filter((l) => log.includes(l) && !/^[\w.-]+: /.test(l));
  check(log.includes('play') && !traced.length, 'the lesson\'s trace stays out of the page\'s console', traced.slice(0, 3).join(', '));
  await page.close();

  // [2] sound
  const sound = await openLesson(browser, base, { probe: true });
  const setBtn = { x: 770 + 76, y: 40 + 76 };
  const musik = { x: 750 + 76, y: 776 + 76 };
  const narator = { x: 750 + 76, y: 1176 + 76 };
  const level = async (fromMs, toMs) => {
    const t0 = await sound.evaluate(() => performance.now());
    await new Promise((r) => setTimeout(r, toMs));
    return sound.evaluate((a, b) => window.__jtLevels.filter(([t]) => t >= a && t <= b).reduce((m, [, v]) => Math.max(m, v), 0), t0 + fromMs, t0 + toMs);
  };
  // The buttons slide in with their screen: each is tapped where it rests once it is there.
  const toPanel = async () => {
    await waitStill(sound, 'pageHome.btnHomeAI');
    await tapAt(sound, bounds['pageHome.btnHomeAI'], 'mouse');
    await waitSection(sound, 'AI');
    await waitStill(sound, 'pageAI.btnMata');
    await tapAt(sound, bounds['pageAI.btnMata'], 'mouse');
    await waitSection(sound, sections[2]);
  };
  await new Promise((r) => setTimeout(r, 1500));
  await tapAt(sound, setBtn, 'mouse');      // the first tap: the sound starts
  await new Promise((r) => setTimeout(r, 800));
  await tapAt(sound, musik, 'mouse');       // music off
  await sound.keyboard.press('Escape');
  await new Promise((r) => setTimeout(r, 800));
  await toPanel();
  const spoken = await level(700, 3000);
  check(spoken > 0.01, 'a narration reaches the audio output', `peak ${spoken.toFixed(4)}`);
  check(await sound.evaluate(() => window.__jtLevels.length > 20), 'the audio output runs');
  await sound.keyboard.press('Escape');
  await waitSection(sound, 'AI');
  await new Promise((r) => setTimeout(r, 800));
  await sound.keyboard.press('Escape');
  await waitSection(sound, 'home');
  await new Promise((r) => setTimeout(r, 800));
  await tapAt(sound, setBtn, 'mouse');
  await new Promise((r) => setTimeout(r, 800));
  await tapAt(sound, narator, 'mouse');     // narrator off
  await sound.keyboard.press('Escape');
  await new Promise((r) => setTimeout(r, 800));
  await toPanel();
  const quiet = await level(700, 3000);
  check(quiet < 0.001, 'with the narrator and the music off the panel is silent', `peak ${quiet.toFixed(4)}`);

  // [4] "Ya" on the exit dialog, from the same page
  await sound.keyboard.press('Escape');
  await waitSection(sound, 'AI');
  await new Promise((r) => setTimeout(r, 800));
  await sound.keyboard.press('Escape');
  await waitSection(sound, 'home');
  await new Promise((r) => setTimeout(r, 800));
  await sound.keyboard.press('Escape');     // Back at home asks whether to leave
  await new Promise((r) => setTimeout(r, 1200));
  const ya = bounds['@mcExit.btnYa'];
  if (check(ya, 'the desktop program shows the exit dialog')) {
    await tapAt(sound, ya, 'mouse');
    await sound.waitForFunction(() => window.jtLesson.phase === 'ended', { timeout: 5000 }).catch(() => {});
    const text = await sound.evaluate(() => window.jtLesson.phase + ': ' + document.getElementById('message').textContent);
    check(text === 'ended: Terima kasih! Tab ini boleh ditutup.', '"Ya" leaves the page saying the tab may be closed', text);
  }
  await sound.close();

  // [3] start-up with nothing from the background, and a program that cannot load
  const bare = await openLesson(browser, `${base}?background=off&seed=${SEED}`);
  const d = await matchScreen(bare, browser, path.join(out, 'desktop-0.png'), path.join(out, 'web-start.png'), MAX_DIFFERENT);
  check(d <= MAX_DIFFERENT, 'home shows with only the start files', `${(100 * d).toFixed(2)} % of pixels differ`);
  await bare.close();

  const broken = await browser.newPage();
  await broken.setRequestInterception(true);
  broken.on('request', (r) => (r.url().endsWith('.wasm') ? r.respond({ status: 404, body: '' }) : r.continue()));
  await broken.goto(base);
  await broken.waitForFunction(() => window.jtLesson && window.jtLesson.phase === 'failed', { timeout: 20000 }).catch(() => {});
  const said = await broken.evaluate(() => getComputedStyle(document.getElementById('cover')).display !== 'none' && document.getElementById('message').textContent);
  check(typeof said === 'string' && said.startsWith('Pelajaran tidak dapat dimuat'), 'a program that cannot load leaves a message', String(said));
  await broken.close();
} finally {
  await browser.close();
  server.stop();
}
finish();
