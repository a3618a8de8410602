// The page's core checks in each engine of FIZEAU_ENGINES (firefox and webkit
// unless set; chromium runs them too, and the other suites besides): the
// classroom view draws the model's molecules and photons, the exact
// views and close-ups of a few scenes are fizeau-trace's, Measure gives its
// CSV, Save picture its snapshot, the keyboard works, the language switches,
// the page runs offline after one visit and opened from its folder,
// Present fits a projector's first screen and a phone scrolls only up and
// down, with no console error anywhere. Screenshots of each engine at a
// phone's, a laptop's and a projector's size land in FIZEAU_WEB_OUT (the
// README's, with FIZEAU_WEB_OUT=docs).
import assert from 'node:assert/strict';
import { mkdirSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, describe, test } from 'node:test';
import { pathToFileURL } from 'node:url';

import { decodePng, measureLayer, serveSite, traceMeasure, traceSnapshot, twoRefreshes } from './browser.mjs';
import { checkDrawn, classroomSeen, traceRow } from './classroom_check.mjs';
import { launchEngine, testSite, waitInPage } from './engines.mjs';
import { readStrings } from './strings.mjs';

const engines = (process.env.FIZEAU_ENGINES ?? 'firefox webkit').split(/[\s,]+/u).filter(Boolean);
const strings = readStrings();

// -- In the page ------------------------------------------------------------

// Until the page shows step `frame` with no far step being reached.
const frameShown = (want) => document.getElementById('seeking').hidden && document.getElementById('frame').textContent === want;

// Null when both canvases are the snapshot (upper on top; its RGB bytes as
// base64), else where they first differ.
function viewsFault(snapshot) {
  const rgb = Uint8Array.from(atob(snapshot.rgb), (c) => c.charCodeAt(0));
  let top = 0;
  for (const id of ['upper', 'lower']) {
    const canvas = document.getElementById(id);
    if (canvas.width !== snapshot.width) return `${id} is ${canvas.width} wide, the snapshot ${snapshot.width}`;
    const data = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
    for (let i = 0; i < canvas.width * canvas.height; i++) {
      const q = top * snapshot.width * 3 + i * 3;
      if (data[i * 4] !== rgb[q] || data[i * 4 + 1] !== rgb[q + 1] || data[i * 4 + 2] !== rgb[q + 2] || data[i * 4 + 3] !== 255) {
        return `${id} pixel ${i % canvas.width}, ${Math.floor(i / canvas.width)}`;
      }
    }
    top += canvas.height;
  }
  return top === snapshot.height ? null : `the views are ${top} high, the snapshot ${snapshot.height}`;
}

// Null when each close-up pixel (x, y) is its view's pixel ((x0 + floor(x /
// z)) mod width, y0 + floor(y / z)), else the first that is not.
function closeupsFault() {
  for (const [id, viewId] of [['closeup-upper', 'upper'], ['closeup-lower', 'lower']]) {
    const closeup = document.getElementById(id);
    const view = document.getElementById(viewId);
    const { x0, y0, zoom } = Object.fromEntries(['x0', 'y0', 'zoom'].map((name) => [name, Number(closeup.dataset[name])]));
    const near = closeup.getContext('2d').getImageData(0, 0, closeup.width, closeup.height).data;
    const far = view.getContext('2d').getImageData(0, 0, view.width, view.height).data;
    for (let y = 0; y < closeup.height; y++) {
      for (let x = 0; x < closeup.width; x++) {
        const vy = y0 + Math.floor(y / zoom);
        const p = (y * closeup.width + x) * 4;
        const q = (vy * view.width + ((x0 + Math.floor(x / zoom)) % view.width)) * 4;
        const white = vy >= view.height; // below the view's rows
        for (let c = 0; c < 4; c++) {
          if (near[p + c] !== (white ? 255 : far[q + c])) return `${id} pixel ${x}, ${y}`;
        }
      }
    }
  }
  return null;
}

