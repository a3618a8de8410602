// What Fizeau saw, in Debian's Chromium: the table fringe-shifts holds the
// fringes' formula N = 4 L n² k v / (λ c) (twice that on reversing) for
// Fizeau's own numbers and three other sets of L, v and λ; the flow started,
// reversed and stopped from the keyboard moves the eyepiece's fringes by the
// shift of the prediction chosen and says so; the model's k comes from a
// measurement of the model and is fizeau-trace's; with a wavelength and
// dispersive molecules the page's measurement is fizeau-trace's CSV; the new
// parts' texts are strings of every language and axe finds nothing in them.
// One page for all but the measurement's CSV.
import assert from 'node:assert/strict';
import { mkdtempSync, readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { join } from 'node:path';
import { after, before, describe, test } from 'node:test';

import {
  catchDownloads, closeSuite, measureDone, measureLayer, openPage, openScene, openSheet, openSuite, pasteInto, traceMeasure,
} from './browser.mjs';
import { LANGUAGES, pageTexts, readStrings, squeeze, stringsPattern } from './strings.mjs';

const require = createRequire(import.meta.url);
const axeSource = readFileSync(require.resolve('axe-core/axe.min.js'), 'utf8');
const strings = readStrings();
const C = 299792458;

let site;
let browser;
let work;

before(async () => {
  ({ site, browser, work } = await openSuite('fizeau-fringes-test-'));
});

after(() => closeSuite({ site, browser, work }));

// A number as the page writes it (either decimal mark).
const number = (text) => Number(text.replace(',', '.'));

// The table fringe-shifts: { caption, rows: { prediction: { words, k, shift } } }.
function readTable(page) {
  return page.$eval('#fringe-shifts', (table) => ({
    caption: table.caption.textContent,
    rows: Object.fromEntries(Array.from(table.tBodies[0].rows, (row) => [row.dataset.prediction,
      { words: row.cells[0].textContent, k: row.cells[1].textContent, shift: row.cells[2].textContent }])),
  }));
}

// Types `text` into field `id` as a paste does, and waits until the
// table's caption has changed from what it said.
async function setField(page, id, text) {
  const before = await page.$eval('#fringe-caption', (caption) => caption.textContent);
  await pasteInto(page, id, text);
  await page.waitForFunction((was) => document.getElementById('fringe-caption').textContent !== was, {}, before);
}

// The eyepiece's fringes once they stand: their shift in fringes (NaN while they move).
async function standingShift(page) {
  await page.waitForFunction(() => document.getElementById('fringe-view').dataset.shift !== undefined);
  return page.$eval('#fringe-view', (canvas) => Number(canvas.dataset.shift));
}

// The shift on reversing by the formula, from the table's own n and k:
// 2 · 4 L n² k v / (λ c), λ in nm; and the room its rounding leaves (n and
// k to four decimals, the shift to three).
function formula(length, speed, wavelength, n, k) {
  const shift = (2 * 4 * length * n * n * k * speed) / (wavelength * 1e-9 * C);
  return { shift, room: 0.0006 + 3e-4 * shift };
}

// The caption's n: "… real water has n = 1.3356 there."
const captionN = (caption) => number(caption.match(/n = ([0-9.,]+)/u)[1]);

describe('Fizeau\'s fringes', { skip: !measureLayer && 'the source has no measurement layer' }, () => {
  let page;
  let record;
  before(async () => {
    ({ page, record } = await openPage(browser, { width: 1280, height: 900 }));
    await openScene(page, site, 'lang=en&paused', 0);
    await page.waitForFunction(() => document.querySelector('#fringe-shifts td').textContent !== '');
  });
  after(async () => page.close());

  test('the table gives Fizeau\'s shifts by default and holds the formula at three other sets', async () => {
    const fizeau = await readTable(page);
    assert.match(fizeau.caption, /L = 1\.487 m each, water at v = 7\.059 m\/s, light of λ = 526 nm/u);
    const { rows } = fizeau;
    assert.ok(Math.abs(number(rows.fresnel.shift) - 0.41) <= 0.01, rows.fresnel.shift);
    assert.ok(Math.abs(number(rows.fullDrag.shift) - 0.95) <= 0.01, rows.fullDrag.shift);
    assert.equal(rows.observed.shift, '0.46');
    assert.equal(rows.model.shift, '\u2013');
    const n = captionN(fizeau.caption);
    assert.ok(Math.abs(n - 1.3356) < 1e-4, String(n));

    const sets = [
      { length: '3', speed: '2,5', wavelength: '450', values: [3, 2.5, 450] },
      { length: '0.75', speed: '12', wavelength: '700', values: [0.75, 12, 700] },
      { length: '10', speed: '20', wavelength: '380', values: [10, 20, 380] },
    ];
    for (const set of sets) {
      await setField(page, 'fringe-length', set.length);
      await setField(page, 'fringe-speed', set.speed);
      await setField(page, 'fringe-wavelength', set.wavelength);
      const table = await readTable(page);
      const [length, speed, wavelength] = set.values;
      assert.match(table.caption, new RegExp(`λ = ${wavelength} nm`, 'u'));
      const index = captionN(table.caption);
      assert.equal(table.rows.fullDrag.k, '1.0000');
      assert.ok(Math.abs(number(table.rows.fresnel.k) - (1 - 1 / (index * index))) < 2e-4, table.rows.fresnel.k);
      // Lorentz's term adds to Fresnel's: the shorter the wavelength, the more.
      assert.ok(number(table.rows.lorentz.k) > number(table.rows.fresnel.k));
      for (const name of ['fullDrag', 'fresnel', 'lorentz']) {
        const { shift, room } = formula(length, speed, wavelength, index, number(table.rows[name].k));
        assert.ok(Math.abs(number(table.rows[name].shift) - shift) <= room,
          `${name} at ${set.values}: ${table.rows[name].shift}, by the formula ${shift}`);
      }
      // Not the apparatus's own tubes and water: nothing observed.
      assert.doesNotMatch(table.rows.observed.shift, /[0-9]/u);
    }
    // A text that is no number leaves the last one, and the page says so beside the field.
    await pasteInto(page, 'fringe-length', 'abc');
    assert.equal(await page.$eval('#fringe-length-uses', (note) => note.hidden ? '' : note.textContent),
      'The fringes use 10.');
    // Michelson and Morley's second series: their tubes, water and the shift from their reduced one.
    await page.select('#fringe-apparatus', '2');
    await page.waitForFunction(() => /L = 3\.0755 m/u.test(document.getElementById('fringe-caption').textContent));
    const mm = await readTable(page);
    assert.equal(mm.rows.observed.shift, '0.865');
    assert.match(await page.$eval('#fringe-sources', (list) => list.textContent), /reduced to 10 m .* 0\.1838/u);
    await page.select('#fringe-apparatus', '0');
    await page.waitForFunction(() => /λ = 526 nm/u.test(document.getElementById('fringe-caption').textContent));
    assert.deepEqual(record.errors, []);
  });

  test('the flow, by keyboard: the fringes move by N, by 2N on reversing, back on stopping, and the page says so', async () => {
    const lorentz = number((await readTable(page)).rows.lorentz.shift);
    assert.equal(await page.$eval('#fringe-prediction', (select) => select.value), 'lorentz');
    assert.equal(await standingShift(page), 0);
    assert.equal(await page.$eval('#fringe-reverse', (button) => button.disabled), true);
    await page.focus('#fringe-flow');
    await page.keyboard.press('Enter');
    const forward = await standingShift(page);
    assert.ok(Math.abs(2 * forward - lorentz) < 0.0011, `${forward} against ${lorentz} on reversing`);
    assert.equal(await page.$eval('#fringe-flow', (button) => button.getAttribute('aria-pressed')), 'true');
    assert.equal(await page.$eval('#apparatus', (svg) => svg.dataset.flow), '1');
    assert.match(await page.$eval('#fringe-message', (m) => m.textContent), /The water flows: the fringes move by 0\.2/u);
    assert.match(await page.$eval('#fringe-view', (c) => c.getAttribute('aria-label')), /to the right of the cross-hair/u);
    await page.focus('#fringe-reverse');
    await page.keyboard.press('Space');
    const backward = await standingShift(page);
    assert.equal(backward, -forward);
    assert.match(await page.$eval('#fringe-message', (m) => m.textContent), /reversed: the fringes move by 0\.4/u);
    assert.match(await page.$eval('#apparatus-desc', (d) => d.textContent), /current is reversed/u);
    // Another prediction moves them to its own place.
    await page.select('#fringe-prediction', 'fullDrag');
    const full = number((await readTable(page)).rows.fullDrag.shift);
    assert.ok(Math.abs(-2 * (await standingShift(page)) - full) < 0.0011);
    await page.select('#fringe-prediction', 'lorentz');
    await standingShift(page);
    await page.focus('#fringe-flow');
    await page.keyboard.press('Enter');
    assert.equal(await standingShift(page), 0);
    assert.equal(await page.$eval('#apparatus', (svg) => svg.dataset.flow), '0');
    assert.deepEqual(record.errors, []);
  });

  test('the model as measured: fizeau-trace\'s pair estimate of dispersive molecules, Lorentz\'s within 1 %', async () => {
    await page.click('#fringe-measure');
    await page.waitForFunction(() => /^[0-9]/u.test(document.querySelector('#fringe-shifts tr[data-prediction="model"] td:nth-child(2)').textContent),
      { timeout: 120000 });
    const { rows, caption } = await readTable(page);
    const k = number(rows.model.k);
    assert.ok(Math.abs(k / number(rows.lorentz.k) - 1) < 0.01, `${k} against ${rows.lorentz.k}`);
    // The views' pair estimates of the command line's measurement (the
    // page's step, skip-free), averaged.
    const csv = traceMeasure(['--csv', '--molecules', '4', '--frame-speed', '0', '--water-speeds', '1',
      '--wavelength', '526', '--dispersive', '--skip-free']).trim().split('\n');
    const names = csv[0].split(',');
    const pairs = csv.slice(1).map((line) => Number(line.split(',')[names.indexOf('pair_coefficient')]));
    assert.equal(rows.model.k, ((pairs[0] + pairs[2]) / 2).toFixed(4));
    const { shift, room } = formula(1.487, 7.059, 526, captionN(caption), k);
    assert.ok(Math.abs(number(rows.model.shift) - shift) <= room);
    assert.match(rows.model.words, /4 molecules, Galilean and dispersive, light of 526 nm, water at 1 % of c/u);
    // The fringes can move by it too.
    await page.select('#fringe-prediction', 'model');
    await page.click('#fringe-flow');
    assert.ok(Math.abs(2 * (await standingShift(page)) - number(rows.model.shift)) < 0.0011);
    await page.click('#fringe-flow');
    await standingShift(page);
    assert.deepEqual(record.errors, []);
  });

  test('every text of the new parts is a string of each language, and axe finds nothing in them', async () => {
    await pasteInto(page, 'wavelength', '589');
    await page.click('#dispersive');
    await page.click('#fringe-flow');
    await standingShift(page);
    const missing = [];
    // The page's language last: choosing the language it has changes nothing.
    for (const language of [...LANGUAGES.filter((code) => code !== 'en'), 'en']) {
      await page.select('#lang', language);
      await page.waitForFunction((code) => document.documentElement.lang === code, {}, language);
      const pattern = stringsPattern(strings[language]);
      const marked = await page.evaluate(() => document.documentElement.lang);
      for (const { text, lang } of await page.evaluate(pageTexts)) {
        if (lang === marked && !pattern.test(squeeze(text))) missing.push(`${language}: "${text}"`);
      }
    }
    assert.deepEqual(missing, []);
    await page.select('#lang', 'en');
    await page.addScriptTag({ content: axeSource });
    const violations = await page.evaluate(() => window.axe.run({ include: [['#fringes'], ['.inputs']] }, {
      runOnly: { type: 'tag', values: ['wcag2a', 'wcag2aa', 'wcag21a', 'wcag21aa', 'wcag22aa', 'best-practice'] },
      rules: { 'target-size': { enabled: true } },
    }).then((r) => r.violations.map((v) => `${v.id}: ${v.nodes.map((n) => n.target.join(' ')).join(', ')}`)));
    assert.deepEqual(violations, []);
    assert.deepEqual(record.errors, []);
  });
});

describe('a wavelength and dispersive molecules', { skip: !measureLayer && 'the source has no measurement layer' }, () => {
  test('n is real water\'s, the address names them, and the measurement is fizeau-trace\'s CSV', async () => {
    const { page, record } = await openPage(browser, { width: 1280, height: 900 });
    const dir = mkdtempSync(join(work, 'download-'));
    const downloaded = await catchDownloads(page, dir);
    await openScene(page, site, 'lang=en&water-speed=10&paused', 0);
    // No wavelength: dispersive molecules wait for one.
    assert.equal(await page.$eval('#dispersive', (box) => box.disabled), true);
    assert.equal(await page.$eval('#dispersive-needs', (note) => note.hidden), false);
    await page.focus('#wavelength');
    await page.keyboard.press('ArrowUp'); // from none to sodium's 589 nm
    await page.waitForFunction(() => document.getElementById('wavelength').value === '589');
    assert.equal(await page.$eval('#refractive-index', (input) => input.value), '1.3334');
    assert.equal(await page.$eval('#refractive-index', (input) => input.readOnly), true);
    assert.match(await page.$eval('#wavelength-water', (note) => note.textContent),
      /n = 1\.3334; Fresnel’s coefficient 1 − 1\/n² = 0\.4375, with Lorentz’s dispersion term 0\.4513/u);
    await page.click('#dispersive');
    await page.waitForFunction(() => /wavelength=589&.*dispersive/u.test(location.search));
    assert.equal(new URL(page.url()).searchParams.has('n'), false);

    await page.click('#measure');
    await measureDone(page);
    assert.match(await page.$eval('#measure-caption', (c) => c.textContent),
      /n = 1\.3334: .*Light of 589 nm in real water, dispersive molecules\. .*0\.4375.*With Lorentz’s dispersion term: 0\.4513\./u);
    await page.click('#download-data');
    const name = await downloaded();
    assert.equal(name, 'fizeau-m4-f0-w10-589nm-dispersive.csv');
    assert.equal(readFileSync(join(dir, name), 'utf8'), traceMeasure(['--csv', '--molecules', '4', '--frame-speed', '0',
      '--water-speeds', '10', '--wavelength', '589', '--dispersive', '--skip-free']));

    // The answer key takes that measurement (its n is the wavelength's), and
    // its last question is Fizeau's own apparatus, answered by the module.
    await openSheet(page, 'answer-key', 'answers');
    const sheet = await page.$eval('#sheet', (article) => article.textContent);
    assert.match(sheet, /Fizeau’s own experiment/u);
    assert.match(sheet, /L = 1\.487 m long each, his water flowed at v = 7\.059 m\/s/u);
    assert.match(sheet, /\(a\) 2N = 0\.950\. \(b\) k = 0\.4394, 2N = 0\.417\./u);
    await page.click('#sheet-back');

    // The address opens the same scene; emptying the wavelength gives n back.
    await openScene(page, site, 'lang=en&wavelength=450&paused', 0);
    assert.equal(await page.$eval('#refractive-index', (input) => input.value), '1.3396');
    await page.$eval('#wavelength', (input) => {
      input.value = '';
      input.dispatchEvent(new InputEvent('input', { inputType: 'deleteContentBackward' }));
    });
    await page.waitForFunction(() => document.getElementById('refractive-index').value === '1.5');
    assert.equal(await page.$eval('#refractive-index', (input) => input.readOnly), false);
    assert.equal(new URL(page.url()).searchParams.has('wavelength'), false);
    assert.deepEqual(record.errors, []);
    await page.close();
  });
});
