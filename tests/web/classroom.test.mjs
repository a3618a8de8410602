// The classroom view and a teacher's way through the page, in Debian's
// Chromium. At a phone's, a laptop's and a projector's size (and in
// Present) the view draws every molecule and photon at the sizes the page
// states, at the model's places (the trace's PhotonPos and WaterShift of the
// skip-free step, the page's default), on the canvas's own pixels; the
// followed photon differs from the others in shape, not only in colour;
// nothing scrolls sideways, no box either. The exact views and Save picture
// stay fizeau-trace's snapshot with the page's flags (--skip-free, or none
// with the address word window-model), and so does a measurement. The parts'
// menu, the refractive index's steps and materials, the buttons that need a
// measurement, the phone's control bar and the decimal style of the
// simulated time are a teacher's way through the page.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { mkdtempSync, readFileSync, writeFileSync, mkdirSync } from 'node:fs';
import { join } from 'node:path';
import { after, before, describe, test } from 'node:test';

import {
  catchDownloads, closeSuite, compareWithSnapshot, decodePng, measureLayer, openPage, openSuite, readCanvases,
  traceSnapshot, traceTool, waitForFrame,
} from './browser.mjs';
import { checkDrawn, classroomSeen, traceRow } from './classroom_check.mjs';

let site;
let browser;
let work;
let page;
let record;

before(async () => {
  ({ site, browser, work } = await openSuite('fizeau-classroom-test-'));
  ({ page, record } = await openPage(browser));
});

after(() => closeSuite({ site, browser, work }));

const twoRefreshes = () => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(() => done())));

async function openScene(query, frame, { width, height, ratio = 1 } = { width: 1366, height: 768 }) {
  await page.setViewport({ width, height, deviceScaleFactor: ratio });
  await page.goto(site.url + '?' + query);
  await waitForFrame(page, frame, 120000);
  await page.evaluate(twoRefreshes);
}

const sceneQuery = ({ molecules, frameSpeed, waterSpeed, frame }) =>
  `molecules=${molecules}&frame-speed=${frameSpeed}&water-speed=${waterSpeed}&frame=${frame}&paused&lang=en`;

// The sizes the tests look at: phones, a laptop, a projector, a projector at 150 %.
const SCREENS = [
  { name: '320 x 568', width: 320, height: 568 },
  { name: '390 x 844', width: 390, height: 844 },
  { name: '1366 x 768', width: 1366, height: 768 },
  { name: '1920 x 1080', width: 1920, height: 1080 },
  { name: '1024 x 768 at 150 %', width: 683, height: 512, ratio: 1.5 },
];
const SCENES = [
  { molecules: 4, frameSpeed: 0, waterSpeed: 40, frame: 1234 },
  { molecules: 7, frameSpeed: 50, waterSpeed: 99, frame: 1600 },
  { molecules: 60, frameSpeed: 0, waterSpeed: 40, frame: 500 },
];

