// The printable sheets for the scene on the screen: the worksheet, its
// answer key (the same sheet with the scene's own measured values, from the
// measurement the panel makes) and the teacher notes. A sheet opens in place
// of the page (the address word sheet=worksheet, answers or notes opens it
// directly), paused at the step shown, and prints on A4 or US Letter by the
// print style sheet (print.css). Its texts are the lesson's (lesson.js),
// whose questions follow the scene: still water, relativistic molecules, a
// moving apparatus, light that nothing holds (n = 1), or the drag.
import { say } from './access.js';
import { sceneAddress } from './address.js';
import { paperPicture } from './classroom.js';
import * as lesson from './lesson.js';
import * as measure from './measure.js';
import * as model from './model.js';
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
// water, thousandths, n (its text; real water's at a wavelength), relativistic,
// step, wavelength (0: none), dispersive, kind }.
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
  scene.wavelength = running.wavelength;
  scene.dispersive = running.dispersive ? 1 : 0;
  // What the questions ask about.
  scene.kind = lesson.sheetKind(scene);
  return scene;
}

// The measured rows of the scene's water speed, by track (1..4), from the
// panel's last measurement when it is of this scene; else null.
function measuredRows(s) {
  const { measured } = state.get();
  if (measured === null || measured.settings.molecules !== s.molecules || measured.settings.frameSpeed !== s.frame ||
      measured.settings.skipFree !== (state.get().scene.values['skip-free'] ?? 0)) {
    return null;
  }
  // (With a wavelength its n is real water's there, the same in both.)
  const result = measured.results.find((r) => r.water === s.water && r.thousandths === s.thousandths &&
    (r.kind === 'relativistic') === s.relativistic);
  const same = result !== undefined && (measured.settings.wavelength ?? 0) === s.wavelength &&
    (measured.settings.dispersive ?? 0) === s.dispersive;
  return same ? Object.fromEntries(result.rows.map((row) => [row.track, row])) : null;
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

// A cell of the lesson's blocks as text: a string, a text of the strings
// files, or a list of them one after the other.
const words = (part) => (typeof part === 'string' ? part : Array.isArray(part) ? part.map(words).join('')
  : t(part.key, part.values));

// A question, then room to write or (answer key) its answer.
function question({ text, answer, room }) {
  const item = element('li', {}, element('p', { text: words(text) }));
  if (answer === null) {
    item.append(lines(room));
  } else {
    item.append(element('p', { className: 'answer' }, element('strong', { text: t('sheet.answer') + ' ' }),
      element('span', { text: words(answer) })));
  }
  return item;
}

// A line to fill in ("k = ____"), or the value of the answer key.
function fill(label, value) {
  return element('p', { className: 'fill' }, element('span', { text: words(label) + ' ' }),
    value === null ? element('span', { className: 'blank' }) : element('strong', { text: words(value) }));
}

function table({ head, rows, fill: toFill, plan }) {
  const made = element('table', { className: 'sheet-table' + (toFill ? ' to-fill' : '') + (plan ? ' plan' : '') });
  made.append(element('thead', {}, element('tr', {}, ...head.map((cell) => element('th', { scope: 'col', text: words(cell) })))));
  made.append(element('tbody', {}, ...rows.map((row) => element('tr', {}, ...row.map((cell) => element('td', { text: words(cell) }))))));
  return made;
}

// The box that says the page's picture is a model, and what light in water really does.
function modelNote() {
  return element('aside', { className: 'model-note' },
    element('h3', { text: t('modelNote.heading') }),
    element('p', { html: 'modelNote.reproduces' }),
    element('p', { html: 'modelNote.real' }));
}

// One block of a sheet (lesson.js) as an element.
function render(block) {
  if (block.heading !== undefined) return element(`h${block.heading}`, { text: words(block.text) });
  if (block.paragraph !== undefined) {
    if (block.html) return element('p', { html: block.paragraph.key });
    const className = block.note ? 'note' : block.answer ? 'answer' : undefined;
    return element('p', Object.assign({ text: words(block.paragraph) }, className ? { className } : {}));
  }
  if (block.questions !== undefined) {
    return element('ol', { start: String(block.start) }, ...block.questions.map(question));
  }
  if (block.table !== undefined) return table(block.table);
  if (block.fill !== undefined) return fill(block.fill, block.value);
  if (block.list !== undefined) {
    return element('ul', block.rowNotes ? { className: 'row-notes' } : {},
      ...block.list.map((item) => element('li', block.html ? { html: item.key } : { text: words(item) })));
  }
  if (block.write !== undefined) return lines(block.write);
  return modelNote();
}

// The worksheet, or with the measured `rows` its answer key.
function buildWorksheet(kind, s, rows) {
  return [header(kind, s), picture(s), ...lesson.worksheet(s, rows, model, decimal).map(render)];
}

function buildNotes(s) {
  return [header('notes', s), ...lesson.notes().map(render)];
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
