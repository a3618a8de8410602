// The cost of the page's calls into the WebAssembly module, for three ways of
// the boundary between them (bench/boundary/: hand-written C exports with a
// shared text buffer, as the module had; embind; one JSON object per call),
// in headless Chromium. For each: a display refresh's calls without the
// model's work (no frame run, so only the boundary is timed: run, then each
// view's changed mark, size and RGBA bytes as a view on the module's memory
// without a copy, then the step shown and its time), the same with 100
// frames run and the last drawn, and two text calls: a field's text set
// (the text it holds, so that nothing restarts) and the label strip's layout
// as the script's object. Run it after
//   emcmake cmake -B build-web -DFIZEAU_BUILD_BENCHMARKS=ON
//   cmake --build build-web --target boundary_prototypes
// and `npm ci` in tests/web:   node bench/web_boundary_bench.mjs
//
// Figures of 18 December 2025 (2 shared cores, Chromium 1xx), microseconds
// per call; see the end of this file.
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';

import { openPage, startBrowser } from '../tests/web/browser.mjs';

const built = join(fileURLToPath(new URL('..', import.meta.url)), 'build-web/bench/boundary');
const seconds = Number(process.env.FIZEAU_BENCH_SECONDS ?? 1);

// Each prototype's way of the page's calls: start(), refresh(count) runs `count`
// frames with the last drawn and returns what the page shows ({ frame,
// time, views: [{ changed, width, height, pixels }] }), editText(field,
// text) and labelStrip(width) as the page would make them.
function adapters() {
  const c = (M) => {
    const buffer = M._BoundaryTextBuffer();
    const view = (v) => {
      const width = M._BoundaryViewWidth(v);
      const height = M._BoundaryViewHeight(v);
      return { changed: M._BoundaryViewChanged(v) !== 0, width, height,
        pixels: new Uint8ClampedArray(M.HEAPU8.buffer, M._BoundaryViewPixels(v), width * height * 4) };
    };
    return {
      start: () => M._BoundaryStart(),
      refresh(count) {
        M._BoundaryRunFrames(count, 1);
        return { frame: M._BoundaryShownFrame(), time: M._BoundaryShownTime(), views: [view(1), view(2)] };
      },
      editText(field, text) {
        const units = new Uint16Array(M.HEAPU8.buffer, buffer, text.length);
        for (let i = 0; i < text.length; i++) units[i] = text.charCodeAt(i);
        return M._BoundaryEditText(field, text.length) !== 0;
      },
      labelStrip(width) {
        const length = M._BoundaryLabelStrip(width);
        const text = new TextDecoder().decode(new Uint8Array(M.HEAPU8.buffer, M._BoundaryLabelStripBytes(), length).slice());
        const strip = { rules: [], texts: [] };
        for (const line of text.split('\n')) {
          const f = line.split('\t');
          if (f[0] === 'strip') {
            Object.assign(strip, { width: Number(f[1]), height: Number(f[2]) });
          } else if (f[0] === 'rule') {
            strip.rules.push({ top: Number(f[1]), left: Number(f[2]), right: Number(f[3]), colour: f[4] });
          } else if (f[0] === 'text') {
            const values = {};
            for (const pair of f.slice(9)) {
              const at = pair.indexOf('=');
              values[pair.slice(0, at)] = pair.slice(at + 1);
            }
            strip.texts.push({ key: f[1], x: Number(f[2]), baseline: Number(f[3]), width: Number(f[4]),
              size: Number(f[5]), bold: f[6] === '1', right: f[7] === 'right', english: f[8], values });
          }
        }
        return strip;
      },
    };
  };
  const embind = (M) => {
    const view = (v) => {
      const bytes = M.viewPixels(v);
      return { changed: M.viewChanged(v), width: M.viewWidth(v), height: M.viewHeight(v),
        pixels: new Uint8ClampedArray(bytes.buffer, bytes.byteOffset, bytes.length) };
    };
    return {
      start: () => M.start(),
      refresh(count) {
        M.runFrames(count, true);
        return { frame: M.shownFrame(), time: M.shownTime(), views: [view(1), view(2)] };
      },
      editText: (field, text) => M.editText(field, text),
      labelStrip: (width) => M.labelStrip(width),
    };
  };
  const embindObject = (M) => Object.assign(embind(M), {
    refresh(count) {
      const shown = M.refresh(count, true);
      for (const view of shown.views) {
        view.pixels = new Uint8ClampedArray(view.pixels.buffer, view.pixels.byteOffset, view.pixels.length);
      }
      return shown;
    },
  });
  const json = (M) => {
    const encoder = new TextEncoder();
    const decoder = new TextDecoder();
    const call = (request) => {
      const bytes = encoder.encode(JSON.stringify(request));
      M.HEAPU8.set(bytes, M._BoundaryRequest(bytes.length));
      const length = M._BoundaryCall();
      const at = M._BoundaryAnswer();
      const answer = JSON.parse(decoder.decode(M.HEAPU8.subarray(at, at + length)));
      if (answer.error !== undefined) throw new Error(answer.error);
      return answer;
    };
    return {
      start: () => call({ call: 'start' }),
      refresh(count) {
        const shown = call({ call: 'refresh', count, draw: true });
        for (const view of shown.views) {
          view.pixels = new Uint8ClampedArray(M.HEAPU8.buffer, view.pixels, view.width * view.height * 4);
        }
        return shown;
      },
      editText: (field, text) => call({ call: 'editText', field, text }).restarted,
      labelStrip: (width) => call({ call: 'labelStrip', width }),
    };
  };
  return { c, embind, embindObject, json };
}

