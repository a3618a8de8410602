// The measurement's two pictures: the chart of one water speed (each
// track's measured u/c beside the three predictions) and the plot of the
// list of water speeds (what fizeau-trace --measure --plot draws, with the
// historical measurements' band in real water). The predictions' values come
// from the module: the page computes no physics. Both grow with the width of
// their panel, and their texts are never smaller than the page's own; every
// text a picture writes is recorded with its box (the canvas's `labels`, in
// CSS pixels), so that a test can hold them apart. The position graph
// (graph.js) draws with the same means.
import * as model from './model.js';
import { decimal, t } from './strings.js';

const $ = (id) => document.getElementById(id);

export const TRACK_COLOURS = ['#c81e1e', '#146edc', '#143ca0', '#f07864'];
// The three predictions: the module's curve number, the row's field, how they are drawn.
const FULL = { which: 0, field: 'full', colour: '#969696', dash: [2, 3], label: 'chartFull' };
const FRESNEL = { which: 1, field: 'fresnel', colour: '#008c3c', dash: [], label: 'chartFresnel' };
const RELATIVISTIC = { which: 2, field: 'relativistic', colour: '#e68200', dash: [6, 4], label: 'chartRelativistic' };
// A historical drag coefficient's band, as the command line's plot fills it.
const BAND_COLOUR = 'rgba(150, 60, 200, 0.314)';
const SKIP_COLOUR = '#c800c8';
// CSS pixels kept free around a text, so that no two texts touch.
export const GAP = 4;

// The page's body text size in CSS pixels: a picture's texts are never smaller.
export function textSize() {
  return parseFloat(getComputedStyle(document.body).fontSize) || 14;
}

export const fontOf = (size, bold) => (bold ? 'bold ' : '') + size + 'px system-ui, sans-serif';
const measurer = document.createElement('canvas').getContext('2d');

export function textWidth(text, font) {
  measurer.font = font;
  return measurer.measureText(text).width;
}

// `text` broken at spaces into lines no wider than `room` (a word wider
// than that stands on a line of its own).
export function wrap(text, room, font) {
  const lines = [];
  for (const word of text.split(' ')) {
    const last = lines.length - 1;
    if (last >= 0 && textWidth(lines[last] + ' ' + word, font) <= room) {
      lines[last] += ' ' + word;
    } else {
      lines.push(word);
    }
  }
  return lines;
}

// The width a picture may take: its panel's inner width.
export function roomOf(canvas) {
  const parent = canvas.parentElement;
  const style = getComputedStyle(parent);
  return Math.max(200, Math.floor(parent.clientWidth - parseFloat(style.paddingLeft) - parseFloat(style.paddingRight)));
}

// `canvas` made width x height CSS pixels, drawn at the display's device
// pixels, white; returns the picture to draw on: { g (in CSS pixels),
// width, height, size, font, labels }.
export function begin(canvas, width, height, ratio = window.devicePixelRatio || 1) {
  canvas.hidden = false;
  const across = Math.round(width * ratio);
  const down = Math.round(height * ratio);
  if (canvas.width !== across) canvas.width = across;
  if (canvas.height !== down) canvas.height = down;
  canvas.style.width = width + 'px';
  canvas.style.height = height + 'px';
  const g = canvas.getContext('2d');
  g.setTransform(ratio, 0, 0, ratio, 0, 0);
  g.fillStyle = '#fff';
  g.fillRect(0, 0, width, height);
  const size = textSize();
  const picture = { g, width, height, size, font: fontOf(size), labels: [] };
  g.font = picture.font;
  g.lineWidth = 1;
  canvas.labels = picture.labels;
  return picture;
}

// Whether two texts' boxes come closer than a pixel.
const touch = (a, b) => !(a.right + 1 <= b.left || b.right + 1 <= a.left || a.bottom + 1 <= b.top || b.bottom + 1 <= a.top);

