// The measurement's two pictures: the chart of one water speed (each
// track's measured u/c beside the three predictions) and the plot of the
// list of water speeds (what fizeau-trace --measure --plot draws, with the
// historical measurements' band in real water, from the module's
// description of it). Every value comes from the module: the page computes
// no physics. Both grow with the width of
// their panel, and their texts are never smaller than the page's own; every
// text a picture writes is recorded with its box (the canvas's `labels`, in
// CSS pixels), so that a test can hold them apart. The position graph
// (graph.js) draws with the same means.
import { decimal, t } from './strings.js';

const $ = (id) => document.getElementById(id);

export const TRACK_COLOURS = ['#c81e1e', '#146edc', '#143ca0', '#f07864'];
// The three predictions: their name (the module's, and the field of a
// measured row), how they are drawn.
const FULL = { name: 'fullDrag', colour: '#969696', dash: [2, 3], label: 'chartFull' };
const FRESNEL = { name: 'fresnel', colour: '#008c3c', dash: [], label: 'chartFresnel' };
const RELATIVISTIC = { name: 'relativistic', colour: '#e68200', dash: [6, 4], label: 'chartRelativistic' };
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
function drawCross(g, x, y, colour = SKIP_COLOUR) {
  drawLine(g, { colour, dash: [] }, x - 7, y - 7, x + 7, y + 7);
  drawLine(g, { colour, dash: [] }, x + 7, y - 7, x - 7, y + 7);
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

// The legend's layout: entries { draw(g, x, y), text (or lines), newRow
// (begins a row of its own) } in rows from `left` to `right`, each text
// wrapped to fit; returns { rows, height } to draw with drawLegend at a top
// of one's choosing.
export function layLegend(entries, left, right, size) {
  const font = fontOf(size);
  const line = Math.ceil(size * 1.35);
  const mark = 28; // the entry's mark, before its text
  const rows = [];
  let row = null;
  for (const entry of entries) {
    const lines = (entry.lines ?? [entry.text]).flatMap((text) => wrap(text, right - left - mark - GAP, font));
    const width = mark + GAP + Math.max(...lines.map((text) => textWidth(text, font))) + 2 * GAP + size;
    if (row === null || entry.newRow || row.width + width > right - left) {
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
    for (const v of [row.measured, row.fullDrag, row.fresnel, row.relativistic, row.predicted]) {
      if (v !== null) values.push(v.value);
    }
  }
  const low = Math.min(-1, ...values);
  const high = Math.max(1, ...values);
  const entries = [{ text: t('chartMeasured'), draw: (g, x, y) => drawDot(g, '#444', x, y, 5) }];
  if (result.rows.some((row) => row.fresnel !== null)) {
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
    (row.sense === 1 ? '\u2192 ' : '\u2190 ') + t(row.withWater ? 'with' : 'against')];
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
      const value = row[prediction.name];
      if (value !== null) drawLine(g, prediction, x - slot * 0.35, y(value.value), x + slot * 0.35, y(value.value));
    }
    if (row.measured !== null) {
      drawDot(g, TRACK_COLOURS[i], x, y(row.measured.value), 6);
      if (row.skips !== 0) drawCross(g, x, y(row.measured.value));
    }
    slotLines[i].forEach((text, k) => label(picture, text, x, bottom + GAP + line * k, { align: 'center', baseline: 'top' }));
  });
  titleLines.forEach((text, k) => label(picture, text, GAP, GAP + k * line, { baseline: 'top', bold: true }));
  drawLegend(picture, legend, beside ? top : bottom + under + GAP);
}

// -- The drag plot, as the module composes it -------------------------------

// A colour of the module's plot ({ red, green, blue, alpha }) for the canvas.
const css = ({ red, green, blue, alpha }) => `rgba(${red}, ${green}, ${blue}, ${alpha / 255})`;

