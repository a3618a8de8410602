// The page as a physics lesson, in Debian's Chromium: the refractive index
// and relativistic molecules as fields and address words, the pictures, the
// position graph, the readouts under the close-ups, the drag coefficients and
// the CSV all equal fizeau-trace's for the same settings; the explanation's
// numbers follow n as it is changed, in every language (texts.test.mjs holds
// them at every setting); the measurement's pictures grow with
// their width, their texts as large as the page's and apart; the table reads
// on a phone without scrolling sideways.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { mkdtempSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import { after, before, describe, test } from 'node:test';

import {
  catchDownloads, closeSuite, compareWithSnapshot, measureDone, measureLayer, openPage, openExactScene, openSuite,
  pasteInto, readCanvases, shownFrame, tableRows, traceSnapshot, traceTool,
} from './browser.mjs';
import { LANGUAGES, readStrings } from './strings.mjs';

const strings = readStrings();

let site;
let browser;
let work;

before(async () => {
  ({ site, browser, work } = await openSuite('fizeau-lesson-test-'));
});

after(() => closeSuite({ site, browser, work }));

// What fizeau-trace prints for these arguments.
function trace(args) {
  const run = spawnSync(traceTool, args, { encoding: 'utf8', maxBuffer: 1 << 26 });
  assert.equal(run.status, 0, run.stderr);
  return run.stdout;
}

// A number as the page writes it in `language`, rounded to `decimals`.
const inLanguage = (language, value, decimals) => {
  const text = value.toFixed(decimals);
  return (Number(text) === 0 ? (0).toFixed(decimals) : text).replace('.', strings[language].decimalMark);
};

