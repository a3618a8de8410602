// The page under input nobody planned, in Debian's Chromium: clicks and taps
// anywhere, keys, typed and pasted texts of every kind, the wheel, resizes,
// language and Present switches, and random addresses: a count of actions
// drawn from a seed (FIZEAU_RANDOM_SEED, FIZEAU_RANDOM_ACTIONS), so that a
// seed and a count repeat a run on any machine. At the end no error has
// occurred, the page answers, and its views are fizeau-trace's for the
// settings its fields show.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';

import {
  closeSuite, compareWithSnapshot, openPage, openSuite, readCanvases, shownFrame, traceSnapshot, waitForFrame,
} from './browser.mjs';
import { LANGUAGES } from './strings.mjs';

const seed = Number(process.env.FIZEAU_RANDOM_SEED ?? 20);
// About 45 s of input on this project's machines.
const actions = Number(process.env.FIZEAU_RANDOM_ACTIONS ?? 300);

let site;
let browser;
let work;

before(async () => {
  ({ site, browser, work } = await openSuite('fizeau-random-test-'));
});

after(() => closeSuite({ site, browser, work }));

// mulberry32: a small generator that repeats from its seed.
function generator(start) {
  let state = start >>> 0;
  const next = () => {
    state = (state + 0x6d2b79f5) >>> 0;
    let z = state;
    z = Math.imul(z ^ (z >>> 15), z | 1);
    z ^= z + Math.imul(z ^ (z >>> 7), z | 61);
    return ((z ^ (z >>> 14)) >>> 0) / 4294967296;
  };
  const below = (n) => Math.floor(next() * n);
  return { next, below, pick: (list) => list[below(list.length)] };
}

const TEXTS = ['', '0', '1', '2', '5', '42', '99', '100', '-1', '-99999999999', '12.5', '1e3', ' 7', '7 ', '+3', '٣',
  'abc', '\u0000', '💧', '0x10', '9'.repeat(40), 'NaN', 'Infinity', '<b>x</b>', '\'";', '%', '1,5'];
const KEYS = ['Space', 'k', 's', '.', 'b', ',', '-', '+', '=', 'p', 'l', 'f', '?', 'Escape', 'Tab', 'Enter', 'ArrowUp', 'ArrowDown',
  'PageUp', 'PageDown', 'Home', 'End', 'Backspace', 'Delete', 'a', '1', '9', '0'];
const FIELDS = ['molecules', 'frame-speed', 'water-speed', 'refractive-index', 'wavelength', 'fringe-length', 'fringe-speed',
  'fringe-wavelength'];
const KEYS_OF_ADDRESS = ['molecules', 'frame-speed', 'water-speed', 'n', 'relativistic', 'wavelength', 'dispersive', 'frame',
  'paused', 'lang', 'present', 'large', 'sheet', 'embed', 'window-model', 'view-kind', 'x'];
// The teacher's kit's controls and Fizeau's fringes', pressed whether they show or not.
const TEACHER_CONTROLS = ['worksheet', 'answer-key', 'teacher-notes', 'sheet-print', 'sheet-back', 'qr-large', 'close-qr',
  'copy-embed', 'save-plot', 'save-labelled', 'download-pupil-data', 'dispersive', 'fringe-flow', 'fringe-reverse',
  'fringe-measure', 'fringe-dispersive'];

function randomQuery(random) {
  const parts = [];
  for (let i = random.below(7); i > 0; i--) {
    const key = random.pick(KEYS_OF_ADDRESS);
    const value = key === 'frame' ? random.pick(['0', '1', '250', '1500', '-3', 'x', '99999999999999999999'])
      : key === 'lang' ? random.pick([...LANGUAGES, 'xx', 'DE', ''])
        : key === 'sheet' ? random.pick(['worksheet', 'answers', 'notes', 'x', ''])
          : random.pick(TEXTS.concat(['', '0']));
    parts.push(random.next() < 0.2 ? key : `${key}=${encodeURIComponent(value)}`);
  }
  if (random.next() < 0.1) parts.push('molecules=' + 'x'.repeat(5000));
  return parts.length ? '?' + parts.join('&') : '';
}

