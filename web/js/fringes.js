// What Fizeau saw: his apparatus (the drawing in the page, its water's flow
// shown), the fringes in its eyepiece moving as the flow is started,
// stopped and reversed, and the table of the shifts that full drag,
// Fresnel's coefficient, Fresnel's with Lorentz's term, the model as
// measured and the observation give. The numbers (n, the coefficients, the
// shifts, the historical apparatus and their sources) are the module's; the
// model's k comes from a measurement of the model in a worker, as the panel
// "The drag measured" makes it. The page only reads the fields, draws and
// animates the fringes' way to the shift the module gives.
import { drawLine, label, begin, roomOf, textSize } from './charts.js';
import * as model from './model.js';
import * as state from './state.js';
import { decimal, onLanguage, t } from './strings.js';
import * as tables from './tables.js';

const $ = (id) => document.getElementById(id);

// The rows of the table `fringe-shifts`, in its order, by the prediction's
// name in the module's answer (observed: the apparatus's own).
const ROWS = ['fullDrag', 'fresnel', 'lorentz', 'model', 'observed'];
// The water's speed the model's k is measured at (percent of c): as slow as
// its water goes; its k is then the first-order coefficient the fringes need.
const MODEL_WATER = 1;
// How long the fringes take to a new place, in ms (none with reduced motion).
const MOVE_MS = 1200;
// Fringes across the eyepiece's view.
const FRINGES_ACROSS = 4.5;

const view = {
  apparatus: null,  // the module's historical apparatus
  chosen: 0,        // which of them the fields started from
  numbers: null,    // { length, speed, wavelength } the fringes use
  shifts: null,     // the module's fringeShifts for them
  measured: null,   // { k: { text, value }, wavelength, dispersive, molecules, relativistic, skipFree } of the last measurement, or null
  measuring: null,  // the running measurement's workers
  flow: 0,          // the water: 0 still, +1 one way, -1 reversed
  shown: 0,         // where the fringes stand now, in fringes from their place in still water
  from: 0,          // where the running move began, and when
  started: 0,
  frame: 0,         // the animation's refresh request, 0 for none
  said: null,       // [key, values] of the section's message
};

const reducedMotion = () => window.matchMedia && window.matchMedia('(prefers-reduced-motion: reduce)').matches;

// A number as the page's fields take it: "." or "," as the decimal mark.
const readNumber = (text) => (/^\s*\d+(?:[.,]\d*)?\s*$/.test(text) ? Number(text.trim().replace(',', '.')) : NaN);

// The chosen prediction of the fringes' view: { shift (for one direction
// of the current), reversal }, each { text, value }, or null where there is none.
function chosen() {
  const which = $('fringe-prediction').value;
  if (which === 'observed') {
    const a = view.apparatus[view.chosen];
    return observedHere() && a.observed !== null ? { shift: a.observedOneWay, reversal: a.observed } : null;
  }
  return view.shifts?.[which] ?? null;
}

// Whether the fields hold the chosen apparatus's own tubes and water, the
// only ones its observation was made with.
function observedHere() {
  const a = view.apparatus[view.chosen];
  return view.numbers !== null && Math.abs(view.numbers.length - a.tubeLength) < 1e-9 &&
    Math.abs(view.numbers.speed - a.waterSpeed) < 1e-9;
}

// Whether the last measurement of the model's k holds for the wavelength
// and the molecules as they are now.
function measurementHolds() {
  const m = view.measured;
  if (m === null || view.numbers === null) return false;
  const { scene } = state.get();
  return m.wavelength === view.numbers.wavelength && m.dispersive === ($('fringe-dispersive').checked ? 1 : 0) &&
    m.molecules === scene.values.molecules && m.relativistic === scene.values.relativistic &&
    m.skipFree === (scene.values['skip-free'] ?? 0);
}

// -- The fields ------------------------------------------------------------

