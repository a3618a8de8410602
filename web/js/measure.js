// "The drag measured": Measure runs the current scene's measurement (that of
// fizeau-trace --measure, with its refractive index and kind of molecule) in
// Web Workers while the animation goes on, "Measure all water speeds" the
// command line's list; the panel shows the progress, the table with the drag
// coefficients (all rows, or those without skips or ambiguity only) and the
// charts, and "Download data" gives the CSV the command line prints. Each
// worker holds its own instance of the module, so that measuring never
// touches the animation's model; cancelling ends them.
import * as charts from './charts.js';
import { download, measurementName } from './downloads.js';
import * as model from './model.js';
import * as state from './state.js';
import { decimal, onLanguage, t } from './strings.js';
import * as tables from './tables.js';

const $ = (id) => document.getElementById(id);

// The most workers a measurement starts (each holds an instance of the module).
const WORKERS_MAX = 4;
// The crew's growth: a new worker stays when the progress the crew reports
// per second (each report a fixed number of steps of one worker) grows by
// GAIN with it, measured over WINDOW_MS after SETTLE_MS of its start.
const GAIN = 1.15;
const SETTLE_MS = 500;
const WINDOW_MS = 1500;
// The least time between two drawings of the panel while a list is measured.
const DRAW_MS = 500;

let run = null;      // { crew, settings, results, header, started, ... } while measuring
// The last complete measurement, { settings, results, header }, is the state's `measured`.
const measured = () => state.get().measured;
let said = null;     // [key, values] of the panel's message, to say again in another language

// The panel's own message (not the page's live region: the panel's is a status of its own).
function sayMeasure(key, values) {
  said = [key, values];
  $('measure-message').textContent = t(key, values);
}

function setMeasuring(value) {
  $('measure').disabled = value;
  $('measure-all').disabled = value;
  $('measure-cancel').hidden = !value;
  $('measure-progress').hidden = !value;
  $('download-data').disabled = value || measured() === null;
}

function stop() {
  if (run !== null) {
    run.crew.end();
    run = null;
  }
  setMeasuring(false);
}

// How many workers measure side by side: two to begin with, then one more
// while that makes the crew faster (a browser may report more processors
// than the machine gives it) and the rest of the list is long enough to pay
// for a worker's start-up, never more than there are water speeds
// (each water speed is a run of its own, so the list's numbers do not
// depend on how it is shared).
function growCrew(current, order) {
  const { crew } = current;
  let before = null; // reports per second before the newest worker
  let from = null;   // { time, reports } where the window began
  let settled = performance.now() + SETTLE_MS;
  current.onReport = () => {
    const now = performance.now();
    if (now < settled) return;
    if (from === null) {
      from = { time: now, reports: current.reports };
      return;
    }
    if (now - from.time < WINDOW_MS) return;
    const rate = ((current.reports - from.reports) * 1000) / (now - from.time);
    if (before !== null && rate < before * GAIN) {
      crew.workers[crew.workers.length - 1].retired = true; // done after the water speed it has
      current.onReport = null;
    } else if (!worthAnother(current, now)) {
      current.onReport = null;
    } else if (crew.workers.length >= WORKERS_MAX || current.next >= current.settings.waterSpeeds.length) {
      current.onReport = null;
    } else {
      before = rate;
      share(current, crew.add(), order);
      settled = now + SETTLE_MS;
      from = null;
    }
  };
}

// Whether another worker would still pay for its start-up: unknown at
// first; once water speeds are done, while the rest at the crew's pace
// takes longer than two start-ups of a worker.
function worthAnother(current, now) {
  if (current.done === 0 || current.startup === null) return true;
  const left = current.settings.waterSpeeds.length - current.done;
  const perSecond = (current.done * 1000) / (now - current.started);
  return (left / perSecond) * 1000 > 2 * current.startup;
}