describe('the refractive index and the kind of molecules', () => {
  let page;
  before(async () => {
    ({ page } = await openPage(browser, { width: 1280, height: 900 }));
  });
  after(async () => page.close());

  const state = () => page.evaluate(() => ({
    text: document.getElementById('refractive-index').value,
    now: document.getElementById('refractive-index').getAttribute('aria-valuenow'),
    uses: document.getElementById('refractive-index-uses').hidden ? null
      : document.getElementById('refractive-index-uses').textContent,
    frame: document.getElementById('frame').textContent,
    url: location.search,
  }));

  // Each case from n = 1.5 at step 12: what is done to the field, then the
  // text it shows, the value the model takes and what the page says beside it.
  const cases = [
    { name: 'a comma is the decimal mark too', paste: '1,333', text: '1,333', now: '1.333', uses: null, word: 'n=1.333' },
    { name: 'a fourth decimal is refused: the value stays', paste: '1.3335', text: '1.3335', now: '1.5',
      uses: 'The model uses 1.5.', word: null },
    { name: 'letters are refused: the value stays', paste: 'abc', text: 'abc', now: '1.5', uses: 'The model uses 1.5.',
      word: null },
    { name: 'beyond 3 counts as 3, and is set on leaving', paste: '7.25', text: '7.25', now: '3', uses: 'The model uses 3.',
      word: 'n=3', left: '3' },
    { name: 'below 1 counts as 1 (no hold)', paste: '0.5', text: '0.5', now: '1', uses: 'The model uses 1.', word: 'n=1',
      left: '1' },
    { name: 'the arrow key steps by 0.001', key: 'ArrowUp', text: '1.501', now: '1.501', uses: null, word: 'n=1.501' },
  ];
  for (const c of cases) {
    test(`${c.name}: "${c.paste ?? c.key}"`, async () => {
      await openExactScene(page, site, 'lang=en&frame=12&paused', 12);
      await page.focus('#refractive-index');
      if (c.paste !== undefined) {
        await pasteInto(page, 'refractive-index', c.paste);
      } else {
        await page.keyboard.press(c.key);
      }
      const got = await state();
      assert.deepEqual({ text: got.text, now: got.now, uses: got.uses }, { text: c.text, now: c.now, uses: c.uses });
      // Every new text restarts the scene, as in the window's fields.
      assert.equal(got.frame, '0');
      if (c.word === null) {
        assert.doesNotMatch(got.url, /[?&]n=/);
      } else {
        assert.match(got.url, new RegExp(`[?&]${c.word.replace('.', '\\.')}&`));
      }
      if (c.left !== undefined) {
        await page.keyboard.press('Tab');
        assert.equal((await state()).text, c.left);
      }
    });
  }

  test('relativistic molecules: the box, the address word, the note beside Frame Speed, the message', async () => {
    await openExactScene(page, site, 'lang=en&frame=12&paused', 12);
    assert.equal(await page.$eval('#frame-speed-relativistic', (note) => note.hidden), true);
    await page.click('#relativistic');
    assert.equal(await shownFrame(page), 0);
    assert.equal(await page.$eval('#frame-speed-relativistic', (note) => note.hidden), false);
    assert.match(await page.$eval('#frame-speed', (input) => input.getAttribute('aria-describedby')), /frame-speed-relativistic/);
    assert.equal(await page.$eval('#message', (message) => message.textContent), 'Relativistic molecules: on. Paused at step 0.');
    assert.match(page.url(), /&relativistic(&|$)/);
    // The link reopens it, with n as typed with a comma.
    await openExactScene(page, site, 'relativistic&n=2,4&lang=de&paused');
    assert.deepEqual(await page.evaluate(() => [document.getElementById('relativistic').checked,
      document.getElementById('refractive-index').value]), [true, '2,4']);
    assert.match(page.url(), /[?&]n=2\.4&lang=de&relativistic&view-kind=exact&frame=0&paused$/);
    await page.click('#relativistic');
    assert.doesNotMatch(page.url(), /relativistic/);
  });

  // Scenes of both kinds and several n, far into the run: the page's views are the trace's.
  for (const scene of [
    { molecules: 4, frameSpeed: 0, waterSpeed: 40, frame: 1234, refractiveIndex: '1.333' },
    { molecules: 3, frameSpeed: 20, waterSpeed: 60, frame: 2500, refractiveIndex: '1' },
    { molecules: 7, frameSpeed: 50, waterSpeed: 90, frame: 2000, refractiveIndex: '2.4', relativistic: true },
    { molecules: 99, frameSpeed: 0, waterSpeed: 99, frame: 800, refractiveIndex: '3', relativistic: true },
  ]) {
    test(`views: m${scene.molecules} f${scene.frameSpeed} w${scene.waterSpeed} n ${scene.refractiveIndex}` +
      `${scene.relativistic ? ' relativistic' : ''} at step ${scene.frame} are fizeau-trace's`, async () => {
      await openExactScene(page, site, `molecules=${scene.molecules}&frame-speed=${scene.frameSpeed}&water-speed=${scene.waterSpeed}` +
        `&n=${scene.refractiveIndex}${scene.relativistic ? '&relativistic' : ''}&frame=${scene.frame}&paused`, scene.frame);
      assert.equal(compareWithSnapshot(await readCanvases(page), traceSnapshot(work, scene)), null);
    });
  }
});