// Keeps the files the page hands to the browser's downloads, as { name,
// base64 } in the order asked (window.fizeauDownloads), instead of saving them.
function catchDownloads() {
  if (window.fizeauDownloads) return;
  window.fizeauDownloads = [];
  const click = HTMLAnchorElement.prototype.click;
  HTMLAnchorElement.prototype.click = function () {
    if (!this.download) {
      click.call(this);
      return;
    }
    const name = this.download;
    window.fizeauDownloads.push(fetch(this.href).then((response) => response.arrayBuffer()).then((buffer) => {
      const bytes = new Uint8Array(buffer);
      let text = '';
      for (let i = 0; i < bytes.length; i += 8192) text += String.fromCharCode(...bytes.subarray(i, i + 8192));
      return { name, base64: btoa(text) };
    }));
  };
}

// Sets a list's value as a person's choice does.
function choose(id, value) {
  const list = document.getElementById(id);
  list.value = value;
  list.dispatchEvent(new Event('change', { bubbles: true }));
}

// The boxes that must be inside the window: [id, left, top, right, bottom], page at its top.
function boxesOutside(ids) {
  const root = document.documentElement;
  return ids.map((id) => [id, document.getElementById(id).getBoundingClientRect()])
    .filter(([, box]) => box.left < -0.5 || box.top < -0.5 || box.right > root.clientWidth + 0.5 || box.bottom > root.clientHeight + 0.5)
    .map(([id, box]) => `${id} at ${Math.round(box.left)}, ${Math.round(box.top)} to ${Math.round(box.right)}, ${Math.round(box.bottom)}`);
}

// -- Here ---------------------------------------------------------------------

// A snapshot as the page's checks take it.
function snapshotFor(work, scene) {
  const { width, height, rgb } = traceSnapshot(work, scene);
  return { width, height, rgb: Buffer.from(rgb).toString('base64') };
}

const sceneQuery = ({ molecules, frameSpeed, waterSpeed, frame }) =>
  `molecules=${molecules}&frame-speed=${frameSpeed}&water-speed=${waterSpeed}&frame=${frame}&paused&lang=en`;

