// The printable sheets for the scene on the screen: the worksheet, its
// answer key (the same sheet with the scene's own measured values, from the
// measurement the panel makes) and the teacher notes. A sheet opens in place
// of the page (the address word sheet=worksheet, answers or notes opens it
// directly), paused at the step shown, and prints on A4 or US Letter by the
// print style sheet (print.css). Its questions follow the scene: still
// water, relativistic molecules, a moving apparatus, or the drag.
import { say } from './access.js';
import { sceneAddress } from './address.js';
import * as measure from './measure.js';
import * as model from './model.js';
import { paperPicture } from './classroom.js';
import * as playback from './playback.js';
import { qrCanvas } from './share.js';
import * as state from './state.js';
import { decimal, onLanguage, t } from './strings.js';

const $ = (id) => document.getElementById(id);

const KINDS = {
  worksheet: { title: 'sheet.worksheet', button: 'worksheet' },
  answers: { title: 'sheet.answers', button: 'answer-key' },
  notes: { title: 'sheet.notes', button: 'teacher-notes' },
};

let open = null;      // the kind of sheet shown, or null
let waiting = null;   // the kind of sheet waiting for a measurement, or null

// -- Building blocks -------------------------------------------------------

function element(tag, options = {}, ...children) {
  const made = document.createElement(tag);
  for (const [name, value] of Object.entries(options)) {
    if (name === 'text') made.textContent = value;
    else if (name === 'html') {
      // A string with its markup, by key (the page's own strings only), marked as the page marks such texts.
      made.innerHTML = t(value);
      made.dataset.html = value;
    }
    else if (name === 'className') made.className = value;
    else made.setAttribute(name, value);
  }
  made.append(...children);
  return made;
}

// Room to write: `count` ruled lines.
function lines(count) {
  const room = element('div', { className: 'write' });
  for (let i = 0; i < count; i++) room.append(element('div', { className: 'write-line' }));
  return room;
}

// -- The scene -------------------------------------------------------------

// The scene as the module runs it: { molecules, frame (the frame speed),
// water, thousandths, n (its text), relativistic, step, kind }.
function scene() {
  const running = model.scene();
  const scene = {
    molecules: running.molecules,
    frame: running.frameSpeed,
    water: running.waterSpeed,
    thousandths: running.thousandths,
    n: running.n,
    relativistic: running.relativistic,
    step: Math.max(running.frame, 0),
  };
  // What the questions ask about.
  scene.kind = scene.water === 0 ? 'still' : scene.relativistic ? 'einstein' : scene.frame !== 0 ? 'frame' : 'drag';
  return scene;
}

const number = (value, decimals) => decimal(value.toFixed(decimals));

// The water speed as a fraction of c, for the sheet's formulas.
const fraction = (percent) => number(percent / 100, 2);

// The measured rows of the scene's water speed, by track (1..4), from the
// panel's last measurement when it is of this scene; else null.
function measuredRows(s) {
  const { measured } = state.get();
  if (measured === null || measured.settings.molecules !== s.molecules || measured.settings.frameSpeed !== s.frame ||
      measured.settings.skipFree !== (state.get().scene.values['skip-free'] ?? 0)) {
    return null;
  }
  const result = measured.results.find((r) => r.water === s.water && r.thousandths === s.thousandths &&
    (r.kind === 'relativistic') === s.relativistic);
  return result === undefined ? null : Object.fromEntries(result.rows.map((row) => [row.track, row]));
}

// -- The sheets ------------------------------------------------------------

function header(kind, s) {
  const box = element('header', { className: 'sheet-head' });
  box.append(element('h1', { id: 'sheet-title', tabindex: '-1', text: t(KINDS[kind].title) }));
  if (kind === 'worksheet') {
    box.append(element('p', { className: 'sheet-names' },
      ...['sheet.name', 'sheet.class', 'sheet.date'].map((key) => element('span', { text: t(key) }))));
  }
  const link = sceneAddress(true);
  const qr = element('img', { id: 'sheet-qr', className: 'sheet-qr', alt: t('teach.qrAlt'),
    src: qrCanvas(link, 4).toDataURL('image/png') });
  box.append(element('div', { className: 'sheet-scene' },
    qr,
    element('h2', { text: t('sheet.scene') }),
    element('p', { text: t('sheet.settings', { molecules: s.molecules, frame: s.frame, water: s.water,
      n: decimal(s.n), step: s.step }) }),
    element('p', { text: t(s.relativistic ? 'sheet.relativistic' : 'sheet.galilean') }),
    element('p', { className: 'sheet-link' }, element('span', { text: t('sheet.open') + ' ' }),
      element('span', { className: 'verbatim', text: link }))));
  return box;
}

