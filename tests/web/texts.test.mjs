// The lesson's texts at every setting, without a browser: the page's own
// composition (web/js/lesson.js) run in node against the page's own model
// (web/js/model.js over the site's WebAssembly module), for a table of
// scenes (n 1, 1.333, 1.5, 2, 3; Frame Speed 0 and 50 %; Water Speed 0, 10,
// 60 and 90 %; Galilean and relativistic molecules) in every language: the
// explanation's numbers, the worksheet, the answer key (with rows that
// fizeau-trace --measure gives for the scene) and the teacher notes. Every
// number they print is held to the formulas of docs/physics.md, written out
// again here; and each physics statement that was once false at some
// setting has a case that fails if its old text comes back.
import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { promisify } from 'node:util';
import { before, describe, test } from 'node:test';
import vm from 'node:vm';

import { measureLayer, siteDir, traceTool } from './browser.mjs';
import { LANGUAGES, readStrings, squeeze } from './strings.mjs';

const strings = readStrings();
const js = (name) => new URL(`../../web/js/${name}`, import.meta.url);

// -- The formulas of docs/physics.md, in units of c -----------------------------

const fresnelK = (n) => 1 - 1 / n ** 2;
// Speeds along each light's own way, sigma +1 with the water and -1 against it.
const fresnelU = (n, sigma, beta) => 1 / n + sigma * beta * fresnelK(n);
const einsteinU = (n, sigma, beta) => (1 / n + sigma * beta) / (1 + sigma * beta / n);
const galileanU = (n, sigma, beta) => 1 / (1 / (1 - sigma * beta) + n - 1) + sigma * beta;
// The model's own speed along x of track 1..4, Galilean molecules with the
// apparatus moving at `frame` (a fraction of c) or relativistic ones:
// a flight over the spacing d = d0/gamma at the light's speed relative to the
// apparatus less the molecules' (c - V or c + V), then the hold.
function modelAlongX(track, n, frame, water, relativistic) {
  const s = track % 2 === 1 ? 1 : -1;
  const V = relativistic ? 0 : frame;
  const gamma = 1 / Math.sqrt(1 - V * V);
  const m = (track <= 2 ? -1 : 1) * water * (1 - V);
  const hold = relativistic ? (n - 1) / (1 - m * m) : (n - 1);
  const cycle = (1 / gamma) / ((s === 1 ? 1 - V : 1 + V) - s * m) + hold;
  return (s / gamma) / cycle + m;
}
// Where the Galilean model first lies 0.02 c from both lines (-1: never up to 0.99 c).
function leaves(n) {
  const apart = (beta) => [1, -1].some((sigma) => Math.abs(galileanU(n, sigma, beta) - fresnelU(n, sigma, beta)) >= 0.02 &&
    Math.abs(galileanU(n, sigma, beta) - einsteinU(n, sigma, beta)) >= 0.02);
  for (let step = 1; step <= 990; step++) {
    if (!apart(step / 1000)) continue;
    let [low, high] = [(step - 1) / 1000, step / 1000];
    for (let i = 0; i < 40; i++) {
      const middle = (low + high) / 2;
      if (apart(middle)) high = middle; else low = middle;
    }
    return high;
  }
  return -1;
}

// -- The page's composition and model in node -------------------------------------

let lesson;
let model;

// The page's model: the site's two scripts of the module, then model.js as
// the page loads it (every input has its field here).
async function loadModel() {
  globalThis.self = globalThis;
  globalThis.document = { getElementById: () => ({}) };
  vm.runInThisContext(readFileSync(join(siteDir, 'fizeau-wasm.js'), 'utf8'));
  vm.runInThisContext(readFileSync(join(siteDir, 'fizeau.js'), 'utf8'));
  const loaded = await import(js('model.js'));
  await loaded.load();
  return loaded;
}

// A text of `language` filled as the page fills it (strings.js's t).
const say = (language, part) => (typeof part === 'string' ? part : Array.isArray(part)
  ? part.map((p) => say(language, p)).join('')
  : strings[language][part.key].replace(/\{(\w+)\}/g, (whole, name) => String(part.values?.[name] ?? whole)));
