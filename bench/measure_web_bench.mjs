// "Measure all water speeds" on the web page in each browser engine of
// FIZEAU_ENGINES (chromium firefox webkit unless set; WebKitGTK needs an X
// display, such as an Xvfb's), beside the native fizeau-trace --measure:
// the seconds from the click until the list is measured, with the page's
// default model (the skip-free step) and with the window's (the address word
// window-model), each CSV checked equal to the command line's with the same
// flags; then, in Chromium, the animation's pace (display refreshes and
// steps per second) with no measurement running and while the list is
// measured. The machine's load average is printed before and after: the
// figures mean little on a busy machine. Run it after
// scripts/web.sh --build-only, `npm ci` in tests/web and a native build of
// fizeau-trace:
//   node bench/measure_web_bench.mjs [FIZEAU_TRACE]   (from the repository)
import { spawnSync } from 'node:child_process';
import { loadavg } from 'node:os';

import { serveSite, traceTool } from '../tests/web/browser.mjs';
import { launchEngine, waitInPage } from '../tests/web/engines.mjs';

const trace = process.argv[2] ?? traceTool;
const engines = (process.env.FIZEAU_ENGINES ?? 'chromium firefox webkit').split(/[\s,]+/u).filter(Boolean);
const load = () => loadavg().map((value) => value.toFixed(2)).join(', ');

// The native CSV of --measure --csv with these arguments, and its seconds.
function native(args) {
  const start = process.hrtime.bigint();
  const run = spawnSync(trace, ['--measure', '--csv', ...args], { encoding: 'utf8', maxBuffer: 1 << 24 });
  if (run.status !== 0) throw new Error(`fizeau-trace failed: ${run.stderr}`);
  return { csv: run.stdout, seconds: Number(process.hrtime.bigint() - start) / 1e9 };
}

// In the page: keeps the files it hands to the downloads as text (window.fizeauKept).
function keepDownloads() {
  if (window.fizeauKept) return;
  window.fizeauKept = [];
  const click = HTMLAnchorElement.prototype.click;
  HTMLAnchorElement.prototype.click = function () {
    if (!this.download) {
      click.call(this);
      return;
    }
    window.fizeauKept.push(fetch(this.href).then((response) => response.text()));
  };
}

const measuredAll = () => document.getElementById('measure-progress').hidden &&
  !document.getElementById('download-data').disabled;

// Seconds from the click on "Measure all water speeds" until the list is
// measured, and the CSV the page gives for it.
async function measureAll(page, query) {
  await page.goto(query);
  await waitInPage(page, () => document.getElementById('frame').textContent === '0', [], 120000);
  await page.evaluate(keepDownloads);
  const start = Date.now();
  await page.click('#measure-all');
  await waitInPage(page, measuredAll, [], 1200000);
  const seconds = (Date.now() - start) / 1000;
  await page.click('#download-data');
  const [csv] = await waitInPage(page, () => window.fizeauKept.length === 1 && Promise.all(window.fizeauKept));
  return { seconds, csv };
}

// The animation over `seconds`: refreshes and steps per second.
function pace(page, seconds) {
  return page.evaluate((duration) => new Promise((done) => {
    const frame = () => Number(document.getElementById('frame').textContent);
    let refreshes = 0;
    const first = frame();
    const start = performance.now();
    const count = () => {
      refreshes++;
      if (performance.now() - start < duration * 1000) {
        requestAnimationFrame(count);
      } else {
        const elapsed = (performance.now() - start) / 1000;
        done({ refreshes: refreshes / elapsed, steps: (frame() - first) / elapsed });
      }
    };
    requestAnimationFrame(count);
  }), seconds);
}

console.log(`load average before: ${load()}`);
const models = [
  { name: 'skip-free (the page\'s default)', word: '', flags: ['--skip-free'] },
  { name: 'the window\'s (window-model)', word: '&window-model', flags: [] },
];
const nativeRuns = models.map((model) => native(['--molecules', '4', '--frame-speed', '0', ...model.flags]));
const rows = [];
const site = await serveSite();
let paces = null;
try {
  for (const name of engines) {
    const engine = await launchEngine(name);
    try {
      const page = await engine.newPage({ width: 1366, height: 768 });
      for (const [i, model] of models.entries()) {
        const run = await measureAll(page, `${site.url}?molecules=4&frame-speed=0&paused&lang=en${model.word}`);
        rows.push({ engine: name, model: model.name, seconds: run.seconds, native: nativeRuns[i].seconds,
          equal: run.csv === nativeRuns[i].csv });
      }
      if (name === 'chromium') {
        await page.goto(`${site.url}?molecules=4&frame-speed=0&water-speed=40&lang=en`);
        await waitInPage(page, () => /^[0-9]+$/.test(document.getElementById('frame').textContent));
        const idle = await pace(page, 5);
        await page.click('#measure-all');
        const busy = await pace(page, 3);
        await waitInPage(page, measuredAll, [], 1200000);
        paces = { idle, busy };
      }
      await page.close();
    } finally {
      await engine.close();
    }
  }
} finally {
  await site.close();
}

console.log('"Measure all water speeds", 4 molecules, Frame Speed 0 %, 21 water speeds:');
const width = Math.max(...rows.map((row) => row.model.length));
console.log(`${'engine'.padEnd(9)} ${'model'.padEnd(width)}  ${'page (s)'.padStart(9)}  ${'native (s)'.padStart(10)}  CSV`);
for (const row of rows) {
  console.log(`${row.engine.padEnd(9)} ${row.model.padEnd(width)}  ${row.seconds.toFixed(2).padStart(9)}  ` +
    `${row.native.toFixed(2).padStart(10)}  ${row.equal ? 'equal to fizeau-trace\'s' : 'DIFFERS from fizeau-trace\'s'}`);
}
if (paces !== null) {
  const line = (name, p) => console.log(`${name}: ${p.refreshes.toFixed(1)} refreshes/s, ` +
    `${Math.round(p.steps)} steps/s, ${(p.steps / p.refreshes).toFixed(1)} steps per refresh`);
  line('Chromium, animation at 20 steps per refresh, no measurement', paces.idle);
  line('Chromium, animation at 20 steps per refresh, measuring all ', paces.busy);
}
console.log(`load average after: ${load()}`);
if (rows.some((row) => !row.equal)) process.exitCode = 1;