// Measures the scene as the fields give it, at one water speed or the list.
export function start(all) {
  stop();
  const { scene } = state.get();
  const inputs = scene.values;
  const settings = {
    molecules: inputs.molecules,
    frameSpeed: inputs['frame-speed'],
    waterSpeeds: all ? model.defaultWaterSpeeds() : [inputs['water-speed']],
    thousandths: inputs['refractive-index'],
    relativistic: inputs.relativistic,
    // Light of a wavelength in real water (0: none) and dispersive molecules (with one only).
    wavelength: inputs.wavelength ?? 0,
    dispersive: inputs.wavelength ? inputs.dispersive ?? 0 : 0,
    skipFree: inputs['skip-free'] ?? 0,
    all,
  };
  // n as its field writes it ("1.333", with a wavelength water's "1.3334"),
  // and whether it is the window's.
  settings.n = model.indexText(inputs, scene.texts['refractive-index']);
  settings.windowsN = settings.wavelength === 0 && settings.thousandths === scene.defaults['refractive-index'];
  if (settings.molecules < 1) {
    sayMeasure('measureNoMolecules');
    return;
  }
  const count = settings.waterSpeeds.length;
  let crew;
  try {
    crew = model.startWorkers(Math.min(count, 2));
  } catch (error) {
    failed(String(error));
    return;
  }
  // The fastest water takes longest (its slowest track crawls against it):
  // handed out first, it runs beside the others instead of after them.
  const order = settings.waterSpeeds.map((water, index) => index)
    .sort((a, b) => settings.waterSpeeds[b] - settings.waterSpeeds[a] || a - b);
  // running: the index of each water speed being measured -> the fraction done.
  // reports: the workers' progress reports so far.
  // plot: the drag plot of the results so far (Measure all), as the module composes it;
  // startup: the longest a worker took to be ready (ms), once one is;
  // drawing: whether the panel is to be drawn soon; drawn: when it last was.
  const current = { crew, settings, results: [], plot: null, header: '', next: 0, done: 0, running: new Map(),
    started: performance.now(), reports: 0, onReport: null, startup: null, drawing: false, drawn: 0 };
  run = current;
  setMeasuring(true);
  showProgress(current);
  crew.workers.forEach((worker) => share(current, worker, order));
  growCrew(current, order);
}

// Hands `worker` one water speed after the other until the list is done.
// The skip-free step measures a water speed in a moment: the worker then
// has the next one already while the page draws, so that it never waits
// for the page (the window's step takes long enough to hand them one by
// one, which shares the list's end fairly).
function share(current, worker, order) {
  const { settings } = current;
  const count = settings.waterSpeeds.length;
  const born = performance.now();
  const ahead = settings.skipFree ? 2 : 1;
  const queue = []; // the water speeds handed to this worker, the one it measures first
  let index = -1;
  const next = () => {
    while (queue.length < ahead && current.next < count && !worker.retired) {
      const handed = order[current.next++];
      queue.push(handed);
      worker.postMessage({ molecules: settings.molecules, frameSpeed: settings.frameSpeed,
        waterSpeed: settings.waterSpeeds[handed], thousandths: settings.thousandths, relativistic: settings.relativistic,
        wavelength: settings.wavelength, dispersive: settings.dispersive, skipFree: settings.skipFree });
    }
    if (queue.length > 0 && !current.running.has(queue[0])) current.running.set(queue[0], 0);
  };
  worker.onmessage = (event) => {
    if (run !== current) return;
    const data = event.data;
    if (data.progress !== undefined) {
      current.running.set(queue[0], data.progress);
      current.reports += 1;
      if (current.onReport !== null) current.onReport();
      showProgress(current);
    } else if (data.header !== undefined) {
      current.header = data.header;
      current.startup = Math.max(current.startup ?? 0, performance.now() - born);
    } else if (data.result !== undefined) {
      index = queue.shift();
      // The results stand in the list's order, whichever worker is done first:
      // { index, water, thousandths, kind, csv, rows, fringeCoefficient, record } (model.js's measureWater).
      const { waterSpeed, thousandths, kind, csv, rows, fringeCoefficient, record } = data.result;
      const result = { index, water: waterSpeed, thousandths, kind, csv, rows, fringeCoefficient, record };
      const at = current.results.findIndex((other) => other.index > index);
      current.results.splice(at < 0 ? current.results.length : at, 0, result);
      current.running.delete(index);
      current.done += 1;
      if (current.done === count) {
        composePlot(current);
        show(current);
        showProgress(current);
        finish(current);
      } else {
        // The worker's next water speed first; the panel at the next refresh,
        // once for all the results that came by then.
        next();
        drawSoon(current);
      }
    } else if (data.error !== undefined) {
      failed(data.error);
    }
  };
  worker.onerror = (event) => {
    event.preventDefault();
    if (run === current) failed(event.message || 'the worker stopped');
  };
  next();
}

