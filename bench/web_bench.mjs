// Frames per second of the web page in headless Chromium at its fastest
// speed (in a window where the views show their own pixels, and in a
// phone's, where the module draws them smaller for each refresh), and of its
// WebAssembly module alone, beside native builds of the
// same frame work (bench/page_frames) run in the same go, and the size of
// the site with gzip. Run it after scripts/web.sh --build-only and
// `npm ci` in tests/web:
//   node bench/web_bench.mjs [NATIVE_PAGE_FRAMES ...]   (from the repository)
// e.g. node bench/web_bench.mjs build-soft/bench/page_frames build/bench/page_frames
import { spawnSync } from 'node:child_process';
import { readdirSync, readFileSync, statSync } from 'node:fs';
import { join } from 'node:path';
import { gzipSync } from 'node:zlib';

import { openPage, serveSite, siteDir, startBrowser } from '../tests/web/browser.mjs';

const seconds = 5;
const rows = [];

const site = await serveSite();
const browser = await startBrowser();
try {
  // The page's steps per second at "As fast as possible" in a window of this
  // size, over `duration` seconds.
  const pageRate = async (size, duration = seconds) => {
    const { page } = await openPage(browser, size);
    await page.goto(site.url + '?molecules=4&frame-speed=0&water-speed=40&present=0');
    await page.waitForFunction(() => /^[0-9]+$/.test(document.getElementById('frame').textContent));
    await page.select('#speed', 'max');
    await new Promise((done) => setTimeout(done, 1000));
    const frameNow = () => page.$eval('#frame', (element) => Number(element.textContent));
    const [first, t0] = [await frameNow(), Date.now()];
    await new Promise((done) => setTimeout(done, duration * 1000));
    const [last, t1] = [await frameNow(), Date.now()];
    await page.close();
    return ((last - first) * 1000) / (t1 - t0);
  };
  // (The browser's first page runs slower for a while: one to warm it up, not counted.)
  await pageRate({ width: 1024, height: 768 }, 3);
  rows.push(['page at "As fast as possible" (Chromium)', await pageRate({ width: 1024, height: 768 })]);
  rows.push(['the same at 390 px, views reduced', await pageRate({ width: 390, height: 844 })]);
  const { page } = await openPage(browser);
  await page.goto(site.url + '?molecules=4&frame-speed=0&water-speed=40&present=0');
  await page.waitForFunction(() => /^[0-9]+$/.test(document.getElementById('frame').textContent));

  // A second instance of the module, without the page's pacing: the frame
  // work alone, 1000 frames a call with the last drawn.
  const alone = await page.evaluate(async (duration) => {
    const module = await fizeauTest.newInstance();
    module._FizeauStart();
    module._FizeauRunFrames(1000, 1);
    let frames = 0;
    const start = performance.now();
    while (performance.now() - start < duration * 1000) {
      frames += module._FizeauRunFrames(1000, 1);
    }
    return (frames * 1000) / (performance.now() - start);
  }, seconds);
  rows.push(['WebAssembly module alone (Chromium)', alone]);
  await page.close();
} finally {
  await browser.close();
  await site.close();
}

for (const program of process.argv.slice(2)) {
  const run = spawnSync(program, [String(seconds), '1000'], { encoding: 'utf8' });
  const match = /frames per second: ([0-9.]+).*real: ([a-z0-9]+)/.exec(run.stdout);
  if (run.status !== 0 || !match) {
    throw new Error(`${program} failed: ${run.stderr || run.stdout}`);
  }
  rows.push([`native ${match[2]} real (${program})`, Number(match[1])]);
}

// Every file of the site, those in its folders too (icons, strings).
const files = readdirSync(siteDir, { recursive: true })
  .filter((file) => statSync(join(siteDir, file)).isFile())
  .sort();
const whole = Buffer.concat(files.map((file) => readFileSync(join(siteDir, file))));
const gzipped = files.map((file) => `${file} ${gzipSync(readFileSync(join(siteDir, file)), { level: 9 }).length} B`);

const width = Math.max(...rows.map(([name]) => name.length));
for (const [name, rate] of rows) {
  console.log(`${name.padEnd(width)}  ${Math.round(rate).toLocaleString('en-US').padStart(11)} frames/s`);
}
const soft = rows.find(([name]) => name.startsWith('native soft'));
if (soft) {
  console.log(`native soft real / module alone: ${(soft[1] / rows[2][1]).toFixed(2)}; ` +
    `native soft real / page: ${(soft[1] / rows[0][1]).toFixed(2)}`);
}
const x87 = rows.find(([name]) => name.startsWith('native x87'));
if (x87) {
  console.log(`module alone / native x87 real: ${((100 * rows[2][1]) / x87[1]).toFixed(1)} %; ` +
    `page / native x87 real: ${((100 * rows[0][1]) / x87[1]).toFixed(1)} %`);
}
console.log(`site: ${(whole.length / 1024).toFixed(0)} kB, ${(gzipSync(whole, { level: 9 }).length / 1024).toFixed(0)} kB ` +
  `with gzip (${gzipped.join(', ')})`);
