// The web page in Debian's Chromium, headless: it loads without errors or
// outside requests, shows the native fizeau-trace's pictures pixel for pixel,
// reads its fields as the window's spin edits do, and paces, pauses, steps
// and links as a lesson needs.
import assert from 'node:assert/strict';
import { mkdirSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import { after, before, describe, test } from 'node:test';
import { fileURLToPath, pathToFileURL } from 'node:url';

import {
  closeSuite, compareWithSnapshot, measureLayer, openPage, openExactScene, openSuite, readCanvases, shownFrame, siteDir,
  traceSnapshot, twoRefreshes, waitForAnyFrame, waitForFrame,
} from './browser.mjs';

let site;
let browser;
let work;

before(async () => {
  ({ site, browser, work } = await openSuite('fizeau-web-test-'));
});

after(() => closeSuite({ site, browser, work }));

// Waits for `count` of the page's display refreshes (at least: the page
// may refresh more often while the test talks to it).
function refreshes(page, count) {
  return page.evaluate((n) => new Promise((done) => {
    const next = () => (n-- > 0 ? requestAnimationFrame(next) : done());
    next();
  }), count);
}

describe('loading', () => {
  // Opened from its folder the page may fetch no file and start no worker
  // from one (the browser runs without --allow-file-access-from-files): the
  // model, its workers and the strings still come, and nothing is refused.
  for (const where of ['server', 'file']) {
    test(`from the ${where === 'server' ? 'local server' : 'folder (file://)'}: it runs and measures; no console error, no outside request`, async () => {
      const { page, record } = await openPage(browser);
      const url = where === 'server' ? site.url : pathToFileURL(join(siteDir, 'index.html')).href;
      await page.goto(url, { waitUntil: 'load' });
      await waitForAnyFrame(page);
      await refreshes(page, 10);
      assert.ok(await shownFrame(page) > 0, 'the animation runs');
      assert.equal(await page.title(),
        'The Fizeau Experiment & How Fresnel Dragging works on the microscopic level');
      // The manifest only where a browser can take it.
      assert.equal(await page.$$eval('link[rel="manifest"]', (links) => links.length), where === 'server' ? 1 : 0);
      if (measureLayer) {
        await page.click('#measure');
        await page.waitForFunction(() => !document.getElementById('measure-table').hidden &&
          document.getElementById('measure-progress').hidden, { timeout: 120000, polling: 100 });
        assert.match(await page.$eval('#measure-message', (element) => element.textContent), /^Measured water speed 40 %/);
      }
      assert.deepEqual(record.errors, []);
      assert.deepEqual(record.foreign, []);
      await page.close();
    });
  }

  test('a module that cannot load is said in words', async () => {
    // A new context: no service worker there serves the module from its cache.
    const context = await browser.createBrowserContext();
    const { page } = await openPage(context);
    await page.setRequestInterception(true);
    page.on('request', (request) => (request.url().endsWith('/fizeau.js') ? request.abort() : request.continue()));
    await page.goto(site.url, { waitUntil: 'load' });
    const status = await page.$eval('#status', (element) => ({ text: element.textContent, hidden: element.hidden }));
    assert.equal(status.hidden, false);
    assert.match(status.text, /could not be loaded/);
    assert.equal(await page.$eval('#play', (element) => element.disabled), true);
    await context.close();
  });
});

describe('pictures equal the native snapshots', () => {
  const scenes = [
    { name: 'defaults', molecules: 4, frameSpeed: 0, waterSpeed: 40, frame: 1000 },
    { name: 'molecules 1', molecules: 1, frameSpeed: 0, waterSpeed: 40, frame: 700 },
    { name: 'molecules 2', molecules: 2, frameSpeed: 0, waterSpeed: 40, frame: 333 },
    { name: 'molecules 3', molecules: 3, frameSpeed: 20, waterSpeed: 60, frame: 2500 },
    { name: 'molecules 99', molecules: 99, frameSpeed: 0, waterSpeed: 40, frame: 450 },
    { name: 'frame speed 0, water speed 0', molecules: 5, frameSpeed: 0, waterSpeed: 0, frame: 1200 },
    { name: 'frame speed 99', molecules: 4, frameSpeed: 99, waterSpeed: 40, frame: 900 },
    { name: 'water speed 99', molecules: 6, frameSpeed: 50, waterSpeed: 99, frame: 1600 },
    { name: 'frame 0', molecules: 4, frameSpeed: 0, waterSpeed: 40, frame: 0 },
    { name: 'past 10,000 frames', molecules: 7, frameSpeed: 30, waterSpeed: 70, frame: 12345 },
  ];
  let page;
  before(async () => {
    ({ page } = await openPage(browser));
  });
  after(async () => page.close());

  for (const scene of scenes) {
    test(scene.name, async () => {
      const snapshot = traceSnapshot(work, scene);
      await openExactScene(page, site, `molecules=${scene.molecules}&frame-speed=${scene.frameSpeed}` +
        `&water-speed=${scene.waterSpeed}&frame=${scene.frame}&paused`, scene.frame);
      assert.equal(compareWithSnapshot(await readCanvases(page), snapshot), null);
    });
  }

  test('a narrowed view shows the left part of its picture, as the window does', async () => {
    // Frame speed 60 % after start-up at 0 %: the views shrink to 734 columns.
    const snapshot = traceSnapshot(work, { molecules: 4, frameSpeed: 60, waterSpeed: 40, frame: 0 });
    await openExactScene(page, site, 'paused', 0);
    await page.$eval('#frame-speed', (input) => {
      input.value = '60';
      input.dispatchEvent(new InputEvent('input', { inputType: 'insertFromPaste' }));
    });
    await waitForFrame(page, 0);
    assert.equal(compareWithSnapshot(await readCanvases(page), snapshot), null);
  });
});

describe('fields read as the window spin edits', () => {
  let page;
  before(async () => {
    ({ page } = await openPage(browser));
  });
  after(async () => page.close());

  // Opens paused, steps to frame 3, then types (or pastes) into a field.
  async function edit(id, { typed, pasted }) {
    await openExactScene(page, site, 'paused', 0);
    await page.select('#step-size', '1');
    for (let i = 0; i < 3; i++) await page.click('#step');
    await waitForFrame(page, 3);
    await page.click(`#${id}`, { clickCount: 3 });
    if (typed !== undefined) {
      await page.keyboard.press('End');
      for (let i = 0; i < 10; i++) await page.keyboard.press('Backspace');
      await page.keyboard.type(typed);
    } else {
      await page.$eval(`#${id}`, (input, text) => {
        input.value = text;
        input.dispatchEvent(new InputEvent('input', { inputType: 'insertFromPaste', data: text }));
      }, pasted);
    }
    return page.$eval(`#${id}`, (input) => ({
      text: input.value,
      value: Number(input.getAttribute('aria-valuenow')),
      frame: document.getElementById('frame').textContent,
    }));
  }

  const cases = [
    { id: 'molecules', typed: '7', text: '7', value: 7 },
    { id: 'molecules', typed: '150', text: '99', value: 99 },
    { id: 'molecules', typed: '-3', text: '2', value: 2 },
    { id: 'molecules', pasted: 'abc', text: 'abc', value: 2 },
    { id: 'molecules', typed: '', text: '', value: 2 },
    { id: 'frame-speed', typed: '60', text: '60', value: 60 },
    { id: 'frame-speed', typed: '100', text: '99', value: 99 },
    { id: 'frame-speed', pasted: 'abc', text: 'abc', value: 0 },
    { id: 'frame-speed', typed: '', text: '', value: 0 },
    { id: 'water-speed', typed: '12', text: '12', value: 12 },
    { id: 'water-speed', typed: '-5', text: '0', value: 0 },
    { id: 'water-speed', pasted: 'abc', text: 'abc', value: 0 },
    { id: 'water-speed', pasted: ' 5', text: ' 5', value: 0 },
  ];
  for (const c of cases) {
    const how = c.typed !== undefined ? `typed "${c.typed}"` : `pasted "${c.pasted}"`;
    test(`${c.id}: ${how} reads ${c.value}, shows "${c.text}", restarts`, async () => {
      const got = await edit(c.id, c);
      assert.deepEqual(got, { text: c.text, value: c.value, frame: '0' });
    });
  }

  test('typed letters are refused: the text stays, nothing restarts', async () => {
    const got = await edit('water-speed', { typed: '4abc' });
    assert.deepEqual(got, { text: '4', value: 4, frame: '0' });
    await page.keyboard.type('xyz');
    assert.equal(await page.$eval('#water-speed', (input) => input.value), '4');
    assert.equal(await shownFrame(page), 0);
  });

  test('a count of 1 holds until the field loses the focus, then reads 2', async () => {
    const got = await edit('molecules', { typed: '1' });
    assert.deepEqual(got, { text: '1', value: 1, frame: '0' });
    const one = traceSnapshot(work, { molecules: 1, frameSpeed: 0, waterSpeed: 40, frame: 0 });
    assert.equal(compareWithSnapshot(await readCanvases(page), one), null);
    await page.keyboard.press('Tab');
    assert.equal(await page.$eval('#molecules', (input) => input.value), '2');
    const two = traceSnapshot(work, { molecules: 2, frameSpeed: 0, waterSpeed: 40, frame: 0 });
    assert.equal(compareWithSnapshot(await readCanvases(page), two), null);
  });

  test('a count of 0 stops the steps and the drawing while it stands', async () => {
    await openExactScene(page, site, '');
    await page.click('#molecules', { clickCount: 3 });
    await page.keyboard.type('0');
    const picture = await readCanvases(page);
    await refreshes(page, 5);
    assert.equal(await page.$eval('#frame', (element) => element.textContent), '\u2013');
    assert.deepEqual(await readCanvases(page), picture);
    await page.keyboard.type('5');
    await refreshes(page, 3);
    assert.ok(await shownFrame(page) > 0);
  });

  test('arrow keys step by one and stop at the bounds', async () => {
    await edit('water-speed', { typed: '98' });
    await page.keyboard.press('ArrowUp');
    await page.keyboard.press('ArrowUp');
    assert.equal(await page.$eval('#water-speed', (input) => input.value), '99');
    await page.keyboard.press('ArrowDown');
    assert.equal(await page.$eval('#water-speed', (input) => input.value), '98');
  });

  test('bad values in the address read by the same rule', async () => {
    await page.goto(site.url + '?molecules=-4&frame-speed=abc&water-speed=150&n=1.2345&wavelength=9999&frame=x&paused');
    await waitForFrame(page, 0);
    const texts = await page.$$eval('.spin input', (inputs) => inputs.map((input) => input.value));
    // (The refractive index's and the wavelength's fields stand after the
    // molecules'; a wavelength makes n real water's, the last one's.)
    assert.deepEqual(texts, ['2', '1.3293', '9999', 'abc', '99']);
    assert.equal(await page.$eval('#wavelength-uses', (note) => note.textContent), 'The model uses 760.');
  });
});

describe('playback', () => {
  let page;
  before(async () => {
    ({ page } = await openPage(browser));
  });
  after(async () => page.close());

  test('speed 1 advances one frame per refresh; pause stops; step adds exactly 1', async () => {
    await openExactScene(page, site, '');
    await page.select('#speed', '1');
    // Read in the page at each refresh, after the page's own work for it.
    const seen = await page.evaluate(() => new Promise((done) => {
      const frames = [];
      const read = () => {
        frames.push(Number(document.getElementById('frame').textContent));
        if (frames.length < 8) requestAnimationFrame(read);
        else done(frames);
      };
      requestAnimationFrame(read);
    }));
    for (let i = 1; i < seen.length; i++) {
      assert.equal(seen[i], seen[i - 1] + 1, `refreshes show frames ${seen}`);
    }

    await page.click('#play');
    assert.equal(await page.$eval('#step', (button) => button.disabled), false);
    const paused = await shownFrame(page);
    await refreshes(page, 5);
    assert.equal(await shownFrame(page), paused);
    await page.select('#step-size', '1');
    await page.click('#step');
    assert.equal(await shownFrame(page), paused + 1);
    await page.click('#play');
    assert.equal(await page.$eval('#step', (button) => button.disabled), true);
  });

  test('space pauses and plays unless the focus is in a field', async () => {
    await openExactScene(page, site, '');
    await page.$eval('h1', (heading) => heading.focus());
    await page.keyboard.press('Space');
    assert.equal(await page.$eval('#play', (button) => button.textContent), 'Play');
    const paused = await shownFrame(page);
    await refreshes(page, 3);
    assert.equal(await shownFrame(page), paused);
    await page.focus('#molecules');
    await page.keyboard.press('Space');
    assert.equal(await page.$eval('#play', (button) => button.textContent), 'Play');
    await page.$eval('#molecules', (input) => input.blur());
    await page.keyboard.press('Space');
    assert.equal(await page.$eval('#play', (button) => button.textContent), 'Pause');
  });

  test('a far frame is reached in slices with its progress shown', async () => {
    await page.goto(site.url + '?frame=2000000000&paused');
    await page.waitForFunction(() => !document.getElementById('seeking').hidden, { timeout: 30000 });
    // The page answers while it works: a click stops the run where it has got to.
    await page.click('#play');
    await page.waitForFunction(() => document.getElementById('seeking').hidden, { timeout: 30000 });
    const reached = await shownFrame(page);
    assert.ok(reached > 0 && reached < 2000000000, `stopped at ${reached}`);
    assert.equal(await page.$eval('#play', (button) => button.textContent), 'Play');
  });

  test('the link reopens the same picture', async () => {
    await openExactScene(page, site, 'molecules=5&water-speed=70');
    await page.select('#speed', '50');
    await refreshes(page, 4);
    await page.click('#play');
    const picture = await readCanvases(page);
    const frame = await shownFrame(page);
    await page.click('#link');
    const link = await page.$eval('#link-text', (input) => input.value);
    assert.match(link, new RegExp(`[?]molecules=5&frame-speed=0&water-speed=70&lang=en&view-kind=exact&frame=${frame}&paused$`));
    const { page: again } = await openPage(browser);
    await again.goto(link);
    await waitForFrame(again, frame);
    assert.deepEqual(await readCanvases(again), picture);
    await again.close();
  });
});

// Hands the page its module through `wrap` (run in the page, given the module,
// returning what the page gets), set up before the page's scripts run.
async function wrapModule(page, wrap) {
  await page.evaluateOnNewDocument(`(() => {
    const wrap = ${wrap.toString()};
    let factory;
    Object.defineProperty(window, 'createFizeauModule', {
      configurable: true,
      get: () => factory && ((...args) => factory(...args).then(wrap)),
      set: (value) => { factory = value; },
    });
  })();`);
}

// The page's address as it stands, from the query on.
function query(page) {
  return page.evaluate(() => location.search);
}

describe('the address and far frames', () => {
  test('while a far frame is being reached, the address and the link name it', async () => {
    const { page } = await openPage(browser);
    for (const [asked, paused] of [['molecules=5&frame=2000000000&paused', true], ['frame=2000000000', false]]) {
      await page.goto(site.url + '?' + asked);
      await page.waitForFunction(() => !document.getElementById('seeking').hidden, { timeout: 30000 });
      const scene = (paused ? 'molecules=5' : 'molecules=4') + '&frame-speed=0&water-speed=40&lang=en&frame=2000000000' +
        (paused ? '&paused' : '');
      assert.equal(await query(page), '?' + scene);
      await page.click('#link');
      assert.ok((await page.$eval('#link-text', (input) => input.value)).endsWith('?' + scene));
      await page.click('#play'); // stops the run where it has got to
      await page.waitForFunction(() => document.getElementById('seeking').hidden, { timeout: 30000 });
      const reached = await shownFrame(page);
      assert.match(await query(page), new RegExp(`&frame=${reached}&paused$`));
    }
    await page.close();
  });

  test('a frame beyond the last one an address may name is brought to it, and said', async () => {
    const { page } = await openPage(browser);
    await page.goto(site.url + '?frame=3000000000&paused');
    await page.waitForFunction(() => !document.getElementById('seeking').hidden, { timeout: 30000 });
    assert.equal(await page.$eval('#progress-label', (label) => label.textContent), 'Running to step 2147483647');
    const status = await page.$eval('#status', (element) => ({ text: element.textContent, hidden: element.hidden }));
    assert.equal(status.hidden, false);
    assert.match(status.text, /step 3000000000, outside 0 to 2147483647: the page shows step 2147483647 instead/);
    assert.match(await query(page), /&frame=2147483647&paused$/);
    await page.click('#play');
    await page.waitForFunction(() => document.getElementById('seeking').hidden, { timeout: 30000 });
    await page.close();
  });

  test('an error while reaching a frame is said, and the page stays usable', async () => {
    const { page } = await openPage(browser);
    await wrapModule(page, (module) => {
      const run = module.runFramesUndrawn;
      let calls = 0;
      module.runFramesUndrawn = (count) => {
        if (++calls === 3) {
          throw new Error('injected fault');
        }
        return run(count);
      };
      return module;
    });
    await page.goto(site.url + '?frame=50000000');
    await page.waitForFunction(() => /could not be reached/.test(document.getElementById('message').textContent),
      { timeout: 30000 });
    const text = await page.$eval('#message', (element) => element.textContent);
    assert.match(text, /^Step 50000000 could not be reached: Error: injected fault\. Paused at step \d+\.$/);
    assert.equal(await page.$eval('#seeking', (element) => element.hidden), true);
    assert.equal(await page.$eval('#play', (button) => button.textContent), 'Play');
    const paused = await shownFrame(page);
    await page.select('#step-size', '1');
    await page.click('#step');
    assert.equal(await shownFrame(page), paused + 1);
    await page.click('#play');
    await refreshes(page, 3);
    assert.ok(await shownFrame(page) > paused + 1, 'it plays on');
    await page.close();
  });

  test('the page uses of the module only the functions of its bindings, nothing of the runtime', async () => {
    const bound = ['fizeau_web.cpp', 'fizeau_measure_web.cpp', 'fizeau_fringes_web.cpp'].flatMap((file) =>
      [...readFileSync(fileURLToPath(new URL('../../web/' + file, import.meta.url)), 'utf8')
        .matchAll(/\bfunction\("(\w+)"/g)].map((match) => match[1]));
    const { page } = await openPage(browser);
    await wrapModule(page, (module) => {
      window.usedOfModule = new Set();
      return new Proxy(module, {
        get(target, name) {
          window.usedOfModule.add(String(name));
          return target[name];
        },
      });
    });
    await page.goto(site.url + '?molecules=5&frame=300&paused');
    await waitForFrame(page, 300);
    await page.click('#step');
    await page.click('#molecules', { clickCount: 3 });
    await page.keyboard.type('7');
    await page.keyboard.press('ArrowUp');
    await page.click('#link');
    // The classroom view, the page's default, then the exact views.
    await page.click('#view-kind-exact');
    await page.evaluate(twoRefreshes);
    const used = await page.evaluate(() => Array.from(window.usedOfModule));
    assert.ok(['classroom', 'viewPixels', 'editField'].every((name) => used.includes(name)), 'the page calls the module');
    for (const name of used.filter((name) => name !== 'then')) {
      assert.ok(bound.includes(name), `the page uses ${name}, which the module's bindings do not make`);
    }
    await page.close();
  });
});

describe("the module's interface", () => {
  // What calls of a fresh instance of the module give: each result, or the
  // error it throws as "Name: message". An argument 'undefined' stands for
  // undefined and 'function' for a function (a page's arguments come as JSON).
  const callModule = (page, calls) => page.evaluate(async (calls) => {
    const instance = await fizeauTest.newInstance();
    const argument = (arg) => (arg === 'undefined' ? undefined : arg === 'function' ? () => {} : arg);
    const outcome = (name, args) => {
      try {
        const result = instance[name](...args.map(argument));
        return ArrayBuffer.isView(result) ? { length: result.length } : result;
      } catch (error) {
        return `${error.name}: ${error.message}`;
      }
    };
    return calls.map(([name, args]) => (name === 'start' ? instance.start() : outcome(name, args)));
  }, calls);

  test('a missing or out-of-range argument is refused, never read as a default', async () => {
    const { page, record } = await openPage(browser);
    await openExactScene(page, site, 'paused', 0);
    const settings = { molecules: 4, frameSpeed: 0, waterSpeed: 40, thousandths: 1500, relativistic: 0, wavelength: 0,
      dispersive: 0, skipFree: 1 };
    const { thousandths, ...withoutN } = settings;
    const { wavelength, ...withoutWavelength } = settings;
    const { skipFree, ...withoutStep } = settings;
    // [call, arguments, what it gives].
    const cases = [
      ['predictedOverC', ['fresnel', 1, 0.4, 1333, 0], (value) => assert.ok(Math.abs(value - (1 / 1.333 + 0.4 * (1 - 1 / 1.333 ** 2))) < 1e-12)],
      ['predictedOverC', ['fresnel', 1, 0.4, 1333], /^BindingError: .*called with 4 arguments, expected 5/],
      ['predictedOverC', ['fresnel', 1, 0.4, 'undefined', 0], /^TypeError: predictedOverC: refractive-index must be a finite number/],
      ['predictedOverC', ['fresnel', 1, 0.4, 0, 0], /^RangeError: predictedOverC: refractive-index must be a whole number from 1000 to 3000, not 0$/],
      ['predictedOverC', ['fresnel', 1, 0.4, 1333, 'undefined'], /^TypeError: predictedOverC: wavelength must be a finite number/],
      ['predictedOverC', ['fresnel', 1, 0.4, 1333, 100], /^RangeError: predictedOverC: wavelength must be a whole number from 380 to 760, not 100$/],
      ['predictedOverC', [1, 1, 0.4, 1500, 0], /^BindingError: Cannot pass non-string/],
      ['predictedOverC', ['fresnel', 1, 1, 1500, 0], /^RangeError: predictedOverC: water must lie between -1 and 1/],
      ['modelOverC', ['galilean', 0, 0.4, 1500, 0], /^RangeError: modelOverC: sense must be 1 or -1, not 0$/],
      ['modelOverC', ['newtonian', 1, 0.4, 1500, 0], /^RangeError: modelOverC: kind must be "galilean" or "relativistic"/],
      ['draggedOverC', [1, 0.4, 'undefined', 1333, 0], /^TypeError: draggedOverC: k must be a finite number/],
      ['fresnelCoefficient', [], /^BindingError: .*called with 0 arguments, expected 2/],
      ['dragShares', [2.5, 0], /^RangeError: dragShares: refractive-index must be a whole number/],
      ['measureWater', [withoutN, 'function'], /^TypeError: measureWater: settings.thousandths must be a number$/],
      ['measureWater', [withoutWavelength, 'function'], /^TypeError: measureWater: settings.wavelength must be a number/],
      ['measureWater', [{ ...settings, dispersive: 1 }, 'function'], /^RangeError: measureWater: dispersive molecules need a wavelength$/],
      ['measureWater', [{ ...settings, molecules: null }, 'function'], /^TypeError: measureWater: settings.molecules must be a number$/],
      ['measureWater', [settings], /^BindingError: .*called with 1 arguments, expected 2/],
      ['measureWater', [withoutStep, 'function'], /^TypeError: measureWater: settings.skipFree must be a number$/],
      ['dragPlot', [{ ...settings, skipFree: 2 }, []], /^RangeError: dragPlot: skip-free must be a whole number from 0 to 1, not 2$/],
      ['start', []],
      ['runFrames', ['undefined'], /^TypeError: runFrames: count must be a finite number/],
      ['runFramesUndrawn', [-1], /^RangeError: runFramesUndrawn: count must be a whole number from 0/],
      ['editField', ['molecules'], /^BindingError: .*called with 1 arguments, expected 2/],
      ['editField', ['molecules', 7], /^BindingError: Cannot pass non-string/],
      ['field', ['speed'], /^RangeError: field: the scene has no field "speed"$/],
      ['stepField', ['molecules', 'undefined'], /^TypeError: stepField: steps must be a finite number/],
      ['viewPixels', [0], /^RangeError: viewPixels: view must be a whole number from 1 to 2, not 0$/],
      ['trackedColumn', [5], /^RangeError: trackedColumn: track must be a whole number from 1 to 4, not 5$/],
      ['labelStrip', ['undefined'], /^TypeError: labelStrip: width must be a finite number/],
      ['field', ['molecules'], { text: '4', value: 4, valueText: '4', showsValue: true }],
      ['field', ['skip-free'], { text: '0', value: 0, valueText: '0', showsValue: true }],
      ['runFrames', [1], 1],
      // The classroom view's scene: the lists are the script's own arrays.
      ['classroom', [], (scene) => {
        assert.equal(scene.molecules, 4);
        assert.ok([scene.upper, scene.lower, ...scene.tracks.map((track) => track.trail)].every(Array.isArray));
        assert.deepEqual([scene.upper.length, scene.lower.length, scene.tracks.length], [4, 4, 4]);
      }],
    ];
    const outcomes = await callModule(page, cases.map(([name, args]) => [name, args]));
    cases.forEach(([name, args, expected], i) => {
      if (expected instanceof RegExp) assert.match(String(outcomes[i]), expected, `${name}(${args.length} arguments)`);
      else if (typeof expected === 'function') expected(outcomes[i]);
      else if (expected !== undefined) assert.deepEqual(outcomes[i], expected, name);
    });
    // The page's own calls go through the same checks: a prediction without its n is an error there too.
    const pageCall = await page.evaluate(() => {
      try {
        return fizeauTest.predictedOverC('fresnel', 1, 0.4, undefined, 0);
      } catch (error) {
        return `${error.name}: ${error.message}`;
      }
    });
    assert.match(String(pageCall), /^TypeError: predictedOverC: refractive-index must be a finite number/);
    assert.deepEqual(record.errors, []);
    await page.close();
  });

  test('a reduced view that cannot be made is refused, not handed over at address 0', async () => {
    const { page } = await openPage(browser);
    await openExactScene(page, site, 'paused', 0);
    const [before, , zero, wider, higher, made] = await callModule(page, [
      ['reducedPixels', [1, 1, 1]], // no picture before the start
      ['start', []],
      ['reducedPixels', [1, 0, 10]],
      ['reducedPixels', [1, 919, 10]],
      ['reducedPixels', [2, 100, 87]],
      ['reducedPixels', [2, 459, 43]],
    ]);
    assert.match(before, /^Error: reducedPixels: view 1 has no picture yet$/);
    assert.match(zero, /^RangeError: reducedPixels: width must be a whole number from 1 to 918, not 0$/);
    assert.match(wider, /^RangeError: reducedPixels: width must be a whole number from 1 to 918, not 919$/);
    assert.match(higher, /^RangeError: reducedPixels: height must be a whole number from 1 to 86, not 87$/);
    assert.deepEqual(made, { length: 459 * 43 * 4 });
    await page.close();
  });
});

describe('layout and keyboard', () => {
  test('every control is reached by Tab and has a name', async () => {
    const { page } = await openPage(browser);
    await openExactScene(page, site, 'paused', 0);
    const order = [];
    for (let i = 0; i < (measureLayer ? 35 : 28); i++) {
      await page.keyboard.press('Tab');
      order.push(await page.evaluate(() => {
        const element = document.activeElement;
        const name = element.getAttribute('aria-label') || Array.from(element.labels ?? []).map((l) => l.textContent).join(' ') ||
          element.textContent;
        return `${element.id}:${name.trim() !== ''}`;
      }));
    }
    // The view shown, the control bar right under the views (full screen
    // only while presenting), the parts' menu, then the fields (dispersive
    // molecules only with a wavelength); the explanation's sources are links
    // (with the measurement layer, which gives them and the parts Measure
    // and Fringes).
    assert.deepEqual(order, ['view-kind-exact:true', 'closeup-upper-track-1:true', 'closeup-lower-track-3:true', 'play:true',
      'step-back:true', 'step:true', 'step-size:true', 'restart:true', 'speed:true',
      ':true', ':true', ':true', ...(measureLayer ? [':true', ':true'] : []), ':true',
      'molecules:true', 'refractive-index:true', 'material:true',
      'relativistic:true', 'wavelength:true', 'skip-free:true', 'frame-speed:true', 'water-speed:true', 'closeup-zoom:true',
      'save-picture:true', 'link:true',
      'lang:true', 'present:true', 'show-shortcuts:true', 'explain-toggle:true',
      ...(measureLayer ? [':true', ':true', 'measure:true', 'measure-all:true', 'measure-clean:true'] : [])]);
    await page.close();
  });

  for (const width of [320, 1920]) {
    test(`usable at ${width} pixels wide`, async () => {
      const { page } = await openPage(browser, { width, height: 900 });
      await openExactScene(page, site, 'paused', 0);
      const layout = await page.evaluate(() => ({
        scroll: document.documentElement.scrollWidth,
        upper: document.getElementById('upper').getBoundingClientRect().width,
        step: document.getElementById('step').getBoundingClientRect().right,
      }));
      assert.ok(layout.scroll <= width, `page is ${layout.scroll} wide`);
      assert.ok(layout.step <= width);
      if (width === 1920) {
        assert.equal(layout.upper, 918 * 2);
      } else {
        assert.ok(layout.upper <= 320);
      }
      await page.close();
    });
  }

  test('screenshot for the README shows both views, their close-ups, the controls and a measurement', async () => {
    const { page } = await openPage(browser, { width: 960, height: 900 });
    await openExactScene(page, site, 'molecules=4&frame-speed=0&water-speed=40&frame=800&paused&present=0', 800);
    await page.select('#closeup-zoom', '3');
    // The views, their close-ups and the control bar in the window; the fields under them.
    const ids = ['upper', 'closeup-upper', 'lower', 'closeup-lower', 'play', 'step-back', 'step', 'speed', 'molecules',
      'frame-speed', 'water-speed', 'link'];
    const boxes = await page.$$eval(ids.map((id) => `#${id}`).join(','), (elements) => elements.map((element) => {
      const r = element.getBoundingClientRect();
      return { id: element.id, top: r.top, bottom: r.bottom, left: r.left, right: r.right };
    }));
    for (const box of boxes) {
      assert.ok(box.right > box.left && box.bottom > box.top && box.right <= 960, `${box.id} is on the screenshot`);
      if (['upper', 'closeup-upper', 'lower', 'closeup-lower', 'play', 'step-back', 'step', 'speed'].includes(box.id)) {
        assert.ok(box.bottom <= 900, `${box.id} is in the window`);
      }
    }
    // Then the measurement of the scene, under the views and controls, with
    // the explanation folded away.
    await page.click('#explain-toggle');
    let bottom = 800;
    if (measureLayer) {
      await page.click('#measure');
      await page.waitForFunction(() => !document.getElementById('measure-chart').hidden &&
        document.getElementById('measure-progress').hidden, { timeout: 300000, polling: 100 });
      bottom = await page.$eval('#measure-table', (element) => element.getBoundingClientRect().bottom + window.scrollY);
    }
    const out = process.env.FIZEAU_WEB_OUT ?? work;
    mkdirSync(out, { recursive: true });
    await page.screenshot({ path: join(out, 'web.png'), clip: { x: 0, y: 0, width: 960, height: Math.ceil(bottom) + 12 },
      captureBeyondViewport: true });
    await page.close();
  });
});