// The classroom view of the step, drawn for paper (the exact pixels are
// "Save picture"'s): as wide as the sheet, three pixels to each of its CSS
// pixels, about 290 per inch on A4 or Letter; with its key under it.
const SHEET_PICTURE_WIDTH = 680;
const SHEET_PICTURE_RATIO = 3;

function picture(s) {
  const canvas = paperPicture(SHEET_PICTURE_WIDTH, SHEET_PICTURE_RATIO);
  const figure = element('figure', { className: 'sheet-picture' });
  if (canvas !== null) {
    figure.append(element('img', { src: canvas.toDataURL('image/png'), alt: t('sheet.pictureAlt', { step: s.step }) }),
      element('figcaption', { html: 'classroom.key' }));
  }
  return figure;
}

// The table of readings: each track with its view and light; the measured
// speed and skips to fill in, or (with `rows`) the measured values beside
// the predictions that the scene's questions compare them with.
function readings(s, rows) {
  const reference = { drag: ['fresnel', 'relativistic', 'dragCoefficient'],
    einstein: ['relativistic', 'fresnel'], frame: ['predicted'],
    still: ['predicted'] }[s.kind];
  const heads = { fresnel: 'sheet.fresnel', relativistic: 'sheet.einstein',
    predicted: 'sheet.predicted', dragCoefficient: 'pupil.drag' };
  const columns = ['sheet.track', 'sheet.view', 'sheet.light', 'sheet.both', 'sheet.measured',
    ...(rows ? reference.map((name) => heads[name]) : []), 'sheet.skips'];
  const table = element('table', { className: 'sheet-table' + (rows ? '' : ' to-fill') });
  table.append(element('thead', {}, element('tr', {}, ...columns.map((key) => element('th', { scope: 'col', text: t(key) })))));
  const body = element('tbody');
  for (const { track, view, light, withWater } of model.tracks()) {
    const cells = [String(track), t(view === 1 ? 'tracks.upper' : 'tracks.lower'),
      t(light === 1 ? 'right' : 'left'), t(withWater ? 'with' : 'against')];
    if (rows) {
      const row = rows[track];
      const ambiguous = row.measured === null;
      const mark = ambiguous ? ' ?' : row.skips !== 0 ? ' *' : '';
      cells.push(ambiguous ? t('pupil.none') + mark : number(row.measured.value, 6) + mark);
      for (const name of reference) {
        cells.push(row[name] === null ? t('pupil.none') : number(row[name].value, name === 'dragCoefficient' ? 4 : 6));
      }
      cells.push(ambiguous ? '\u2013' : String(row.skips));
    } else {
      cells.push('', '');
    }
    body.append(element('tr', {}, ...cells.map((text) => element('td', { text }))));
  }
  table.append(body);
  return table;
}

// A question, then room to write or (answer key) its answer.
function question(key, values, answer, room) {
  const item = element('li', {}, element('p', { text: t(key, values) }));
  if (answer === null) {
    item.append(lines(room));
  } else {
    item.append(element('p', { className: 'answer' }, element('strong', { text: t('sheet.answer') + ' ' }),
      element('span', { text: answer })));
  }
  return item;
}

// A line to fill in ("k = ____"), or the value of the answer key.
function fill(label, value) {
  return element('p', { className: 'fill' }, element('span', { text: t(label) + ' ' }),
    value === null ? element('span', { className: 'blank' }) : element('strong', { text: value }));
}

