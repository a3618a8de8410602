// The explanation's parts that follow the scene: the numbers of the
// refractive index set now (light in still water and what the readouts show
// of it, the shares of the holds and the flights in Fresnel's coefficient and
// a single track's departure from it, the water speed at which the Galilean
// model leaves both lines, the three speeds against the water at the Water
// Speed set now), the historical measurements with their sources and the
// timeline of the history, all texts composed by lesson.js from the
// module's numbers. Without the module's measurement they stay hidden; the
// explanation's words stand without them. They follow the page's state: its
// scene and its language.
import * as lesson from './lesson.js';
import * as model from './model.js';
import * as state from './state.js';
import { decimal, t } from './strings.js';
import * as tables from './tables.js';
import { TIMELINE } from './timeline.js';

const $ = (id) => document.getElementById(id);

// Puts the texts into the element `id`, one after the other, and shows it.
function fill(id, ...texts) {
  const element = $(id);
  element.innerHTML = texts.map(({ key, values }) => t(key, values)).join(' ');
  element.hidden = false;
}

// The table of the historical measurements, each with its source as
// published (a citation is not translated).
function showHistory(rows) {
  const body = $('history-table').tBodies[0];
  body.textContent = '';
  // A number as the module writes it, in the page's language; a dash for none.
  const dash = (number) => (number === null ? '\u2013' : decimal(number.text));
  for (const m of rows) {
    const tr = document.createElement('tr');
    const cells = [t('history.' + m.quantity),
      m.uncertainty === null ? dash(m.value)
        : t('history.plusMinus', { value: dash(m.value), error: dash(m.uncertainty) }),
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

// The timeline: each line's year, its text and its source as published.
function showTimeline() {
  const list = $('timeline-list');
  list.textContent = '';
  for (const { year, key, lang, source } of TIMELINE) {
    const item = document.createElement('li');
    const when = document.createElement('strong');
    when.textContent = year;
    const what = document.createElement('span');
    what.textContent = t(key);
    const where = document.createElement('span');
    where.className = 'source';
    const cite = document.createElement('cite');
    cite.lang = lang;
    cite.textContent = source;
    where.append(t('timeline.source') + ' ', cite);
    item.append(when, ' ', what, ' ', where);
    list.append(item);
  }
}

function update({ scene }) {
  if (scene === null || !model.canMeasure()) {
    return; // the numbers come from the module's measurement
  }
  const inputs = scene.values;
  // With a wavelength, n is real water's there.
  const wavelength = inputs.wavelength ?? 0;
  const s = { frame: inputs['frame-speed'], water: inputs['water-speed'], thousandths: inputs['refractive-index'],
    n: model.indexText(inputs, scene.texts['refractive-index']), relativistic: (inputs.relativistic ?? 0) !== 0,
    wavelength };
  const parts = lesson.explanation(s, model, decimal);
  fill('explain-still-numbers', parts.still, parts.readouts);
  fill('explain-moving-numbers', parts.moving);
  if (wavelength !== 0) {
    const light = model.water(wavelength);
    $('explain-moving-numbers').insertAdjacentHTML('beforeend', ' ' + t('explain.lorentzNumbers', { wavelength,
      n: decimal(light.n.text), fresnel: decimal(light.fresnel.text), lorentz: decimal(light.lorentz.text) }));
  }
  fill('explain-galilean-numbers', parts.galilean);
  fill('explain-kinds-numbers', parts.kinds);
  if (parts.backwards) {
    $('explain-kinds-numbers').append(' ', t('explain.backwards'));
  }

  const rows = model.historical();
  const drag = rows.find((m) => m.quantity === 'drag_coefficient');
  if (drag !== undefined && drag.uncertainty !== null) {
    fill('explain-history-text', lesson.realWater(drag, model, decimal));
  }
  $('explain-history').hidden = false;
  showHistory(rows);
}

state.subscribe(['scene', 'language'], update);
// The timeline's words and sources need no model.
state.subscribe(['language'], showTimeline);