describe('the followed photons', () => {
  // The trace's rows of frames 0..last: { time, positions (unwrapped round
  // the ring as the page unwraps them), phases }.
  function traceRows(args, last) {
    const lines = trace([...args, '--frames', String(last + 1)]).trim().split('\n');
    const header = lines[0].split(',');
    const column = (name) => header.indexOf(name);
    const turns = [0, 0, 0, 0];
    let previous = null;
    return lines.slice(1).map((line) => {
      const f = line.split(',');
      const positions = [1, 2, 3, 4].map((track, i) => {
        const at = Number(f[column(`PhotonPos${track}`)]);
        if (previous !== null) {
          const move = at - previous[i];
          turns[i] += move > 459 ? -1 : move < -459 ? 1 : 0;
        }
        return at;
      });
      previous = positions;
      return { time: Number(f[column('SimTime')]), positions: positions.map((at, i) => at + turns[i] * 918),
        phases: [1, 2, 3, 4].map((track) => Number(f[column(`CyclePhase${track}`)])) };
    });
  }

  for (const scene of [
    { name: 'n 1.333, 4 molecules, far enough that the record is thinned', query: 'molecules=4&water-speed=40&n=1.333',
      args: ['--molecules', '4', '--water-speed', '40', '--refractive-index', '1.333', '--skip-free'], n: 1.333, molecules: 4,
      beta: 0,
      frame: 5000, tracks: [2, 3] },
    { name: 'relativistic, n 2.4, 9 molecules at 90 %', query: 'molecules=9&water-speed=90&n=2.4&relativistic',
      args: ['--molecules', '9', '--water-speed', '90', '--refractive-index', '2.4', '--relativistic', '--skip-free'], n: 2.4,
      molecules: 9,
      beta: 0.9, frame: 1500, tracks: [1, 4] },
  ]) {
    test(`${scene.name}: the graph's points, held share and mean speed are the trace's`, async () => {
      const { page } = await openPage(browser, { width: 1280, height: 900 });
      await openExactScene(page, site, `${scene.query}&lang=de&frame=${scene.frame}&paused`, scene.frame);
      await page.click(`#closeup-upper-track-${scene.tracks[0]}`);
      await page.click(`#closeup-lower-track-${scene.tracks[1]}`);
      const shown = await page.evaluate(() => fizeauTest.graphShown());
      const rows = traceRows(scene.args, scene.frame);
      assert.deepEqual(shown.map((line) => line.track), scene.tracks);
      // The hold of one molecule (frame speed 0): (n - 1) / N time units, stretched by 1/(1 - beta^2) when relativistic.
      const delay = ((scene.n - 1) / scene.molecules) / (1 - scene.beta ** 2);
      for (const { track, stride, points, mean } of shown) {
        const i = track - 1;
        assert.equal(points.length / 2, Math.floor(scene.frame / stride) + 1, `track ${track}: a point every ${stride} steps`);
        for (let k = 0; k < points.length / 2; k++) {
          const row = rows[k * stride];
          // (The trace prints the model's 80-bit reals with 21 digits: read as
          // doubles, they may stand one double away from the module's.)
          assert.ok(Math.abs(points[2 * k] - row.time) <= 1e-12, `track ${track}, point ${k}: time`);
          assert.ok(Math.abs(points[2 * k + 1] - row.positions[i]) <= 1e-9,
            `track ${track}, point ${k} (frame ${k * stride}): position ${points[2 * k + 1]}, trace ${row.positions[i]}`);
        }
        if (scene.frame === 5000) assert.ok(stride > 1, 'the record is thinned');
        // The readout under the close-up, from the trace: frames held and the mean speed.
        const held = rows.filter((row) => row.phases[i] < delay || row.phases[i] < 0.0003).length / rows.length;
        const meanSpeed = (rows.at(-1).positions[i] - rows[0].positions[i]) / (scene.frame * 0.0003) / 918;
        assert.equal(mean, inLanguage('de', meanSpeed, 4));
        const readout = await page.$eval(`#closeup-${track <= 2 ? 'upper' : 'lower'}-followed`, (e) => e.textContent);
        assert.equal(readout, strings.de.followed.replace('{track}', track).replace('{held}', inLanguage('de', 100 * held, 1))
          .replace('{mean}', mean));
      }
      // The graph starts again with the scene.
      await page.click('#restart');
      const again = await page.evaluate(() => fizeauTest.graphShown().map((line) => line.points.length));
      assert.deepEqual(again, []);
      await page.select('#step-size', '10');
      await page.click('#step');
      assert.deepEqual(await page.evaluate(() => fizeauTest.graphShown().map((line) => line.points.length)), [22, 22]);
      await page.close();
    });
  }
});