// The "Work it out" part of the scene's kind; `rows` for the answers.
function workOut(s, rows) {
  const part = [element('h2', { text: t('sheet.workOut') })];
  const answers = rows !== null;
  const value = (row, name, decimals) => (row[name] === null ? t('sheet.dragNone') : number(row[name].value, decimals));
  if (s.kind === 'drag') {
    part.push(element('p', { text: t('sheet.dragWork', { w: fraction(s.water) }) }));
    part.push(fill('sheet.dragUpper', answers ? value(rows[1], 'pairCoefficient', 4) : null));
    part.push(fill('sheet.dragLower', answers ? value(rows[3], 'pairCoefficient', 4) : null));
    part.push(element('p', { text: t('sheet.dragCompare', { fresnel: number(model.fresnelCoefficient(s.thousandths), 3),
      n: decimal(s.n) }) }));
  } else if (s.kind === 'einstein') {
    part.push(element('p', { text: t('sheet.einsteinWork', { w: fraction(s.water) }) }));
    part.push(fill('sheet.einsteinWith', answers ? value(rows[3], 'relativistic', 6) : null));
    part.push(fill('sheet.einsteinAgainst', answers ? value(rows[1], 'relativistic', 6) : null));
    const fresnel = answers ? value(rows[3], 'fresnel', 6)
      : number(model.predictedOverC('fresnel', 1, s.water / 100, s.thousandths), 6);
    part.push(element('p', { text: t('sheet.einsteinCompare', { fresnel }) }));
  } else if (s.kind === 'frame') {
    // Of two mirror-image tracks, the one whose measured speed is the larger.
    const faster = (a, b) => (rows[a].measured === null || rows[b].measured === null ? t('pupil.none')
      : String(Math.abs(rows[a].measured.value) > Math.abs(rows[b].measured.value) ? a : b));
    part.push(element('p', { text: t('sheet.frameWork') }));
    part.push(fill('sheet.frameAgainst', answers ? faster(1, 4) : null));
    part.push(fill('sheet.frameWith', answers ? faster(3, 2) : null));
  } else {
    part.push(element('p', { text: t('sheet.stillWork', { n: decimal(s.n) }) }));
    part.push(fill('sheet.stillValue', answers ? value(rows[1], 'predicted', 6) : null));
  }
  if (answers) {
    part.push(element('h3', { text: t('sheet.useRows') }));
    const notes = element('ul', { className: 'row-notes' });
    for (let track = 1; track <= 4; track++) {
      const row = rows[track];
      if (row.measured === null) notes.append(element('li', { text: t('sheet.ambiguousRow', { track }) }));
      else if (row.skips !== 0) notes.append(element('li', { text: t('sheet.skipRow', { track, skips: row.skips }) }));
    }
    if (notes.children.length === 0) notes.append(element('li', { text: t('sheet.allRows') }));
    part.push(notes);
  } else {
    part.push(lines(1));
  }
  return part;
}

// The worksheet, or with the measured `rows` its answer key.
function buildWorksheet(kind, s, rows) {
  const sheet = [header(kind, s), picture(s)];
  const answer = (key) => (rows ? t('answer.' + s.kind + '.' + key) : null);
  const values = { water: s.water, frame: s.frame, n: decimal(s.n) };
  sheet.push(element('h2', { text: t('sheet.predict') }), element('p', { className: 'note', text: t('sheet.predictNote') }),
    element('ol', {}, question(`sheet.${s.kind}.p1`, values, answer('p1'), 3),
      question(`sheet.${s.kind}.p2`, values, answer('p2'), 2)));
  sheet.push(element('h2', { text: t('sheet.observe') }), element('p', { className: 'note', text: t('sheet.observeNote') }),
    readings(s, rows));
  if (rows) sheet.push(element('p', { className: 'note', text: t('sheet.measuredBy') }));
  sheet.push(...workOut(s, rows));
  sheet.push(element('h2', { text: t('sheet.explain') }),
    element('ol', { start: '3' }, question(`sheet.${s.kind}.e1`, values, answer('e1'), 4),
      question(`sheet.${s.kind}.e2`, values, answer('e2'), 3)));
  return sheet;
}

