// The page under input nobody planned, in Debian's Chromium: clicks and taps
// anywhere, keys, typed and pasted texts of every kind, the wheel, resizes,
// language and projector switches, and random addresses, for a bounded time
// from a fixed seed (FIZEAU_RANDOM_SEED, FIZEAU_RANDOM_SECONDS). At the end no
// error has occurred, the page answers, and its views are fizeau-trace's for
// the settings its fields show.
import assert from 'node:assert/strict';
import { join } from 'node:path';
import { after, before, test } from 'node:test';

import {
  closeSuite, compareWithSnapshot, openPage, openSuite, readCanvases, shownFrame, traceSnapshot, waitForFrame,
} from './browser.mjs';

const seed = Number(process.env.FIZEAU_RANDOM_SEED ?? 20);
const seconds = Number(process.env.FIZEAU_RANDOM_SECONDS ?? 45);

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
const KEYS = ['Space', 'k', 's', '.', '-', '+', '=', 'l', '?', 'Escape', 'Tab', 'Enter', 'ArrowUp', 'ArrowDown',
  'PageUp', 'PageDown', 'Home', 'End', 'Backspace', 'Delete', 'a', '1', '9', '0'];
const FIELDS = ['molecules', 'frame-speed', 'water-speed'];
const KEYS_OF_ADDRESS = ['molecules', 'frame-speed', 'water-speed', 'frame', 'paused', 'lang', 'large', 'x'];

function randomAddress(random, base) {
  const parts = [];
  for (let i = random.below(7); i > 0; i--) {
    const key = random.pick(KEYS_OF_ADDRESS);
    const value = key === 'frame' ? random.pick(['0', '1', '250', '1500', '-3', 'x', '99999999999999999999'])
      : key === 'lang' ? random.pick(['en', 'de', 'fr', 'xx', 'DE', ''])
        : random.pick(TEXTS.concat(['', '0']));
    parts.push(random.next() < 0.2 ? key : `${key}=${encodeURIComponent(value)}`);
  }
  if (random.next() < 0.1) parts.push('molecules=' + 'x'.repeat(5000));
  return base + (parts.length ? '?' + parts.join('&') : '');
}

test(`random input for ${seconds} s from seed ${seed}`, { timeout: (seconds + 240) * 1000 }, async () => {
  const random = generator(seed);
  const { page, record } = await openPage(browser, { width: 1024, height: 768 });
  let step = 0;
  let action = '';
  try {
    await page.goto(site.url + '?lang=en');
    await waitForFrame(page, 0).catch(() => {});
    const end = Date.now() + seconds * 1000;
    while (Date.now() < end) {
      step++;
      const kind = random.below(100);
      const viewport = page.viewport();
      if (kind < 25) {
        const x = random.below(viewport.width);
        const y = random.below(viewport.height);
        action = `click ${x},${y}`;
        if (random.next() < 0.3) await page.touchscreen.tap(x, y);
        else await page.mouse.click(x, y, { clickCount: 1 + random.below(2) });
      } else if (kind < 45) {
        const key = random.pick(KEYS);
        action = `key ${key}`;
        await page.keyboard.press(key);
      } else if (kind < 60) {
        const id = random.pick(FIELDS);
        const text = random.pick(TEXTS);
        action = `type ${JSON.stringify(text)} into ${id}`;
        await page.focus(`#${id}`).catch(() => {});
        await page.keyboard.type(text);
      } else if (kind < 72) {
        const id = random.pick(FIELDS);
        const text = random.pick(TEXTS) + (random.next() < 0.2 ? random.pick(TEXTS) : '');
        action = `paste ${JSON.stringify(text)} into ${id}`;
        await page.$eval(`#${id}`, (input, value) => {
          if (input.disabled) return;
          input.value = value;
          input.dispatchEvent(new InputEvent('input', { inputType: 'insertFromPaste', data: value }));
        }, text);
      } else if (kind < 78) {
        action = 'wheel';
        await page.mouse.move(random.below(viewport.width), random.below(viewport.height));
        await page.mouse.wheel({ deltaY: random.below(800) - 400 });
      } else if (kind < 84) {
        const width = random.pick([320, 390, 568, 844, 1024, 1366, 1920, 2560, 3840]);
        const height = random.pick([320, 568, 768, 1080, 2160]);
        action = `resize ${width}x${height}`;
        await page.setViewport({ width, height });
      } else if (kind < 89) {
        const language = random.pick(['en', 'de', 'fr']);
        action = `language ${language}`;
        await page.select('#lang', language);
      } else if (kind < 93) {
        action = 'large';
        await page.$eval('#large', (box) => box.click());
      } else if (kind < 97) {
        const value = random.pick(['1', '20', '300', 'max']);
        action = `speed ${value}`;
        await page.select('#speed', value).catch(() => {});
      } else {
        const address = randomAddress(random, site.url);
        action = `open ${address.slice(0, 200)}`;
        await page.goto(address);
      }
    }

    // The end: the page answers, with no error, and shows fizeau-trace's
    // picture for what its fields show.
    action = 'final check';
    await page.keyboard.press('Escape');
    await page.evaluate(() => document.activeElement?.blur?.());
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
    // Paused where it is (English, to read the button).
    await page.select('#lang', 'en');
    if (await page.$eval('#play', (button) => button.textContent) === 'Pause') await page.click('#play');
    const settings = await page.$$eval('input[data-field]', (inputs) => inputs.map((input) => Number(input.getAttribute('aria-valuenow'))));
    const [molecules, frameSpeed, waterSpeed] = settings;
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
      const snapshot = traceSnapshot(work, { molecules, frameSpeed, waterSpeed, frame });
      assert.equal(compareWithSnapshot(await readCanvases(page), snapshot), null,
        `frame ${frame} of molecules ${molecules}, frame speed ${frameSpeed}, water speed ${waterSpeed}`);
    }
    assert.deepEqual(record.errors, []);
  } catch (error) {
    error.message = `seed ${seed}, step ${step} (${action}): ${error.message}` +
      ` (run again with FIZEAU_RANDOM_SEED=${seed} FIZEAU_RANDOM_SECONDS=${seconds})`;
    throw error;
  } finally {
    await page.close();
  }
});
