// What a pupil or teacher keeps: the pictures of the step shown (their
// buttons), the drag plot of "Measure all water speeds" at a slide's size,
// and the pupils' CSV of the last measurement.
import { say } from './access.js';
import * as charts from './charts.js';
import { download, measurementName, savePng } from './downloads.js';
import { saveLabelled, savePicture } from './pictures.js';
import * as state from './state.js';
import { decimal, t } from './strings.js';

const $ = (id) => document.getElementById(id);

// The saved plot: a slide's 16:9 at 1280 x 720 pixels, texts of 20 pixels.
const PLOT_WIDTH = 1280;
const PLOT_HEIGHT = 720;
const PLOT_TEXT = 20;

// A measured number ({ text, value } or null) rounded to `decimals`, in the language's style.
const rounded = (number, decimals) => (number === null ? t('pupil.none') : decimal(number.value.toFixed(decimals)));

// The columns of the pupils' CSV: [strings key, the cell of a track's row
// of a water speed's result]. The numbers are the measurement's, rounded.
const PUPIL_COLUMNS = [
  ['pupil.water', (result) => String(result.water)],
  ['pupil.track', (result, row) => String(row.track)],
  ['pupil.light', (result, row) => t(row.withWater ? 'with' : 'against')],
  ['pupil.measured', (result, row) => rounded(row.measured, 4)],
  ['pupil.fresnel', (result, row) => rounded(row.fresnel, 4)],
  ['pupil.relativistic', (result, row) => rounded(row.relativistic, 4)],
  ['pupil.drag', (result, row) => rounded(row.dragCoefficient, 3)],
  ['pupil.skips', (result, row) => (row.ambiguous ? t('pupil.none') : String(row.skips))],
];

// The pupils' CSV of a measurement: a header a pupil reads, the page's
// language's decimal style (and ";" between cells where the decimal
// point is a comma, as spreadsheets there expect).
export function pupilCsv(measured) {
  const separator = t('decimalMark') === ',' ? ';' : ',';
  const cell = (text) => (/[",;\n]/.test(text) ? '"' + text.replace(/"/g, '""') + '"' : text);
  const lines = [PUPIL_COLUMNS.map(([key]) => cell(t(key))).join(separator)];
  for (const result of measured.results) {
    for (const row of result.rows) {
      lines.push(PUPIL_COLUMNS.map(([, of]) => cell(of(result, row))).join(separator));
    }
  }
  return lines.join('\r\n') + '\r\n';
}

function downloadPupilData() {
  const { measured } = state.get();
  if (measured === null) {
    say(['teach.pupilNone']);
    return;
  }
  const name = measurementName(measured.settings) + '-pupils.csv';
  // A byte-order mark, so that spreadsheets read the words' accents as UTF-8.
  download(new Blob(['\ufeff' + pupilCsv(measured)], { type: 'text/csv' }), name);
  say(['teach.pupilSaved', { file: name }]);
}

// The drag plot of "Measure all water speeds" as a PNG of 1280 x 720, its
// texts large enough for a slide: the points and curves of
// fizeau-trace --measure --plot, in the page's language.
function savePlot() {
  const { measured } = state.get();
  if (measured === null || !measured.settings.all) {
    say(['teach.plotNone']);
    return;
  }
  const canvas = charts.plotPicture(measured, PLOT_WIDTH, PLOT_HEIGHT, PLOT_TEXT);
  const name = measurementName(measured.settings) + '-plot.png';
  savePng(canvas, name, ['teach.plotSaved', { file: name }]);
}

// The buttons that need a measurement are disabled until there is one,
// with the reason beside them (the panel's Download data too).
export function follow() {
  const show = ({ measured }) => {
    const any = measured !== null;
    const all = any && measured.settings.all;
    $('save-plot').disabled = !all;
    $('save-plot-needs').hidden = all;
    $('download-pupil-data').disabled = !any;
    $('pupil-data-needs').hidden = any;
    $('measure-from-teachers').hidden = all;
    $('download-data-needs').hidden = any;
  };
  show(state.get());
  state.subscribe(['measured'], show);
}

export function wire() {
  $('save-picture').addEventListener('click', savePicture);
  $('save-labelled').addEventListener('click', saveLabelled);
  $('download-pupil-data').addEventListener('click', downloadPupilData);
  $('save-plot').addEventListener('click', savePlot);
}
