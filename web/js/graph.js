// The position graph: the way of the red photons that the close-ups follow
// against the simulated time since the scene started, as the module records
// it step by step (the trace's PhotonPos, unwrapped round the ring): steep
// while a photon flies at c, at the water's slope while a molecule holds it.
// A dashed line joins each photon's first and last point: its mean slope,
// labelled with the module's mean speed. Drawn with every picture shown; it
// starts again with the scene, as the module's record does. It shows the
// tracks the close-ups follow, as the page's state holds them.
import * as charts from './charts.js';
import * as model from './model.js';
import * as state from './state.js';
import { fixed, onLanguage, t } from './strings.js';

const $ = (id) => document.getElementById(id);

// What the graph shows now: [{ track, stride, points (time, position pairs), mean }].
let lines = [];

// The mean speed's text, as the readouts under the close-ups write it.
const meanText = (track) => fixed(model.trackMeanVelocity(track), 4);

export function draw() {
  const canvas = $('position-graph');
  if (model.inputs.length === 0) return; // the model is not there (yet)
  $('position-panel').hidden = false;
  const tracks = Array.from(new Set(state.get().tracks));
  lines = model.shownFrame() < 0 ? [] : tracks.map((track) => ({ track, ...model.trackRecord(track) }))
    .filter((line) => line.points.length >= 4); // two points at least
  lines.forEach((line) => { line.mean = meanText(line.track); });

  const width = charts.roomOf(canvas);
  const size = charts.textSize();
  const font = charts.fontOf(size);
  const { GAP } = charts;
  const line = Math.ceil(size * 1.35);
  let t0 = 0;
  let t1 = 1;
  let low = 0;
  let high = 1;
  if (lines.length > 0) {
    t0 = Math.min(...lines.map((l) => l.points[0]));
    t1 = Math.max(...lines.map((l) => l.points[l.points.length - 2]));
    low = Infinity;
    high = -Infinity;
    for (const { points } of lines) {
      for (let i = 1; i < points.length; i += 2) {
        low = Math.min(low, points[i]);
        high = Math.max(high, points[i]);
      }
    }
    if (t1 - t0 < 1e-9) t1 = t0 + 1e-3;
    if (high - low < 1) {
      low -= 0.5;
      high += 0.5;
    }
  }
  // Round steps whose labels stand apart: about one per 8 label heights down, one per 4 label widths across.
  const yStep = charts.niceStep(high - low, Math.max(2, Math.floor(Math.min(360, width * 0.3) / (3 * line))));
  const yLow = Math.floor(low / yStep) * yStep;
  const yHigh = Math.ceil(high / yStep) * yStep;
  const yTicks = [];
  for (let k = 0; yLow + k * yStep <= yHigh + yStep * 1e-9; k++) yTicks.push(yLow + k * yStep);
  const left = Math.ceil(1.6 * size + Math.max(...yTicks.map((v) => charts.textWidth(charts.tickText(v, yStep), font))) + 2 * GAP);
  const sample = charts.textWidth(charts.tickText(t1, charts.niceStep(t1 - t0, 4)), font);
  const xStep = charts.niceStep(t1 - t0, Math.max(1, Math.floor((width - sample - left) / (sample + 4 * GAP + size))));
  // Room on the right for half of the last time's number.
  const lastTick = Math.floor(t1 / xStep + 1e-9) * xStep;
  const right = width - Math.ceil(charts.textWidth(charts.tickText(lastTick, xStep), font) / 2 + GAP);
  const top = Math.ceil(size);
  const bottom = top + Math.round(Math.min(420, Math.max(200, width * 0.3)));
  const entries = lines.map((l) => ({
    text: t('graphTrack', { track: l.track, mean: l.mean }),
    draw: (g, x, y) => {
      charts.drawLine(g, { colour: charts.TRACK_COLOURS[l.track - 1], dash: [] }, x - 12, y - 4, x + 12, y - 4);
      charts.drawLine(g, { colour: charts.TRACK_COLOURS[l.track - 1], dash: [5, 4] }, x - 12, y + 4, x + 12, y + 4);
    },
  }));
  const legend = charts.layLegend(entries, GAP, width - GAP, size);
  const legendTop = bottom + 2 * line + 2 * GAP;
  const picture = charts.begin(canvas, width, legendTop + legend.height + GAP);
  const { g } = picture;
  const px = (time) => left + ((time - t0) / (t1 - t0)) * (right - left);
  const py = (v) => bottom - ((v - yLow) / (yHigh - yLow)) * (bottom - top);

  // The axes' titles and the times first; a position's number is left out
  // where it would touch them.
  g.strokeStyle = '#e4e4e4';
  for (let k = Math.ceil(t0 / xStep - 1e-9); k * xStep <= t1 + xStep * 1e-9; k++) {
    const x = px(k * xStep);
    g.beginPath();
    g.moveTo(x, top);
    g.lineTo(x, bottom);
    g.stroke();
    charts.label(picture, charts.tickText(k * xStep, xStep), x, bottom + GAP, { align: 'center', baseline: 'top',
      optional: true });
  }
  charts.label(picture, t('graphX'), (left + right) / 2, bottom + GAP + line, { align: 'center', baseline: 'top' });
  charts.label(picture, t('graphY'), Math.ceil(size * 0.7), (top + bottom) / 2, { upright: true });
  for (const v of yTicks) {
    g.beginPath();
    g.moveTo(left, py(v));
    g.lineTo(right, py(v));
    g.stroke();
    charts.label(picture, charts.tickText(v, yStep), left - GAP, py(v), { align: 'right', optional: true });
  }
  charts.inFrame(g, { left, top, right, bottom }, () => {
    for (const { track, points } of lines) {
      const colour = charts.TRACK_COLOURS[track - 1];
      g.beginPath();
      g.strokeStyle = colour;
      g.lineWidth = 2;
      for (let i = 0; i < points.length; i += 2) {
        if (i === 0) g.moveTo(px(points[i]), py(points[i + 1]));
        else g.lineTo(px(points[i]), py(points[i + 1]));
      }
      g.stroke();
      const n = points.length;
      charts.drawLine(g, { colour, dash: [5, 4] }, px(points[0]), py(points[1]), px(points[n - 2]), py(points[n - 1]));
    }
  });
  charts.drawLegend(picture, legend, legendTop);
}

onLanguage(draw);

// What the graph shows: [{ track, stride, points, mean }], points as the
// module's record: (time, position) of every stride-th step since the start.
export const shown = () => lines.map(({ track, stride, points, mean }) => ({ track, stride, points: Array.from(points), mean }));