// A text of the module's plot in the page's language: its key's string
// filled with its values (numbers in the language's style, the medium in
// the page's word for it), as its lines.
function plotWords(text) {
  const values = {};
  for (const [name, value] of Object.entries(text.values)) {
    values[name] = name === 'medium' ? { key: 'medium.' + value } : /^[+\-\u2212]?[0-9.]+$/.test(value) ? decimal(value) : value;
  }
  return t(text.key, values).split('\n');
}

// A line of the plot: its colour and width (given at 1280 pixels with texts
// of 20, scaled with the text size) and its dashes.
function plotStroke(g, line, size) {
  const width = Math.max(1, (line.width * size) / 20);
  g.strokeStyle = css(line.colour);
  g.lineWidth = width;
  g.setLineDash({ solid: [], dashed: [4 * width, 2.5 * width], dotted: [width, 1.5 * width] }[line.dash]);
}

// A measured point's mark at (x, y): a square or a round, filled, or a
// larger ring around the point.
function drawMark(g, mark, x, y, radius) {
  g.beginPath();
  if (mark.shape === 'square') {
    const r = mark.hollow ? radius * 1.6 : radius;
    g.rect(x - r, y - r, 2 * r, 2 * r);
  } else {
    g.arc(x, y, mark.hollow ? radius * 1.7 : radius, 0, 2 * Math.PI);
  }
  if (mark.hollow) {
    g.strokeStyle = css(mark.colour);
    g.lineWidth = Math.max(1.5, radius / 2.5);
    g.setLineDash([]);
    g.stroke();
    g.lineWidth = 1;
  } else {
    g.fillStyle = css(mark.colour);
    g.fill();
  }
}

