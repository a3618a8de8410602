// The page as a lesson, in Debian's Chromium, headless: the close-ups are
// the views' own pixels magnified, Step takes a size, Restart starts again,
// the words around the views and the explanation are there and reachable by
// keyboard, Save picture gives fizeau-trace's snapshot, and the measurement
// gives fizeau-trace --measure's numbers and CSV without touching the
// animation.
import assert from 'node:assert/strict';
import { mkdtempSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import { after, before, describe, test } from 'node:test';

import {
  catchDownloads, closeSuite, compareWithSnapshot, decodePng, measureDone, measureLayer, openPage, openSuite,
  readCanvases, shownFrame, tableRows, traceMeasure, traceSnapshot, waitForFrame,
} from './browser.mjs';

let site;
let browser;
let work;

before(async () => {
  ({ site, browser, work } = await openSuite('fizeau-teaching-test-'));
});

after(() => closeSuite({ site, browser, work }));

// (The exact views, whose pixels the close-ups magnify; `model` '&window-model' for the window's.)
async function openPaused(page, { molecules = 4, frameSpeed = 0, waterSpeed = 40, frame = 0, model = '' } = {}) {
  await page.goto(`${site.url}?molecules=${molecules}&frame-speed=${frameSpeed}&water-speed=${waterSpeed}` +
    `&frame=${frame}&paused&view-kind=exact${model}`);
  await waitForFrame(page, frame, 120000);
}

// A close-up and its view as the page shows them, with the window it publishes.
function readCloseup(page, id, viewId) {
  return page.evaluate((closeupId, sourceId) => {
    const read = (canvas) => Array.from(canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data);
    const closeup = document.getElementById(closeupId);
    const view = document.getElementById(sourceId);
    return {
      x0: Number(closeup.dataset.x0), y0: Number(closeup.dataset.y0), zoom: Number(closeup.dataset.zoom),
      column: Number(closeup.dataset.column),
      width: closeup.width, height: closeup.height, rgba: read(closeup),
      viewWidth: view.width, viewHeight: view.height, view: read(view),
    };
  }, id, viewId);
}

// Null when every close-up pixel (x, y) is the view's pixel
// ((x0 + floor(x / z)) mod width, y0 + floor(y / z)), else the first that is not.
function closeupFault(c) {
  for (let y = 0; y < c.height; y++) {
    for (let x = 0; x < c.width; x++) {
      const vx = (c.x0 + Math.floor(x / c.zoom)) % c.viewWidth;
      const vy = c.y0 + Math.floor(y / c.zoom);
      const p = (y * c.width + x) * 4;
      const q = (vy * c.viewWidth + vx) * 4;
      for (let k = 0; k < 4; k++) {
        if (c.rgba[p + k] !== c.view[q + k]) {
          return `close-up (${x}, ${y}) is ${c.rgba.slice(p, p + 4)}, view (${vx}, ${vy}) is ${c.view.slice(q, q + 4)}`;
        }
      }
    }
  }
  return null;
}

describe('close-ups', () => {
  let page;
  before(async () => {
    ({ page } = await openPage(browser, { width: 1024, height: 900 }));
  });
  after(async () => page.close());

  const cases = [
    { name: 'defaults, frame 0', scene: { frame: 0 }, zoom: '2', upper: '1', lower: '3' },
    { name: 'defaults, frame 800, 4x, the other rows', scene: { frame: 800 }, zoom: '4', upper: '2', lower: '4' },
    { name: '99 molecules, 8x', scene: { molecules: 99, frame: 450 }, zoom: '8', upper: '1', lower: '4' },
    { name: 'frame speed 99: a view of 129 columns', scene: { frameSpeed: 99, frame: 900 }, zoom: '3', upper: '2', lower: '3' },
    { name: '7 molecules at 30 % and 70 %', scene: { molecules: 7, frameSpeed: 30, waterSpeed: 70, frame: 2345 }, zoom: '5',
      upper: '1', lower: '3' },
  ];
  let wrapped = 0;
  for (const c of cases) {
    test(`${c.name}: each pixel is its view's`, async () => {
      await openPaused(page, c.scene);
      await page.select('#closeup-zoom', c.zoom);
      await page.click(`#closeup-upper-track-${c.upper}`);
      await page.click(`#closeup-lower-track-${c.lower}`);
      for (const [id, viewId, track] of [['closeup-upper', 'upper', c.upper], ['closeup-lower', 'lower', c.lower]]) {
        const closeup = await readCloseup(page, id, viewId);
        assert.equal(closeup.zoom, Number(c.zoom));
        assert.equal(closeup.height, 26 * closeup.zoom);
        assert.equal(closeupFault(closeup), null, `${id}`);
        // The tracked photon's dash stands inside the window.
        const shown = Math.ceil(closeup.width / closeup.zoom);
        const offset = ((closeup.column - closeup.x0) % closeup.viewWidth + closeup.viewWidth) % closeup.viewWidth;
        assert.ok(offset < shown, `track ${track}'s photon at column ${closeup.column} is outside the window from ${closeup.x0}`);
        // Its dash is red in the view.
        const row = track === '1' || track === '3' ? 38 : 47;
        const at = (row * closeup.viewWidth + closeup.column) * 4;
        assert.deepEqual(closeup.view.slice(at, at + 3), [255, 0, 0], `track ${track}'s tracked dash is red`);
        if (closeup.x0 + Math.ceil(closeup.width / closeup.zoom) > closeup.viewWidth) wrapped++;
      }
    });
  }

  test('some of these windows cross the ring\'s end', () => {
    assert.ok(wrapped > 0);
  });

  test('paused, a step of 1, 10 or 100 shows its hop in the close-up', async () => {
    await openPaused(page, { frame: 800 });
    await page.select('#closeup-zoom', '8');
    let frame = 800;
    for (const size of ['1', '10', '100']) {
      await page.select('#step-size', size);
      const before = await readCloseup(page, 'closeup-lower', 'lower');
      await page.click('#step');
      frame += Number(size);
      assert.equal(await shownFrame(page), frame);
      const after = await readCloseup(page, 'closeup-lower', 'lower');
      assert.equal(closeupFault(after), null);
      if (size !== '1') {
        assert.notDeepEqual(after.rgba, before.rgba, `a step of ${size} changes the close-up`);
      }
    }
    // The views equal the trace's picture of the frame reached.
    const snapshot = traceSnapshot(work, { molecules: 4, frameSpeed: 0, waterSpeed: 40, frame });
    assert.equal(compareWithSnapshot(await readCanvases(page), snapshot), null);
  });
});

describe('pace, restart, words', () => {
  let page;
  before(async () => {
    ({ page } = await openPage(browser, { width: 1024, height: 900 }));
  });
  after(async () => page.close());

  test('"about 5 s" runs about 1200 steps a second', async () => {
    await page.goto(site.url + '?molecules=4');
    await page.waitForFunction(() => /^[0-9]+$/.test(document.getElementById('frame').textContent));
    await page.select('#speed', 't5');
    // Held to the refreshes the page had, not to the clock: a busy machine
    // drops refreshes, and the page owes steps for at most 100 ms of each.
    const { stepped, owed, longest } = await page.evaluate(() => new Promise((done) => {
      const frame = () => Number(document.getElementById('frame').textContent);
      let first = null;
      let last = 0;
      let owed = 0;
      let longest = 0;
      let refreshes = 0;
      const tick = (now) => {
        if (first === null) {
          first = frame();
        } else {
          const gap = Math.min(now - last, 100);
          owed += gap;
          longest = Math.max(longest, gap);
          refreshes += 1;
        }
        last = now;
        if (refreshes < 90) requestAnimationFrame(tick);
        else done({ stepped: frame() - first, owed, longest });
      };
      requestAnimationFrame(tick);
    }));
    // 1200 steps a second of the time owed, give or take a refresh's steps
    // at each end (the page's refresh may run before or after this one).
    const expected = (1200 * owed) / 1000;
    const slack = (2 * 1200 * longest) / 1000 + 2;
    assert.ok(Math.abs(stepped - expected) <= slack, `${stepped} steps for ${owed.toFixed(0)} ms owed (${expected.toFixed(0)} ± ${slack.toFixed(0)})`);
  });

  test('Restart shows step 0 of the scene as after start-up, and keeps playing or pausing', async () => {
    await openPaused(page, { molecules: 5, waterSpeed: 70, frame: 500 });
    await page.click('#restart');
    assert.equal(await shownFrame(page), 0);
    assert.equal(await page.$eval('#play', (button) => button.textContent), 'Play');
    const snapshot = traceSnapshot(work, { molecules: 5, frameSpeed: 0, waterSpeed: 70, frame: 0 });
    assert.equal(compareWithSnapshot(await readCanvases(page), snapshot), null);
    assert.match(page.url(), /molecules=5&frame-speed=0&water-speed=70&lang=en&view-kind=exact&frame=0&paused$/);
  });

  test('the words around the views say which way water and light run', async () => {
    const words = await page.$$eval('.view-words', (elements) => elements.map((e) => e.textContent.replace(/\s+/g, ' ')));
    assert.match(words[0], /Water flows ← to the left.*light runs → right, against the water.*light runs ← left, with the water/);
    assert.match(words[1], /Water flows → to the right.*light runs → right, with the water.*light runs ← left, against the water/);
    // Outside the views' pixels: above each canvas.
    const apart = await page.evaluate(() => ['upper', 'lower'].map((id) => {
      const canvas = document.getElementById(id).getBoundingClientRect();
      const words = document.getElementById(id + '-words').getBoundingClientRect();
      return words.bottom <= canvas.top;
    }));
    assert.deepEqual(apart, [true, true]);
    // "Frame" names the apparatus's speed only; the counter and the pace say "step".
    const controls = await page.$$eval('section.controls', (sections) => sections.map((s) => s.textContent).join(' '));
    assert.doesNotMatch(controls, /frame/i);
  });
});

describe('explanation', () => {
  test('open on a wide screen, with the formulas and the tracks', async () => {
    const { page } = await openPage(browser, { width: 1280, height: 900 });
    await openPaused(page);
    const panel = await page.$eval('#explain', (details) => ({ open: details.open, text: details.textContent,
      // The formulas as mathematics: Fresnel's drag u = c/n ± v(1 − 1/n²) in MathML.
      fresnel: details.querySelector('[data-html="explain.fresnel"] math')?.textContent }));
    assert.equal(panel.open, true);
    for (const phrase of [/Blue squares/, /Black dots/, /Red dots/, /Fresnel's drag/, /Einstein's sum/,
      /Full drag/, /129 pixels/, /ring/, /skip/, /ambiguous/i, /Frame Speed/, /length contraction/]) {
      assert.match(panel.text, phrase);
    }
    assert.equal(panel.fresnel, 'u=cn±v(1−1n2)');
    await page.close();
  });

  test('closed on a phone, and opened by the keyboard', async () => {
    const { page } = await openPage(browser, { width: 360, height: 740 });
    await openPaused(page);
    assert.equal(await page.$eval('#explain', (details) => details.open), false);
    await page.focus('#show-shortcuts');
    await page.keyboard.press('Tab');
    assert.equal(await page.evaluate(() => document.activeElement.id), 'explain-toggle');
    await page.keyboard.press('Enter');
    assert.equal(await page.$eval('#explain', (details) => details.open), true);
    const scroll = await page.evaluate(() => document.documentElement.scrollWidth);
    assert.ok(scroll <= 360, `page is ${scroll} wide`);
    await page.close();
  });
});

describe('Save picture', () => {
  for (const scene of [
    { molecules: 4, frameSpeed: 0, waterSpeed: 40, frame: 800 },
    { molecules: 6, frameSpeed: 60, waterSpeed: 99, frame: 1234 },
  ]) {
    test(`m${scene.molecules} f${scene.frameSpeed} w${scene.waterSpeed} step ${scene.frame}: the PNG is the snapshot`, async () => {
      const { page } = await openPage(browser);
      const dir = mkdtempSync(join(work, 'download-'));
      const downloaded = await catchDownloads(page, dir);
      await openPaused(page, scene);
      await page.click('#save-picture');
      const name = await downloaded();
      assert.equal(name, `fizeau-m${scene.molecules}-f${scene.frameSpeed}-w${scene.waterSpeed}-step${scene.frame}.png`);
      const png = decodePng(readFileSync(join(dir, name)));
      assert.equal(png.opaque, true);
      const snapshot = traceSnapshot(work, scene);
      assert.deepEqual([png.width, png.height], [snapshot.width, snapshot.height]);
      assert.ok(png.rgb.equals(snapshot.rgb), 'the pixels equal the snapshot\'s');
      await page.close();
    });
  }
});

describe('measuring', { skip: !measureLayer && 'the source has no measurement layer' }, () => {
  test('Measure at the defaults: the numbers and the CSV are the command line\'s; the animation is untouched', async () => {
    const { page, record } = await openPage(browser, { width: 1280, height: 900 });
    const dir = mkdtempSync(join(work, 'download-'));
    const downloaded = await catchDownloads(page, dir);
    // The window's model, whose snap skips at these settings.
    await openPaused(page, { frame: 800, model: '&window-model' });
    const before = { views: await readCanvases(page), frame: await shownFrame(page), url: page.url() };
    await page.click('#measure');
    await page.waitForFunction(() => !document.getElementById('measure-progress').hidden);
    await measureDone(page);
    assert.deepEqual({ views: await readCanvases(page), frame: await shownFrame(page), url: page.url() }, before);

    // The table's u/c columns as the command line's report prints them.
    const report = traceMeasure(['--molecules', '4', '--frame-speed', '0', '--water-speeds', '40']);
    const expected = report.split('\n').filter((line) => /^\s+40\s+[1-4]\s/.test(line)).map((line) => {
      const f = line.trim().split(/\s+/);
      return { track: f[1], cycles: f[4], skips: f[5], measured: f[6], predicted: f[7], fresnel: f[9], relativistic: f[10],
        mark: f[11] ?? '' };
    });
    const rows = (await tableRows(page)).map((c) => ({ track: c[1], measured: c[4], predicted: c[5], fresnel: c[7],
      relativistic: c[8], skips: c[9] }));
    assert.equal(rows.length, 4);
    rows.forEach((row, i) => {
      const e = expected[i];
      assert.deepEqual(row, { track: e.track, measured: (e.measured + ' ' + e.mark).trim(), predicted: e.predicted,
        fresnel: e.fresnel, relativistic: e.relativistic, skips: e.skips });
    });
    assert.match(await page.$eval('#measure-notes', (e) => e.textContent), /skips/);
    assert.equal(await page.$eval('#measure-chart', (e) => e.hidden), false);

    await page.click('#download-data');
    const name = await downloaded();
    assert.equal(name, 'fizeau-m4-f0-w40-window-model.csv');
    assert.equal(readFileSync(join(dir, name), 'utf8'),
      traceMeasure(['--csv', '--molecules', '4', '--frame-speed', '0', '--water-speeds', '40']));
    assert.deepEqual(record.errors, []);
    await page.close();
  });

  test('Measure away from frame speed 0, while playing: CSV equal, the pace kept', async () => {
    const { page } = await openPage(browser, { width: 1280, height: 900 });
    const dir = mkdtempSync(join(work, 'download-'));
    const downloaded = await catchDownloads(page, dir);
    // Four molecules and the window's model: the slowest scene to measure,
    // so that refreshes pass while the worker measures.
    await page.goto(site.url + '?molecules=4&frame-speed=50&water-speed=70&window-model');
    await page.waitForFunction(() => /^[0-9]+$/.test(document.getElementById('frame').textContent));
    await page.click('#measure');
    // The animation goes on at 20 steps per refresh while the worker measures:
    // the steps shown at up to 12 refreshes during the measurement.
    const seen = await page.evaluate(() => new Promise((done) => {
      const frames = [];
      const read = () => {
        if (!document.getElementById('measure-progress').hidden) {
          frames.push(Number(document.getElementById('frame').textContent));
        }
        if (frames.length < 12 && !document.getElementById('measure-progress').hidden) requestAnimationFrame(read);
        else done({ frames });
      };
      requestAnimationFrame(read);
    }));
    assert.ok(seen.frames.length >= 4, `refreshes while measuring: ${seen.frames}`);
    for (let i = 1; i < seen.frames.length; i++) {
      assert.equal(seen.frames[i] - seen.frames[i - 1], 20, `refreshes show steps ${seen.frames}`);
    }
    await measureDone(page);
    assert.match(await page.$eval('#measure-notes', (e) => e.textContent), /Frame Speed 0 only/);
    await page.click('#download-data');
    const name = await downloaded();
    assert.equal(name, 'fizeau-m4-f50-w70-window-model.csv');
    assert.equal(readFileSync(join(dir, name), 'utf8'),
      traceMeasure(['--csv', '--molecules', '4', '--frame-speed', '50', '--water-speeds', '70']));
    await page.close();
  });

  test('Measure all water speeds at 99 molecules: progress, the plot, the whole CSV', async () => {
    const { page } = await openPage(browser, { width: 1280, height: 900 });
    const dir = mkdtempSync(join(work, 'download-'));
    const downloaded = await catchDownloads(page, dir);
    await openPaused(page, { molecules: 99, frame: 10 });
    await page.click('#measure-all');
    await page.waitForFunction(() => /Measuring water speed [0-9]+ % \([0-9]+ of 21\)/
      .test(document.getElementById('measure-bar-label').textContent));
    await measureDone(page);
    assert.equal((await tableRows(page)).length, 21 * 4);
    assert.equal(await page.$eval('#measure-plot', (e) => e.hidden), false);
    await page.click('#download-data');
    const name = await downloaded();
    assert.equal(name, 'fizeau-m99-f0-all-water-speeds.csv');
    assert.equal(readFileSync(join(dir, name), 'utf8'),
      traceMeasure(['--csv', '--molecules', '99', '--frame-speed', '0', '--skip-free']));
    await page.close();
  });

  test('Cancel stops the run and keeps the earlier result; the page goes on', async () => {
    const { page } = await openPage(browser, { width: 1280, height: 900 });
    // (The window's model, long enough to cancel.)
    await openPaused(page, { frame: 5, model: '&window-model' });
    await page.click('#measure-all');
    await page.waitForFunction(() => !document.getElementById('measure-cancel').hidden);
    await page.click('#measure-cancel');
    const state = await page.evaluate(() => ({
      message: document.getElementById('measure-message').textContent,
      measure: document.getElementById('measure').disabled,
      cancel: document.getElementById('measure-cancel').hidden,
      download: document.getElementById('download-data').disabled,
    }));
    assert.deepEqual(state, { message: 'Measuring stopped; the panel shows the last complete measurement, if there is one. The animation was not touched.',
      measure: false, cancel: true, download: true });
    assert.equal(await page.$eval('#measure-table', (e) => e.hidden), true);
    await page.click('#step');
    assert.equal(await shownFrame(page), 15);
    await page.close();
  });

  test('a module error during a measurement is said in words; the page stays usable', async () => {
    const { page, record } = await openPage(browser, { width: 1280, height: 900 });
    // The workers' first script: their instance of the module traps in the measurement.
    await page.evaluateOnNewDocument(() => {
      const RealBlob = window.Blob;
      let once = true;
      window.Blob = class extends RealBlob {
        constructor(parts, options) {
          if (once && typeof parts[0] === 'string' && parts[0].includes('measureWater')) {
            once = false;
            parts = [parts[0].replace('module = instance;',
              'module = instance; instance.measureWater = () => { throw new WebAssembly.RuntimeError("unreachable"); };')];
          }
          super(parts, options);
        }
      };
    });
    await openPaused(page, { frame: 5 });
    await page.click('#measure');
    await page.waitForFunction(() => /failed/.test(document.getElementById('measure-message').textContent));
    assert.equal(await page.$eval('#measure-message', (e) => e.textContent),
      'The measurement failed: unreachable. The animation goes on; press Measure to try again.');
    assert.equal(await page.$eval('#measure', (e) => e.disabled), false);
    await page.click('#step');
    assert.equal(await shownFrame(page), 15);
    // Again, with a sound module: it measures.
    await page.click('#measure');
    await measureDone(page);
    assert.equal((await tableRows(page)).length, 4);
    assert.deepEqual(record.errors, []);
    await page.close();
  });
});