describe('the explanation', () => {
  // The numbers the explanation shows for n, as the test computes them.
  const expected = (n, water) => {
    const beta = water / 100;
    return {
      still: 1 / n, held: (100 * (n - 1)) / n, holds: (n - 1) / n, flights: (n - 1) / n ** 2, fresnel: 1 - 1 / n ** 2,
      // Light against the water, along its way.
      galilean: 1 / (1 / (1 + beta) + n - 1) - beta, fresnelSpeed: 1 / n - beta * (1 - 1 / n ** 2),
      einstein: (1 / n - beta) / (1 - beta / n),
    };
  };

  test('its numbers follow n and the water speed, in every language, as they are changed', async () => {
    const { page, record } = await openPage(browser, { width: 1280, height: 900 });
    const text = (id) => page.$eval(`#${id}`, (e) => e.textContent.replace(/\s+/g, ' '));
    for (const language of LANGUAGES) {
      await openExactScene(page, site, `lang=${language}&water-speed=90&paused`);
      for (const [typed, n] of [[null, 1.5], ['1,333', 1.333], ['2', 2], ['1', 1]]) {
        if (typed !== null) await pasteInto(page, 'refractive-index', typed);
        const e = expected(n, 90);
        const number = (value, decimals = 3) => inLanguage(language, value, decimals);
        const still = await text('explain-still-numbers');
        assert.ok(still.includes(number(e.still)) && still.includes(number(e.held, 1)), `${language} n ${n}: ${still}`);
        const moving = await text('explain-moving-numbers');
        // At n = 1 nothing holds light: no shares, k = 0.
        const shares = n === 1 ? [] : [e.holds, e.flights, e.fresnel, (n - 1) / n ** 3, (n * n - 1) / n ** 3];
        for (const value of shares) {
          assert.ok(moving.includes(number(value)), `${language} n ${n}: ${number(value)} in ${moving}`);
        }
        assert.equal(moving.includes(strings[language]['explain.movingVacuum'].replace(/<[^>]*>/g, '').replace(/\s+/g, ' ')), n === 1);
        const kinds = await text('explain-kinds-numbers');
        for (const value of [e.galilean, e.fresnelSpeed, e.einstein]) {
          assert.ok(kinds.includes(number(value)), `${language} n ${n}: ${number(value)} in ${kinds}`);
        }
        // At n = 1.5, 90 %: +0.074 c, Fresnel +0.167 c, Einstein's sum -0.583 c, said to run backwards.
        assert.equal(kinds.includes(strings[language]['explain.backwards'].replace(/\s+/g, ' ')), e.einstein < -0.0005);
      }
      const history = await text('explain-history-text');
      for (const value of ['1.333', '0.437', '0.434', '0.02']) {
        assert.ok(history.includes(value.replace('.', strings[language].decimalMark)), `${language}: ${value} in ${history}`);
      }
      // Each historical measurement with its source as published.
      const sources = await page.$$eval('#history-table tbody tr', (rows) => rows.map((row) => ({
        cite: row.querySelector('cite')?.textContent, lang: row.querySelector('cite')?.lang,
        href: row.querySelector('a')?.getAttribute('href') })));
      assert.equal(sources.length, 2);
      assert.match(sources[0].cite, /^A\. A\. Michelson and E\. W\. Morley \(1886\), .*American Journal of Science/);
      assert.match(sources[1].cite, /^H\. Fizeau \(1851\)/);
      assert.ok(sources.every((source) => source.lang === 'en' && /^https?:\/\//.test(source.href)));
    }
    // The Water Speed set now is the one the explanation speaks of.
    await pasteInto(page, 'water-speed', '40');
    assert.match(await text('explain-kinds-numbers'), /40/);
    assert.deepEqual(record.errors, []);
    await page.close();
  });
});

// The report's coefficient lines of one water speed: { tracks, pairs, sum } as texts ('-' where none).
function reportCoefficients(report) {
  const cells = (line) => line?.trim().split(/\s+/).slice(4);
  const lines = report.split('\n');
  const pairs = lines.find((line) => line.includes('k of the pairs')).match(/upper view (\S+), lower view (\S+);/);
  return { tracks: cells(lines.find((line) => line.includes('k of the tracks'))).map((text) => text),
    pairs: [pairs[1], pairs[2]], sum: lines.find((line) => line.includes('k of the sum'))?.trim().split(/\s+/).slice(4) };
}

describe('the drag measured', { skip: !measureLayer && 'the source has no measurement layer' }, () => {
  for (const c of [
    { name: 'real water, Galilean, 10 %', query: 'molecules=4&water-speed=10&n=1.333', file: 'fizeau-m4-f0-w10-n1.333.csv',
      args: ['--molecules', '4', '--frame-speed', '0', '--water-speeds', '10', '--refractive-index', '1.333', '--skip-free'] },
    { name: 'relativistic, n 2.4, frame speed 50, 40 %', query: 'molecules=7&frame-speed=50&water-speed=40&n=2.4&relativistic',
      file: 'fizeau-m7-f50-w40-n2.4-relativistic.csv',
      args: ['--molecules', '7', '--frame-speed', '50', '--water-speeds', '40', '--refractive-index', '2.4', '--relativistic',
        '--skip-free'] },
  ]) {
    test(`${c.name}: the drag coefficients are the report's, the CSV is the command line's`, async () => {
      const { page, record } = await openPage(browser, { width: 1280, height: 900 });
      const dir = mkdtempSync(join(work, 'download-'));
      const downloaded = await catchDownloads(page, dir);
      await openExactScene(page, site, `${c.query}&lang=en&paused`);
      await page.click('#measure');
      await measureDone(page);
      const report = reportCoefficients(trace(['--measure', ...c.args]));
      const rows = await tableRows(page);
      const dash = (text) => (text === '-' ? '\u2013' : text);
      const relativistic = c.args.includes('--relativistic');
      assert.deepEqual(rows.map((cells) => cells[10]), report.tracks.map(dash));
      assert.deepEqual(rows.map((cells) => cells[11]), [0, 0, 1, 1].map((view) => dash(report.pairs[view])));
      assert.deepEqual(rows.map((cells) => cells.length), [1, 2, 3, 4].map(() => (relativistic ? 13 : 12)));
      if (relativistic) assert.deepEqual(rows.map((cells) => cells[12]), report.sum.map(dash));
      assert.match(await page.$eval('#measure-caption', (e) => e.textContent), /Fresnel's coefficient 1 − 1\/n² = 0\.\d{6}\.$/);
      await page.click('#download-data');
      const name = await downloaded();
      assert.equal(name, c.file);
      assert.equal(readFileSync(join(dir, name), 'utf8'), trace(['--measure', '--csv', ...c.args]));
      assert.deepEqual(record.errors, []);
      await page.close();
    });
  }

  test('the plot\'s curves are the measurement layer\'s predictions, as the command line\'s CSV gives them', async () => {
    const { page } = await openPage(browser);
    await openExactScene(page, site, 'molecules=4&lang=en&paused');
    for (const n of ['1.333', '1.5', '2.4']) {
      const csv = trace(['--measure', '--csv', '--molecules', '4', '--water-speeds', '10,50,90', '--refractive-index', n])
        .trim().split('\n');
      const names = csv[0].split(',');
      for (const line of csv.slice(1)) {
        const row = Object.fromEntries(line.split(',').map((cell, i) => [names[i], cell]));
        // Light along x, the water toward -x in the upper view (tracks 1, 2), toward +x in the lower.
        const sense = row.light_direction === '+x' ? 1 : -1;
        const water = (Number(row.track) <= 2 ? -1 : 1) * Number(row.water_speed) / 100;
        // The speed at one water speed, and the plot's curve (light toward +x, with the water or against
        // it) at 0, 10, ..., 90 %, turned to the track's own light.
        const predictions = await page.evaluate((s, w, k) => ['fresnel', 'relativistic'].map((name) => [
          fizeauTest.predictedOverC(name, s, w, k),
          s * fizeauTest.predictionCurve(name, Math.sign(s * w), k, 0.9, 9)[Math.round(Math.abs(w) * 10)]]),
        sense, water, Math.round(Number(n) * 1000));
        for (const [column, [speed, curve]] of [['fresnel_over_c', predictions[0]], ['relativistic_over_c', predictions[1]]]) {
          for (const value of [speed, curve]) {
            assert.ok(Math.abs(value - Number(row[column])) <= 1e-11, // the CSV gives 12 significant digits
              `n ${n}, ${row.water_speed} %, track ${row.track}: ${column} ${row[column]}, the module ${value}`);
          }
        }
      }
    }
    await page.close();
  });

  test('the switch shows only the rows without skips or ambiguity, and says how many it hides', async () => {
    const { page } = await openPage(browser, { width: 1280, height: 900 });
    // (The window's model, whose snap skips.)
    await openExactScene(page, site, 'molecules=4&water-speed=90&n=1.333&relativistic&lang=en&paused&window-model');
    await page.click('#measure');
    await measureDone(page);
    const all = await tableRows(page);
    const marked = (cells) => /[*?]$/.test(cells[4]);
    assert.ok(all.some(marked) && !all.every(marked), 'the scene has rows of both kinds');
    await page.click('#measure-clean');
    const clean = await tableRows(page);
    assert.deepEqual(clean, all.filter((cells) => !marked(cells)));
    const hidden = all.length - clean.length;
    assert.match(await page.$eval('#measure-notes', (e) => e.textContent), new RegExp(`hidden: ${hidden}\\.`));
    await page.click('#measure-clean');
    assert.deepEqual(await tableRows(page), all);
    await page.close();
  });

  test('Measure all in real water: the historical band on the plot; the pictures grow with their width, their texts apart', async () => {
    const { page, record } = await openPage(browser, { width: 1920, height: 1080 });
    const dir = mkdtempSync(join(work, 'download-'));
    const downloaded = await catchDownloads(page, dir);
    await openExactScene(page, site, 'molecules=99&n=1.333&lang=en&paused');
    await page.click('#step'); // for the position graph's lines and legend
    await page.click('#measure-all');
    await measureDone(page);
    await page.click('#download-data');
    const name = await downloaded();
    assert.equal(name, 'fizeau-m99-f0-n1.333-all-water-speeds.csv');
    assert.equal(readFileSync(join(dir, name), 'utf8'),
      trace(['--measure', '--csv', '--molecules', '99', '--frame-speed', '0', '--refractive-index', '1.333', '--skip-free']));
    const legend = await page.$eval('#measure-plot', (canvas) => canvas.labels.map((label) => label.text));
    for (const line of ['Michelson and Morley 1886, water:', 'k = 0.434 ± 0.02']) {
      assert.ok(legend.includes(line), legend.join(' | '));
    }
    // The plot is the module's (fizeau-trace --plot's): each of its texts in English is the module's English.
    const differing = await page.evaluate(() => {
      const plot = fizeauTest.measuredPlot();
      return [plot.title, plot.subtitle, plot.note, plot.x.title, plot.y.title, ...plot.legend.map((entry) => entry.text)]
        .filter((text) => fizeauTest.t(text.key, text.values) !== text.english)
        .map((text) => `${text.key}: ${fizeauTest.t(text.key, text.values)} | ${text.english}`);
    });
    assert.deepEqual(differing, []);
    // The band's colour lies between the two branches of Fresnel's line.
    const banded = await page.$eval('#measure-plot', (canvas) => {
      const data = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
      let count = 0;
      for (let p = 0; p < data.length; p += 4) {
        if (data[p + 2] > data[p + 1] + 40 && data[p] > data[p + 1] + 20 && data[p] < 240) count++;
      }
      return count;
    });
    assert.ok(banded > 1000, `${banded} pixels of the band`);

    // At each width and in each language: the pictures as wide as their
    // panel, every text at least the page's size, inside, apart from every other.
    const faults = [];
    for (const language of LANGUAGES) {
      await page.select('#lang', language);
      for (const [width, height] of [[1920, 1080], [1280, 800], [390, 844], [320, 568]]) {
        await page.setViewport({ width, height });
        await page.evaluate(() => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done))));
        const found = await page.evaluate(() => {
          const out = [];
          const body = parseFloat(getComputedStyle(document.body).fontSize);
          for (const id of ['measure-chart', 'measure-plot', 'position-graph']) {
            const canvas = document.getElementById(id);
            const style = getComputedStyle(canvas.parentElement);
            const room = canvas.parentElement.clientWidth - parseFloat(style.paddingLeft) - parseFloat(style.paddingRight);
            const width = canvas.getBoundingClientRect().width;
            if (Math.abs(width - room) > 1) out.push(`${id} is ${width} wide in ${room}`);
            const labels = canvas.labels ?? [];
            if (labels.length < 8) out.push(`${id} has ${labels.length} texts`);
            const height = canvas.getBoundingClientRect().height;
            for (const [i, a] of labels.entries()) {
              if (a.size < body) out.push(`${id} "${a.text}" at ${a.size} px under ${body}`);
              if (a.left < 0 || a.top < 0 || a.right > width || a.bottom > height) out.push(`${id} "${a.text}" is cut`);
              for (const b of labels.slice(i + 1)) {
                const apart = a.right + 1 <= b.left || b.right + 1 <= a.left || a.bottom + 1 <= b.top || b.bottom + 1 <= a.top;
                if (!apart) out.push(`${id} "${a.text}" touches "${b.text}"`);
              }
            }
          }
          return out;
        });
        for (const fault of found) faults.push(`${language} ${width}: ${fault}`);
      }
    }
    assert.deepEqual(faults, []);
    assert.deepEqual(record.errors, []);
    await page.close();
  });

  test('on a phone the table reads without sideways scrolling, a card per row; on a wide screen it is a table', async () => {
    const { page } = await openPage(browser, { width: 390, height: 844 });
    await openExactScene(page, site, 'molecules=99&water-speed=20&lang=fr&paused');
    await page.click('#measure');
    await measureDone(page);
    const layout = () => page.evaluate(() => {
      const table = document.getElementById('measure-table');
      const cells = Array.from(table.tBodies[0].rows[0].cells);
      return {
        cards: table.classList.contains('cards'),
        fits: table.scrollWidth <= table.parentElement.clientWidth && document.documentElement.scrollWidth <= innerWidth,
        labelled: cells.every((cell) => cell.dataset.heading === table.tHead.rows[0].cells[cell.cellIndex].textContent),
        shown: getComputedStyle(cells[10], '::before').content,
      };
    });
    assert.deepEqual(await layout(), { cards: true, fits: true, labelled: true, shown: '"k mesuré: "' });
    // The explanation's tables too, opened on the phone.
    // Into the middle of the screen first: the sticky control bar covers the top.
    await page.$eval('#explain-toggle', (summary) => summary.scrollIntoView({ block: 'center' }));
    await page.click('#explain-toggle');
    const overflowing = () => Array.from(document.querySelectorAll('.table-scroll'))
      .filter((box) => box.scrollWidth > box.clientWidth)
      .map((box) => box.firstElementChild.id || box.firstElementChild.className);
    // Fitted when the panel's toggle event comes, a moment after the click.
    await page.waitForFunction(overflowing + '; overflowing().length === 0', { timeout: 5000 }).catch(() => {});
    assert.deepEqual(await page.evaluate(overflowing), []);
    await page.setViewport({ width: 1280, height: 900 });
    await page.evaluate(() => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done))));
    const wide = await layout();
    assert.deepEqual([wide.cards, wide.fits], [false, true]);
    await page.close();
  });
});