// What fizeau-trace --measure --plot draws, from the module's description
// of it (run.plot, model.js's dragPlot): each track's measured speed along
// its light against the water speed, the predictions' curves (with the
// apparatus at rest), points with skips crossed, in real water the
// historical measurements' drag coefficients as bands; the legend and
// every text by the page's strings. The page lays it out for its width.
//
// Drawn on `target`: { canvas, width, size (the texts' pixels), height
// (null: as the width asks), ratio (device pixels per pixel) }; by
// default the page's plot at its panel's width.
function paintPlot(run, target = null) {
  const { plot } = run;
  if (plot === null) {
    return;
  }
  const canvas = target?.canvas ?? $('measure-plot');
  const width = target?.width ?? roomOf(canvas);
  const size = target?.size ?? textSize();
  const font = fontOf(size);
  const bold = fontOf(size, true);
  const line = Math.ceil(size * 1.35);
  const radius = Math.max(4, size * 0.3);
  const room = width - 2 * GAP;
  const wrapped = (text, f = font) => plotWords(text).flatMap((part) => wrap(part, room, f));
  const head = [...wrapped(plot.title, bold).map((text) => [text, true]), ...wrapped(plot.subtitle).map((text) => [text, false])];
  const yTitle = wrapped(plot.y.title);
  const xTitle = wrapped(plot.x.title);
  const note = plot.note.key === '' ? [] : wrapped(plot.note);

  const yTickTexts = plot.y.ticks.map((tick) => decimal(tick.text));
  const left = Math.ceil(Math.max(...yTickTexts.map((text) => textWidth(text, font))) + 2 * GAP);
  const hundred = textWidth(decimal(plot.x.ticks[plot.x.ticks.length - 1].text), font);
  const right = width - Math.ceil(hundred / 2 + GAP);
  const top = GAP + (head.length + yTitle.length) * line + GAP;

  const entries = plot.legend.map((entry, i) => ({
    lines: plotWords(entry.text),
    newRow: i > 0 && entry.group !== plot.legend[i - 1].group,
    draw: (g, x, y) => {
      if (entry.symbol === 'mark') {
        drawMark(g, entry.mark, x, y, radius);
      } else if (entry.symbol === 'cross') {
        drawCross(g, x, y, css(plot.skipColour));
      } else if (entry.symbol === 'line') {
        g.beginPath();
        plotStroke(g, entry.line, size);
        g.moveTo(x - 12, y);
        g.lineTo(x + 12, y);
        g.stroke();
        g.setLineDash([]);
        g.lineWidth = 1;
      } else {
        g.fillStyle = css(plot.bandColour);
        g.fillRect(x - 12, y - 6, 24, 12);
      }
    },
  }));
  const legend = layLegend(entries, GAP, width - GAP, size);
  // Under the plot: the water speeds, the axis's title, the legend, the note.
  const under = GAP + line + xTitle.length * line + GAP + legend.height + note.length * line + GAP;
  const plotHeight = target?.height != null ? target.height - top - under
    : Math.round(Math.min(560, Math.max(220, width * 0.42)));
  const bottom = top + plotHeight;
  const picture = begin(canvas, width, bottom + under, target?.ratio);
  const { g } = picture;
  const px = (x) => left + ((x - plot.x.min) / (plot.x.max - plot.x.min)) * (right - left);
  const py = (y) => bottom - ((y - plot.y.min) / (plot.y.max - plot.y.min)) * (bottom - top);

  // The texts that must stand first; a tick's number is left out where it would touch one.
  head.forEach(([text, strong], k) => label(picture, text, GAP, GAP + k * line, { baseline: 'top', bold: strong }));
  yTitle.forEach((text, k) => label(picture, text, GAP, GAP + (head.length + k) * line, { baseline: 'top' }));
  xTitle.forEach((text, k) => label(picture, text, (left + right) / 2, bottom + GAP + line * (k + 1),
    { align: 'center', baseline: 'top' }));
  // The grid, a line at every tick; the numbers as far apart as they need.
  const every = (ticks, apart) => [1, 2, 5, 10].find((k) => ticks.length <= k || apart(ticks[0], ticks[k])) ?? 10;
  const xEvery = every(plot.x.ticks, (a, b) => px(b.value) - px(a.value) >= hundred + 3 * GAP);
  const yEvery = every(plot.y.ticks, (a, b) => py(a.value) - py(b.value) >= line + GAP);
  g.strokeStyle = '#e4e4e4';
  plot.x.ticks.forEach((tick, i) => {
    g.beginPath();
    g.moveTo(px(tick.value), top);
    g.lineTo(px(tick.value), bottom);
    g.stroke();
    if (i % xEvery === 0) {
      label(picture, decimal(tick.text), px(tick.value), bottom + GAP, { align: 'center', baseline: 'top', optional: true });
    }
  });
  plot.y.ticks.forEach((tick, i) => {
    g.beginPath();
    g.moveTo(left, py(tick.value));
    g.lineTo(right, py(tick.value));
    g.stroke();
    if (i % yEvery === 0) {
      label(picture, yTickTexts[i], left - GAP, py(tick.value), { align: 'right', optional: true });
    }
  });
  inFrame(g, { left, top, right, bottom }, () => {
    for (const band of plot.bands) {
      g.beginPath();
      for (let i = 0; i < band.outline.length; i += 2) {
        g.lineTo(px(band.outline[i]), py(band.outline[i + 1]));
      }
      g.closePath();
      g.fillStyle = css(band.colour);
      g.fill();
    }
    for (const curve of plot.curves) {
      g.beginPath();
      plotStroke(g, curve.line, size);
      for (let i = 0; i < curve.points.length; i += 2) {
        g.lineTo(px(curve.points[i]), py(curve.points[i + 1]));
      }
      g.stroke();
    }
    g.setLineDash([]);
    g.lineWidth = 1;
    for (const point of plot.points) {
      drawMark(g, point.mark, px(point.x), py(point.y), radius);
      if (point.skipped) drawCross(g, px(point.x), py(point.y), css(plot.skipColour));
    }
  });
  drawLegend(picture, legend, bottom + GAP + line + xTitle.length * line + GAP);
  const noteTop = bottom + GAP + line + xTitle.length * line + GAP + legend.height;
  note.forEach((text, k) => label(picture, text, GAP, noteTop + line * (k + 0.5)));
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
