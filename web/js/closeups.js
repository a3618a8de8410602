// The close-ups under the views: each follows the tracked (red) photon of
// a track of its view, magnified, drawn from the view's own pixels in the
// module's memory (nearest neighbour), so that it can never differ from
// the view. Radio buttons choose the track; a list chooses the magnification.
// Under each, the module's count of that photon since the restart: the share
// of the time it was held, and its mean speed. The tracks followed are
// part of the page's state, which the position graph follows.
import * as graph from './graph.js';
import { fitSoon } from './layout.js';
import * as model from './model.js';
import * as state from './state.js';
import { fixed, onLanguage, t } from './strings.js';

const $ = (id) => document.getElementById(id);

// Rows of a view a close-up shows, centred on the molecules' row.
const ROWS = 26;
// View columns a close-up should show by default: about two molecule spacings at 4 molecules.
const DEFAULT_COLUMNS = 459;
// The close-ups: the view they magnify, the track they follow, where their window stands.
const closeups = [
  { id: 'closeup-upper', view: 1, chooser: 'closeup-upper-track', label: 'closeupUpperAt', track: 1, x0: -1 },
  { id: 'closeup-lower', view: 2, chooser: 'closeup-lower-track', label: 'closeupLowerAt', track: 3, x0: -1 },
];
// Decimals of the readouts: the held share in percent, the mean speed in u/c.
const HELD_DECIMALS = 1;
const MEAN_DECIMALS = 4;
let zoom = 2;
// One white pixel as the canvas's bytes hold it.
const WHITE = new Uint32Array(new Uint8Array([255, 255, 255, 255]).buffer)[0];

// Each close-up pixel (x, y) is the view's pixel ((x0 + floor(x / z)) mod
// width, y0 + floor(y / z)): nearest neighbour, so every pixel stays one of
// the view's, and the window wraps where the ring does. The window follows
// the tracked photon: it stands still while the photon is in its middle
// half, so that a step shows the photon's hop or drift, and moves to centre
// the photon when it leaves it.
// The canvas has a pixel for each device pixel of its width (the views
// size it), and z is the magnification in device pixels, so that each view
// pixel is a whole square of them on any display scaling.
function drawOne(closeup) {
  const canvas = $(closeup.id);
  const ratio = window.devicePixelRatio || 1;
  const z = Math.max(1, Math.round(zoom * ratio));
  const width = Math.max(1, Math.round((canvas.getBoundingClientRect().width || canvas.width) * ratio));
  const height = ROWS * z;
  if (canvas.width !== width) canvas.width = width;
  if (canvas.height !== height) canvas.height = height;
  const viewWidth = model.viewWidth(closeup.view);
  const viewHeight = model.viewHeight(closeup.view);
  const column = model.trackedColumn(closeup.track);
  const context = canvas.getContext('2d');
  if (viewWidth === 0 || viewHeight === 0 || column < 0) {
    context.fillStyle = '#fff';
    context.fillRect(0, 0, width, height);
    closeup.x0 = -1;
    return;
  }
  const shown = Math.ceil(width / z); // view columns in the close-up
  const y0 = Math.max(0, Math.floor(viewHeight / 2) - ROWS / 2);
  const offset = ((column - closeup.x0) % viewWidth + viewWidth) % viewWidth;
  if (closeup.x0 < 0 || closeup.x0 >= viewWidth || offset < shown / 4 || offset > (shown * 3) / 4) {
    closeup.x0 = ((column - Math.floor(shown / 2)) % viewWidth + viewWidth) % viewWidth;
  }
  const x0 = closeup.x0;
  const rows = Math.min(ROWS, viewHeight - y0);
  const bytes = model.viewPixels(closeup.view);
  const from = new Uint32Array(bytes.buffer, bytes.byteOffset, viewWidth * viewHeight);
  const out = new ImageData(width, height);
  const pixels = new Uint32Array(out.data.buffer);
  // The view's column under each close-up column, the same on every row.
  const columns = new Int32Array(width);
  for (let x = 0; x < width; x++) {
    columns[x] = (x0 + Math.floor(x / z)) % viewWidth;
  }
  for (let y = 0; y < height; y++) {
    const row = Math.floor(y / z);
    const line = y * width;
    if (row >= rows) {
      pixels.fill(WHITE, line, line + width);
      continue;
    }
    const base = (y0 + row) * viewWidth;
    for (let x = 0; x < width; x++) {
      pixels[line + x] = from[base + columns[x]];
    }
  }
  context.putImageData(out, 0, 0);
  canvas.dataset.x0 = String(x0);
  canvas.dataset.y0 = String(y0);
  canvas.dataset.zoom = String(z);
  canvas.dataset.column = String(column);
  canvas.setAttribute('aria-label', t(closeup.label, { zoom, track: closeup.track, column }));
}

let started = false;

// The readout under a close-up: its photon's held share and mean speed so
// far (none while no step is shown). Not a live region: it changes
// with every picture.
// The style sheet shows one of its two places: under the close-up, or on
// a phone under the control bar.
function showFollowed(closeup) {
  const shown = model.shownFrame() >= 0;
  const text = shown ? t('followed', { track: closeup.track,
    held: fixed(100 * model.trackHeldShare(closeup.track), HELD_DECIMALS),
    mean: fixed(model.trackMeanVelocity(closeup.track), MEAN_DECIMALS) }) : '';
  for (const readout of [$(closeup.id + '-followed'), $(closeup.id + '-followed-under')]) {
    if (readout.hidden === shown) {
      readout.hidden = !shown;
      fitSoon(); // a line more or less above the control bar
    }
    if (readout.textContent !== text) readout.textContent = text;
  }
}

export function draw() {
  if (started) {
    // (The close-ups belong to the exact views.)
    if (state.get().viewKind === 'exact') closeups.forEach(drawOne);
    closeups.forEach(showFollowed);
    graph.draw();
  }
}

export function recentre() {
  for (const closeup of closeups) {
    closeup.x0 = -1;
  }
}

function readChoices() {
  for (const closeup of closeups) {
    closeup.track = Number($(closeup.chooser).querySelector('input:checked').value);
  }
  const tracks = closeups.map((closeup) => closeup.track);
  if (tracks.some((track, i) => track !== state.get().tracks[i])) {
    state.set({ tracks });
  }
  zoom = Number($('closeup-zoom').value);
  recentre();
  draw();
}

// The magnification that shows about two molecule spacings at 4 molecules
// in the close-up's width, within the chooser's choices.
function defaultZoom() {
  const width = $('closeup-upper').clientWidth || 918;
  const wanted = Math.max(2, Math.min(8, Math.round(width / DEFAULT_COLUMNS)));
  let best = '2';
  for (const option of $('closeup-zoom').options) {
    if (Number(option.value) <= wanted) best = option.value;
  }
  return best;
}

export function start() {
  started = true;
  $('closeup-zoom').value = defaultZoom();
  // (A change in a group of radio buttons bubbles up to the group.)
  for (const id of ['closeup-upper-track', 'closeup-lower-track', 'closeup-zoom']) {
    $(id).addEventListener('change', readChoices);
  }
  readChoices();
  // A new width of the page gives the close-ups another number of columns.
  window.addEventListener('resize', () => {
    recentre();
    draw();
  });
  onLanguage(draw);
}