// The run's actions, drawn from the seed alone: each { text, act(page, url) },
// url the site's address. Clicks fall inside the window the run has sized.
function plan(start, count) {
  const random = generator(start);
  const viewport = { width: 1024, height: 768 };
  const planned = [];
  const add = (text, act) => planned.push({ text, act });
  while (planned.length < count) {
    const kind = random.below(100);
    if (kind < 25) {
      const x = random.below(viewport.width);
      const y = random.below(viewport.height);
      const tap = random.next() < 0.3;
      const clicks = tap ? 0 : 1 + random.below(2);
      add(`${tap ? 'tap' : 'click'} ${x},${y}`, (page) => (tap ? page.touchscreen.tap(x, y)
        : page.mouse.click(x, y, { clickCount: clicks })));
    } else if (kind < 45) {
      const key = random.pick(KEYS);
      add(`key ${key}`, (page) => page.keyboard.press(key));
    } else if (kind < 60) {
      const id = random.pick(FIELDS);
      const text = random.pick(TEXTS);
      add(`type ${JSON.stringify(text)} into ${id}`, async (page) => {
        await page.focus(`#${id}`).catch(() => {});
        await page.keyboard.type(text);
      });
    } else if (kind < 72) {
      const id = random.pick(FIELDS);
      const text = random.pick(TEXTS) + (random.next() < 0.2 ? random.pick(TEXTS) : '');
      add(`paste ${JSON.stringify(text)} into ${id}`, (page) => page.$eval(`#${id}`, (input, value) => {
        if (input.disabled) return;
        input.value = value;
        input.dispatchEvent(new InputEvent('input', { inputType: 'insertFromPaste', data: value }));
      }, text));
    } else if (kind < 78) {
      const [x, y, delta] = [random.below(viewport.width), random.below(viewport.height), random.below(800) - 400];
      add(`wheel ${delta} at ${x},${y}`, async (page) => {
        await page.mouse.move(x, y);
        await page.mouse.wheel({ deltaY: delta });
      });
    } else if (kind < 84) {
      viewport.width = random.pick([320, 390, 568, 844, 1024, 1366, 1920, 2560, 3840]);
      viewport.height = random.pick([320, 568, 768, 1080, 2160]);
      const size = { ...viewport };
      add(`resize ${size.width}x${size.height}`, (page) => page.setViewport(size));
    } else if (kind < 89) {
      const language = random.pick(LANGUAGES);
      add(`language ${language}`, (page) => page.select('#lang', language));
    } else if (kind < 93) {
      add('present', (page) => page.$eval('#present', (box) => box.click()));
    } else if (kind < 95) {
      const value = random.pick(['1', '20', '300', 'max']);
      add(`speed ${value}`, (page) => page.select('#speed', value).catch(() => {}));
    } else if (kind < 98) {
      const id = random.pick(TEACHER_CONTROLS);
      add(`press ${id}`, (page) => page.$eval(`#${id}`, (control) => control.click()));
    } else {
      const query = randomQuery(random);
      add(`open ${query.slice(0, 200)}`, (page, url) => page.goto(url + query));
    }
  }
  return planned;
}