// Writes `text` at (x, y), aligned as told, and records its box. An
// upright text (an axis's title) reads from bottom to top, centred on (x,
// y). An optional text (a tick's number) is left out where it would touch
// one written before; returns whether it was written.
export function label(picture, text, x, y, { align = 'left', baseline = 'middle', bold = false, upright = false,
  optional = false } = {}) {
  const { g } = picture;
  g.save();
  g.font = fontOf(picture.size, bold);
  g.fillStyle = '#000';
  g.textAlign = upright ? 'center' : align;
  g.textBaseline = upright ? 'middle' : baseline;
  const m = g.measureText(text);
  const box = upright
    ? { text, size: picture.size, left: x - m.actualBoundingBoxAscent, right: x + m.actualBoundingBoxDescent,
      top: y - m.actualBoundingBoxRight, bottom: y + m.actualBoundingBoxLeft }
    : { text, size: picture.size, left: x - m.actualBoundingBoxLeft, right: x + m.actualBoundingBoxRight,
      top: y - m.actualBoundingBoxAscent, bottom: y + m.actualBoundingBoxDescent };
  const written = !optional || !picture.labels.some((other) => touch(box, other));
  if (written) {
    if (upright) {
      g.translate(x, y);
      g.rotate(-Math.PI / 2);
      g.fillText(text, 0, 0);
    } else {
      g.fillText(text, x, y);
    }
    picture.labels.push(box);
  }
  g.restore();
  return written;
}

export function drawLine(g, { colour, dash }, x0, y0, x1, y1) {
  g.beginPath();
  g.setLineDash(dash);
  g.strokeStyle = colour;
  g.lineWidth = 2;
  g.moveTo(x0, y0);
  g.lineTo(x1, y1);
  g.stroke();
  g.setLineDash([]);
  g.lineWidth = 1;
}

function drawDot(g, colour, x, y, radius) {
  g.beginPath();
  g.fillStyle = colour;
  g.arc(x, y, radius, 0, 2 * Math.PI);
  g.fill();
}

// The mark of a measured point with skips.
function drawCross(g, x, y) {
  drawLine(g, { colour: SKIP_COLOUR, dash: [] }, x - 7, y - 7, x + 7, y + 7);
  drawLine(g, { colour: SKIP_COLOUR, dash: [] }, x + 7, y - 7, x - 7, y + 7);
}

// The plot's frame from (left, top) to (right, bottom), and what `draw`
// draws in it, cut at the frame.
export function inFrame(g, { left, top, right, bottom }, draw) {
  g.strokeStyle = '#000';
  g.strokeRect(left, top, right - left, bottom - top);
  g.save();
  g.beginPath();
  g.rect(left, top, right - left, bottom - top);
  g.clip();
  draw();
  g.restore();
}

// A round step of about span / count: 1, 2, 2.5 or 5 times a power of ten.
export function niceStep(span, count) {
  const raw = span / Math.max(1, count);
  const magnitude = 10 ** Math.floor(Math.log10(raw));
  for (const mantissa of [1, 2, 2.5, 5]) {
    if (mantissa * magnitude >= raw * (1 - 1e-9)) return mantissa * magnitude;
  }
  return 10 * magnitude;
}

// The decimals a tick's label needs at `step` (0.25: 2).
const decimalsOf = (step) => [0, 1, 2, 3, 4, 5, 6].find((d) => Math.abs(step * 10 ** d - Math.round(step * 10 ** d)) < 1e-6) ?? 6;
export const tickText = (value, step) => decimal((Math.abs(value) < step / 1e6 ? 0 : value).toFixed(decimalsOf(step)));

// The legend's layout: entries { draw(g, x, y), text } in rows from `left` to
// `right`, each text wrapped to fit; returns { rows, height } to draw with
// drawLegend at a top of one's choosing.
export function layLegend(entries, left, right, size) {
  const font = fontOf(size);
  const line = Math.ceil(size * 1.35);
  const mark = 28; // the entry's mark, before its text
  const rows = [];
  let row = null;
  for (const entry of entries) {
    const lines = wrap(entry.text, right - left - mark - GAP, font);
    const width = mark + GAP + Math.max(...lines.map((text) => textWidth(text, font))) + 2 * GAP + size;
    if (row === null || row.width + width > right - left) {
      row = { width: 0, height: 0, items: [] };
      rows.push(row);
    }
    row.items.push({ entry, lines, x: left + row.width });
    row.width += width;
    row.height = Math.max(row.height, lines.length * line);
  }
  return { rows, line, mark, height: rows.reduce((sum, r) => sum + r.height + GAP, 0) };
}

export function drawLegend(picture, layout, top) {
  let y = top;
  for (const row of layout.rows) {
    for (const { entry, lines, x } of row.items) {
      entry.draw(picture.g, x + layout.mark / 2, y + layout.line / 2);
      lines.forEach((text, i) => label(picture, text, x + layout.mark + GAP, y + layout.line * (i + 0.5)));
    }
    y += row.height + GAP;
  }
}

