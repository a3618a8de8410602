// Water's drag coefficient against the wavelength: Fresnel's 1 - 1/n² and
// Lorentz's with the dispersion term as curves for real water (the
// module's), and Zeeman's measurements of 1914-15 as dots, with their table
// and source. The module gives every number; this draws and lists them.
import { GAP, begin, drawLegend, drawLine, fontOf, inFrame, label, layLegend, roomOf, textSize, textWidth, tickText }
  from './charts.js';
import * as model from './model.js';
import { decimal, onLanguage, t } from './strings.js';
import * as tables from './tables.js';

const $ = (id) => document.getElementById(id);

const FRESNEL = { colour: '#008c3c', dash: [] };
const LORENTZ = { colour: '#c01c28', dash: [7, 4] };
const DOT = '#000';
const STEPS = 190; // the curves' points across 380-760 nm: every 2 nm
const SHORTEST = 380;
const LONGEST = 760;
const LOW = 0.42;  // the k axis
const HIGH = 0.48;

let rows = null;

function drawDot(g, x, y, radius) {
  g.beginPath();
  g.fillStyle = DOT;
  g.arc(x, y, radius, 0, 2 * Math.PI);
  g.fill();
}

function drawChart() {
  const canvas = $('zeeman-chart');
  const width = Math.min(roomOf(canvas), 960);
  const size = textSize();
  const font = fontOf(size);
  const line = Math.ceil(size * 1.35);
  const yTicks = [];
  for (let k = LOW; k <= HIGH + 1e-9; k += 0.01) yTicks.push(k);
  const left = Math.ceil(1.6 * size + Math.max(...yTicks.map((k) => textWidth(tickText(k, 0.01), font))) + 2 * GAP);
  const right = width - Math.ceil(textWidth('760', font) / 2 + GAP);
  const top = Math.ceil(size);
  const legend = layLegend([
    { text: t('zeeman.lorentzCurve'), draw: (g, x, y) => drawLine(g, LORENTZ, x - 12, y, x + 12, y) },
    { text: t('zeeman.fresnelCurve'), draw: (g, x, y) => drawLine(g, FRESNEL, x - 12, y, x + 12, y) },
    { text: t('zeeman.observedDots'), draw: (g, x, y) => drawDot(g, x, y, 4) },
  ], GAP, width - GAP, size);
  const plotHeight = Math.round(Math.min(360, Math.max(180, width * 0.4)));
  const bottom = top + plotHeight;
  const under = 2 * line + 2 * GAP + legend.height + GAP;
  const picture = begin(canvas, width, bottom + under);
  const { g } = picture;
  const px = (nm) => left + ((nm - SHORTEST) / (LONGEST - SHORTEST)) * (right - left);
  const py = (k) => bottom - ((k - LOW) / (HIGH - LOW)) * (bottom - top);
  g.strokeStyle = '#e4e4e4';
  for (let nm = 400; nm <= LONGEST; nm += 50) {
    g.beginPath();
    g.moveTo(px(nm), top);
    g.lineTo(px(nm), bottom);
    g.stroke();
    if (nm % 100 === 0) label(picture, String(nm), px(nm), bottom + GAP, { align: 'center', baseline: 'top', optional: true });
  }
  // The axis's title under its middle, but inside the picture however long it is in a language.
  const title = t('zeeman.x');
  const half = textWidth(title, font) / 2;
  label(picture, title, Math.min(Math.max((left + right) / 2, half + GAP), width - half - GAP), bottom + GAP + line,
    { align: 'center', baseline: 'top' });
  label(picture, t('zeeman.y'), Math.ceil(size * 0.7), (top + bottom) / 2, { upright: true });
  yTicks.forEach((k) => {
    g.strokeStyle = '#e4e4e4';
    g.beginPath();
    g.moveTo(left, py(k));
    g.lineTo(right, py(k));
    g.stroke();
    label(picture, tickText(k, 0.01), left - GAP, py(k), { align: 'right', optional: true });
  });
  inFrame(g, { left, top, right, bottom }, () => {
    for (const [name, style] of [['fresnel', FRESNEL], ['lorentz', LORENTZ]]) {
      const curve = model.coefficientCurve(name, STEPS);
      g.beginPath();
      g.setLineDash(style.dash);
      g.strokeStyle = style.colour;
      g.lineWidth = 2;
      curve.forEach((k, q) => {
        const at = [px(SHORTEST + ((LONGEST - SHORTEST) * q) / STEPS), py(k)];
        if (q === 0) g.moveTo(...at);
        else g.lineTo(...at);
      });
      g.stroke();
      g.setLineDash([]);
      g.lineWidth = 1;
    }
    for (const z of rows) drawDot(g, px(z.wavelength), py(z.observed.value), 5);
  });
  drawLegend(picture, legend, bottom + 2 * line + 2 * GAP);
}

function showTable() {
  const body = $('zeeman-table').tBodies[0];
  body.textContent = '';
  for (const z of rows) {
    const tr = document.createElement('tr');
    for (const text of [decimal(String(z.wavelength)), decimal(z.fresnel.text), decimal(z.lorentz.text),
      decimal(z.observed.text), decimal(z.water.lorentz.text)]) {
      const td = document.createElement('td');
      td.textContent = text;
      tr.append(td);
    }
    body.append(tr);
  }
  const z = rows[0];
  const source = $('zeeman-source');
  source.textContent = '';
  const papers = document.createElement('cite');
  papers.lang = 'en';
  papers.textContent = z.citation;
  // Each sentence a text of its own, the sources as published between them.
  source.append(t('zeeman.source') + ' ', papers, '. ', t('zeeman.tabulated') + ' ');
  const link = document.createElement('a');
  link.href = z.url;
  const cabrera = document.createElement('cite');
  cabrera.lang = 'es';
  cabrera.textContent = z.tabulatedIn;
  link.append(cabrera);
  source.append(link, '.');
  tables.fit($('zeeman-table'));
}

function show() {
  if (rows === null) return;
  drawChart();
  showTable();
}

// The chart and table, once the module runs (with its measurement layer).
export function start() {
  if (!model.canMeasure()) return;
  rows = model.zeeman();
  onLanguage(show);
  let seen = '';
  new ResizeObserver(() => requestAnimationFrame(() => {
    const now = $('fringes').clientWidth + ' ' + textSize();
    if (now !== seen) {
      seen = now;
      drawChart();
    }
  })).observe($('fringes'));
  show();
}