describe('the classroom view', () => {
  const traces = new Map();
  const traceOf = (scene) => {
    const key = JSON.stringify(scene);
    if (!traces.has(key)) traces.set(key, traceRow(scene));
    return traces.get(key);
  };

  for (const screen of SCREENS) {
    test(`${screen.name}: every molecule and photon at its size and the model's place, nothing sideways`, async () => {
      for (const scene of SCENES) {
        await openScene(sceneQuery(scene) + '&present=0', scene.frame, screen);
        const seen = await page.evaluate(classroomSeen);
        checkDrawn(seen, scene, traceOf(scene), `${screen.name} ${JSON.stringify(scene)}`);
        // As wide as the page's column: on a phone the screen's width.
        if (screen.width <= 480) assert.equal(seen.css.width, screen.width);
        assert.equal(await page.evaluate(() => document.documentElement.scrollWidth - document.documentElement.clientWidth), 0);
      }
    });
  }

  for (const screen of [SCREENS[3], SCREENS[4], SCREENS[1]]) {
    test(`in Present at ${screen.name} it fills the screen's width with the control bar in the first screen`, async () => {
      const scene = SCENES[0];
      await openScene(sceneQuery(scene) + '&present', scene.frame, screen);
      const seen = await page.evaluate(classroomSeen);
      checkDrawn(seen, scene, traceOf(scene), `Present ${screen.name}`);
      assert.ok(seen.css.width >= 0.9 * seen.viewport.width, `${seen.css.width} of ${seen.viewport.width}`);
      const bar = await page.evaluate(() => document.getElementById('controls').getBoundingClientRect().bottom);
      assert.ok(seen.css.top >= 0 && bar <= seen.viewport.height + 0.5, `the bar ends at ${bar}`);
    });
  }

  test('the followed photon differs in shape from the others, seen without colour', async () => {
    await openScene(sceneQuery(SCENES[0]) + '&present=0', SCENES[0].frame, SCREENS[2]);
    const seen = await page.evaluate(classroomSeen);
    // A disc is nearly as wide a quarter of its size above its middle as
    // through it; a diamond half as wide. (Photons on a molecule are left out:
    // the molecule's dark blue runs on from them.)
    const ratios = (followed) => seen.photons.filter((p) => p.followed === followed && !p.held)
      .map((p) => p.quarter / p.middle);
    const followed = ratios(true);
    const others = ratios(false);
    assert.ok(followed.length > 0 && others.length > 0);
    for (const ratio of followed) assert.ok(ratio > 0.35 && ratio < 0.65, `diamond: ${ratio}`);
    for (const ratio of others) assert.ok(ratio > 0.75, `disc: ${ratio}`);
    assert.ok(seen.sizes.followed >= 1.5 * seen.sizes.photon);
  });

  test('a photon that a molecule holds sits on its edge; the picture says the step for screen readers', async () => {
    // Frame 1234 of the defaults: track 3's photons are held.
    await openScene(sceneQuery(SCENES[0]) + '&present=0', SCENES[0].frame, SCREENS[2]);
    const seen = await page.evaluate(classroomSeen);
    const held = seen.photons.filter((p) => p.held);
    assert.ok(held.length > 0, 'no photon is held at this step');
    for (const p of held) {
      const molecule = seen.molecules.filter((m) => m.view === (p.track <= 2 ? 1 : 2))
        .find((m) => Math.abs(m.x - p.x) < 1e-6 * seen.layoutWidth);
      assert.ok(molecule !== undefined, `track ${p.track}'s held photon is on no molecule`);
      assert.ok(Math.abs(Math.abs(p.y - molecule.y) - seen.sizes.molecule / 2) < 1e-6, 'on the molecule\'s edge');
    }
    const label = await page.$eval('#classroom', (canvas) => canvas.getAttribute('aria-label'));
    assert.match(label, /^Classroom view at step 1234: 4 water molecules/);
    assert.equal(await page.$eval('#classroom', (canvas) => canvas.getAttribute('role')), 'img');
  });
});

describe('the two views and the two models', () => {
  test('the radio group switches to the exact views with the keyboard; they and Save picture are the snapshot', async () => {
    const scene = { molecules: 5, frameSpeed: 30, waterSpeed: 70, frame: 900 };
    const dir = mkdtempSync(join(work, 'download-'));
    const downloaded = await catchDownloads(page, dir);
    await openScene(sceneQuery(scene) + '&present=0', scene.frame);
    const shown = () => page.$$eval('#classroom-block, .views', (parts) => parts.map((p) => p.offsetParent !== null));
    assert.deepEqual(await shown(), [true, false]);
    await page.focus('#view-kind-classroom');
    await page.keyboard.press('ArrowRight');
    await page.evaluate(twoRefreshes);
    assert.equal(await page.$eval('#view-kind-exact', (radio) => radio.checked), true);
    assert.match(page.url(), /&view-kind=exact/);
    assert.deepEqual(await shown(), [false, true]);
    const snapshot = traceSnapshot(work, scene);
    assert.equal(compareWithSnapshot(await readCanvases(page), snapshot), null);
    await page.click('#save-picture');
    const png = decodePng(readFileSync(join(dir, await downloaded())));
    assert.ok(png.rgb.equals(snapshot.rgb), 'the saved picture is the skip-free snapshot');
    // Back to the classroom view; Save picture still gives the exact pixels.
    await page.click('#view-kind-classroom');
    await page.click('#save-picture');
    assert.ok(decodePng(readFileSync(join(dir, await downloaded()))).rgb.equals(snapshot.rgb));
  });

  test('window-model: the box off, a skip said, the window\'s pictures and measurement', async () => {
    const scene = { molecules: 4, frameSpeed: 0, waterSpeed: 40, frame: 2000 };
    await openScene(sceneQuery(scene) + '&present=0&window-model&view-kind=exact', scene.frame);
    assert.equal(await page.$eval('#skip-free', (box) => box.checked), false);
    assert.match(await page.$eval('#skip-free-note', (note) => (note.hidden ? '' : note.textContent)), /: a skip\.$/);
    assert.equal(compareWithSnapshot(await readCanvases(page), traceSnapshot(work, { ...scene, skipFree: false })), null);
    const windows = traceRow(scene, false);
    const skipFree = traceRow(scene, true);
    assert.notDeepEqual(windows.photonPos, skipFree.photonPos, 'the two models differ at this step');
    // The box on again: the skip-free model, its word gone from the address.
    await page.click('#skip-free');
    await waitForFrame(page, 0);
    assert.doesNotMatch(page.url(), /window-model/);
    assert.equal(await page.$eval('#skip-free-note', (note) => note.hidden), true);
    await page.click('#skip-free');
    assert.match(page.url(), /&window-model/);
  });

  test('Measure gives fizeau-trace --measure\'s CSV with the page\'s flags, and Measure all the list', { skip: !measureLayer },
    async () => {
      const dir = mkdtempSync(join(work, 'measure-'));
      const downloaded = await catchDownloads(page, dir);
      const trace = (args) => {
        const run = spawnSync(traceTool, ['--measure', '--csv', ...args], { encoding: 'utf8', maxBuffer: 1 << 24 });
        assert.equal(run.status, 0, run.stderr);
        return run.stdout;
      };
      for (const [query, flags] of [['', ['--skip-free']], ['&window-model', []]]) {
        await openScene('molecules=6&frame-speed=0&water-speed=40&paused&lang=en' + query, 0);
        await page.click('#measure');
        await page.waitForFunction(() => !document.getElementById('download-data').disabled, { timeout: 300000 });
        await page.click('#download-data');
        assert.equal(readFileSync(join(dir, await downloaded()), 'utf8'),
          trace(['--molecules', '6', '--frame-speed', '0', '--water-speeds', '40', ...flags]), query);
      }
      await openScene('molecules=4&frame-speed=0&paused&lang=en', 0);
      await page.click('#measure-all');
      await page.waitForFunction(() => document.getElementById('measure-progress').hidden &&
        !document.getElementById('download-data').disabled, { timeout: 300000 });
      await page.click('#download-data');
      const csv = readFileSync(join(dir, await downloaded()), 'utf8');
      assert.equal(csv, trace(['--molecules', '4', '--frame-speed', '0', '--skip-free']));
      // No row with skips or an ambiguous move.
      const rows = csv.trim().split('\n').slice(1).map((line) => line.split(','));
      assert.equal(rows.length, 84);
      assert.deepEqual(rows.filter((cells) => cells[8] !== '0' || cells[19] !== '0'), []);
    });
});