// The legend's words for a track: "track 1 (→ against)".
function trackWords(track, row) {
  return t('chartTrack', { track }) + ' (' + (row?.direction === '+x' ? '\u2192' : '\u2190') + ' ' +
    t(row?.withWater ? 'with' : 'against') + ')';
}

const predictionEntry = (prediction) => ({ text: t(prediction.label),
  draw: (g, x, y) => drawLine(g, prediction, x - 12, y, x + 12, y) });

// The four tracks' u/c at one water speed: the measured value as a dot,
// the three predictions as short lines across the track's place; the
// legend beside the chart where there is room, else under it.
function paintChart(result) {
  const canvas = $('measure-chart');
  const width = roomOf(canvas);
  const size = textSize();
  const font = fontOf(size);
  const values = [];
  for (const row of result.rows) {
    for (const v of [row.measured, row.full, row.fresnel, row.relativistic, row.predicted]) {
      if (v.value !== null) values.push(v.value);
    }
  }
  const low = Math.min(-1, ...values);
  const high = Math.max(1, ...values);
  const entries = [{ text: t('chartMeasured'), draw: (g, x, y) => drawDot(g, '#444', x, y, 5) }];
  if (result.rows.some((row) => row.fresnel.value !== null)) {
    entries.push(...[FULL, FRESNEL, RELATIVISTIC].map(predictionEntry));
  }
  if (result.rows.some((row) => row.skips !== 0 && !row.ambiguous)) {
    entries.push({ text: t('plotSkipped'), draw: (g, x, y) => drawCross(g, x, y) });
  }
  const ticks = [];
  for (let tick = Math.ceil(low * 4) / 4; tick <= high + 1e-9; tick += 0.25) ticks.push(tick);
  const left = Math.ceil(1.6 * size + Math.max(...ticks.map((tick) => textWidth(tickText(tick, 0.5), font))) + 2 * GAP);
  const legendWidth = Math.max(...entries.map((entry) => 28 + 3 * GAP + size + textWidth(entry.text, font)));
  const wordsOf = (row) => [t('chartTrack', { track: row.track }),
    (row.direction === '+x' ? '\u2192 ' : '\u2190 ') + t(row.withWater ? 'with' : 'against')];
  const widest = Math.max(...result.rows.flatMap((row) => wordsOf(row).flatMap((text) => text.split(' '))
    .map((word) => textWidth(word, font))));
  // Beside: when each track's place still takes its widest word and some.
  const beside = width - left - legendWidth >= 4 * (widest + 3 * GAP) + 80;
  const right = beside ? width - legendWidth : width - GAP;
  const slot = (right - left) / 4;
  const slotLines = result.rows.map((row) => wordsOf(row).flatMap((text) => wrap(text, slot - 2 * GAP, font)));
  const line = Math.ceil(size * 1.35);
  const titleLines = wrap(t('chartTitle', { water: result.water }), width - 2 * GAP, fontOf(size, true));
  const top = GAP + titleLines.length * line + Math.ceil(size * 0.6);
  const plotHeight = Math.round(Math.min(420, Math.max(200, width * 0.32)));
  const bottom = top + plotHeight;
  const under = Math.max(...slotLines.map((lines) => lines.length)) * line + GAP;
  const legend = layLegend(entries, beside ? right + GAP : left, beside ? width - GAP : right, size);
  const height = bottom + under + (beside ? GAP : legend.height + GAP);
  const picture = begin(canvas, width, Math.max(height, beside ? top + legend.height + GAP : 0));
  const { g } = picture;
  const y = (v) => bottom - ((v - low) / (high - low)) * (bottom - top);
  // Labels every 0.5 where they stand far enough apart, else every 1.
  const labelStep = (y(0) - y(0.5)) >= line + GAP ? 0.5 : 1;
  for (const tick of ticks) {
    g.beginPath();
    g.moveTo(left, y(tick));
    g.lineTo(right, y(tick));
    g.strokeStyle = Math.abs(tick) < 1e-9 ? '#000' : '#ddd';
    g.stroke();
    if (Math.abs(tick / labelStep - Math.round(tick / labelStep)) < 1e-9) {
      label(picture, tickText(tick, 0.5), left - GAP, y(tick), { align: 'right', optional: true });
    }
  }
  label(picture, 'u/c', Math.ceil(size * 0.7), (top + bottom) / 2, { upright: true });
  result.rows.forEach((row, i) => {
    const x = left + slot * (i + 0.5);
    for (const prediction of [FULL, FRESNEL, RELATIVISTIC]) {
      const value = row[prediction.field].value;
      if (value !== null) drawLine(g, prediction, x - slot * 0.35, y(value), x + slot * 0.35, y(value));
    }
    if (row.measured.value !== null) {
      drawDot(g, TRACK_COLOURS[i], x, y(row.measured.value), 6);
      if (row.skips !== 0) drawCross(g, x, y(row.measured.value));
    }
    slotLines[i].forEach((text, k) => label(picture, text, x, bottom + GAP + line * k, { align: 'center', baseline: 'top' }));
  });
  titleLines.forEach((text, k) => label(picture, text, GAP, GAP + k * line, { baseline: 'top', bold: true }));
  drawLegend(picture, legend, beside ? top : bottom + under + GAP);
}