// The panel drawn at a refresh at least DRAW_MS after its last drawing
// (a busy page would draw little else while the list is measured).
function drawSoon(current) {
  if (current.drawing) return;
  current.drawing = true;
  const wait = Math.max(0, current.drawn + DRAW_MS - performance.now());
  setTimeout(() => requestAnimationFrame(() => {
    current.drawing = false;
    current.drawn = performance.now();
    if (run === current) {
      composePlot(current);
      show(current);
      showProgress(current);
    }
  }), wait);
}

// The drag plot of the results so far (Measure all), as the module composes
// it: once for each drawing of the panel, not for each result.
function composePlot(current) {
  if (current.settings.all) {
    current.plot = model.dragPlot(current.settings, current.results.map((other) => other.record));
  }
}

function finish(current) {
  state.set({ measured: current });
  const { settings } = current;
  const seconds = ((performance.now() - current.started) / 1000).toFixed(1);
  stop();
  if (settings.all) {
    sayMeasure('measureDone', { count: current.results.length, molecules: settings.molecules, frame: settings.frameSpeed, seconds });
  } else {
    sayMeasure('measureDoneOne', { water: settings.waterSpeeds[0], molecules: settings.molecules,
      frame: settings.frameSpeed, seconds });
  }
}

function failed(error) {
  stop();
  state.set({ measureEnd: { error: String(error) } });
  showLast();
  sayMeasure('measureFailed', { error: String(error).replace(/[.\s]+$/, '') });
}

function cancel() {
  if (run !== null) {
    stop();
    state.set({ measureEnd: { error: 'cancelled' } });
    showLast();
    sayMeasure('measureCancelled');
  }
}

// After a run that did not complete, the panel shows the last complete
// measurement again (the one Download data gives), or nothing.
function showLast() {
  for (const id of ['measure-table', 'measure-chart', 'measure-plot', 'measure-notes']) {
    $(id).hidden = true;
  }
  if (measured() !== null) {
    show(measured());
  }
}

// The bar: water speeds done, plus the parts done of those being measured;
// the words name the first of these.
function showProgress(current) {
  const count = current.settings.waterSpeeds.length;
  const bar = $('measure-bar');
  let value = current.done;
  let first = count - 1;
  for (const [index, fraction] of current.running) {
    value += Math.min(Math.max(fraction, 0), 1);
    first = Math.min(first, index);
  }
  bar.max = count;
  bar.value = value;
  $('measure-bar-label').textContent = t('measureRunning', {
    water: current.settings.waterSpeeds[first], index: first + 1, count,
    percent: Math.floor((100 * value) / count),
  });
}

// Whether a row is one a pupil should use: no skip, nothing ambiguous.
const isClean = (row) => !row.ambiguous && row.skips === 0;
// A speed's cell: the module's text, or n/a where there is none (the
// predictions away from rest); a coefficient's: a dash there.
const speedText = (number) => (number === null ? 'n/a' : number.text);
const coefficientText = (number) => (number === null ? '\u2013' : number.text);

