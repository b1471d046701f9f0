// Loads the lesson into the page: the program, then the files the home screen needs (with a progress
// bar), then the lesson starts and the rest of the files follow in the background, in the order the
// lesson reaches them. files.json (written by scripts/web) lists them with their sizes.
'use strict';
(function () {
  const cover = document.getElementById('cover');
  const fill = document.getElementById('fill');
  const message = document.getElementById('message');
  const canvas = document.getElementById('canvas');
  const ASSETS = '/assets';
  const BACKGROUND_FETCHES = 4;

  // What the page's tests read (tests/web).
  const state = window.jtLesson = {
    phase: 'loading',     // loading, running, ended, failed
    startBytes: 0,        // bytes fetched before the lesson started
    homeArtMs: 0,         // page time when the first frame with all its art was shown
    fetchedFiles: 0,
    backgroundDone: false,
    missing: [],          // files the server did not give
    log: [],              // the program's messages
    section: () => '',
    probe: () => ({ error: 'the lesson is not running' }),
  };

  function fail(why, detail) {
    state.phase = 'failed';
    if (detail) console.error('jelajah-tubuh:', detail);
    canvas.classList.add('hidden');
    cover.classList.remove('hidden');
    document.getElementById('bar').classList.add('hidden');
    message.textContent = why;
  }
  // Every line the program writes goes to jtLesson.log; the console shows those that report a
  // problem, which name their part ("sound: cannot load …", "art: …", "jelajah-tubuh: broken …"),
  // not the lesson's own trace of values ("play", "1").
  const PROBLEM = /^[\w.-]+: /;
  const CANNOT_LOAD = 'Pelajaran tidak dapat dimuat. Periksa sambungan, lalu muat ulang halaman.';
  window.addEventListener('error', (e) => { if (state.phase === 'loading') fail(CANNOT_LOAD, e.message); });

  // Fetches one file whole, counting its bytes as they arrive; null when the server has none.
  async function fetchBytes(url, onBytes) {
    const response = await fetch(url);
    if (!response.ok) return null;
    if (!response.body || !onBytes) return new Uint8Array(await response.arrayBuffer());
    const reader = response.body.getReader();
    const parts = [];
    let size = 0;
    for (;;) {
      const { done, value } = await reader.read();
      if (done) break;
      parts.push(value);
      size += value.length;
      onBytes(value.length);
    }
    const out = new Uint8Array(size);
    let at = 0;
    for (const p of parts) { out.set(p, at); at += p.length; }
    return out;
  }

  function loadScript(src) {
    return new Promise((resolve, reject) => {
      const s = document.createElement('script');
      s.src = src;
      s.onload = resolve;
      s.onerror = () => reject(new Error('cannot load ' + src));
      document.head.appendChild(s);
    });
  }

  function writeFile(FS, path, bytes) {
    const full = ASSETS + '/' + path;
    FS.mkdirTree(full.substring(0, full.lastIndexOf('/')));
    FS.writeFile(full, bytes);
  }

  // Files listed but not fetched yet: they exist, empty, so that the lesson sees every file it has;
  // the program asks jtFileReady before reading one and waits while it is pending.
  const pending = new Set();
  let queue = [];
  const wanted = new Set();
  function fileReady(full) {
    const path = full.replace(/^\/+assets\/+/, '').replace(/\/{2,}/g, '/');
    if (!pending.has(path)) return true;
    wanted.add(path);
    const at = queue.indexOf(path);
    if (at > 0) { queue.splice(at, 1); queue.unshift(path); }
    return false;
  }

  async function fetchInto(FS, path, onBytes) {
    let bytes = null;
    try {
      bytes = await fetchBytes('assets/' + path.split('/').map(encodeURIComponent).join('/'), onBytes);
    } catch (e) {
      bytes = null;
    }
    // A file the server does not give stays missing: the lesson treats it as on any computer.
    pending.delete(path);
    if (!bytes) {
      state.missing.push(path);
      try { FS.unlink(ASSETS + '/' + path); } catch (e) { /* never made */ }
      return;
    }
    writeFile(FS, path, bytes);
    state.fetchedFiles++;
  }

  async function background(FS) {
    async function worker() {
      while (queue.length) await fetchInto(FS, queue.shift(), null);
    }
    await Promise.all(Array.from({ length: BACKGROUND_FETCHES }, worker));
    state.backgroundDone = true;
  }

  // Without the background fetch: whatever the program waits for, one at a time.
  function onDemand(FS) {
    const asked = new Set();
    setInterval(() => {
      for (const path of wanted) {
        if (asked.has(path)) continue;
        asked.add(path);
        fetchInto(FS, path, null);
      }
    }, 50);
  }

  function ended() {
    state.phase = 'ended';
    canvas.classList.add('hidden');
    cover.classList.remove('hidden');
    document.getElementById('bar').classList.add('hidden');
    message.textContent = 'Terima kasih! Tab ini boleh ditutup.';
  }

  async function start() {
    const params = new URLSearchParams(location.search);
    let manifest;
    try {
      const r = await fetch('files.json', { cache: 'no-cache' });
      if (!r.ok) throw new Error('files.json: ' + r.status);
      manifest = await r.json();
    } catch (e) {
      return fail(CANNOT_LOAD, String(e));
    }
    const total = manifest.program.reduce((n, f) => n + f[1], 0) + manifest.start.reduce((n, f) => n + f[1], 0);
    let got = 0;
    const count = (n) => {
      got += n;
      state.startBytes = got;
      fill.style.width = Math.min(100, (100 * got) / Math.max(total, 1)).toFixed(1) + '%';
    };

    let wasm;
    try {
      [wasm] = await Promise.all([fetchBytes('jelajah-tubuh.wasm', count), loadScript('jelajah-tubuh.js')]);
      if (!wasm || typeof window.JelajahTubuh !== 'function') throw new Error('the program is missing');
    } catch (e) {
      return fail(CANNOT_LOAD, String(e));
    }

    let module;
    try {
      module = await window.JelajahTubuh({
        canvas,
        wasmBinary: wasm,
        print: (line) => { state.log.push(line); if (PROBLEM.test(line)) console.log(line); },
        printErr: (line) => { state.log.push(line); if (PROBLEM.test(line)) console.warn(line); },
        onAbort: (what) => fail(CANNOT_LOAD, 'aborted: ' + what),
        onLessonStart: () => { state.phase = 'running'; },
        onHomeArt: () => { state.homeArtMs = performance.now(); },
        onLessonEnd: ended,
        jtFileReady: fileReady,
      });
    } catch (e) {
      return fail(CANNOT_LOAD, String(e));
    }
    const FS = module.FS;
    for (const [path] of manifest.rest) {
      writeFile(FS, path, new Uint8Array(0));
      pending.add(path);
      queue.push(path);
    }
    await Promise.all(manifest.start.map((f) => fetchInto(FS, f[0], count)));
    state.section = () => module.UTF8ToString(module._jt_web_section());
    // Frames the program drew and presented, the stage's turns, and the work of drawn frame n (ms).
    state.frames = () => ({ drawn: module._jt_web_drawn_frames(), turns: module._jt_web_turns() });
    state.frameWorkMs = (n) => module._jt_web_frame_work_ms(n);
    // An object's label, frame, visibility, stage bounds and text by its display path, or one of its fields.
    state.probe = (path, name) => JSON.parse(module.UTF8ToString(
      module.ccall('jt_web_probe', 'number', ['string', 'string'], [path, name || ''])));

    cover.classList.add('hidden');
    canvas.focus();
    try {
      // ?seed=N: the quiz's order as the desktop program's --seed N gives it (the tests).
      const seed = params.get('seed');
      module.callMain(['--assets', ASSETS].concat(/^\d+$/.test(seed || '') ? ['--seed', seed] : []));
    } catch (e) {
      if (e !== 'unwind') return fail(CANNOT_LOAD, String(e));
    }
    if (state.phase !== 'running' && state.phase !== 'ended') {
      // The program's own line names the broken file; the page's line names it too, for the teacher.
      const last = state.log.length ? state.log[state.log.length - 1] : '';
      const quoted = [...last.matchAll(/'([^']+)'/g)].map((m) => m[1]).filter((q) => q !== ASSETS);
      const file = state.missing[0] || quoted[quoted.length - 1];
      return fail('Pelajaran tidak dapat dimulai: berkas pelajaran di server rusak atau tidak lengkap' +
        (file ? ` (${file}).` : '.'), last);
    }

    // The browser stops frame callbacks in a hidden tab: one turn now lets the lesson see it and
    // pause its sound.
    document.addEventListener('visibilitychange', () => {
      if (document.hidden) setTimeout(() => module._jt_web_turn(), 0);
    });
    // The history Back button is the Back key: an entry of our own stays on top of the lesson's page.
    history.pushState({ lesson: true }, '');
    window.addEventListener('popstate', () => {
      if (state.phase !== 'running') return;
      module._jt_web_back();
      history.pushState({ lesson: true }, '');
    });

    // ?background=off fetches only what the lesson asks for (the tests check that home needs nothing
    // more than the start files).
    if (params.get('background') !== 'off') background(FS);
    else onDemand(FS);
  }

  start();
})();