const decimalOf = (language) => (text) => String(text).replace('.', strings[language].decimalMark);

// Every text of a sheet's blocks, each as { key, text }.
function sheetTexts(language, blocks) {
  const out = [];
  const add = (part) => {
    if (part === null || part === undefined) return;
    if (typeof part === 'string') out.push({ key: null, text: part });
    else if (Array.isArray(part)) part.forEach(add);
    else out.push({ key: part.key, text: say(language, part), values: part.values });
  };
  for (const block of blocks) {
    add(block.text); add(block.paragraph); add(block.fill); add(block.value);
    block.questions?.forEach((q) => { add(q.text); add(q.answer); });
    block.table?.head.forEach(add);
    block.table?.rows.forEach((row) => row.forEach(add));
    block.list?.forEach(add);
    if (block.modelNote) ['modelNote.heading', 'modelNote.reproduces', 'modelNote.real'].forEach((key) => add({ key }));
  }
  return out;
}

// -- The scenes ---------------------------------------------------------------------

const SCENES = [];
for (const n of ['1', '1.333', '1.5', '2', '3']) {
  for (const frame of [0, 50]) {
    for (const relativistic of [false, true]) {
      for (const water of [0, 10, 60, 90]) {
        SCENES.push({ molecules: 4, frame, water, n, thousandths: Math.round(Number(n) * 1000), relativistic });
      }
    }
  }
}
const sceneName = (s) => `n ${s.n}, frame ${s.frame}, water ${s.water}${s.relativistic ? ', relativistic' : ''}`;

// The answer key's rows of each scene, by track: fizeau-trace's CSV over 10
// cycles (the page's own measurement, shorter; its columns are the page's).
const rowsOf = new Map();
async function measureScenes() {
  const run = promisify(execFile);
  const groups = new Map();
  for (const s of SCENES) groups.set(`${s.n} ${s.frame} ${s.relativistic}`, s);
  await Promise.all([...groups.values()].map(async (s) => {
    const args = ['--measure', '--csv', '--cycles', '10', '--jobs', '1', '--molecules', String(s.molecules),
      '--frame-speed', String(s.frame), '--water-speeds', '0,10,60,90', '--refractive-index', s.n,
      ...(s.relativistic ? ['--relativistic'] : [])];
    const { stdout } = await run(traceTool, args, { maxBuffer: 1 << 24 });
    const [head, ...lines] = stdout.trim().split('\n');
    const names = head.split(',');
    for (const line of lines) {
      const row = Object.fromEntries(line.split(',').map((cell, i) => [names[i], cell]));
      const key = `${s.n} ${s.frame} ${s.relativistic} ${row.water_speed}`;
      if (!rowsOf.has(key)) rowsOf.set(key, {});
      rowsOf.get(key)[Number(row.track)] = row;
    }
  }));
}
const rowsFor = (s) => rowsOf.get(`${s.n} ${s.frame} ${s.relativistic} ${s.water}`);
// The same rows as the page's measurement gives them (measureWater's rows,
// by track): each number { text, value }, or null where the CSV has none.
const cell = (text) => (text === 'n/a' || text === '' ? null : { text, value: Number(text) });
const moduleRows = (rows) => Object.fromEntries(Object.entries(rows).map(([track, row]) => [track, {
  track: Number(track), skips: row.skips === 'n/a' ? 0 : Number(row.skips), measured: cell(row.measured_over_c),
  predicted: cell(row.predicted_over_c), fresnel: cell(row.fresnel_over_c), relativistic: cell(row.relativistic_over_c),
  dragCoefficient: cell(row.drag_coefficient), pairCoefficient: cell(row.pair_coefficient) }]));

before(async () => {
  lesson = await import(js('lesson.js'));
  model = await loadModel();
  if (measureLayer) await measureScenes();
});

// A number as the page writes it, rounded to `decimals`.
const written = (language, value, decimals) => {
  const text = value.toFixed(decimals);
  return decimalOf(language)(Number(text) === 0 ? (0).toFixed(decimals) : text);
};