// The table, the chart of the last water speed and, for the list, the plot.
function show(current) {
  const { settings, results } = current;
  const table = $('measure-table');
  const body = table.tBodies[0];
  body.textContent = '';
  const clean = $('measure-clean').checked;
  const relativistic = settings.relativistic !== 0;
  $('measure-einstein-column').hidden = !relativistic;
  let skips = 0;
  let ambiguous = 0;
  let hidden = 0;
  for (const result of results) {
    for (const row of result.rows) {
      if (row.ambiguous) ambiguous++;
      else if (row.skips !== 0) skips++;
      if (clean && !isClean(row)) {
        hidden++;
        continue;
      }
      const tr = document.createElement('tr');
      const mark = row.ambiguous ? ' ?' : row.skips !== 0 ? ' *' : '';
      const cells = [String(result.water), String(row.track),
        t(row.sense === 1 ? 'right' : 'left'), t(row.withWater ? 'with' : 'against'),
        row.ambiguous ? t('measuredAmbiguous') : row.measured.text + mark, row.predicted.text,
        speedText(row.fullDrag), speedText(row.fresnel), speedText(row.relativistic),
        row.ambiguous ? '\u2013' : String(row.skips),
        coefficientText(row.dragCoefficient), coefficientText(row.pairCoefficient)];
      if (relativistic) cells.push(coefficientText(row.einsteinCoefficient));
      cells.forEach((cell, i) => {
        const td = document.createElement('td');
        td.textContent = cell;
        if (i === 2 || i === 3) td.className = 'words';
        tr.appendChild(td);
      });
      body.appendChild(tr);
    }
  }
  // Fresnel's coefficient is the same in every row: said once, in the
  // caption; with a wavelength Lorentz's beside it.
  const fresnel = results.length > 0 ? results[0].rows[0].fresnelCoefficient : null;
  const lorentz = settings.wavelength ? model.water(settings.wavelength).lorentz : null;
  $('measure-caption').textContent = t(relativistic ? 'measureCaptionRelativistic' : 'measureCaption', {
    molecules: settings.molecules, frame: settings.frameSpeed, n: decimal(settings.n) }) +
    (settings.wavelength ? ' ' + t(settings.dispersive ? 'measureLightDispersive' : 'measureLight',
      { wavelength: settings.wavelength }) : '') +
    (fresnel !== null ? ' ' + t('measureFresnelCoefficient', { k: decimal(fresnel.text) }) : '') +
    (fresnel !== null && lorentz !== null ? ' ' + t('measureLorentzCoefficient', { k: decimal(lorentz.text) }) : '');
  table.hidden = false;
  tables.fit(table);
  const notes = [];
  if (hidden > 0) notes.push(t('measureHidden', { count: hidden }));
  if (skips > 0 && !clean) notes.push(t('measureSkips'));
  if (ambiguous > 0 && !clean) notes.push(t('measureAmbiguous'));
  if (!results.some((result) => result.rows.some((row) => row.fresnel !== null))) {
    notes.push(t('measureNoReferences'));
  }
  $('measure-notes').textContent = notes.join('\n');
  $('measure-notes').hidden = notes.length === 0;
  charts.drawChart(results[results.length - 1]);
  if (settings.all) {
    charts.drawPlot(current);
  }
}

// The CSV of the last measurement, as fizeau-trace --measure --csv prints it.
function downloadData() {
  if (measured() === null) return;
  const { settings, results, header } = measured();
  const csv = header + results.map((result) => result.csv).join('');
  const name = measurementName(settings) + '.csv';
  download(new Blob([csv], { type: 'text/csv' }), name);
  sayMeasure('dataSaved', { file: name });
}

// The texts the panel put together, in the new language.
function sayAgain() {
  if (run !== null) {
    showProgress(run);
  }
  const shown = run !== null && run.results.length > 0 ? run : measured();
  if (shown !== null) {
    show(shown);
  }
  if (said !== null) {
    sayMeasure(...said);
  }
}

// The panel, when the module was built with the measurement.
export function wire() {
  $('measure-panel').hidden = !model.canMeasure();
  $('measure').addEventListener('click', () => start(false));
  $('measure-all').addEventListener('click', () => start(true));
  $('measure-cancel').addEventListener('click', cancel);
  $('download-data').addEventListener('click', downloadData);
  $('download-data').disabled = true; // until something is measured
  $('measure-clean').addEventListener('change', () => {
    const shown = run !== null && run.results.length > 0 ? run : measured();
    if (shown !== null) show(shown);
  });
  charts.wire();
  onLanguage(sayAgain);
}
