// Both quizzes played to the end in headless Chromium, as a pupil plays them:
//   node quiz.test.mjs SITE-DIR DESKTOP-PROGRAM OUT-DIR
// Home -> a topic menu -> its quiz; each of the ten questions in the order the page's run drew, an
// option chosen (right on some questions, wrong on others), checked and left; the result screen with
// its score and character, compared with the desktop program's screenshot of the result after the
// same answers; the finish button back to the menu; then the other topic. On every step the page's
// section, the question on screen, the indicator and the score must be what the lesson's rules give.
import fs from 'node:fs';
import path from 'node:path';
import {
  harness, launchBrowser, serve, openLesson, section, probe, waitSection, waitLabel, waitFrame, waitStill, tapPath,
  matchScreen, runDesktop,
} from './support.mjs';

const [site, desktop, out] = process.argv.slice(2);
if (!site || !desktop || !out) {
  console.error('usage: node quiz.test.mjs SITE-DIR DESKTOP-PROGRAM OUT-DIR');
  process.exit(2);
}
fs.mkdirSync(out, { recursive: true });
const { check, finish } = harness('web quiz');
const MAX_DIFFERENT = 0.05;

// The frames the home's and a topic menu's in transitions stop on (assets/library): their buttons
// slide in before, so a tap aimed where one was read lands where it no longer is on a slow machine.
const HOME_STOP = 21;
const MENU_STOP = 20;

// The right option of question clips 1 to 10, and the questions the pupil answers right: 8 of 10 in
// the sense-organ quiz (a pass, the happy character), 3 of 10 in the circulation quiz (the sad one).
const QUIZZES = [
  { topic: 'AI', home: 'pageHome.btnHomeAI', menu: 'AI', enter: 'pageAI.btnEvalAI', section: 'AIEval',
    clip: 'soalAI_', key: 'ABCCDCBDAC', right: [1, 3, 4, 6, 7, 8, 9, 10], score: '80', happy: true },
  { topic: 'PD', home: 'pageHome.btnHomePD', menu: 'PD', enter: 'pagePD.btnEvalPD', section: 'PDEval',
    clip: 'soalPD_', key: 'CADDADDBCB', right: [1, 4, 7], score: '30', happy: false },
];
const wrong = (letter) => 'ABCD'['ABCD'.indexOf(letter) + 1] || 'A';
const choice = (q, n) => (q.right.includes(n) ? q.key[n - 1] : wrong(q.key[n - 1]));

// The desktop program plays the same answers (it draws its own order, so it is asked for it first)
// and takes a screenshot of each result.
function desktopResults() {
  let script = 'frames 30\n';
  const scores = [];
  for (const q of QUIZZES) {
    script += `tap ${q.home}\nframes 25\ntap ${q.enter}\nframes 30\n`;
    const order = JSON.parse(runDesktop(desktop, script + 'field subScreen arrayRandom\n').match(/arrayRandom = (.*)/)[1]);
    for (const n of order)
      script += `tap subScreen.${q.clip}${n}.rdoJawab${choice(q, n)}\ntap subScreen.btnPeriksa\nframes 6\ntap subScreen.btnPeriksa\nframes 6\n`;
    script += `frames 10\nprint subScreen.txtNilai\nscreenshot ${path.join(out, `desktop-result-${q.topic}.png`)}\n`;
    script += 'tap subScreen.btnSelesai\nframes 10\nback\nframes 30\n';
  }
  for (const m of runDesktop(desktop, script).matchAll(/txtNilai: .* text="(\d+)"/g)) scores.push(m[1]);
  return scores;
}