describe('the lesson\'s texts at every setting', () => {
  test('the explanation\'s numbers are the formulas\' in every language', () => {
    for (const s of SCENES) {
      const n = Number(s.n);
      for (const language of LANGUAGES) {
        const w = (value, decimals = 3) => written(language, value, decimals);
        const at = `${sceneName(s)}, ${language}`;
        const parts = lesson.explanation(s, model, decimalOf(language));
        assert.deepEqual(parts.still.values, { n: decimalOf(language)(s.n), still: w(1 / n), held: w(100 * (n - 1) / n, 1) }, at);
        assert.equal(parts.readouts.key, s.frame === 0 || s.relativistic ? 'explain.stillReadouts' : 'explain.stillReadoutsMoving', at);
        if (n === 1) {
          assert.equal(parts.moving.key, 'explain.movingVacuum', at);
          assert.equal(parts.galilean.key, 'explain.galileanVacuum', at);
        } else {
          assert.deepEqual(parts.moving.values, { n: decimalOf(language)(s.n), holds: w((n - 1) / n), flights: w((n - 1) / n ** 2),
            fresnel: w(fresnelK(n)), galilean: w((n - 1) / n ** 3), relativistic: w((n * n - 1) / n ** 3) }, at);
          const leave = leaves(n);
          assert.equal(parts.galilean.key, leave < 0 ? 'explain.galileanClose' : 'explain.galileanLeave', at);
          if (leave >= 0) assert.equal(parts.galilean.values.percent, Math.round(100 * leave), at);
        }
        const beta = s.water / 100;
        assert.deepEqual([parts.kinds.values.galilean, parts.kinds.values.fresnel, parts.kinds.values.einstein],
          [w(galileanU(n, -1, beta)), w(fresnelU(n, -1, beta)), w(einsteinU(n, -1, beta))], at);
        assert.equal(parts.backwards, [galileanU, fresnelU, einsteinU].some((u) => u(n, -1, beta) < -0.0005), at);
        for (const part of [parts.still, parts.readouts, parts.moving, parts.galilean, parts.kinds]) {
          assert.doesNotMatch(say(language, part), /\{\w+\}/, at);
        }
      }
    }
  });

  test('the module\'s departures refuse a missing or wrong argument, and say "none" as null', async () => {
    const instance = await model.newInstance();
    const outcome = (name, ...args) => {
      try {
        return instance[name](...args);
      } catch (error) {
        return `${error.name}: ${error.message}`;
      }
    };
    assert.match(outcome('singleTrackDeparture', 'newtonian', 1500, 0), /^RangeError: singleTrackDeparture: kind must be "galilean" or "relativistic"/);
    assert.match(outcome('singleTrackDeparture', 'galilean', 1500), /^BindingError: .*called with 2 arguments, expected 3/);
    assert.match(outcome('singleTrackDeparture', 'galilean', 0, 0), /^RangeError: singleTrackDeparture: refractive-index must be a whole number from 1000 to 3000, not 0$/);
    assert.match(outcome('galileanDeparture', undefined, 0), /^TypeError: galileanDeparture: refractive-index must be a finite number/);
    assert.match(outcome('galileanDeparture', 1000, undefined), /^TypeError: galileanDeparture: wavelength must be a finite number/);
    assert.match(outcome('galileanLeaveTolerance', 1), /^BindingError: .*called with 1 arguments, expected 0/);
    assert.equal(outcome('galileanDeparture', 1000, 0), null);
    // At a wavelength n is real water's, whatever the thousandths.
    assert.equal(outcome('singleTrackDeparture', 'galilean', 1000, 589), outcome('singleTrackDeparture', 'galilean', 3000, 589));
    assert.equal(outcome('galileanLeaveTolerance'), 0.02);
  });

  test('the worksheet, the answer key and the notes: every number the formulas\', every text filled', { skip: !measureLayer }, () => {
    const notes = lesson.notes();
    for (const language of LANGUAGES) {
      for (const { text } of sheetTexts(language, notes)) assert.doesNotMatch(text, /\{\w+\}/, `notes ${language}`);
    }
    for (const s of SCENES) {
      const n = Number(s.n);
      const rows = rowsFor(s);
      const kind = lesson.sheetKind(s);
      // A moving apparatus first, then light that nothing holds, still water, relativistic molecules, the drag.
      assert.equal(kind, !(s.frame === 0 || s.relativistic) ? 'frame' : n === 1 ? 'vacuum' : s.water === 0 ? 'still'
        : s.relativistic ? 'einstein' : 'drag', sceneName(s));
      for (const language of LANGUAGES) {
        const at = `${sceneName(s)}, ${language}`;
        const w = (value, decimals) => written(language, value, decimals);
        const sheet = lesson.worksheet(s, null, model, decimalOf(language));
        const key = lesson.worksheet(s, moduleRows(rows), model, decimalOf(language));
        for (const { text } of [...sheetTexts(language, sheet), ...sheetTexts(language, key)]) {
          assert.doesNotMatch(text, /\{\w+\}/, at);
        }
        // The key's table has the worksheet's columns, and the reading along each light is the measured speed, signed.
        const [table, keyTable] = [sheet, key].map((blocks) => blocks.find((b) => b.table?.head[0].key === 'sheet.track'
          && b.table.head.length === 7).table);
        assert.deepEqual(keyTable.head, table.head, at);
        for (const track of [1, 2, 3, 4]) {
          const row = rows[track];
          const cells = keyTable.rows[track - 1];
          if (row.measured_over_c !== 'n/a') {
            const u = Number(row.measured_over_c);
            assert.equal(cells[5], w((track % 2 === 1 ? 1 : -1) * u, 6), `${at}, track ${track}`);
          }
        }
        // The predictions beside them: the formulas, with the apparatus at rest.
        const compare = key[key.findIndex((b) => b.heading === 3 && b.text.key === 'sheet.compare') + 1].table;
        compare.head.slice(1).forEach((head, column) => {
          for (const track of [1, 2, 3, 4]) {
            const s1 = track % 2 === 1 ? 1 : -1;
            const sigma = track === 2 || track === 3 ? 1 : -1;
            const beta = s.water / 100;
            const expected = { 'sheet.fresnel': s1 * fresnelU(n, sigma, beta), 'sheet.einstein': s1 * einsteinU(n, sigma, beta),
              'sheet.predicted': modelAlongX(track, n, s.frame / 100, beta, s.relativistic) }[head.key];
            if (expected === undefined) continue; // the measured k: from the rows
            assert.ok(Math.abs(Number(String(compare.rows[track - 1][column + 1]).replace(',', '.')) - expected) <= 6e-7,
              `${at}, track ${track}, ${head.key}: ${compare.rows[track - 1][column + 1]} against ${expected}`);
          }
        });
        const texts = sheetTexts(language, key);
        const valueOf = (textKey) => texts.find((t) => t.key === textKey)?.values;
        const fillOf = (label) => {
          const block = key.find((b) => b.fill?.key === label);
          return block && say(language, block.value);
        };
        const beta = s.water / 100;
        if (kind === 'drag') {
          assert.equal(valueOf('sheet.dragCompare').fresnel, w(fresnelK(n), 3), at);
          for (const [label, track] of [['sheet.dragUpper', 1], ['sheet.dragLower', 3]]) {
            const pair = rows[track].pair_coefficient;
            assert.equal(fillOf(label), pair === 'n/a' ? strings[language]['sheet.dragNone'] : w(Number(pair), 4), at);
          }
        } else if (kind === 'einstein') {
          assert.equal(fillOf('sheet.einsteinWith'), w(einsteinU(n, 1, beta), 6), at);
          assert.equal(fillOf('sheet.einsteinAgainst'), w(einsteinU(n, -1, beta), 6), at);
          // Fresnel's drag of the scene's own n, on the worksheet as in the key.
          for (const blocks of [sheet, key]) {
            assert.equal(sheetTexts(language, blocks).find((t) => t.key === 'sheet.einsteinCompare').values.fresnel,
              w(fresnelU(n, 1, beta), 6), at);
          }
        } else if (kind === 'still') {
          assert.equal(fillOf('sheet.stillValue'), w(1 / n, 6), at);
        } else if (kind === 'frame') {
          const along = (track) => (track % 2 === 1 ? 1 : -1) * Number(rows[track].measured_over_c);
          for (const [label, a, b] of [['sheet.frameAgainst', 1, 4], ['sheet.frameWith', 3, 2]]) {
            if (rows[a].measured_over_c !== 'n/a' && rows[b].measured_over_c !== 'n/a') {
              assert.equal(fillOf(label), String(along(a) > along(b) ? a : b), at);
              // By the formulas the light running left is the faster one: c + V against c - V.
              assert.ok(-modelAlongX(b, n, s.frame / 100, beta, false) > modelAlongX(a, n, s.frame / 100, beta, false), at);
            }
          }
        } else {
          assert.match(fillOf('sheet.vacuumValue'), new RegExp(`^(${w(1, 6)}|${strings[language]['pupil.none']})(, `
            + `(${w(1, 6)}|${strings[language]['pupil.none']})){3}$`), at);
        }
        // The question on the plot and the one on the historical numbers.
        const plot = key.find((b) => b.questions?.[0].text.key === 'sheet.plot').questions[0].answer;
        const leave = leaves(n);
        assert.equal(plot.key, n === 1 ? 'answer.plot.vacuum' : s.relativistic ? 'answer.plot.relativistic'
          : leave < 0 ? 'answer.plot.close' : 'answer.plot.leave', at);
        if (plot.key === 'answer.plot.leave') assert.equal(plot.values.percent, Math.round(100 * leave), at);
        assert.deepEqual(valueOf('answer.history'), { k: w(0.434, 3), error: w(0.02, 2), n: w(1.333, 3), fresnel: w(fresnelK(1.333), 3) }, at);
      }
    }
  });
});

