// The page on every screen of a classroom, in Debian's Chromium: Present
// holds the views, their close-ups and the control bar in a projector's
// first screen at every common size and browser zoom, by whole device
// pixels; a phone, upright or on its side, scrolls only up and down with
// the control bar in reach and never over a view; a view drawn smaller than
// its picture still shows every photon and molecule on the screen; Step back
// shows exactly the earlier step; and "Measure all" adds workers only while
// they make it faster, whatever the browser says of its processors.
import assert from 'node:assert/strict';
import { mkdtempSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import { after, before, describe, test } from 'node:test';

import {
  catchDownloads, closeSuite, compareWithSnapshot, decodePng, openPage, openExactScene, openSuite, readCanvases,
  shownFrame, traceSnapshot, twoRefreshes, waitForFrame,
} from './browser.mjs';

let site;
let browser;
let work;

before(async () => {
  ({ site, browser, work } = await openSuite('fizeau-screens-test-'));
});

after(() => closeSuite({ site, browser, work }));

// The elements of `ids` (and every control of the control bar) not wholly
// inside the window, with the page scrolled to its top.
function outsideFirstScreen(ids) {
  const root = document.documentElement;
  const out = [];
  const elements = ids.map((id) => document.getElementById(id))
    .concat(Array.from(document.querySelectorAll('#controls button:not([hidden]), #controls select, #controls .readout')));
  for (const element of elements) {
    const box = element.getBoundingClientRect();
    if (box.width === 0 || box.left < -0.5 || box.top < -0.5 || box.right > root.clientWidth + 0.5 ||
        box.bottom > root.clientHeight + 0.5) {
      out.push(`${element.id || element.textContent}: ${box.left.toFixed(1)}, ${box.top.toFixed(1)} to ` +
        `${box.right.toFixed(1)}, ${box.bottom.toFixed(1)} in ${root.clientWidth} x ${root.clientHeight}`);
    }
  }
  return out;
}

// Each view's device pixels per picture pixel, and the view's width in device pixels.
const viewScales = () => ['upper', 'lower'].map((id) => {
  const canvas = document.getElementById(id);
  return { scale: canvas.dataset.scale, device: canvas.getBoundingClientRect().width * devicePixelRatio, width: canvas.width };
});

// The screenshot's device pixels as RGBA bytes, decoded in the page.
async function screenshotPixels(page) {
  const shot = await page.screenshot({ encoding: 'base64' });
  return { shot, decode: async (png) => {
    const image = new Image();
    image.src = 'data:image/png;base64,' + png;
    await image.decode();
    const canvas = document.createElement('canvas');
    canvas.width = image.width;
    canvas.height = image.height;
    canvas.getContext('2d').drawImage(image, 0, 0);
    return canvas.getContext('2d').getImageData(0, 0, image.width, image.height).data;
  } };
}

describe('Present', () => {
  let page;
  before(async () => {
    ({ page } = await openPage(browser));
  });
  after(async () => page.close());

  // A projector's screen at 100, 125 and 150 % browser zoom: the page gets
  // the screen's size divided by the zoom, and as many device pixels per
  // CSS pixel as the zoom.
  for (const [width, height] of [[1920, 1080], [1600, 900], [1366, 768], [1280, 800], [1024, 768]]) {
    for (const zoom of [1, 1.25, 1.5]) {
      test(`${width} x ${height} at ${zoom * 100} %: views, close-ups and control bar in the first screen, nothing cut`, async () => {
        await page.setViewport({ width: Math.round(width / zoom), height: Math.round(height / zoom), deviceScaleFactor: zoom });
        await openExactScene(page, site, 'molecules=4&frame-speed=0&water-speed=40&frame=800&paused&lang=en&present', 800, { settled: true });
        assert.deepEqual(await page.evaluate(outsideFirstScreen, ['upper', 'lower', 'closeup-upper', 'closeup-lower', 'controls']), []);
        for (const view of await page.evaluate(viewScales)) {
          const scale = Number(view.scale);
          assert.ok(Number.isInteger(scale) && scale >= 1, `scale ${view.scale}`);
          assert.ok(Math.abs(view.device - scale * 918) < 0.05, `${view.device} device pixels at scale ${scale}`);
        }
        if (width === 1920 && zoom === 1) {
          assert.equal((await page.evaluate(viewScales))[0].scale, '2');
        }
      });
    }
  }

  // A screen 1920 device pixels wide at 100, 125 and 150 % display scaling.
  for (const [scale, width] of [[1, 1920], [1.25, 1536], [1.5, 1280]]) {
    test(`at ${scale * 100} % display scaling each picture pixel is a whole square of device pixels on the screen`, async () => {
      await page.setViewport({ width, height: Math.round(1080 / scale), deviceScaleFactor: scale });
      await openExactScene(page, site, 'molecules=4&frame-speed=0&water-speed=40&frame=800&paused&present=0', 800, { settled: true });
      await page.click('#present');
      await page.evaluate(twoRefreshes);
      const fit = await page.evaluate(() => {
        const box = document.getElementById('upper').getBoundingClientRect();
        return { left: box.left * devicePixelRatio, top: box.top * devicePixelRatio, scale: Number(document.getElementById('upper').dataset.scale) };
      });
      assert.ok(fit.scale >= 2, `scale ${fit.scale}`);
      // (Layout places boxes in 64ths of a CSS pixel: within a 20th of a device pixel.)
      assert.ok(Math.abs(fit.left - Math.round(fit.left)) < 0.05 && Math.abs(fit.top - Math.round(fit.top)) < 0.05,
        `at ${fit.left}, ${fit.top}`);
      const { shot, decode } = await screenshotPixels(page);
      const mismatch = await page.evaluate(async (png, k, left, top, decodeText) => {
        const shown = await (0, eval)(`(${decodeText})`)(png);
        const width = Math.round(innerWidth * devicePixelRatio);
        const source = {};
        for (const id of ['upper', 'closeup-upper']) {
          const canvas = document.getElementById(id);
          source[id] = { canvas, data: canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data };
        }
        // The outermost device pixels may blend with the page's background
        // where layout cannot put an edge on a whole device pixel: every
        // pixel inside is exact, in the view and in its close-up.
        const view = source.upper;
        for (let y = 1; y < view.canvas.height * k - 1; y++) {
          for (let x = 1; x < view.canvas.width * k - 1; x++) {
            const p = ((top + y) * width + left + x) * 4;
            const q = (Math.floor(y / k) * view.canvas.width + Math.floor(x / k)) * 4;
            for (let c = 0; c < 3; c++) {
              if (shown[p + c] !== view.data[q + c]) return `device pixel (${x}, ${y}) of the view`;
            }
          }
        }
        const near = source['closeup-upper'];
        const box = near.canvas.getBoundingClientRect();
        const [x0, y0] = [Math.round(box.left * devicePixelRatio), Math.round(box.top * devicePixelRatio)];
        for (let y = 1; y < near.canvas.height - 1; y++) {
          for (let x = 1; x < near.canvas.width - 1; x++) {
            const p = ((y0 + y) * width + x0 + x) * 4;
            const q = (y * near.canvas.width + x) * 4;
            for (let c = 0; c < 3; c++) {
              if (shown[p + c] !== near.data[q + c]) return `device pixel (${x}, ${y}) of the close-up`;
            }
          }
        }
        return null;
      }, shot, fit.scale, Math.round(fit.left), Math.round(fit.top), decode.toString());
      assert.equal(mismatch, null);
    });
  }

  test('kept in the address and across visits; the address word large and the key L too', async () => {
    await page.setViewport({ width: 1366, height: 768, deviceScaleFactor: 1 });
    await openExactScene(page, site, 'paused&present=0', 0, { settled: true });
    await page.click('#present');
    assert.match(page.url(), /[?&]present(&|$)/);
    await openExactScene(page, site, 'paused', 0, { settled: true });
    assert.equal(await page.$eval('#present', (box) => box.checked), true);
    await openExactScene(page, site, 'paused&large=0', 0, { settled: true });
    assert.equal(await page.$eval('#present', (box) => box.checked), false);
    await openExactScene(page, site, 'paused&large', 0, { settled: true });
    assert.equal(await page.$eval('#present', (box) => box.checked), true);
    await page.$eval('h1', (heading) => { heading.tabIndex = -1; heading.focus(); });
    await page.keyboard.press('l');
    assert.equal(await page.$eval('#present', (box) => box.checked), false);
  });

  test('offers the browser\'s full screen, and its button leaves it again', async () => {
    await page.setViewport({ width: 1366, height: 768, deviceScaleFactor: 1 });
    await openExactScene(page, site, 'paused&present=0&lang=en', 0, { settled: true });
    assert.equal(await page.$eval('#fullscreen', (button) => button.hidden), true);
    await page.click('#present');
    assert.equal(await page.$eval('#fullscreen', (button) => button.hidden), false);
    await page.click('#fullscreen');
    await page.waitForFunction(() => document.fullscreenElement === document.documentElement);
    assert.deepEqual(await page.$eval('#fullscreen', (button) => [button.textContent, button.getAttribute('aria-pressed')]),
      ['Leave full screen', 'true']);
    await page.click('#fullscreen');
    await page.waitForFunction(() => document.fullscreenElement === null);
    assert.equal(await page.$eval('#fullscreen', (button) => button.textContent), 'Full screen');
    // Present off leaves the full screen too.
    await page.click('#fullscreen');
    await page.waitForFunction(() => document.fullscreenElement !== null);
    await page.click('#present');
    await page.waitForFunction(() => document.fullscreenElement === null);
    assert.equal(await page.$eval('#fullscreen', (button) => button.hidden), true);
  });
});

describe('phone', () => {
  let page;
  before(async () => {
    ({ page } = await openPage(browser));
  });
  after(async () => page.close());

  // Upright and on its side, 320 to 480 pixels across the short side.
  for (const [width, height] of [[320, 568], [360, 740], [390, 844], [428, 926], [480, 854], [568, 320], [844, 390], [932, 430]]) {
    test(`${width} x ${height}: close-ups first and as wide as the screen, nothing sideways, the control bar in reach and over no view`, async () => {
      await page.setViewport({ width, height, deviceScaleFactor: 1 });
      await openExactScene(page, site, 'molecules=4&frame-speed=0&water-speed=40&frame=800&paused&lang=en&present=0', 800, { settled: true });
      const layout = await page.evaluate(() => {
        const box = (id) => document.getElementById(id).getBoundingClientRect();
        const root = document.documentElement;
        return {
          sideways: root.scrollWidth - root.clientWidth,
          first: ['upper', 'lower'].every((id) => box(`closeup-${id}`).bottom <= box(id).top),
          closeups: ['closeup-upper', 'closeup-lower'].map((id) => box(id).width - root.clientWidth),
        };
      });
      assert.deepEqual(layout, { sideways: 0, first: true, closeups: [0, 0] });
      // From the top to the bottom of the page: the bar, once reached, stays
      // in the window and never lies over a view or a close-up.
      const range = await page.evaluate(() => document.documentElement.scrollHeight - innerHeight);
      let reached = false;
      for (let step = 0; step <= 10; step++) {
        await page.evaluate((y) => window.scrollTo(0, y), (range * step) / 10);
        await page.evaluate(twoRefreshes);
        const seen = await page.evaluate(() => {
          const bar = document.getElementById('controls').getBoundingClientRect();
          const over = ['upper', 'lower', 'closeup-upper', 'closeup-lower'].filter((id) => {
            const box = document.getElementById(id).getBoundingClientRect();
            return box.bottom > bar.top + 0.5 && box.top < bar.bottom - 0.5;
          });
          return { inside: bar.top >= -0.5 && bar.bottom <= innerHeight + 0.5, over };
        });
        assert.deepEqual(seen.over, [], `scrolled ${step}0 %`);
        reached = reached || seen.inside;
        if (reached) {
          assert.ok(seen.inside, `the bar left the window at ${step}0 % of the page`);
        }
      }
      assert.ok(reached);
    });
  }

  test('upright at 390 x 844 the control bar is in the first screen', async () => {
    await page.setViewport({ width: 390, height: 844, deviceScaleFactor: 1 });
    await openExactScene(page, site, 'paused&lang=en&present=0', 0, { settled: true });
    assert.deepEqual(await page.evaluate(outsideFirstScreen, ['closeup-upper', 'closeup-lower', 'controls']), []);
  });

  // The photons and molecules of a snapshot's views: runs of touching pixels
  // of one colour, each as { colour, pixels: [[x, y], ...] } in its view's own rows.
  function runsOf(snapshot) {
    const { width, rgb } = snapshot;
    const height = snapshot.height / 2;
    const runs = [];
    for (const [view, top] of [['upper', 0], ['lower', height]]) {
      const colour = (x, y) => Array.from(rgb.subarray(((top + y) * width + x) * 3, ((top + y) * width + x) * 3 + 3)).join(',');
      const seen = new Set();
      for (let y0 = 0; y0 < height; y0++) {
        for (let x0 = 0; x0 < width; x0++) {
          const own = colour(x0, y0);
          if (own === '255,255,255' || seen.has(y0 * width + x0)) continue;
          const pixels = [];
          const open = [[x0, y0]];
          seen.add(y0 * width + x0);
          while (open.length > 0) {
            const [x, y] = open.pop();
            pixels.push([x, y]);
            for (const [nx, ny] of [[x + 1, y], [x - 1, y], [x, y + 1], [x, y - 1]]) {
              if (nx >= 0 && nx < width && ny >= 0 && ny < height && !seen.has(ny * width + nx) && colour(nx, ny) === own) {
                seen.add(ny * width + nx);
                open.push([nx, ny]);
              }
            }
          }
          runs.push({ view, colour: own, pixels });
        }
      }
    }
    return runs;
  }

  // At 320, 360 and 390 pixels (and 390 at twice the device pixels) the
  // views are drawn smaller than their 918 columns; on the screen itself
  // each photon and each molecule keeps a device pixel of its own colour.
  const scenes = [
    { molecules: 4, frameSpeed: 0, waterSpeed: 40, frame: 0 },
    { molecules: 99, frameSpeed: 0, waterSpeed: 40, frame: 450 },
    { molecules: 7, frameSpeed: 50, waterSpeed: 99, frame: 1600 },
  ];
  for (const [width, ratio] of [[320, 1], [360, 1], [390, 1], [390, 2]]) {
    test(`${width} pixels wide at ${ratio} device pixel${ratio > 1 ? 's' : ''} each: every photon and molecule is on the screen`, async () => {
      await page.setViewport({ width, height: 844, deviceScaleFactor: ratio });
      for (const scene of scenes) {
        await openExactScene(page, site, `molecules=${scene.molecules}&frame-speed=${scene.frameSpeed}&water-speed=${scene.waterSpeed}` +
          `&frame=${scene.frame}&paused&lang=de&present=0`, scene.frame, { settled: true });
        const snapshot = traceSnapshot(work, scene);
        const runs = runsOf(snapshot);
        assert.ok(runs.length > 20, `${runs.length} photons and molecules`);
        const placed = await page.evaluate(() => ['upper', 'lower'].map((id) => {
          const canvas = document.getElementById(id);
          const box = canvas.getBoundingClientRect();
          return {
            id, scale: canvas.dataset.scale, width: canvas.width, height: canvas.height,
            left: box.left * devicePixelRatio, top: box.top * devicePixelRatio,
            device: [box.width * devicePixelRatio, box.height * devicePixelRatio],
            note: document.getElementById(`${id}-reduced`).hidden ? null : document.getElementById(`${id}-reduced`).textContent,
          };
        }));
        for (const view of placed) {
          assert.equal(view.scale, 'reduced');
          assert.equal(view.note, 'Verkleinert: jedes Photon bleibt');
          // One canvas pixel to one device pixel, on whole device pixels.
          assert.ok(Math.abs(view.device[0] - view.width) < 0.05 && Math.abs(view.device[1] - view.height) < 0.05,
            `${view.device} for ${view.width} x ${view.height}`);
          assert.ok(Math.abs(view.left - Math.round(view.left)) < 0.05 && Math.abs(view.top - Math.round(view.top)) < 0.05);
        }
        // Both views on the screen together (a phone's window shows them after a scroll).
        await page.evaluate(() => document.getElementById('upper').scrollIntoView());
        await page.evaluate(twoRefreshes);
        const where = await page.evaluate(() => ['upper', 'lower'].map((id) => {
          const box = document.getElementById(id).getBoundingClientRect();
          return [Math.round(box.left * devicePixelRatio), Math.round(box.top * devicePixelRatio), box.bottom <= innerHeight];
        }));
        const { shot, decode } = await screenshotPixels(page);
        const lost = await page.evaluate(async (png, decodeText, list, sizes, spots, pictureWidth, pictureHeight) => {
          const shown = await (0, eval)(`(${decodeText})`)(png);
          const across = Math.round(innerWidth * devicePixelRatio);
          const out = [];
          for (const run of list) {
            const index = run.view === 'upper' ? 0 : 1;
            const [left, top, visible] = spots[index];
            if (!visible) continue;
            const { width, height } = sizes[index];
            const found = run.pixels.some(([x, y]) => {
              const p = ((top + Math.floor((y * height) / pictureHeight)) * across + left + Math.floor((x * width) / pictureWidth)) * 4;
              return `${shown[p]},${shown[p + 1]},${shown[p + 2]}` === run.colour;
            });
            if (!found) out.push(`${run.view}: ${run.colour} at ${run.pixels[0]}`);
          }
          return out;
        }, shot, decode.toString(), runs, placed.map(({ width: w, height: h }) => ({ width: w, height: h })), where,
        snapshot.width, snapshot.height / 2);
        assert.ok(where.every(([, , visible]) => visible), 'both views in the window');
        assert.deepEqual(lost, [], JSON.stringify(scene));
      }
    });
  }

  test('Save picture on a phone gives the views\' own pixels, not the reduced ones', async () => {
    const scene = { molecules: 4, frameSpeed: 0, waterSpeed: 40, frame: 800 };
    await page.setViewport({ width: 390, height: 844, deviceScaleFactor: 1 });
    const dir = mkdtempSync(join(work, 'download-'));
    const downloaded = await catchDownloads(page, dir);
    await openExactScene(page, site, 'frame=800&paused&present=0', 800, { settled: true });
    assert.equal(await page.$eval('#upper', (canvas) => canvas.dataset.scale), 'reduced');
    await page.click('#save-picture');
    const png = decodePng(readFileSync(join(dir, await downloaded())));
    const snapshot = traceSnapshot(work, scene);
    assert.deepEqual([png.width, png.height], [snapshot.width, snapshot.height]);
    assert.ok(png.rgb.equals(snapshot.rgb), 'the saved picture is the snapshot');
  });

  test('the views show their own pixels again where the screen is wide enough', async () => {
    await page.setViewport({ width: 1024, height: 768, deviceScaleFactor: 1 });
    const scene = { molecules: 4, frameSpeed: 0, waterSpeed: 40, frame: 300 };
    await openExactScene(page, site, 'frame=300&paused&present=0', 300, { settled: true });
    await page.setViewport({ width: 390, height: 844, deviceScaleFactor: 1 });
    await page.evaluate(twoRefreshes);
    assert.equal(await page.$eval('#upper', (canvas) => canvas.dataset.scale), 'reduced');
    await page.setViewport({ width: 1024, height: 768, deviceScaleFactor: 1 });
    await page.evaluate(twoRefreshes);
    assert.deepEqual(await page.$$eval('.reduced', (notes) => notes.map((note) => note.hidden)), [true, true]);
    assert.equal(compareWithSnapshot(await readCanvases(page), traceSnapshot(work, scene)), null);
  });
});

describe('Step back', () => {
  let page;
  before(async () => {
    ({ page } = await openPage(browser));
  });
  after(async () => page.close());

  const scene = { molecules: 5, frameSpeed: 30, waterSpeed: 70 };
  const query = 'molecules=5&frame-speed=30&water-speed=70&lang=en&present=0';

  test('by the step size: exactly the earlier step, never before step 0', async () => {
    await openExactScene(page, site, query + '&frame=300&paused', 300, { settled: true });
    for (const [size, from, to] of [['10', 300, 290], ['100', 290, 190], ['1', 190, 189], ['100', 189, 89], ['100', 89, 0]]) {
      await page.select('#step-size', size);
      assert.equal(await shownFrame(page), from);
      await page.click('#step-back');
      await waitForFrame(page, to);
      assert.equal(compareWithSnapshot(await readCanvases(page), traceSnapshot(work, { ...scene, frame: to })), null,
        `back by ${size} from ${from}`);
      assert.match(page.url(), new RegExp(`&frame=${to}&paused$`));
    }
    assert.equal(await page.$eval('#message', (element) => element.textContent), 'Paused at step 0.');
    await page.click('#step-back');
    await page.evaluate(twoRefreshes);
    assert.equal(await shownFrame(page), 0);
    // Forward and back again: the same picture.
    await page.click('#step');
    await waitForFrame(page, 100);
    await page.click('#step-back');
    await waitForFrame(page, 0);
    assert.equal(compareWithSnapshot(await readCanvases(page), traceSnapshot(work, { ...scene, frame: 0 })), null);
  });

  test('from a far step, the scene is recomputed in slices; while playing there is no step back', async () => {
    await openExactScene(page, site, query + '&frame=300000&paused', 300000, { settled: true });
    await page.select('#step-size', '1');
    await page.click('#step-back');
    await waitForFrame(page, 299999);
    assert.equal(compareWithSnapshot(await readCanvases(page), traceSnapshot(work, { ...scene, frame: 299999 })), null);
    await page.click('#play');
    assert.equal(await page.$eval('#step-back', (button) => button.disabled), true);
  });
});

describe('Measure all\'s workers', () => {
  // A machine of `cores` processors made up in the page: the module's
  // workers replaced by ones whose progress reports come as fast as their
  // share of the processors lets them, in a browser that reports 16.
  async function crewOn(cores) {
    const { page } = await openPage(browser);
    await page.evaluateOnNewDocument((processors) => {
      Object.defineProperty(navigator, 'hardwareConcurrency', { get: () => 16 });
      window.madeUp = [];
      let timer = null;
      window.Worker = class {
        constructor() {
          this.job = null;
          this.owed = 0;
          this.onmessage = null;
          this.onerror = null;
          this.started = performance.now();
          window.madeUp.push(this);
          if (timer !== null) return;
          let last = performance.now();
          // 50 reports a second for a worker with a processor of its own.
          timer = setInterval(() => {
            const now = performance.now();
            const busy = window.madeUp.filter((worker) => worker.job !== null && !worker.ended);
            for (const worker of busy) {
              worker.owed += ((now - last) / 20) * Math.min(1, processors / busy.length);
              for (; worker.owed >= 1; worker.owed -= 1) worker.onmessage({ data: { progress: 0.5 } });
            }
            last = now;
          }, 5);
        }

        // The module comes first, then the water speeds to measure.
        postMessage(message) {
          if (message.waterSpeed !== undefined) this.job = message;
        }

        terminate() {
          this.ended = true;
        }
      };
    }, cores);
    await openExactScene(page, site, 'paused&lang=en', 0, { settled: true });
    await page.click('#measure-all');
    // Until the crew is made: a worker retired, or the most there may be,
    // the newest of them measured (settling and a window, 2 s, with room to
    // spare) in the page's time, which a busy machine does not shorten.
    await page.waitForFunction(() => {
      const newest = window.madeUp[window.madeUp.length - 1];
      return window.madeUp.some((worker) => worker.retired) ||
        (window.madeUp.length === 4 && performance.now() - newest.started > 4000);
    }, { timeout: 120000, polling: 100 });
    const crew = await page.evaluate(() => ({
      started: window.madeUp.length,
      measuring: window.madeUp.filter((worker) => !worker.retired).length,
    }));
    await page.click('#measure-cancel');
    await page.close();
    return crew;
  }

  for (const [cores, expected] of [[2, { started: 3, measuring: 2 }], [4, { started: 4, measuring: 4 }]]) {
    test(`on ${cores} processors that the browser calls 16: ${expected.measuring} workers measure`, async () => {
      assert.deepEqual(await crewOn(cores), expected);
    });
  }
});
