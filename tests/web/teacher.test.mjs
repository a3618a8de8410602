// The teacher's kit in Debian's Chromium: the sheets printed to PDF on A4
// and US Letter (read back with poppler's pdfinfo, pdftotext, pdfimages and
// pdftoppm), their QR codes and the page's decoded by an independent
// decoder (zbar's zbarimg), the answer key's values beside fizeau-trace
// --measure's, the labelled picture beside fizeau-trace --labels, and the
// pupils' CSV beside the full one.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { mkdirSync, mkdtempSync, readFileSync, writeFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { join } from 'node:path';
import { after, before, describe, test } from 'node:test';
import { fileURLToPath } from 'node:url';

import {
  catchDownloads, closeSuite, decodePng, measureLayer, openPage, openScene, openSheet, openSuite, readPpm, serveSite,
  shownFrame, traceSnapshot, traceTool, waitForFrame,
} from './browser.mjs';
import { LANGUAGES, readStrings } from './strings.mjs';

const require = createRequire(import.meta.url);
const strings = readStrings();

let site;
let browser;
let work;

before(async () => {
  ({ site, browser, work } = await openSuite('fizeau-teacher-test-'));
});

after(() => closeSuite({ site, browser, work }));

// Runs a command; its stdout, or a failed assertion with its stderr.
function run(command, args, options = {}) {
  const result = spawnSync(command, args, { encoding: options.encoding ?? 'utf8', maxBuffer: 1 << 28, ...options });
  assert.equal(result.status, 0, `${command} ${args.join(' ')}: ${result.stderr}`);
  return result.stdout;
}

// The text of a QR code in a picture file, read by zbar.
function decodeQr(file) {
  return run('zbarimg', ['--quiet', '--raw', file]).trim();
}

// The sheet printed to PDF in `format`: { file, pages, text, images }.
async function printSheet(page, name, format) {
  const file = join(work, `${name}-${format}.pdf`);
  writeFileSync(file, await page.pdf({ format }));
  const pages = Number(run('pdfinfo', [file]).match(/^Pages:\s+(\d+)/m)[1]);
  const text = run('pdftotext', ['-layout', file, '-']);
  // pdfimages -list: two header lines, then one line per image.
  const images = run('pdfimages', ['-list', file]).trim().split('\n').length - 2;
  return { file, pages, text, images };
}

// The PDF's first page as a PNG at `dpi`.
function firstPage(pdf, dpi, out) {
  run('pdftoppm', ['-r', String(dpi), '-f', '1', '-l', '1', '-singlefile', '-png', pdf, out]);
  return out + '.png';
}

// Spaces of any kind as one, and the language's typographic spaces as plain ones.
const flat = (text) => text.replace(/[\s\u00a0\u202f]+/gu, ' ').trim();

describe('the QR library', () => {
  test('is the npm package\'s own file, vendored with its licence', () => {
    const vendored = readFileSync(fileURLToPath(new URL('../../web/vendor/qrcode-generator/qrcode.js', import.meta.url)));
    const packaged = readFileSync(require.resolve('qrcode-generator'));
    assert.ok(vendored.equals(packaged), 'web/vendor/qrcode-generator/qrcode.js differs from the package\'s');
    const licence = readFileSync(fileURLToPath(new URL('../../web/vendor/qrcode-generator/LICENSE', import.meta.url)), 'utf8');
    assert.match(licence, /MIT License/);
    assert.match(licence, /Copyright \(c\) 2009 Kazuhiko Arase/);
  });
});