const FIELDS = [
  { id: 'fringe-length', key: 'length', read: readNumber, ok: (v) => v > 0 && v <= 100 },
  { id: 'fringe-speed', key: 'speed', read: readNumber, ok: (v) => v >= 0 && v <= 100 },
  { id: 'fringe-wavelength', key: 'wavelength', read: (text) => (/^\s*\d+\s*$/.test(text) ? Number(text) : NaN),
    ok: (v) => v >= 380 && v <= 760 },
];

// The numbers of the fields; a text that is none of the field's numbers
// leaves the one before, and the page says so beside it.
function readFields() {
  const numbers = { ...(view.numbers ?? {}) };
  for (const field of FIELDS) {
    const value = field.read($(field.id).value);
    const ok = field.ok(value);
    if (ok) numbers[field.key] = value;
    const note = $(field.id + '-uses');
    note.hidden = ok;
    note.textContent = ok ? '' : t('fringes.uses', { value: decimal(String(numbers[field.key])) });
    $(field.id).setAttribute('aria-invalid', ok ? 'false' : 'true');
  }
  view.numbers = numbers;
}

// The fields set to apparatus `index`: its tubes, water and wavelength (the
// wavelength's default where the publication gives none).
function choose(index) {
  view.chosen = index;
  const a = view.apparatus[index];
  $('fringe-length').value = decimal(String(a.tubeLength));
  $('fringe-speed').value = decimal(String(a.waterSpeed));
  const input = model.inputs.find((each) => each.name === 'wavelength');
  const wavelength = a.wavelength ?? (input !== undefined ? input.initial : 589);
  $('fringe-wavelength').value = String(wavelength);
  update();
}

// -- The table and the sources ----------------------------------------------

function cell(row, index, text) {
  row.cells[index].textContent = text;
}

function showTable() {
  const s = view.shifts;
  const rows = $('fringe-shifts').tBodies[0].rows;
  const dash = '\u2013';
  const { scene } = state.get();
  ROWS.forEach((name, i) => {
    const row = rows[i];
    let words = t('fringes.row.' + name);
    let k = dash;
    let shift = dash;
    if (name === 'model') {
      const kind = (scene.values.relativistic ? 'relativistic' : 'galilean') +
        ($('fringe-dispersive').checked ? 'Dispersive' : '');
      const molecules = { molecules: scene.values.molecules, kind: { key: 'fringes.kind.' + kind },
        wavelength: view.numbers.wavelength, water: MODEL_WATER };
      words = t('fringes.row.model', molecules);
      if (measurementHolds() && s.model !== null) {
        k = decimal(s.model.k.text);
        shift = decimal(s.model.reversal.text);
      } else {
        k = t(view.measuring !== null ? 'fringes.measuring' : 'fringes.notMeasured');
      }
    } else if (name === 'observed') {
      const a = view.apparatus[view.chosen];
      words = t(a.observedPublished ? 'fringes.row.observed' : 'fringes.row.observedReduced',
        { who: a.experiment, year: a.year });
      shift = !observedHere() || a.observed === null ? t('fringes.observedElsewhere') : decimal(a.observed.text);
    } else {
      k = decimal(s[name].k.text);
      shift = decimal(s[name].reversal.text);
    }
    cell(row, 0, words);
    cell(row, 1, k);
    cell(row, 2, shift);
  });
  $('fringe-caption').textContent = t('fringes.caption', { length: decimal(String(view.numbers.length)),
    speed: decimal(String(view.numbers.speed)), wavelength: view.numbers.wavelength, n: decimal(s.n.text) });
  tables.fit($('fringe-shifts'));
}