function buildNotes(s) {
  const sheet = [header('notes', s)];
  const plan = element('table', { className: 'sheet-table plan' });
  plan.append(element('thead', {}, element('tr', {}, ...['notes.minutes', 'notes.what', 'notes.how']
    .map((key) => element('th', { scope: 'col', text: t(key) })))));
  const body = element('tbody');
  [['0\u20135', 1], ['5\u201320', 2], ['20\u201330', 3], ['30\u201338', 4], ['38\u201345', 5]].forEach(([minutes, i]) => {
    body.append(element('tr', {}, element('td', { text: minutes }), element('td', { text: t(`notes.plan${i}`) }),
      element('td', { text: t(`notes.plan${i}How`) })));
  });
  plan.append(body);
  sheet.push(element('h2', { text: t('notes.plan') }), plan);
  sheet.push(element('h2', { text: t('notes.controls') }), element('p', { html: 'notes.controlsText' }),
    element('p', { html: 'notes.columnsText' }));
  sheet.push(element('h2', { text: t('notes.skips') }), element('p', { text: t('notes.skipsText') }));
  sheet.push(element('h2', { text: t('notes.frame') }), element('p', { text: t('notes.frameText') }));
  sheet.push(element('h2', { text: t('notes.misconceptions') }),
    element('ul', {}, ...[1, 2, 3].map((i) => element('li', { html: `notes.mis${i}` }))));
  sheet.push(element('h2', { text: t('notes.physics') }), element('p', { text: t('notes.physicsText') }));
  return sheet;
}

// -- Showing a sheet -------------------------------------------------------

function sayStatus(key, values) {
  $('sheet-status').textContent = key === null ? '' : t(key, values);
}

// Builds the sheet of `kind` for the scene as it stands; the answer key
// first measures the scene when the panel has no measurement of it.
function build(kind) {
  const s = scene();
  const rows = kind === 'answers' ? measuredRows(s) : null;
  if (kind === 'answers' && rows === null) {
    waiting = kind;
    sayStatus('sheet.measuring');
    $('sheet').textContent = '';
    measure.start(false);
    return;
  }
  waiting = null;
  sayStatus(null);
  const sheet = $('sheet');
  sheet.textContent = '';
  sheet.className = 'sheet sheet-' + kind;
  sheet.append(...(kind === 'notes' ? buildNotes(s) : buildWorksheet(kind, s, rows)));
  sheet.dataset.ready = kind;
}

// Opens the sheet of `kind` (worksheet, answers or notes) for the scene at the step shown.
export function show(kind) {
  if (!Object.hasOwn(KINDS, kind)) return; // (the sheets' own names only, not toString)
  if (state.get().playing) playback.togglePlaying();
  open = kind;
  document.documentElement.dataset.sheet = kind;
  $('sheet-view').hidden = false;
  delete $('sheet').dataset.ready;
  build(kind);
  state.set({ sheet: kind });
  window.scrollTo(0, 0);
  $('sheet-title')?.focus();
  say(['sheet.opened', { sheet: { key: KINDS[kind].title }, step: scene().step }]);
}

export function close() {
  if (open === null) return;
  const button = $(KINDS[open].button);
  open = null;
  waiting = null;
  delete document.documentElement.dataset.sheet;
  $('sheet-view').hidden = true;
  state.set({ sheet: null });
  button.focus();
}

// A sheet the address asks for opens once its step is reached.
export function start(asked) {
  if (!Object.hasOwn(KINDS, asked)) return;
  const ready = ({ seekTarget, shown }) => seekTarget === null && shown !== null && shown.frame >= 0;
  if (ready(state.get())) {
    show(asked);
    return;
  }
  // (Opened at the refresh after the step is reached, once the page has said it.)
  const end = state.subscribe(['seekTarget', 'shown'], (now) => {
    if (ready(now)) {
      end();
      requestAnimationFrame(() => show(asked));
    }
  });
}

export function wire() {
  for (const [kind, { button }] of Object.entries(KINDS)) {
    $(button).addEventListener('click', () => show(kind));
  }
  $('sheet-print').addEventListener('click', () => window.print());
  $('sheet-back').addEventListener('click', close);
  document.addEventListener('keydown', (event) => {
    if (event.key === 'Escape' && open !== null && !document.querySelector('dialog[open]')) close();
  });
  // The answer key waiting for its measurement.
  state.subscribe(['measured'], () => {
    if (waiting !== null && open === waiting) build(waiting);
  });
  state.subscribe(['measureEnd'], ({ measureEnd }) => {
    if (waiting !== null && open === waiting) sayStatus('measureFailed', { error: measureEnd.error });
  });
  onLanguage(() => {
    if (open !== null && waiting === null) build(open);
  });
}