async function playQuiz(page, browser, q, desktopScore) {
  const taps = ['touch', 'mouse'];
  let t = 0;
  const by = () => taps[t++ % 2];
  check((await waitFrame(page, 'pageHome', HOME_STOP)).frame >= HOME_STOP, `${q.topic}: home has come in`);
  check(await tapPath(page, q.home, by()), `${q.topic}: home shows the topic button`);
  check((await waitSection(page, q.menu)) === q.menu, `${q.topic}: the topic menu`);
  check((await waitFrame(page, `page${q.topic}`, MENU_STOP)).frame >= MENU_STOP, `${q.topic}: the menu has come in`);
  check(await tapPath(page, q.enter, by()), `${q.topic}: the menu shows the quiz button`);
  check((await waitSection(page, q.section)) === q.section, `${q.topic}: the quiz`, await section(page));

  const order = await probe(page, 'subScreen', 'arrayRandom');
  const sorted = Array.isArray(order) ? [...order].sort((a, b) => a - b).join() : '';
  check(sorted === '1,2,3,4,5,6,7,8,9,10', `${q.topic}: the run's order holds each question once`, JSON.stringify(order));
  if (sorted !== '1,2,3,4,5,6,7,8,9,10') return;

  let score = 0;
  for (let p = 0; p < 10; p++) {
    const n = order[p];
    const x = choice(q, n);
    const right = q.key[n - 1];
    const problems = [];
    const runner = await waitLabel(page, 'subScreen', `soal${n}`);
    if (runner.label !== `soal${n}`) problems.push(`runner at ${runner.label}`);
    const indicator = (await probe(page, 'subScreen.txtIndikator')).text;
    if (indicator !== ` ${p + 1} / 10`) problems.push(`indicator "${indicator}"`);
    const option = `subScreen.${q.clip}${n}.rdoJawab${x}`;
    await waitLabel(page, option, 'uncheck');
    await waitStill(page, option);  // the options slide in with their question
    if (!(await tapPath(page, option, by()))) problems.push(`no option ${x}`);
    if ((await waitLabel(page, 'subScreen.btnPeriksa', 'periksaUp')).label !== 'periksaUp') problems.push('check button not enabled');
    await tapPath(page, 'subScreen.btnPeriksa', by());
    if ((await waitLabel(page, 'subScreen.btnPeriksa', 'lanjutUp')).label !== 'lanjutUp') problems.push('not checked');
    if (x === right) score += 10;
    const marks = [(await probe(page, `subScreen.${q.clip}${n}.rdoJawab${right}`)).label,
      (await probe(page, option)).label];
    if (marks[0] !== 'correct' || marks[1] !== (x === right ? 'correct' : 'check')) problems.push(`marks ${marks}`);
    const got = await probe(page, 'subScreen', 'nilaiEvalAI');
    if (got !== score) problems.push(`score ${got}`);
    if ((await section(page)) !== q.section) problems.push(`section ${await section(page)}`);
    check(!problems.length, `${q.topic} question ${p + 1} (clip ${n}, option ${x}, ${x === right ? 'right' : 'wrong'}): score ${score}`,
      problems.join(', '));
    await tapPath(page, 'subScreen.btnPeriksa', by());  // next
  }

  const runner = await waitLabel(page, 'subScreen', 'selesai');
  const nilai = (await probe(page, 'subScreen.txtNilai')).text;
  const happy = (await probe(page, 'subScreen.charHappy')).visible;
  const sad = (await probe(page, 'subScreen.charSad')).visible;
  check(runner.label === 'selesai' && nilai === q.score && nilai === desktopScore && happy === q.happy && sad === !q.happy,
    `${q.topic}: the result shows ${q.score} and the ${q.happy ? 'happy' : 'sad'} character`,
    `runner ${runner.label}, score ${nilai} (desktop ${desktopScore}), happy ${happy}, sad ${sad}`);
  const d = await matchScreen(page, browser, path.join(out, `desktop-result-${q.topic}.png`),
    path.join(out, `web-result-${q.topic}.png`), MAX_DIFFERENT);
  check(d <= MAX_DIFFERENT, `${q.topic}: the result screen is the desktop's`, `${(100 * d).toFixed(2)} % of pixels differ`);
  await waitLabel(page, 'subScreen.btnSelesai', 'up');
  check(await tapPath(page, 'subScreen.btnSelesai', by()), `${q.topic}: the result shows the finish button`);
  check((await waitSection(page, q.menu)) === q.menu, `${q.topic}: the finish button leads to the topic menu`, await section(page));
  await page.keyboard.press('Escape');
  check((await waitSection(page, 'home')) === 'home', `${q.topic}: Back from the menu leads home`);
}

const scores = desktopResults();
const server = await serve(site);
const browser = await launchBrowser();
try {
  const page = await openLesson(browser, `http://127.0.0.1:${server.port}/?seed=1`);
  check((await page.evaluate(() => window.jtLesson.phase)) === 'running', 'the lesson starts in the page');
  await waitSection(page, 'home');
  for (let i = 0; i < QUIZZES.length; i++) await playQuiz(page, browser, QUIZZES[i], scores[i]);
  await page.close();
} finally {
  await browser.close();
  server.stop();
}
finish();