test(`${actions} random actions from seed ${seed}`, { timeout: (actions / 5 + 300) * 1000 }, async () => {
  const planned = plan(seed, actions);
  assert.ok(planned.some(({ text }) => text.startsWith('press ')), 'the run presses the teacher\'s controls');
  const { page, record } = await openPage(browser, { width: 1024, height: 768 });
  // No print dialog and no downloads: the run presses Print and Save too.
  await page.evaluateOnNewDocument(() => {
    window.print = () => {};
  });
  const session = await page.createCDPSession();
  await session.send('Browser.setDownloadBehavior', { behavior: 'deny' });
  const done = [];
  let action = '';
  try {
    await page.goto(site.url + '?lang=en');
    await waitForFrame(page, 0).catch(() => {});
    for (const { text, act } of planned) {
      action = text;
      await act(page, site.url);
      done.push(text);
    }
    // Every action of the seed's run, in its order: the run repeats.
    assert.deepEqual(done, planned.map(({ text }) => text));

    // The end: the page answers, with no error, and shows fizeau-trace's
    // picture for what its fields show.
    action = 'final check';
    await page.keyboard.press('Escape');
    await page.evaluate(() => {
      document.querySelector('dialog[open]')?.close();
      if (!document.getElementById('sheet-view').hidden) document.getElementById('sheet-back').click();
      document.activeElement?.blur?.();
    });
    await page.$eval('h1', (heading) => heading.click());
    assert.deepEqual(record.errors, []);
    const answered = await Promise.race([
      page.evaluate(() => new Promise((done) => requestAnimationFrame(() => done(true)))),
      new Promise((done) => setTimeout(() => done(false), 10000)),
    ]);
    assert.ok(answered, 'the page answers within 10 s');
    await page.waitForFunction(() => document.getElementById('seeking').hidden, { timeout: 60000 }).catch(async () => {
      await page.click('#play'); // a far frame still being reached: stop it
      await page.waitForFunction(() => document.getElementById('seeking').hidden, { timeout: 30000 });
    });
    // Paused where it is (English, to read the button), in a window where
    // the views show their own pixels.
    await page.setViewport({ width: 1024, height: 768 });
    await page.evaluate(() => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done))));
    await page.select('#lang', 'en');
    if (await page.$eval('#play', (button) => button.textContent) === 'Pause') await page.click('#play');
    const value = (id) => page.$eval(`#${id}`, (input) => input.getAttribute('aria-valuenow'));
    const [molecules, frameSpeed, waterSpeed] = [Number(await value('molecules')), Number(await value('frame-speed')),
      Number(await value('water-speed'))];
    // With a wavelength the refractive index is real water's there, and dispersive molecules count.
    const wavelength = Number(await value('wavelength') ?? 0);
    const refractiveIndex = wavelength ? undefined : await value('refractive-index');
    const relativistic = await page.$eval('#relativistic', (box) => box.checked);
    const dispersive = wavelength !== 0 && await page.$eval('#dispersive', (box) => box.checked);
    const skipFree = await page.$eval('#skip-free', (box) => box.checked);
    // The exact views, whose pixels are the trace's.
    await page.$eval('#view-kind-exact', (radio) => radio.click());
    let frame = await shownFrame(page);
    if (molecules > 0 && !(frame <= 100000)) {
      // Too far for the trace to follow in a moment: the model starts again,
      // as a pupil starts it, by a field that changes and changes back.
      const text = await page.$eval('#water-speed', (input) => input.value);
      for (const value of ['x', text]) {
        await page.$eval('#water-speed', (input, next) => {
          input.value = next;
          input.dispatchEvent(new InputEvent('input', { inputType: 'insertFromPaste', data: next }));
        }, value);
      }
      // Seven steps of one (the step size may be anything the run chose).
      await page.select('#step-size', '1');
      for (let i = 0; i < 7; i++) await page.click('#step');
      frame = 7;
      await waitForFrame(page, frame);
    }
    if (molecules > 0) {
      const snapshot = traceSnapshot(work, { molecules, frameSpeed, waterSpeed, frame, refractiveIndex, relativistic,
        wavelength, dispersive, skipFree });
      assert.equal(compareWithSnapshot(await readCanvases(page), snapshot), null,
        `frame ${frame} of molecules ${molecules}, frame speed ${frameSpeed}, water speed ${waterSpeed}, ` +
        `n ${refractiveIndex}${relativistic ? ', relativistic' : ''}${wavelength ? `, ${wavelength} nm` : ''}` +
        `${dispersive ? ', dispersive' : ''}${skipFree ? '' : ', the window\'s model'}`);
    }
    assert.deepEqual(record.errors, []);
  } catch (error) {
    error.message = `seed ${seed}, action ${done.length + 1} (${action}): ${error.message}` +
      ` (run again with FIZEAU_RANDOM_SEED=${seed} FIZEAU_RANDOM_ACTIONS=${actions})`;
    throw error;
  } finally {
    await page.close();
  }
});