// Each number's source: the apparatus's publication (with what it
// calculated itself), water's n and Lorentz's term.
function showSources() {
  const list = $('fringe-sources');
  list.textContent = '';
  const a = view.apparatus[view.chosen];
  // Its sentences, then the source as published (not translated).
  const item = (sentences, citation, url) => {
    const li = document.createElement('li');
    li.append(sentences.map(([key, values]) => t(key, values)).join(' ') + ' ');
    const cite = document.createElement('cite');
    cite.lang = 'en';
    cite.textContent = citation;
    if (url) {
      const link = document.createElement('a');
      link.href = url;
      link.append(cite);
      li.append(link);
    } else {
      li.append(cite);
    }
    list.append(li);
  };
  const sentences = [['fringes.sourceApparatus', { who: a.experiment, year: a.year }],
    [a.wavelength === null ? 'fringes.sourceNoWavelength' : 'fringes.sourceWavelength',
      { wavelength: a.wavelength ?? view.numbers.wavelength }]];
  if (a.reduced !== null) {
    sentences.push(['fringes.sourceReduced', { reduced: decimal(a.reduced.text), observed: decimal(a.observed.text) }]);
  }
  if (a.fresnel !== null && a.fullDrag !== null) {
    sentences.push(['fringes.sourceCalculated', { fresnel: decimal(a.fresnel.text), full: decimal(a.fullDrag.text) }]);
  }
  sentences.push(['fringes.sourceFrom']);
  item(sentences, a.citation, a.url);
  item([['fringes.sourceWater']], model.waterIndexSource(), null);
  item([['fringes.sourceLorentz']], model.lorentzTermSource(), null);
}

// -- The drawing's flow and the fringes ---------------------------------------

// The drawing shows the water's flow (or none) and says it.
function showFlow() {
  const svg = $('apparatus');
  svg.dataset.flow = String(view.flow);
  $('apparatus-desc').textContent = t('fringes.drawingDesc') + ' ' +
    t(view.flow === 0 ? 'fringes.drawingStill' : view.flow > 0 ? 'fringes.drawingForward' : 'fringes.drawingBackward');
  const flow = $('fringe-flow');
  flow.textContent = t(view.flow === 0 ? 'fringes.start' : 'fringes.stop');
  flow.setAttribute('aria-pressed', view.flow === 0 ? 'false' : 'true');
  $('fringe-reverse').disabled = view.flow === 0;
}

// Where the fringes go: the chosen prediction's shift for the flow's direction.
function target() {
  const prediction = chosen();
  return prediction === null ? 0 : view.flow * prediction.shift.value;
}

const ease = (x) => (x < 0.5 ? 2 * x * x : 1 - 2 * (1 - x) * (1 - x));

// One refresh of the fringes' move toward the target; the eyepiece said in
// words once they stand.
function step(now) {
  view.frame = 0;
  const goal = target();
  const done = reducedMotion() || now - view.started >= MOVE_MS;
  view.shown = done ? goal : view.from + (goal - view.from) * ease((now - view.started) / MOVE_MS);
  drawFringes();
  if (done) {
    $('fringe-view').dataset.shift = String(view.shown);
    describeFringes();
    return;
  }
  view.frame = requestAnimationFrame(step);
}

// Starts the fringes' move to where the flow and the prediction put them.
function moveFringes() {
  view.from = view.shown;
  view.started = performance.now();
  delete $('fringe-view').dataset.shift;
  if (view.frame === 0) view.frame = requestAnimationFrame(step);
}

function describeFringes() {
  const shift = view.shown;
  const size = decimal(Math.abs(shift).toFixed(3));
  const key = Math.abs(shift) < 0.0005 ? 'fringes.viewStill' : shift > 0 ? 'fringes.viewRight' : 'fringes.viewLeft';
  const words = t(key, { shift: size });
  $('fringe-view').setAttribute('aria-label', t('fringes.viewLabel') + ' ' + words);
  $('fringe-readout').textContent = words;
}

