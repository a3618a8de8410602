// The explanation's parts that follow the scene: the numbers of the
// refractive index set now (light in still water, the shares of the holds
// and the flights in Fresnel's coefficient, the three speeds against the
// water at the Water Speed set now) and the historical measurements with
// their sources, all from the module. Without the module's measurement they
// stay hidden; the explanation's words stand without them. They follow the
// page's state: its scene and its language.
import * as model from './model.js';
import * as state from './state.js';
import { decimal, fixed as rounded, t } from './strings.js';
import * as tables from './tables.js';

const $ = (id) => document.getElementById(id);

// Decimals of the explanation's numbers: speeds and coefficients, and the held share in percent.
const DECIMALS = 3;
const PERCENT_DECIMALS = 1;

const fixed = (value, decimals = DECIMALS) => rounded(value, decimals);

function fill(id, key, values) {
  const element = $(id);
  element.innerHTML = t(key, values);
  element.hidden = false;
}

// The table of the historical measurements, each with its source as
// published (a citation is not translated).
function showHistory(rows) {
  const body = $('history-table').tBodies[0];
  body.textContent = '';
  const dash = (text) => (text === '' ? '\u2013' : decimal(text));
  for (const m of rows) {
    const tr = document.createElement('tr');
    const cells = [t('history.' + m.quantity),
      m.error === '' ? dash(m.value) : t('history.plusMinus', { value: dash(m.value), error: dash(m.error) }),
      dash(m.fullDrag), dash(m.fresnel)];
    for (const text of cells) {
      const td = document.createElement('td');
      td.textContent = text;
      tr.appendChild(td);
    }
    const source = document.createElement('td');
    const link = document.createElement('a');
    link.href = m.url;
    const cite = document.createElement('cite');
    cite.lang = 'en';
    cite.textContent = m.citation;
    link.appendChild(cite);
    source.appendChild(link);
    tr.appendChild(source);
    body.appendChild(tr);
  }
  tables.fit($('history-table'));
}

function update({ scene }) {
  if (scene === null || !model.canMeasure()) {
    return; // the numbers come from the module's measurement
  }
  const inputs = scene.values;
  const thousandths = inputs['refractive-index'];
  const n = decimal(scene.texts['refractive-index']);
  fill('explain-still-numbers', 'explain.stillNumbers', { n, still: fixed(model.stillWaterOverC(thousandths)),
    held: fixed(100 * model.holdsShare(thousandths), PERCENT_DECIMALS) });
  fill('explain-moving-numbers', 'explain.movingNumbers', { n, holds: fixed(model.holdsShare(thousandths)),
    flights: fixed(model.flightsShare(thousandths)), fresnel: fixed(model.fresnelCoefficient(thousandths)) });
  // Light toward +x against water that flows toward -x: its speed along its way.
  const water = -inputs['water-speed'] / 100;
  const speeds = [model.modelOverC(1, water, thousandths, 0), model.curveOverC(1, 1, water, thousandths),
    model.curveOverC(2, 1, water, thousandths)].map((speed) => fixed(speed));
  fill('explain-kinds-numbers', 'explain.kindsNumbers', { water: inputs['water-speed'], n,
    galilean: speeds[0], fresnel: speeds[1], einstein: speeds[2] });
  if (speeds.some((speed) => speed.startsWith('-'))) {
    $('explain-kinds-numbers').append(' ', t('explain.backwards'));
  }

  const rows = model.historical();
  const drag = rows.find((m) => m.quantity === 'drag_coefficient');
  const real = model.realWaterThousandths();
  if (drag !== undefined) {
    fill('explain-history-text', 'explain.historyText', { n: decimal(String(real / 1000)),
      fresnel: fixed(model.fresnelCoefficient(real)), k: decimal(drag.value),
      error: decimal(drag.error) });
  }
  $('explain-history').hidden = false;
  showHistory(rows);
}

state.subscribe(['scene', 'language'], update);