// Microseconds per call of `work` over `duration` seconds, and what it gave last.
function timing() {
  return (work, duration) => {
    let calls = 0;
    let last;
    for (let i = 0; i < 100; i++) last = work(); // warm-up
    const start = performance.now();
    let now = start;
    while (now - start < duration * 1000) {
      for (let i = 0; i < 100; i++) last = work();
      calls += 100;
      now = performance.now();
    }
    return { micros: ((now - start) * 1000) / calls, last };
  };
}

const runs = [
  ['C exports, text buffer (as before)', 'boundary_c.js', 'c'],
  ['embind, a call per number', 'boundary_embind.js', 'embind'],
  ['embind, one object per refresh', 'boundary_embind.js', 'embindObject'],
  ['JSON, one object per call', 'boundary_json.js', 'json'],
];
const rounds = Number(process.env.FIZEAU_BENCH_ROUNDS ?? 5);
const results = runs.map(() => []);
const browser = await startBrowser();
try {
  // One page per prototype, each module instantiated once; then rounds in
  // turn, so that a busy moment of the machine spreads over all of them.
  const pages = [];
  for (const [, script, kind] of runs) {
    const { page } = await openPage(browser);
    await page.goto('about:blank');
    await page.addScriptTag({ path: join(built, script) });
    await page.evaluate(async (adaptersText, timingText, kind) => {
      const M = await createBoundary();
      window.boundary = eval('(' + adaptersText + ')')()[kind](M);
      window.time = eval('(' + timingText + ')')();
      window.boundary.start();
      window.boundary.refresh(1000);
      window.boundary.editText(3, '1.333');
    }, adapters.toString(), timing.toString(), kind);
    pages.push(page);
  }
  for (let round = 0; round < rounds; round++) {
    for (const [i, page] of pages.entries()) {
      await page.bringToFront();
      results[i].push(await page.evaluate((duration) => {
        const alone = time(() => boundary.refresh(0), duration);
        const frames = time(() => boundary.refresh(100), duration);
        const shown = boundary.refresh(1);
        // (The text the field holds: nothing restarts, only the call is timed.)
        const edit = time(() => boundary.editText(3, '1.333'), duration);
        const strip = time(() => boundary.labelStrip(918), duration);
        return { alone: alone.micros, frames: frames.micros, edit: edit.micros, strip: strip.micros,
          check: { width: shown.views[0].width, bytes: shown.views[0].pixels.length, texts: strip.last.texts.length,
            rules: strip.last.rules.length, molecules: strip.last.texts[0].values.molecules } };
      }, seconds));
    }
  }
} finally {
  await browser.close();
}

const median = (values) => values.slice().sort((a, b) => a - b)[Math.floor(values.length / 2)];
const rows = runs.map(([name], i) => [name, Object.fromEntries(['alone', 'frames', 'edit', 'strip']
  .map((key) => [key, median(results[i].map((r) => r[key]))])), results[i][0].check]);
const width = Math.max(...rows.map(([name]) => name.length));
console.log(`${''.padEnd(width)}  refresh alone  refresh+100 frames  field edit  label strip   (microseconds per call)`);
for (const [name, r, check] of rows) {
  console.log(`${name.padEnd(width)}  ${r.alone.toFixed(2).padStart(13)}  ${r.frames.toFixed(0).padStart(18)}  ` +
    `${r.edit.toFixed(2).padStart(10)}  ${r.strip.toFixed(1).padStart(11)}   ${JSON.stringify(check)}`);
}
console.log(`(medians of ${rounds} rounds of ${seconds} s each)`);