describe('a teacher\'s way through the page', () => {
  test('the parts\' menu jumps to each part with the keyboard, the explanation opened', async () => {
    await openScene('paused&lang=en&present=0', 0, { width: 390, height: 844 });
    const names = await page.$$eval('#page-parts a', (links) => links.filter((a) => a.offsetParent !== null)
      .map((a) => a.textContent));
    assert.deepEqual(names, ['Animation', 'Settings', 'Explanation', ...(measureLayer ? ['Measure', 'Fringes'] : []),
      'For teachers']);
    assert.equal(await page.$eval('#explain', (details) => details.open), false);
    for (const [name, target] of [['Explanation', 'explain-toggle'], ['For teachers', 'for-teachers'], ['Settings', 'scene-settings'],
      ...(measureLayer ? [['Fringes', 'fringes']] : [])]) {
      await page.evaluate(() => window.scrollTo(0, 0));
      await page.evaluate((text) => [...document.querySelectorAll('#page-parts a')].find((a) => a.textContent === text).focus(), name);
      await page.keyboard.press('Enter');
      await page.evaluate(twoRefreshes);
      const where = await page.evaluate(() => ({ id: document.activeElement.id,
        top: document.activeElement.getBoundingClientRect().top, height: innerHeight }));
      assert.equal(where.id, target);
      assert.ok(where.top >= 0 && where.top < where.height / 2, `${name} at ${where.top}`);
    }
    assert.equal(await page.$eval('#explain', (details) => details.open), true);
  });

  test('at 1366 x 768 the settings stand right under the animation, in the first screen', async () => {
    await openScene('paused&lang=en&present=0', 0, { width: 1366, height: 768 });
    const top = await page.$eval('#scene-settings', (part) => part.getBoundingClientRect().top);
    assert.ok(top < 768, `the settings begin at ${top}`);
  });

  test('the buttons that need a measurement are off with the reason beside them until there is one', { skip: !measureLayer },
    async () => {
      await openScene('paused&lang=en&present=0', 0);
      const state = () => page.evaluate(() => ['save-plot', 'download-pupil-data', 'download-data'].map((id) => {
        const reason = document.getElementById(document.getElementById(id).getAttribute('aria-describedby'));
        return [document.getElementById(id).disabled, reason.hidden ? '' : reason.textContent];
      }));
      assert.deepEqual(await state(), [[true, 'Needs \u201cMeasure all water speeds\u201d first.'],
        [true, 'Needs a measurement first: Measure, or \u201cMeasure all water speeds\u201d.'], [true, 'Needs a measurement first.']]);
      await page.click('#measure');
      await page.waitForFunction(() => !document.getElementById('download-data').disabled, { timeout: 300000 });
      assert.deepEqual(await state(), [[true, 'Needs \u201cMeasure all water speeds\u201d first.'], [false, ''], [false, '']]);
    });

  test('the refractive index steps by 0.001, by 0.01 with Shift or Page Up and Down, or takes a material', async () => {
    await openScene('paused&lang=en&present=0', 0);
    const field = () => page.$eval('#refractive-index', (input) => input.value);
    await page.focus('#refractive-index');
    for (const [keys, value] of [[['ArrowUp'], '1.501'], [['Shift', 'ArrowUp'], '1.511'], [['PageDown'], '1.501'],
      [['PageDown'], '1.491'], [['ArrowDown'], '1.49']]) {
      for (const key of keys.slice(0, -1)) await page.keyboard.down(key);
      await page.keyboard.press(keys[keys.length - 1]);
      for (const key of keys.slice(0, -1)) await page.keyboard.up(key);
      assert.equal(await field(), value, keys.join('+'));
    }
    const options = await page.$$eval('#material option', (list) => list.map((option) => option.textContent));
    assert.ok(options.includes('diamond: 2.417 (589 nm)') && options.includes('water at 20 \u00b0C: 1.333 (589 nm)'), options.join(' | '));
    await page.select('#material', '2417');
    assert.equal(await field(), '2.417');
    assert.match(page.url(), /[?&]n=2\.417/);
    await page.focus('#refractive-index');
    await page.keyboard.press('ArrowUp');
    assert.equal(await page.$eval('#material', (list) => list.value), '');
  });

  test('the simulated time in the language\'s decimal style', async () => {
    for (const [lang, time] of [['de', '0,2400'], ['fr', '0,2400'], ['en', '0.2400']]) {
      await openScene(`frame=800&paused&present=0&lang=${lang}`, 800);
      assert.equal(await page.$eval('#time', (readout) => readout.textContent), time);
    }
  });

  test('on a phone of 320 x 568 the control bar takes at most a fifth of the screen; no box scrolls sideways', async () => {
    for (const [width, height] of [[320, 568], [390, 844]]) {
      await openScene('frame=800&paused&present=0&lang=en', 800, { width, height });
      const bar = await page.$eval('#controls', (controls) => controls.getBoundingClientRect().height);
      assert.ok(bar <= height / 5, `the bar is ${bar} high`);
      await page.evaluate(() => {
        document.getElementById('explain').open = true;
      });
      await page.waitForFunction(() => !document.getElementById('explain-history').hidden, { timeout: 30000 });
      await page.evaluate(twoRefreshes);
      const sideways = await page.evaluate(() => {
        const out = [];
        for (const element of document.querySelectorAll('main *')) {
          const style = getComputedStyle(element);
          if (element.scrollWidth > element.clientWidth + 1 && ['auto', 'scroll'].includes(style.overflowX)) {
            out.push(`${element.id || element.className}: ${element.scrollWidth} in ${element.clientWidth}`);
          }
        }
        const root = document.documentElement;
        if (root.scrollWidth > root.clientWidth) out.push(`the page: ${root.scrollWidth} in ${root.clientWidth}`);
        return out;
      });
      assert.deepEqual(sideways, [], `${width} x ${height}`);
    }
  });

  // The README's pictures of the classroom view (FIZEAU_WEB_OUT=docs), when asked for.
  test('screenshots of the classroom view on a projector and a phone', { skip: !process.env.FIZEAU_WEB_OUT }, async () => {
    mkdirSync(process.env.FIZEAU_WEB_OUT, { recursive: true });
    for (const [name, width, height, present] of [['projector', 1920, 1080, true], ['phone', 390, 844, false]]) {
      await openScene(`molecules=4&frame-speed=0&water-speed=40&frame=1234&paused&lang=en&present=${present ? 1 : 0}`, 1234,
        { width, height });
      if (!present) await page.$eval('#classroom-block', (block) => block.scrollIntoView({ block: 'center' }));
      await page.evaluate(twoRefreshes);
      writeFileSync(join(process.env.FIZEAU_WEB_OUT, `classroom-${name}.png`),
        Buffer.from(await page.screenshot({ encoding: 'base64' }), 'base64'));
    }
  });

  test('no console errors', () => {
    assert.deepEqual(record.errors, []);
  });
});