for (const name of engines) {
  describe(name, () => {
    let engine;
    let work;
    let folder; // the test copy of the site
    let site;
    let page;

    before(async () => {
      work = mkdtempSync(join(tmpdir(), `fizeau-${name}-test-`));
      folder = testSite(work);
      site = await serveSite(folder);
      engine = await launchEngine(name);
      page = await engine.newPage({ width: 1024, height: 768 });
    });

    after(async () => {
      await page?.close().catch(() => {});
      await engine?.close();
      await site?.close();
      if (work) rmSync(work, { recursive: true, force: true });
    });

    // Opens the test site's page with `query` in a window of `size` (with
    // the exact views unless `classroom`), and waits for step `frame`.
    async function open(query, frame, size = { width: 1024, height: 768 }, classroom = false) {
      await page.setViewport(size);
      await page.goto(site.url + '?' + query + (classroom ? '' : '&view-kind=exact'));
      await waitInPage(page, frameShown, [String(frame)], 120000);
    }

    test('the views and close-ups of three scenes are fizeau-trace\'s, pixel for pixel', async () => {
      for (const scene of [
        { molecules: 4, frameSpeed: 0, waterSpeed: 40, frame: 1000 },
        { molecules: 3, frameSpeed: 20, waterSpeed: 60, frame: 2500 },
        { molecules: 99, frameSpeed: 0, waterSpeed: 40, frame: 450 },
      ]) {
        await open(sceneQuery(scene), scene.frame);
        assert.equal(await page.evaluate(viewsFault, snapshotFor(work, scene)), null, JSON.stringify(scene));
        assert.equal(await page.evaluate(closeupsFault), null, JSON.stringify(scene));
      }
      assert.deepEqual(await page.errors(), []);
    });

    test('the classroom view draws every molecule and photon at its size and the model\'s place, on a phone and a laptop',
      async () => {
        const scene = { molecules: 4, frameSpeed: 0, waterSpeed: 40, frame: 1234 };
        const trace = traceRow(scene);
        for (const size of [{ width: 390, height: 844 }, { width: 1366, height: 768 }]) {
          await open(sceneQuery(scene), scene.frame, size, true);
          await page.evaluate(twoRefreshes);
          checkDrawn(await page.evaluate(classroomSeen), scene, trace, `${size.width} x ${size.height}`);
          assert.equal(await page.evaluate(() => document.documentElement.scrollWidth > document.documentElement.clientWidth),
            false);
        }
        assert.deepEqual(await page.errors(), []);
      });

    test('Save picture gives the snapshot; Measure gives the command line\'s CSV', async () => {
      const scene = { molecules: 4, frameSpeed: 0, waterSpeed: 40, frame: 800 };
      await open(sceneQuery(scene), scene.frame);
      await page.evaluate(catchDownloads);
      await page.click('#save-picture');
      if (measureLayer) {
        await page.click('#measure');
        await waitInPage(page, () => !document.getElementById('download-data').disabled, [], 300000);
        await page.click('#download-data');
      }
      const files = await waitInPage(page, (count) => window.fizeauDownloads.length === count &&
        Promise.all(window.fizeauDownloads), [measureLayer ? 2 : 1]);
      assert.equal(files[0].name, 'fizeau-m4-f0-w40-step800.png');
      const png = decodePng(Buffer.from(files[0].base64, 'base64'));
      const snapshot = traceSnapshot(work, scene);
      assert.deepEqual([png.width, png.height, png.opaque], [snapshot.width, snapshot.height, true]);
      assert.ok(png.rgb.equals(snapshot.rgb), 'the saved picture is the snapshot');
      if (measureLayer) {
        assert.equal(files[1].name, 'fizeau-m4-f0-w40.csv');
        assert.equal(Buffer.from(files[1].base64, 'base64').toString('utf8'),
          traceMeasure(['--csv', '--molecules', '4', '--frame-speed', '0', '--water-speeds', '40', '--skip-free']));
      }
      assert.deepEqual(await page.errors(), []);
    });

    test('keyboard: Tab reaches Play; K, Space, S, B, ? and Esc, P act', async () => {
      await open('paused&lang=en', 0);
      await page.evaluate(() => document.activeElement?.blur());
      // The view's radio group and the close-ups' before it.
      for (let i = 0; i < 4; i++) await page.press('Tab');
      assert.equal(await page.evaluate(() => document.activeElement.id), 'play');
      await page.press('Space');
      assert.equal(await page.evaluate(() => document.getElementById('play').textContent), 'Pause');
      await page.evaluate(() => {
        document.activeElement.blur();
        document.querySelector('h1').tabIndex = -1;
        document.querySelector('h1').focus();
      });
      await page.press('k');
      await waitInPage(page, () => document.getElementById('play').textContent === 'Play');
      const frame = Number(await page.evaluate(() => document.getElementById('frame').textContent));
      await page.press('s');
      await page.press('s');
      await waitInPage(page, frameShown, [String(frame + 20)]);
      await page.press('b');
      await waitInPage(page, frameShown, [String(frame + 10)]);
      await page.press('?');
      assert.equal(await page.evaluate(() => document.getElementById('shortcuts').open), true);
      await page.press('Escape');
      assert.equal(await page.evaluate(() => document.getElementById('shortcuts').open), false);
      await page.press('p');
      assert.equal(await page.evaluate(() => document.getElementById('present').checked), true);
      await page.press('p');
      assert.equal(await page.evaluate(() => document.getElementById('present').checked), false);
      assert.deepEqual(await page.errors(), []);
    });

    test('the language switches every text; the views stay', async () => {
      const scene = { molecules: 5, frameSpeed: 0, waterSpeed: 70, frame: 300 };
      await open(sceneQuery(scene), scene.frame);
      for (const language of ['de', 'fr']) {
        await page.evaluate(choose, 'lang', language);
        const shown = await page.evaluate(() => ({
          lang: document.documentElement.lang,
          play: document.getElementById('play').textContent,
          molecules: document.querySelector('label[for="molecules"]').textContent,
          back: document.getElementById('step-back').textContent,
        }));
        assert.deepEqual(shown, { lang: language, play: strings[language].play, molecules: strings[language].molecules,
          back: strings[language].stepBack });
      }
      assert.equal(await page.evaluate(viewsFault, snapshotFor(work, scene)), null);
      assert.deepEqual(await page.errors(), []);
    });

    test('Present holds the views, close-ups and control bar in a projector\'s first screen; a phone scrolls only down', async () => {
      await open('present&paused&lang=en', 0, { width: 1366, height: 768 });
      assert.deepEqual(await page.evaluate(boxesOutside, ['upper', 'lower', 'closeup-upper', 'closeup-lower', 'controls']), []);
      await open('present=0&molecules=99&paused&lang=en', 0, { width: 390, height: 844 });
      await page.evaluate(twoRefreshes);
      const phone = await page.evaluate(() => ({
        sideways: document.documentElement.scrollWidth > document.documentElement.clientWidth,
        reduced: !document.getElementById('upper-reduced').hidden,
      }));
      assert.deepEqual(phone, { sideways: false, reduced: true });
      // The control bar stays at the top while the page scrolls on under it.
      await page.evaluate(() => window.scrollTo(0, document.documentElement.scrollHeight));
      await page.evaluate(twoRefreshes);
      assert.deepEqual(await page.evaluate(boxesOutside, ['controls']), []);
      assert.deepEqual(await page.errors(), []);
    });

    test('offline after one visit, and opened from its folder', async () => {
      const copy = testSite(work);
      const served = await serveSite(copy);
      const scene = { molecules: 6, frameSpeed: 20, waterSpeed: 70, frame: 600 };
      try {
        await page.setViewport({ width: 1024, height: 768 });
        await page.goto(served.url + '?' + sceneQuery(scene) + '&view-kind=exact');
        await waitInPage(page, () => navigator.serviceWorker.controller !== null, [], 30000);
      } finally {
        await served.close();
      }
      await page.goto(served.url + '?' + sceneQuery(scene) + '&view-kind=exact');
      await waitInPage(page, frameShown, [String(scene.frame)], 120000);
      assert.equal(await page.evaluate(viewsFault, snapshotFor(work, scene)), null, 'offline');

      await page.goto(pathToFileURL(join(copy, 'index.html')).href + '?' + sceneQuery(scene) + '&view-kind=exact');
      await waitInPage(page, frameShown, [String(scene.frame)], 120000);
      assert.equal(await page.evaluate(viewsFault, snapshotFor(work, scene)), null, 'file://');
      if (measureLayer) {
        await page.click('#measure');
        await waitInPage(page, () => !document.getElementById('download-data').disabled, [], 300000);
        assert.match(await page.evaluate(() => document.getElementById('measure-message').textContent), /^Measured water speed 70 %/);
      }
      assert.deepEqual(await page.errors(), []);
    });

    test('screenshots of a phone, a laptop and a projector', async () => {
      const out = process.env.FIZEAU_WEB_OUT ?? join(work, 'shots');
      mkdirSync(out, { recursive: true });
      for (const [width, height, present] of [[390, 844, false], [1366, 768, true], [1920, 1080, true]]) {
        await open(`molecules=4&frame-speed=0&water-speed=40&frame=800&paused&lang=en&present=${present ? 1 : 0}`, 800,
          { width, height }, true);
        await page.evaluate(() => window.scrollTo(0, 0));
        await page.evaluate(twoRefreshes);
        const shot = await page.screenshot();
        const png = decodePng(shot);
        assert.deepEqual([png.width, png.height], [width, height]);
        writeFileSync(join(out, `web-${name}-${width}x${height}.png`), shot);
      }
      assert.deepEqual(await page.errors(), []);
    });
  });
}