// What fizeau-trace --measure --plot draws: each track's measured speed
// along its light against the water speed, Fresnel's line, the
// relativistic curve and full drag (with the apparatus at rest), points
// with skips crossed; in real water also the historical measurements' drag
// coefficients as bands.
//
// Drawn on `target`: { canvas, width, size (the texts' pixels), height
// (null: as the width asks), ratio (device pixels per pixel) }; by
// default the page's plot at its panel's width.
function paintPlot(run, target = null) {
  const canvas = target?.canvas ?? $('measure-plot');
  const width = target?.width ?? roomOf(canvas);
  const size = target?.size ?? textSize();
  const font = fontOf(size);
  const { thousandths } = run.settings;
  const points = [];
  for (const result of run.results) {
    for (const row of result.rows) {
      if (row.measured.value === null) continue;
      const sense = row.direction === '+x' ? 1 : -1;
      points.push({ x: result.water, y: sense * row.measured.value, track: row.track, skipped: row.skips !== 0 });
    }
  }
  // The predictions for light running toward +x, with (+) and against (-)
  // the water, up to the fastest water a field takes; they stand where the
  // apparatus is at rest in the model (the module gives them there only).
  const fastest = model.fieldMax(model.inputs.find((input) => input.name === 'water-speed').index) / 100;
  const curve = (prediction, water) => model.curveOverC(prediction.which, 1, water, thousandths);
  const references = run.results.some((result) => result.rows.some((row) => row.fresnel.value !== null));
  const bands = references && thousandths === model.realWaterThousandths()
    ? model.historical().filter((m) => m.quantity === 'drag_coefficient' && m.medium === 'water') : [];
  const ys = points.map((p) => p.y);
  if (references) ys.push(curve(FRESNEL, fastest), curve(FRESNEL, -fastest));
  const low = Math.floor(Math.min(0, ...ys) * 10 - 0.5) / 10;
  const high = Math.ceil(Math.max(1, ...ys) * 10 + 0.5) / 10;

  const line = Math.ceil(size * 1.35);
  const hundred = textWidth('100', font);
  const yTicks = [];
  for (let tick = low; tick <= high + 1e-9; tick += 0.1) yTicks.push(tick);
  const left = Math.ceil(1.6 * size + Math.max(...yTicks.map((tick) => textWidth(tickText(tick, 0.1), font))) + 2 * GAP);
  const right = width - Math.ceil(hundred / 2 + GAP);
  const top = Math.ceil(size);
  const entries = [];
  for (let track = 1; track <= 4; track++) {
    entries.push({ text: trackWords(track, run.results[0]?.rows[track - 1]),
      draw: (g, x, y) => drawDot(g, TRACK_COLOURS[track - 1], x, y, 4) });
  }
  if (references) entries.push(...[FRESNEL, RELATIVISTIC, FULL].map(predictionEntry));
  for (const m of bands) {
    entries.push({ text: t('plotHistorical', { who: m.experiment, year: m.year, k: decimal(m.value),
      error: decimal(m.error) }), draw: (g, x, y) => {
      g.fillStyle = BAND_COLOUR;
      g.fillRect(x - 12, y - 6, 24, 12);
    } });
  }
  if (points.some((p) => p.skipped)) entries.push({ text: t('plotSkipped'), draw: (g, x, y) => drawCross(g, x, y) });
  const legend = layLegend(entries, GAP, width - GAP, size);
  // Under the plot: the water speeds, the axis's title, the legend.
  const under = 2 * line + 2 * GAP + legend.height + GAP;
  const plotHeight = target?.height != null ? target.height - top - under
    : Math.round(Math.min(560, Math.max(220, width * 0.42)));
  const bottom = top + plotHeight;
  const legendTop = bottom + 2 * line + 2 * GAP;
  const picture = begin(canvas, width, bottom + under, target?.ratio);
  const { g } = picture;
  const px = (x) => left + (x / 100) * (right - left);
  const py = (v) => bottom - ((v - low) / (high - low)) * (bottom - top);

  // The grid: a line every 0.1 u/c and every 10 % of c; labels as far apart as they need.
  const labelEvery = [1, 2, 5, 10].find((k) => py(0) - py(0.1 * k) >= line + GAP) ?? 10;
  const xStep = [10, 20, 25, 50].find((step) => px(step) - px(0) >= hundred + 3 * GAP) ?? 50;
  // The axes' titles and the water speeds first; a value's number is left
  // out where it would touch them.
  g.strokeStyle = '#e4e4e4';
  for (let x = 0; x <= 100; x += 10) {
    g.beginPath();
    g.moveTo(px(x), top);
    g.lineTo(px(x), bottom);
    g.stroke();
    if (x % xStep === 0) label(picture, String(x), px(x), bottom + GAP, { align: 'center', baseline: 'top' });
  }
  label(picture, t('plotX'), (left + right) / 2, bottom + GAP + line, { align: 'center', baseline: 'top' });
  label(picture, t('plotY'), Math.ceil(size * 0.7), (top + bottom) / 2, { upright: true });
  yTicks.forEach((tick) => {
    g.beginPath();
    g.moveTo(left, py(tick));
    g.lineTo(right, py(tick));
    g.stroke();
    if (Math.round(tick * 10) % labelEvery === 0) {
      label(picture, tickText(tick, 0.1), left - GAP, py(tick), { align: 'right', optional: true });
    }
  });
  inFrame(g, { left, top, right, bottom }, () => {
    for (const m of bands) {
      const k = Number(m.value);
      const error = Number(m.error || 0);
      for (const sense of [1, -1]) {
        const at = (water, coefficient) => [px(water * 100),
          py(model.draggedOverC(1, sense * water, coefficient, thousandths))];
        g.beginPath();
        g.moveTo(...at(0, k - error));
        g.lineTo(...at(fastest, k - error));
        g.lineTo(...at(fastest, k + error));
        g.lineTo(...at(0, k + error));
        g.closePath();
        g.fillStyle = BAND_COLOUR;
        g.fill();
      }
    }
    if (references) {
      for (const prediction of [FULL, FRESNEL, RELATIVISTIC]) {
        for (const sense of [1, -1]) {
          g.beginPath();
          g.setLineDash(prediction.dash);
          g.strokeStyle = prediction.colour;
          g.lineWidth = 2;
          for (let q = 0; q <= 400; q++) {
            const water = (fastest * q) / 400;
            const at = [px(water * 100), py(curve(prediction, sense * water))];
            if (q === 0) g.moveTo(...at);
            else g.lineTo(...at);
          }
          g.stroke();
        }
      }
      g.setLineDash([]);
      g.lineWidth = 1;
    }
    for (const p of points) {
      drawDot(g, TRACK_COLOURS[p.track - 1], px(p.x), py(p.y), 4);
      if (p.skipped) drawCross(g, px(p.x), py(p.y));
    }
  });
  drawLegend(picture, legend, legendTop);
}