// The eyepiece: bright and dark fringes, cos² of the phase, against a fixed
// cross-hair where the bright fringe stands in still water, and a scale of
// tenths of a fringe.
function drawFringes() {
  const canvas = $('fringe-view');
  const width = roomOf(canvas);
  const size = textSize();
  const height = Math.round(Math.max(7 * size, Math.min(14 * size, width * 0.22)));
  const picture = begin(canvas, width, height);
  const { g } = picture;
  const scaleHeight = Math.ceil(1.8 * size);
  const bottom = height - scaleHeight;
  const period = width / FRINGES_ACROSS;
  const middle = width / 2;
  for (let x = 0; x < width; x++) {
    const phase = (x + 0.5 - middle) / period - view.shown;
    const bright = Math.cos(Math.PI * phase) ** 2;
    g.fillStyle = `rgb(${Math.round(250 * bright)}, ${Math.round(200 * bright)}, ${Math.round(40 * bright)})`;
    g.fillRect(x, 0, 1, bottom);
  }
  // The cross-hair where the bright fringe stands in still water.
  drawLine(g, { colour: '#e01b24', dash: [] }, middle, 0, middle, bottom);
  // The scale: a tick every tenth of a fringe, numbered at whole fringes from the cross-hair.
  g.fillStyle = '#fff';
  g.fillRect(0, bottom, width, scaleHeight);
  g.strokeStyle = '#000';
  g.lineWidth = 1;
  for (let tenth = -Math.ceil(FRINGES_ACROSS * 5); tenth <= Math.ceil(FRINGES_ACROSS * 5); tenth++) {
    const x = Math.round(middle + (tenth / 10) * period) + 0.5;
    if (x < 0 || x > width) continue;
    const long = tenth % 10 === 0 ? 0.6 : tenth % 5 === 0 ? 0.4 : 0.25;
    g.beginPath();
    g.moveTo(x, bottom);
    g.lineTo(x, bottom + long * scaleHeight);
    g.stroke();
    if (tenth % 10 === 0 && tenth !== 0) {
      label(picture, String(tenth / 10), x, bottom + 0.62 * scaleHeight, { align: 'center', baseline: 'top', optional: true });
    }
  }
  // Where the bright fringe has gone: a mark on the scale.
  const at = middle + view.shown * period;
  g.fillStyle = '#1a5fb4';
  g.beginPath();
  g.moveTo(at, bottom + 1);
  g.lineTo(at - 0.35 * size, bottom + 0.55 * scaleHeight);
  g.lineTo(at + 0.35 * size, bottom + 0.55 * scaleHeight);
  g.closePath();
  g.fill();
}

// -- The flow's controls ----------------------------------------------------

function say(key, values) {
  view.said = [key, values];
  $('fringe-message').textContent = t(key, values);
}

// What the flow's change `key` says: the chosen prediction's shift and its
// shift on reversing, as the module writes them; where it has none, that
// the fringes stay.
function sayMoved(key) {
  const prediction = chosen();
  if (view.flow !== 0 && prediction === null) {
    say('fringes.saidNone');
    return;
  }
  say(key, prediction === null ? {} : { shift: decimal(prediction.shift.text),
    reversal: decimal(prediction.reversal.text) });
}

function sayFlow() {
  sayMoved(view.flow === 0 ? 'fringes.saidStill' : 'fringes.saidFlowing');
}

function startOrStop() {
  view.flow = view.flow === 0 ? 1 : 0;
  showFlow();
  sayFlow();
  moveFringes();
}

function reverse() {
  if (view.flow === 0) return;
  view.flow = -view.flow;
  showFlow();
  sayMoved('fringes.saidReversed');
  moveFringes();
}

// -- The model's k -----------------------------------------------------------