describe('the sheets', () => {
  // The scenes whose questions differ: the drag (frame speed 0), a moving
  // apparatus, still water; each with the first Predict question it asks.
  const scenes = [
    { name: 'drag', query: 'molecules=6&frame-speed=0&water-speed=40', question: 'sheet.drag.p1' },
    { name: 'frame', query: 'molecules=6&frame-speed=20&water-speed=40', question: 'sheet.frame.p1' },
    { name: 'still', query: 'molecules=6&frame-speed=0&water-speed=0', question: 'sheet.still.p1' },
  ];

  // The scene's link on the sheet and its QR code, and the first page's QR
  // code read from the printed PDF.
  async function checkQr(page, printed, name) {
    const link = await page.$eval('#sheet .sheet-link .verbatim', (element) => element.textContent);
    assert.equal(link, await page.evaluate(() => fizeauTest.sceneAddress(true)));
    assert.doesNotMatch(link, /sheet=/);
    assert.equal(decodeQr(firstPage(printed.file, 150, join(work, name))), link, `${name}: the printed QR code`);
  }

  for (const language of LANGUAGES) {
    test(`${language}: worksheet and answer key of three scenes, on A4 and Letter, at most two pages each`,
      { skip: !measureLayer }, async () => {
        const { page, record } = await openPage(browser, { width: 1100, height: 900 });
        const table = strings[language];
        for (const scene of scenes) {
          await openScene(page, site, `${scene.query}&frame=600&lang=${language}&paused`, 600);
          for (const [button, kind] of [['worksheet', 'worksheet'], ['answer-key', 'answers']]) {
            await openSheet(page, button, kind);
            const title = await page.$eval('#sheet-title', (element) => element.textContent);
            assert.equal(title, table[kind === 'answers' ? 'sheet.answers' : 'sheet.worksheet']);
            // Laid out for paper, at the width of A4 and of Letter less their margins (182 and 188 mm),
            // nothing of the sheet reaches past its right edge.
            await page.emulateMediaType('print');
            for (const width of [688, 710]) {
              await page.setViewport({ width, height: 900 });
              const past = await page.evaluate(() => {
                const right = document.getElementById('sheet').getBoundingClientRect().right;
                return Array.from(document.querySelectorAll('#sheet *'), (element) => element.getBoundingClientRect().right - right)
                  .filter((beyond) => beyond > 0.5);
              });
              assert.deepEqual(past, [], `${scene.name} ${kind} at ${width} px`);
            }
            await page.emulateMediaType(null);
            await page.setViewport({ width: 1100, height: 900 });
            for (const format of ['A4', 'Letter']) {
              const printed = await printSheet(page, `${language}-${scene.name}-${kind}`, format);
              assert.ok(printed.pages <= 2, `${scene.name} ${kind} ${format}: ${printed.pages} pages`);
              // The labelled picture of the views and the QR code.
              assert.ok(printed.images >= 2, `${scene.name} ${kind} ${format}: ${printed.images} images`);
              const text = flat(printed.text);
              assert.ok(text.includes(flat(table['sheet.predict'])), `${kind} ${format}: no Predict part`);
              const question = flat(table[scene.question]).split('{')[0].trim();
              assert.ok(text.includes(question.slice(0, 40)), `${scene.name} ${kind}: "${question}" not printed`);
              if (format === 'A4' && scene.name === 'drag') {
                await checkQr(page, printed, `${language}-${kind}-qr`);
              }
            }
            await page.click('#sheet-back');
          }
        }
        assert.deepEqual(record.errors, []);
        await page.close();
      });
  }

  test('teacher notes: two pages at most in every language, A4 and Letter', async () => {
    const { page } = await openPage(browser, { width: 1100, height: 900 });
    for (const language of LANGUAGES) {
      await openScene(page, site, `lang=${language}&frame=0&paused`, 0);
      await openSheet(page, 'teacher-notes', 'notes');
      for (const format of ['A4', 'Letter']) {
        const printed = await printSheet(page, `${language}-notes`, format);
        assert.ok(printed.pages <= 2, `${language} ${format}: ${printed.pages} pages`);
        assert.ok(flat(printed.text).includes(flat(strings[language]['notes.misconceptions'])));
      }
      await page.click('#sheet-back');
    }
    await page.close();
  });

  test('the answer key\'s values are those of fizeau-trace --measure for the scene', { skip: !measureLayer }, async () => {
    const { page } = await openPage(browser, { width: 1100, height: 900 });
    await openScene(page, site, 'molecules=6&frame-speed=0&water-speed=40&lang=en&frame=300&paused', 300);
    await openSheet(page, 'answer-key', 'answers');
    const printed = await printSheet(page, 'values', 'A4');
    const csv = run(traceTool, ['--measure', '--csv', '--molecules', '6', '--frame-speed', '0', '--water-speeds', '40',
      '--skip-free']);
    const [head, ...lines] = csv.trim().split('\n');
    const names = head.split(',');
    const rows = lines.map((line) => Object.fromEntries(line.split(',').map((cell, i) => [names[i], cell])));
    const text = flat(printed.text);
    const escaped = (value, decimals) => Number(value).toFixed(decimals).replace('.', '\\.');
    for (const row of rows) {
      // Each track's line of the readings, the worksheet's columns: its measured value, the same along its
      // light, its skips; and of the predictions beside them: Fresnel's, the relativistic sum's, its drag coefficient.
      const along = (row.track % 2 === 1 ? 1 : -1) * Number(row.measured_over_c);
      assert.match(text, new RegExp(`\\b${row.track} (upper|lower) [←→] (right|left) (with|against) ` +
        `${escaped(row.measured_over_c, 6)}( \\*)? ${escaped(along, 6)} ${row.skips}\\b`), `track ${row.track}`);
      assert.match(text, new RegExp(`\\b${row.track} ${escaped(row.fresnel_over_c, 6)} ${escaped(row.relativistic_over_c, 6)} ` +
        `${escaped(row.drag_coefficient, 4)}\\b`), `track ${row.track}'s predictions`);
    }
    // The pair estimates of both views.
    assert.ok(text.includes(Number(rows[0].pair_coefficient).toFixed(4)), 'the upper view\'s k');
    assert.ok(text.includes(Number(rows[2].pair_coefficient).toFixed(4)), 'the lower view\'s k');
    // Rows with skips are named, and why they are left out.
    for (const row of rows.filter((r) => Number(r.skips) !== 0)) {
      assert.ok(text.includes(`Track ${row.track} has skips`), `track ${row.track}'s skips not named`);
    }
    await page.close();
  });

  test('the address word opens a sheet directly, at the step it names', async () => {
    const { page, record } = await openPage(browser, { width: 1100, height: 900 });
    await page.goto(site.url + '?molecules=5&water-speed=30&frame=250&lang=de&sheet=worksheet');
    await page.waitForFunction(() => document.getElementById('sheet').dataset.ready === 'worksheet', { timeout: 60000 });
    assert.equal(await page.evaluate(() => fizeauTest.shownFrame()), 250);
    assert.equal(await page.$eval('#sheet-title', (element) => element.textContent), strings.de['sheet.worksheet']);
    assert.match(await page.evaluate(() => location.search), /&sheet=worksheet$/);
    // Back to the page: the address loses the word, the focus returns.
    await page.click('#sheet-back');
    assert.doesNotMatch(await page.evaluate(() => location.search), /sheet=/);
    assert.equal(await page.evaluate(() => document.activeElement.id), 'worksheet');
    assert.deepEqual(record.errors, []);
    await page.close();
  });
  test('the worksheet compares Einstein\'s sum with Fresnel\'s drag at the scene\'s n', async () => {
    const { page, record } = await openPage(browser, { width: 1100, height: 900 });
    await page.goto(site.url + '?molecules=4&water-speed=60&n=2&relativistic&lang=en&sheet=worksheet');
    await page.waitForFunction(() => document.getElementById('sheet').dataset.ready === 'worksheet', { timeout: 60000 });
    // Fresnel: u/c = 1/n + w (1 - 1/n²) = 0.5 + 0.6 × 0.75 at n = 2 (at n = 1.5 it would be 1).
    assert.match(await page.$eval('#sheet', (sheet) => sheet.textContent),
      /Fresnel's drag would give u\/c = 0\.950000 with the water\./);
    assert.deepEqual(record.errors, []);
    await page.close();
  });

  test('only the sheets\' own names open one: not constructor, toString or __proto__', async () => {
    const { page, record } = await openPage(browser);
    for (const name of ['constructor', 'toString', '__proto__']) {
      // (A sheet asked for opens with the step it names, here 0.)
      await openScene(page, site, `lang=en&paused&sheet=${name}`, 0);
      assert.equal(await page.$eval('#sheet-view', (view) => view.hidden), true, name);
      assert.doesNotMatch(await page.evaluate(() => location.search), /sheet=/, name);
    }
    assert.deepEqual(record.errors, []);
    await page.close();
  });
});

describe('sharing', () => {
  test('the page\'s QR code decodes to the scene\'s link, and follows it', async () => {
    const { page } = await openPage(browser, { width: 1100, height: 900 });
    await openScene(page, site, 'molecules=7&water-speed=55&frame=400&lang=fr&paused', 400);
    await page.click('#link');
    const link = await page.$eval('#link-text', (input) => input.value);
    const read = async (name) => {
      await page.waitForFunction(() => document.getElementById('qr').dataset.address === fizeauTest.shareAddress(),
        { timeout: 5000 });
      const file = join(work, name);
      await (await page.$('#qr')).screenshot({ path: file });
      return decodeQr(file);
    };
    assert.equal(await read('qr-page.png'), link);
    await page.select('#step-size', '1');
    await page.click('#step');
    assert.match(await read('qr-page-stepped.png'), /&frame=401&paused$/);
    const size = await page.$eval('#qr', (image) => image.getBoundingClientRect().width);
    assert.ok(size >= 300, `the QR code is ${size} pixels wide`);
    await page.close();
  });

  test('the embed code is an iframe of the scene with the word embed, 960 x 540', async () => {
    const { page } = await openPage(browser);
    await openScene(page, site, 'molecules=7&water-speed=55&frame=400&lang=en&paused', 400);
    // The codes follow the scene's address at their next update.
    await page.waitForFunction(() => document.getElementById('embed-code').textContent
      .includes(fizeauTest.shareAddress().replace(/&/g, '&amp;') + '&amp;embed'), { timeout: 5000 });
    const code = await page.$eval('#embed-code', (element) => element.textContent);
    const parsed = await page.evaluate((html) => {
      const frame = new DOMParser().parseFromString(html, 'text/html').querySelector('iframe');
      return { src: frame.getAttribute('src'), width: frame.width, height: frame.height, title: frame.title };
    }, code);
    assert.equal(parsed.src, await page.evaluate(() => fizeauTest.shareAddress()) + '&embed');
    assert.deepEqual([parsed.width, parsed.height, parsed.title], ['960', '540', strings.en['teach.embedTitle']]);
    await page.close();
  });

  test('the embed on another site\'s page: the classroom view and control bar fill its 960 x 540 frame, which plays, '
    + 'pauses and steps', async () => {
    const { page, record } = await openPage(browser, { width: 1200, height: 800 });
    await openScene(page, site, 'molecules=7&water-speed=55&frame=400&lang=en&paused', 400);
    // The codes follow the scene's address at their next update.
    await page.waitForFunction(() => document.getElementById('embed-code').textContent
      .includes(fizeauTest.shareAddress().replace(/&/g, '&amp;') + '&amp;embed'), { timeout: 5000 });
    const code = await page.$eval('#embed-code', (element) => element.textContent);
    // The course page: the embed code as it stands, served from another origin (another port).
    const host = mkdtempSync(join(work, 'host-'));
    writeFileSync(join(host, 'index.html'),
      `<!doctype html><html lang="en"><title>A course page</title><link rel="icon" href="data:,"><body><h1>Our lesson</h1>${code}</body></html>`);
    const other = await serveSite(host);
    try {
      await page.goto(other.url);
      const frame = await (await page.waitForSelector('iframe')).contentFrame();
      await waitForFrame(frame, 400, 120000);
      const faults = await frame.evaluate(() => {
        const root = document.documentElement;
        const out = [];
        if (root.scrollWidth > root.clientWidth || root.scrollHeight > root.clientHeight) {
          out.push(`scrolls: ${root.scrollWidth} x ${root.scrollHeight} in ${root.clientWidth} x ${root.clientHeight}`);
        }
        for (const id of ['classroom', 'controls', 'play', 'step-back', 'step']) {
          const box = document.getElementById(id).getBoundingClientRect();
          if (box.width === 0 || box.left < 0 || box.top < 0 || box.right > root.clientWidth + 0.5 ||
            box.bottom > root.clientHeight + 0.5) {
            out.push(`${id} is not in the frame`);
          }
        }
        for (const id of ['molecules', 'explain', 'measure-panel', 'for-teachers']) {
          if (document.getElementById(id).getClientRects().length !== 0) out.push(`${id} is shown`);
        }
        return out;
      });
      assert.deepEqual(faults, []);
      assert.deepEqual(await frame.evaluate(() => [innerWidth, innerHeight]), [960, 540]);
      // Step, then play and pause.
      await frame.click('#step');
      await waitForFrame(frame, 410);
      await frame.click('#play');
      await frame.waitForFunction(() => Number(document.getElementById('frame').textContent) > 430, { timeout: 30000 });
      await frame.click('#play');
      const paused = await shownFrame(frame);
      await new Promise((done) => setTimeout(done, 300));
      assert.equal(await shownFrame(frame), paused);
      assert.deepEqual(record.errors, []);
    } finally {
      await other.close();
      await page.close();
    }
  });
});

describe('things to keep', () => {
  test('Save plot: after Measure all water speeds, the drag plot as a PNG of 1280 x 720', { skip: !measureLayer },
    async () => {
      const { page } = await openPage(browser, { width: 1100, height: 900 });
      const folder = mkdtempSync(join(work, 'plot-'));
      const downloaded = await catchDownloads(page, folder);
      await openScene(page, site, 'molecules=4&n=1.333&frame=0&lang=en&paused', 0);
      // Off, with the reason beside it, until the list is measured.
      assert.deepEqual(await page.$eval('#save-plot', (button) => [button.disabled,
        document.getElementById(button.getAttribute('aria-describedby')).textContent]), [true, strings.en['teach.plotNeeds']]);
      await page.click('#measure-all');
      await page.waitForFunction(() => !document.getElementById('measure-plot').hidden &&
        document.getElementById('measure-progress').hidden, { timeout: 240000, polling: 100 });
      await page.click('#save-plot');
      const name = await downloaded();
      assert.equal(name, 'fizeau-m4-f0-n1.333-all-water-speeds-plot.png');
      const png = decodePng(readFileSync(join(folder, name)));
      assert.deepEqual([png.width, png.height, png.opaque], [1280, 720, true]);
      // Its dots in the four tracks' colours, Fresnel's line and the historical band drawn.
      const colours = await page.evaluate(() => [...fizeauTest.trackColours(), '#008c3c']);
      const counts = new Map(colours.map((colour) => [colour, 0]));
      let banded = 0;
      for (let i = 0; i < png.width * png.height; i++) {
        const hex = '#' + [0, 1, 2].map((c) => png.rgb[3 * i + c].toString(16).padStart(2, '0')).join('');
        if (counts.has(hex)) counts.set(hex, counts.get(hex) + 1);
        // The band: its translucent purple on white.
        const [r, g, b] = [0, 1, 2].map((c) => png.rgb[3 * i + c]);
        if (Math.abs(r - 222) <= 2 && Math.abs(g - 194) <= 2 && Math.abs(b - 238) <= 2) banded++;
      }
      for (const [colour, count] of counts) assert.ok(count > 20, `${colour}: ${count} pixels`);
      assert.ok(banded > 1000, `the band: ${banded} pixels`);
      await page.close();
    });

  test('the labelled picture: the snapshot\'s views under the strip fizeau-trace --labels draws', async () => {
    const { page } = await openPage(browser, { width: 1100, height: 900 });
    const folder = mkdtempSync(join(work, 'labelled-'));
    const downloaded = await catchDownloads(page, folder);
    const scene = { molecules: 6, frameSpeed: 50, waterSpeed: 40, frame: 700 };
    const snapshot = traceSnapshot(work, scene);
    const traced = join(work, 'labelled-trace.ppm');
    run(traceTool, ['--molecules', '6', '--frame-speed', '50', '--water-speed', '40', '--frames', '701', '--labels',
      '--skip-free', '--snapshot', `700:${traced}`]);
    const strip = readPpm(traced);
    for (const language of LANGUAGES) {
      await openScene(page, site, `molecules=6&frame-speed=50&water-speed=40&frame=700&lang=${language}&paused`, 700);
      await page.click('#save-labelled');
      const name = await downloaded();
      assert.equal(name, 'fizeau-m6-f50-w40-step700-labelled.png');
      const picture = decodePng(readFileSync(join(folder, name)));
      assert.equal(picture.width, strip.width);
      assert.equal(picture.height, strip.height);
      const top = picture.height - snapshot.height;
      assert.equal(top, 74);
      // Below the strip: the snapshot's views, white beside them.
      let wrong = 0;
      for (let y = 0; y < snapshot.height; y++) {
        for (let x = 0; x < picture.width; x++) {
          const p = ((top + y) * picture.width + x) * 3;
          for (let c = 0; c < 3; c++) {
            const want = x < snapshot.width ? snapshot.rgb[(y * snapshot.width + x) * 3 + c] : 255;
            if (picture.rgb[p + c] !== want) wrong++;
          }
        }
      }
      assert.equal(wrong, 0, `${language}: the views under the strip differ from the snapshot`);
      // The strip's lines across are the same pixels as fizeau-trace's; each
      // text starts where fizeau-trace's does (fonts may differ: Qt's and
      // Chromium's renderers, and the words in another language).
      const layout = await page.evaluate(() => fizeauTest.labelStrip(918));
      for (const rule of layout.rules) {
        const row = (image) => image.rgb.subarray(rule.top * image.width * 3, (rule.top + 1) * image.width * 3);
        assert.ok(Buffer.from(row(picture)).equals(Buffer.from(row(strip))), `${language}: rule at ${rule.top}`);
      }
      if (language === 'en') {
        for (const text of layout.texts) {
          const ink = (image) => {
            const left = text.right ? text.x - text.width : text.x;
            let first = Infinity;
            let last = -Infinity;
            for (let y = text.baseline - text.size; y < text.baseline + 4; y++) {
              for (let x = left; x < left + text.width; x++) {
                if (image.rgb[(y * image.width + x) * 3] < 128) {
                  first = Math.min(first, x);
                  last = Math.max(last, x);
                }
              }
            }
            return { first, last };
          };
          const [ours, theirs] = [ink(picture), ink(strip)];
          assert.ok(Math.abs(ours.first - theirs.first) <= 2, `${text.key} starts at ${ours.first}, fizeau-trace's at ${theirs.first}`);
          assert.ok(Math.abs(ours.last - theirs.last) <= 0.06 * text.width, `${text.key} ends at ${ours.last}, fizeau-trace's at ${theirs.last}`);
        }
      }
    }
    await page.close();
  });

  test('the strip\'s words: the module\'s English is the English strings file\'s', async () => {
    const { page } = await openPage(browser);
    await openScene(page, site, 'molecules=9&frame-speed=10&water-speed=70&frame=42&lang=en&paused', 42);
    const texts = await page.evaluate(() => fizeauTest.labelStrip(918).texts
      .map((text) => ({ key: text.key, english: text.english, page: fizeauTest.t(text.key, text.values) })));
    assert.equal(texts.length, 8);
    for (const text of texts) assert.equal(text.page, text.english, text.key);
    assert.equal(texts[0].english, 'Molecules 9 \u00b7 Frame Speed 10 % \u00b7 Water Speed 70 % \u00b7 n = 1.5');
    assert.equal(texts[1].english, 'step 42');
    await page.close();
  });

  test('the pupils\' CSV: the columns a pupil reads, the full CSV\'s numbers to their shown digits', { skip: !measureLayer },
    async () => {
      const { page } = await openPage(browser, { width: 1100, height: 900 });
      const folder = mkdtempSync(join(work, 'pupils-'));
      const downloaded = await catchDownloads(page, folder);
      await openScene(page, site, 'molecules=6&frame-speed=0&water-speed=40&frame=0&lang=en&paused', 0);
      assert.deepEqual(await page.$eval('#download-pupil-data', (button) => [button.disabled,
        document.getElementById(button.getAttribute('aria-describedby')).textContent]), [true, strings.en['teach.pupilNeeds']]);
      await page.click('#measure');
      await page.waitForFunction(() => !document.getElementById('measure-table').hidden &&
        document.getElementById('measure-progress').hidden, { timeout: 120000, polling: 100 });
      await page.click('#download-data');
      const full = readFileSync(join(folder, await downloaded()), 'utf8').trim().split('\n');
      const names = full[0].split(',');
      const rows = full.slice(1).map((line) => Object.fromEntries(line.split(',').map((cell, i) => [names[i], cell])));
      for (const language of LANGUAGES) {
        await page.select('#lang', language);
        await page.click('#download-pupil-data');
        const name = await downloaded();
        assert.equal(name, 'fizeau-m6-f0-w40-pupils.csv');
        const table = strings[language];
        const comma = table.decimalMark === ',';
        const lines = readFileSync(join(folder, name), 'utf8').replace(/^\ufeff/, '').trim().split('\r\n');
        const split = (line) => line.split(comma ? ';' : ',').map((cell) => cell.replace(/^"|"$/g, ''));
        assert.deepEqual(split(lines[0]), ['pupil.water', 'pupil.track', 'pupil.light', 'pupil.measured', 'pupil.fresnel',
          'pupil.relativistic', 'pupil.drag', 'pupil.skips'].map((key) => table[key]));
        assert.equal(lines.length, 1 + rows.length);
        rows.forEach((row, i) => {
          const cells = split(lines[i + 1]);
          assert.deepEqual(cells.slice(0, 3), [row.water_speed, row.track, table[row.water]]);
          [['measured_over_c', 3, 4], ['fresnel_over_c', 4, 4], ['relativistic_over_c', 5, 4], ['drag_coefficient', 6, 3]]
            .forEach(([column, at, decimals]) => {
              const shown = cells[at];
              assert.match(shown, comma ? /^-?\d+,\d+$/ : /^-?\d+\.\d+$/, `${language} ${column}`);
              const value = Number(shown.replace(',', '.'));
              assert.ok(Math.abs(value - Number(row[column])) <= 0.5 * 10 ** -decimals + 1e-12,
                `${language} track ${row.track} ${column}: ${shown} for ${row[column]}`);
            });
          assert.equal(cells[7], row.skips);
        });
      }
      await page.close();
    });
});

// The picture of a printed worksheet's first page for the README
// (FIZEAU_WEB_OUT=docs writes it into docs/).
test('picture of a printed worksheet for the README', async () => {
  const { page } = await openPage(browser, { width: 1100, height: 900 });
  await openScene(page, site, 'molecules=6&frame-speed=0&water-speed=40&frame=800&lang=en&paused', 800);
  await openSheet(page, 'worksheet', 'worksheet');
  const printed = await printSheet(page, 'readme-worksheet', 'A4');
  const out = process.env.FIZEAU_WEB_OUT ?? work;
  mkdirSync(out, { recursive: true });
  const png = firstPage(printed.file, 60, join(out, 'worksheet'));
  const picture = decodePng(readFileSync(png));
  assert.ok(picture.width > 400 && picture.height > picture.width, `${picture.width} x ${picture.height}`);
  await page.close();
});