// The last pictures drawn, drawn again at a new width or in another language.
let last = { chart: null, plot: null };
function redraw() {
  if (last.chart !== null && !$('measure-chart').hidden) paintChart(last.chart);
  if (last.plot !== null && !$('measure-plot').hidden) paintPlot(last.plot);
}

// Drawn again when the panel's width or the page's text size changes.
export function wire() {
  let seen = '';
  // At the next refresh, not in the observer's own turn: a picture drawn
  // anew changes the panel's height, which the browser would report as a
  // loop of resizes.
  new ResizeObserver(() => requestAnimationFrame(() => {
    const now = $('measure-panel').clientWidth + ' ' + textSize();
    if (now !== seen) {
      seen = now;
      redraw();
    }
  })).observe($('measure-panel'));
}

// The plot of `run` as a picture of its own, width x height pixels with
// texts of `size` pixels, whatever the screen: for saving.
export function plotPicture(run, width, height, size) {
  const canvas = document.createElement('canvas');
  paintPlot(run, { canvas, width, height, size, ratio: 1 });
  return canvas;
}

// The chart of one water speed's result, and the plot of a run of the
// list, on the panel (drawn again at a new width).
export const drawChart = (result) => paintChart((last.chart = result));
export const drawPlot = (run) => paintPlot((last.plot = run));