// Measures the model's drag coefficient at the fringes' wavelength, with
// the scene's molecules (count and kind) and step and, as the box says,
// dispersive ones, the apparatus at rest and the water at MODEL_WATER % of c.
function measureModel() {
  if (view.measuring !== null) return;
  const { scene } = state.get();
  const settings = { molecules: scene.values.molecules, frameSpeed: 0, waterSpeed: MODEL_WATER,
    thousandths: scene.values['refractive-index'], relativistic: scene.values.relativistic,
    wavelength: view.numbers.wavelength, dispersive: $('fringe-dispersive').checked ? 1 : 0,
    skipFree: scene.values['skip-free'] ?? 0 };
  if (settings.molecules < 1) {
    say('measureNoMolecules');
    return;
  }
  let crew;
  try {
    crew = model.startWorkers(1);
  } catch (error) {
    say('measureFailed', { error: String(error) });
    return;
  }
  view.measuring = crew;
  $('fringe-measure').disabled = true;
  say('fringes.measuringModel', { wavelength: settings.wavelength });
  const end = () => {
    crew.end();
    view.measuring = null;
    $('fringe-measure').disabled = false;
  };
  const [worker] = crew.workers;
  worker.onmessage = (event) => {
    const data = event.data;
    if (data.error !== undefined) {
      end();
      say('measureFailed', { error: data.error });
    } else if (data.result !== undefined) {
      end();
      const k = data.result.fringeCoefficient;
      if (k === null) {
        view.measured = null;
        say('fringes.noCleanView');
      } else {
        view.measured = { k, wavelength: settings.wavelength,
          dispersive: settings.dispersive, molecules: settings.molecules, relativistic: settings.relativistic,
          skipFree: settings.skipFree };
        say('fringes.measuredModel', { k: decimal(k.text) });
      }
      update();
    }
  };
  worker.onerror = (event) => {
    event.preventDefault();
    end();
    say('measureFailed', { error: event.message || 'the worker stopped' });
  };
  worker.postMessage(settings);
  showTable();
}

// -- Putting it together -------------------------------------------------------

// The fields read, the module asked, the table, the sources and the fringes shown.
function update() {
  if (view.apparatus === null) return;
  readFields();
  const k = measurementHolds() ? view.measured.k.value : null;
  view.shifts = model.fringeShifts(view.numbers.length, view.numbers.speed, view.numbers.wavelength, k);
  showTable();
  showSources();
  showFlow();
  moveFringes();
}

function fillChooser() {
  const chooser = $('fringe-apparatus');
  const chosen = chooser.value;
  chooser.textContent = '';
  view.apparatus.forEach((a, index) => {
    const option = document.createElement('option');
    option.value = String(index);
    option.textContent = t(a.series === '' ? 'fringes.apparatusOne' : 'fringes.apparatusSeries',
      { who: a.experiment, year: a.year, series: a.series });
    chooser.append(option);
  });
  chooser.value = chosen === '' ? String(view.chosen) : chosen;
}

// The section, once the module runs (with its measurement).
export function start() {
  // (Without the module's measurement layer, or without the module, the section stays hidden.)
  $('fringes').hidden = !model.canMeasure();
  if (!model.canMeasure()) {
    return;
  }
  view.apparatus = model.apparatus();
  fillChooser();
  $('fringe-apparatus').addEventListener('change', () => choose(Number($('fringe-apparatus').value)));
  for (const field of FIELDS) {
    $(field.id).addEventListener('input', update);
  }
  $('fringe-prediction').addEventListener('change', () => {
    moveFringes();
    if (view.flow !== 0) sayFlow();
  });
  $('fringe-flow').addEventListener('click', startOrStop);
  $('fringe-reverse').addEventListener('click', reverse);
  $('fringe-measure').addEventListener('click', measureModel);
  $('fringe-dispersive').addEventListener('change', update);
  state.subscribe(['scene'], () => {
    if (view.numbers !== null) showTable();
  });
  onLanguage(() => {
    fillChooser();
    update();
    describeFringes(); // (where they stand now, in the new language)
    if (view.said !== null) say(...view.said);
  });
  let width = 0;
  new ResizeObserver(() => requestAnimationFrame(() => {
    const now = $('fringes').clientWidth + ' ' + textSize();
    if (now !== String(width)) {
      width = now;
      drawFringes();
    }
  })).observe($('fringes'));
  choose(0);
}
