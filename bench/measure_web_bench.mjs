// The measurement on the web page in headless Chromium beside the native
// fizeau-trace --measure, one run each: the time to measure the current
// scene at the defaults and at 99 molecules, and the whole list of water
// speeds; and the animation's pace (display refreshes and steps per second,
// steps per refresh) with no measurement running, and while "Measure all
// water speeds" runs. Run it after scripts/web.sh --build-only, `npm ci` in
// tests/web and a native build of fizeau-trace:
//   node bench/measure_web_bench.mjs [FIZEAU_TRACE]   (from the repository)
import { spawnSync } from 'node:child_process';

import { openPage, serveSite, startBrowser, traceTool } from '../tests/web/browser.mjs';

const trace = process.argv[2] ?? traceTool;
const rows = [];

// Seconds of a native run of fizeau-trace --measure --csv with these arguments.
function native(args) {
  const start = process.hrtime.bigint();
  const run = spawnSync(trace, ['--measure', '--csv', ...args], { encoding: 'utf8', maxBuffer: 1 << 24 });
  if (run.status !== 0) throw new Error(`fizeau-trace failed: ${run.stderr}`);
  return Number(process.hrtime.bigint() - start) / 1e9;
}

// Until the page's measurement is complete (polled from here: a long one
// outlasts any single call into the page).
async function measured(page) {
  for (;;) {
    const done = await page.evaluate(() => document.getElementById('measure-progress').hidden &&
      !document.getElementById('download-data').disabled);
    if (done) return;
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
}

// Seconds from the click on `button` until the page's measurement is complete.
async function measureOnPage(page, button) {
  const start = Date.now();
  await page.click(button);
  await measured(page);
  return (Date.now() - start) / 1000;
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

const site = await serveSite();
const browser = await startBrowser();
try {
  const { page } = await openPage(browser);
  for (const [name, query, args] of [
    ['the scene at the defaults (4 molecules, 0 %, 40 %)', 'molecules=4&frame-speed=0&water-speed=40',
      ['--molecules', '4', '--frame-speed', '0', '--water-speeds', '40']],
    ['the scene at 99 molecules (0 %, 40 %)', 'molecules=99&frame-speed=0&water-speed=40',
      ['--molecules', '99', '--frame-speed', '0', '--water-speeds', '40']],
  ]) {
    await page.goto(site.url + '?' + query);
    await page.waitForFunction(() => /^[0-9]+$/.test(document.getElementById('frame').textContent));
    rows.push([`Measure, ${name}`, await measureOnPage(page, '#measure'), native(args)]);
  }

  await page.goto(site.url + '?molecules=4&frame-speed=0&water-speed=40');
  await page.waitForFunction(() => /^[0-9]+$/.test(document.getElementById('frame').textContent));
  const idle = await pace(page, 5);
  await page.select('#speed', 'max');
  const idleMax = await pace(page, 5);
  await page.select('#speed', '20');
  const all = page.click('#measure-all');
  await all;
  const busy = await pace(page, 5);
  await page.select('#speed', 'max');
  const busyMax = await pace(page, 5);
  await page.select('#speed', '20');
  await measured(page);
  const allSeconds = Number(/in ([0-9.]+) s/.exec(await page.$eval('#measure-message', (e) => e.textContent))[1]);
  rows.push(['Measure all water speeds (4 molecules, 0 %)', allSeconds,
    native(['--molecules', '4', '--frame-speed', '0'])]);
  await page.close();

  const width = Math.max(...rows.map(([name]) => name.length));
  console.log(`${''.padEnd(width)}  ${'page (s)'.padStart(9)}  ${'native (s)'.padStart(10)}`);
  for (const [name, onPage, nativeSeconds] of rows) {
    console.log(`${name.padEnd(width)}  ${onPage.toFixed(2).padStart(9)}  ${nativeSeconds.toFixed(2).padStart(10)}`);
  }
  const line = (name, p) => console.log(`${name}: ${p.refreshes.toFixed(1)} refreshes/s, ` +
    `${Math.round(p.steps)} steps/s, ${(p.steps / p.refreshes).toFixed(1)} steps per refresh`);
  line('animation at 20 steps per refresh, no measurement   ', idle);
  line('animation at 20 steps per refresh, measuring all    ', busy);
  line('animation as fast as possible, no measurement       ', idleMax);
  line('animation as fast as possible, measuring all        ', busyMax);
} finally {
  await browser.close();
  await site.close();
}