// -- The statements that were false at some setting --------------------------------

// Everything a scene's sheets (worksheet, key, notes) say in `language`, as one text.
function allSaid(s, language) {
  const rows = rowsFor(s);
  return [lesson.worksheet(s, null, model, decimalOf(language)), lesson.worksheet(s, moduleRows(rows), model, decimalOf(language)),
    lesson.notes()].flatMap((blocks) => sheetTexts(language, blocks)).map((t) => t.text).join('\n');
}
const scene = (n, frame, water, relativistic = false) => SCENES.find((s) => s.n === n && s.frame === frame &&
  s.water === water && s.relativistic === relativistic);
const en = strings.en;
const plain = (key, language = 'en') => squeeze(strings[language][key].replace(/<[^>]*>/g, ''));

describe('each statement true where it once was false', { skip: !measureLayer }, () => {
  const cases = [
    ['1. Fresnel\'s drag on the worksheet is of the scene\'s n', () => {
      const said = allSaid(scene('1.333', 0, 60, true), 'en');
      assert.ok(said.includes(`Fresnel's drag would give u/c = ${fresnelU(1.333, 1, 0.6).toFixed(6)}`), said);
      assert.ok(!said.includes(fresnelU(1.5, 1, 0.6).toFixed(6)));
    }],
    ['2. no still-water sheet with a moving apparatus: "every track runs at c/n" only at rest', () => {
      assert.equal(lesson.sheetKind(scene('1.5', 50, 0)), 'frame');
      assert.ok(!allSaid(scene('1.5', 50, 0), 'en').includes('every track runs at c/n'));
      assert.ok(allSaid(scene('1.5', 0, 0), 'en').includes(en['answer.still.p1']));
    }],
    ['3. the pupils\' k takes signed speeds along each light: 0.69 at n 2, 90 %, Galilean', () => {
      const said = allSaid(scene('2', 0, 90), 'en');
      assert.ok(!said.includes('(|u with| − |u against|)'));
      assert.ok(said.includes('each speed taken along its own light'));
      const along = lesson.worksheet(scene('2', 0, 90), moduleRows(rowsFor(scene('2', 0, 90))), model, String)
        .find((b) => b.table?.head.length === 7).table.rows;
      // Track 1 runs right against the water, carried backwards: negative along its light.
      assert.equal(along[0][5].startsWith('-'), galileanU(2, -1, 0.9) < 0);
    }],
    ['4. a single track departs at first order by (n - 1)/n^3 or (n^2 - 1)/n^3, not by the water\'s speed', () => {
      for (const language of LANGUAGES) assert.ok(!/water's speed in units of/.test(plain('explain.movingNumbers', language)));
      assert.ok(!/by about the water's speed in units of c/.test(readFileSync(new URL('../../README.md', import.meta.url), 'utf8')));
      const moving = lesson.explanation(scene('1.333', 0, 10), model, String).moving.values;
      assert.equal(moving.galilean, ((1.333 - 1) / 1.333 ** 3).toFixed(3));
    }],
    ['5. Water Speed is the water\'s speed relative to the apparatus, a share of c − V', () => {
      assert.match(plain('explain.waterSpeed'), /relative to the apparatus, in % of c − V/);
      assert.match(plain('notes.controlsText'), /relative to the apparatus, in % of c − V/);
    }],
    ['6. Michelson and Morley 1887: round trips, second order; the answer rests on the principle of relativity', () => {
      for (const key of ['sheet.frame.e1', 'answer.frame.e1', 'notes.frameText', 'timeline.mm1887']) {
        const said = plain(key);
        if (said.includes('1887')) assert.match(said, /round trips/, key);
      }
      assert.match(plain('sheet.frame.e1'), /principle of relativity/);
      assert.doesNotMatch(plain('sheet.frame.e1'), /Michelson/);
      assert.match(plain('notes.frameText'), /Arago/);
    }],
    ['7. the frame the views are drawn in is named; relativistic molecules leave the apparatus out by the principle', () => {
      assert.match(plain('explain.frameSpeed'), /seen from that frame/);
      assert.match(plain('explain.frameSpeed'), /In its own frame the apparatus keeps its length/);
      for (const key of ['explain.relativisticKind', 'explain.relativisticBox', 'frameSpeedRelativistic', 'answer.frame.e2']) {
        assert.match(plain(key), /principle of relativity/, key);
        assert.doesNotMatch(plain(key), /in a relativistic world/, key);
      }
    }],
    ['8. the model called a model: the box on the page and in the notes beside the misconceptions', () => {
      const html = readFileSync(new URL('../../web/index.html', import.meta.url), 'utf8');
      assert.match(html, /<aside id="model-note"/);
      assert.ok(html.indexOf('id="model-note"') < html.indexOf('data-text="explain.views"'));
      const notes = lesson.notes();
      const at = notes.findIndex((b) => b.modelNote);
      assert.equal(notes[at - 1].text.key, 'notes.misconceptions');
      assert.match(plain('modelNote.real'), /absorbs almost no visible light/);
      assert.match(plain('notes.mis4'), /it is a model/);
      assert.doesNotMatch(plain('explain.idea'), /^The idea$/);
    }],
    ['9. the real water\'s coefficient said with Lorentz\'s dispersion term beside it', () => {
      assert.match(plain('explain.historyText'), /Lorentz \(1895\)/);
      assert.doesNotMatch(plain('explain.relativistic'), /what light in moving water does/);
    }],
    ['10. the Einstein sheet asks where the two factors gamma come from, and the answer has both', () => {
      const said = allSaid(scene('1.5', 0, 60, true), 'en');
      assert.ok(said.includes('Where do the two factors γ come from?'));
      assert.ok(!said.includes('keeps light in the water slower than c'));
      assert.match(plain('answer.einstein.e1'), /time dilation.*spacing/);
    }],
    ['11. at n = 1 the sheets say that nothing holds the light, at every water speed', () => {
      for (const water of [0, 10, 60, 90]) {
        const said = allSaid(scene('1', 0, water), 'en');
        assert.ok(!said.includes('Faster with the water') && !said.includes('Part of it') && !said.includes('Slower: the holds'), water);
        assert.ok(said.includes(en['answer.vacuum.p1']), water);
      }
    }],
    ['12. "about the same" only with the apparatus at rest; the Galilean speed said to be at rest', () => {
      assert.equal(lesson.explanation(scene('1.5', 50, 0), model, String).readouts.key, 'explain.stillReadoutsMoving');
      assert.doesNotMatch(plain('explain.stillNumbers'), /about the same/);
      assert.match(plain('explain.kindsNumbers'), /^With the apparatus at rest/);
    }],
    ['13. "n − 1 times as long as a flight" in still water only', () => {
      assert.match(plain('explain.ideaText'), /to the next in still water, with the apparatus at rest/);
    }],
    ['14. Fizeau\'s water at 2.4 · 10^-8 c; "no light in water reaches c" said as what it means', () => {
      assert.match(plain('explain.whyFast'), /7\.06 m\/s, 2\.4 · 10−8 c/);
      assert.doesNotMatch(plain('explain.whyFast'), /hundred-millionth/);
      assert.doesNotMatch(plain('explain.relativistic'), /no light in water reaches/);
      assert.doesNotMatch(plain('answer.drag.e2'), /hundred-millionth/);
    }],
    ['15. more molecules do not mean fewer skips', () => {
      for (const language of LANGUAGES) assert.doesNotMatch(plain('notes.skipsText', language), /More molecules mean fewer skips/);
      assert.match(plain('notes.skipsText'), /47, 57, 62 and 67 rows of 84/);
    }],
    ['16. where the Galilean dots leave both lines is the n set\'s: 40 % at 1.333, 36 % at 2', () => {
      assert.doesNotMatch(plain('explain.galilean'), /1\.5/);
      assert.equal(lesson.explanation(scene('1.333', 0, 10), model, String).galilean.values.percent, 40);
      assert.equal(lesson.explanation(scene('2', 0, 10), model, String).galilean.values.percent, 36);
    }],
    ['17. water faster than c/n: backwards, k above 1, and "never" on full drag qualified', () => {
      assert.match(plain('explain.fastWater'), /above 1/);
      assert.doesNotMatch(plain('measureIntro'), /never on full drag/);
      const row = rowsFor(scene('1.333', 0, 90, true))[1];
      assert.ok(Number(row.drag_coefficient) > 1 && Number(row.measured_over_c) < 0);
    }],
    ['19. no word a pupil should not meet', () => {
      for (const language of LANGUAGES) {
        for (const s of [scene('1.5', 0, 60), scene('1.333', 0, 90, true), scene('1.5', 50, 0)]) {
          const said = allSaid(s, language);
          assert.ok(!/fizeau-trace|window's model|\bsnap/.test(said), `${sceneName(s)} ${language}`);
        }
      }
      assert.doesNotMatch(plain('history.double_fringe_shift'), /band/);
      assert.doesNotMatch(strings.de.frameSpeed, /Bezugssystem/);
      assert.doesNotMatch(strings.fr.frameSpeed, /référentiel/);
      // The drag plot's texts too (the module's English, the page's German and French).
      for (const language of LANGUAGES) {
        for (const [key, said] of Object.entries(strings[language]).filter(([key]) => key.startsWith('plot.'))) {
          assert.ok(!/\bsnap|Bezugssystem|référentiel/.test(said), `${key} ${language}`);
        }
      }
    }],
    ['20. the timeline and the notes say what each did, Fizeau cited from the Comptes rendus', async () => {
      const { TIMELINE } = await import(js('timeline.js'));
      assert.deepEqual(TIMELINE.map((line) => line.year),
        ['1810', '1818', '1851', '1868', '1871', '1886', '1887', '1889', '1892', '1895', '1905', '1907', '1914\u201315']);
      assert.match(TIMELINE.find((line) => line.year === '1851').source, /Comptes rendus de l.Académie des sciences 33, 349/);
      assert.match(TIMELINE.find((line) => line.year === '1907').source, /Annalen der Physik 23, 989/);
      const fizeau = model.historical().find((m) => m.experiment === 'Fizeau');
      assert.match(fizeau.citation, /Comptes rendus hebdomadaires .* 33, 349/);
      assert.match(plain('notes.plan4How'), /Fresnel 1818 \(partial drag, to explain Arago's prism result\).*Laue 1907 \(the coefficient from Einstein's sum\).*Zeeman 1914–15 \(measured Lorentz's term\)/);
    }],
  ];
  for (const [name, check] of cases) test(name, check);
});
