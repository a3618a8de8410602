// The two views (1 upper, 2 lower): the module's pictures put on their
// canvases, the step and time readouts, the views' text alternatives, and
// their size on the screen. A view is shown at a whole number of device
// pixels per picture pixel wherever it fits, on whole device pixels; on a
// screen narrower than its picture the module draws it smaller, keeping
// every photon and molecule, and the page says so beside it. Present (for a
// projector or a whiteboard) makes the views, their close-ups and the
// control bar fill the first screen, at the largest whole scale that lets
// them all fit, and offers the browser's full screen. The step and time
// readouts follow the state's picture shown. The classroom view
// (classroom.js), the page's default, draws the same step for a room
// instead; the radio group view-kind (and the address word of that name)
// switches between the two, and Present fills the screen with the one shown.
import { say } from './access.js';
import * as classroom from './classroom.js';
import * as closeups from './closeups.js';
import { fitSoon, onFit } from './layout.js';
import * as model from './model.js';
import * as state from './state.js';
import { fixed, onLanguage, readStored, store, t } from './strings.js';

const $ = (id) => document.getElementById(id);

const PRESENT_KEY = 'fizeau-present';
const VIEWS = [{ view: 1, id: 'upper', scene: 'upperScene' }, { view: 2, id: 'lower', scene: 'lowerScene' }];
const CLOSEUPS = ['closeup-upper', 'closeup-lower'];
// The phone's layout (close-ups first, the control bar kept in reach): the
// style sheet's media query of the same name.
const PHONE = '(max-width: 480px), (max-height: 480px)';
// The page's width from which the views are shown twice as large (the style sheet's too).
const WIDE = '(min-width: 1900px)';
// Present's steps toward a tighter first screen, tried in this order at
// each scale: as it is, the page's own text size, then smaller targets
// and the title and legend kept for screen readers only.
const PRESENT_LEVELS = ['', 'present-snug', 'present-snug present-tight'];

// Each view's picture size (the markup's until the module shows one), and
// how it is shown: scale device pixels per picture pixel, or reduced to
// width x height pixels (scale 0).
const sizes = { 1: { width: 918, height: 86 }, 2: { width: 918, height: 86 } };
const shown = { 1: { scale: 1, width: 918, height: 86 }, 2: { scale: 1, width: 918, height: 86 } };
let ready = false; // whether the module shows pictures

// Whether the classroom view is the one shown.
export const classroomShown = () => state.get().viewKind === 'classroom';

// Shows what the module drew since the last look, with the readouts and close-ups.
export function present() {
  const changed = [];
  let resized = false;
  for (const { view } of VIEWS) {
    if (!model.viewChanged(view)) {
      continue;
    }
    changed.push(view);
    const size = sizes[view];
    const width = model.viewWidth(view);
    const height = model.viewHeight(view);
    resized = resized || !ready || size.width !== width || size.height !== height;
    size.width = width;
    size.height = height;
  }
  ready = true;
  if (classroomShown()) {
    classroom.draw(true);
  } else if (resized) {
    fit(); // draws both
  } else {
    changed.forEach(draw);
  }
  // The close-ups before the readouts, whose new texts would make the
  // close-ups' look at their size lay the page out anew at every refresh.
  closeups.draw();
  const frame = model.shownFrame();
  state.set({ shown: { frame, time: frame < 0 ? null : model.shownTime() } });
}

// The step and time readouts, of the picture shown.
state.subscribe(['shown'], ({ shown }) => {
  $('frame').textContent = shown.frame < 0 ? '\u2013' : String(shown.frame);
  $('time').textContent = shown.frame < 0 ? '\u2013' : fixed(shown.time, 4);
});

// Puts view `view`'s picture on its canvas as it is shown: its own pixels,
// or the module's smaller drawing of them.
function draw(view) {
  if (!ready) {
    return;
  }
  const canvas = $(VIEWS[view - 1].id);
  const { width, height } = sizes[view];
  const how = shown[view];
  const reduced = how.scale === 0;
  const across = reduced ? how.width : width;
  const down = reduced ? how.height : height;
  if (canvas.width !== across) canvas.width = across;
  if (canvas.height !== down) canvas.height = down;
  if (across === 0 || down === 0) {
    return;
  }
  const pixels = reduced ? model.reducedPixels(view, across, down) : model.viewPixels(view);
  canvas.getContext('2d').putImageData(new ImageData(pixels.slice(), across, down), 0, 0);
}

// The views' text alternatives: what they show, said again on a pause, a
// step, a change of setting or of language, never once per frame.
export function describe() {
  const { scene, playing } = state.get();
  if (scene === null) {
    return; // the model is not there (yet)
  }
  const frame = model.shownFrame();
  const inputs = scene.values;
  const values = { molecules: inputs.molecules, water: inputs['water-speed'], frameSpeed: inputs['frame-speed'] };
  for (const { id, scene } of VIEWS) {
    const text = frame < 0 ? t('noMolecules')
      : playing ? t('viewPlaying', { view: t(id), scene: t(scene, values) })
      : t('viewAt', { view: t(id), frame, scene: t(scene, values) });
    $(id).setAttribute('aria-label', text);
  }
  const words = { molecules: inputs.molecules, water: inputs['water-speed'], frameSpeed: inputs['frame-speed'] };
  $('classroom').setAttribute('aria-label', frame < 0 ? t('noMolecules')
    : playing ? t('classroom.playing', words) : t('classroom.at', { ...words, frame }));
}

// -- The size on the screen -------------------------------------------------

function unplace(element) {
  for (const property of ['width', 'height', 'margin-left', 'margin-top']) {
    element.style.removeProperty(property);
  }
}

// Moves `element` onto whole device pixels, across and down (the page's
// own origin is on one).
function placeOnDevicePixels(element, ratio) {
  const box = element.getBoundingClientRect();
  const left = (box.left + window.scrollX) * ratio;
  const top = (box.top + window.scrollY) * ratio;
  const right = Math.ceil(left - 1e-6) - left;
  const down = Math.ceil(top - 1e-6) - top;
  if (right > 1e-6) {
    element.style.marginLeft = right / ratio + 'px';
  }
  if (down > 1e-6) {
    element.style.marginTop = down / ratio + 'px';
  }
}

// The CSS width a view may take when the page spans the whole window
// (space), and what the page puts beside it: its margins and the frame
// around the views (chrome).
function room() {
  const main = document.querySelector('main');
  const block = $('upper').parentElement;
  const chrome = main.getBoundingClientRect().width - block.getBoundingClientRect().width;
  return { space: Math.max(1, document.documentElement.clientWidth - chrome), chrome };
}

// Shows each view at `scale` device pixels per picture pixel, or (scale 0)
// reduced to the room's width; the close-ups as wide as the views (on a
// phone, or for reduced views, as the room); all on whole device pixels.
function applyScale(scale, ratio, { space, chrome }) {
  const root = document.documentElement;
  const phone = window.matchMedia(PHONE).matches;
  let widest = 0;
  for (const { view, id } of VIEWS) {
    const canvas = $(id);
    const { width, height } = sizes[view];
    const reduced = scale === 0 && width > 0;
    const across = reduced ? Math.min(width, Math.max(1, Math.floor(space * ratio + 1e-6))) : width * scale;
    const down = reduced ? Math.max(1, Math.round((height * across) / width)) : height * scale;
    shown[view] = reduced ? { scale: 0, width: across, height: down } : { scale, width, height };
    unplace(canvas);
    canvas.style.width = across / ratio + 'px';
    canvas.style.height = down / ratio + 'px';
    canvas.dataset.scale = reduced ? 'reduced' : String(scale);
    widest = Math.max(widest, across / ratio);
    const note = $(id + '-reduced');
    note.hidden = !reduced;
    if (reduced) {
      canvas.setAttribute('aria-describedby', note.id);
    } else {
      canvas.removeAttribute('aria-describedby');
    }
  }
  root.style.setProperty('--views-width', widest + chrome + 'px');
  const closeupWidth = Math.floor((phone || scale === 0 ? space : widest) * ratio + 1e-6) / ratio;
  for (const id of CLOSEUPS) {
    unplace($(id));
    $(id).style.width = closeupWidth + 'px';
  }
  VIEWS.forEach(({ view }) => draw(view));
  closeups.draw();
  // From the top down (a phone shows each close-up above its view): each
  // placement moves what follows it.
  const canvases = ['upper', 'closeup-upper', 'lower', 'closeup-lower'].map($);
  const tops = new Map(canvases.map((canvas) => [canvas, canvas.getBoundingClientRect().top]));
  canvases.sort((a, b) => tops.get(a) - tops.get(b));
  for (const canvas of canvases) {
    placeOnDevicePixels(canvas, ratio);
  }
}

// The largest whole scale at which the widest view fits `space` CSS pixels (0: none).
function largestScale(space, ratio) {
  const width = Math.max(sizes[1].width, sizes[2].width, 1);
  return Math.floor((space * ratio) / width + 1e-6);
}

// Whether the views, close-ups and control bar are all inside the window
// when it shows the top of the page.
function firstScreenHoldsAll(ids = ['upper', 'lower', 'closeup-upper', 'closeup-lower', 'controls']) {
  const root = document.documentElement;
  for (const id of ids) {
    const box = $(id).getBoundingClientRect();
    if (box.bottom + window.scrollY > root.clientHeight + 0.5 || box.right + window.scrollX > root.clientWidth + 0.5) {
      return false;
    }
  }
  return true;
}

function setLevel(level) {
  const root = document.documentElement;
  root.classList.remove('present-snug', 'present-tight');
  for (const name of level.split(' ').filter(Boolean)) {
    root.classList.add(name);
  }
}

// The classroom view as wide as its place, or with Present as wide as the
// screen lets it be with the control bar in the first screen, and as
// high as the rest of that screen (up to half again its own height).
function fitClassroom(ratio) {
  const canvas = $('classroom');
  const place = () => canvas.parentElement.clientWidth;
  unplace(canvas);
  if (!presenting()) {
    setLevel('');
    classroom.size(place());
    placeOnDevicePixels(canvas, ratio);
    return;
  }
  const ids = ['classroom', 'controls'];
  // Where the first screen's content ends: the control bar, or in an embed the page itself.
  const bottom = () => (embedded() ? document.querySelector('main') : $('controls')).getBoundingClientRect().bottom +
    window.scrollY;
  const room = () => document.documentElement.clientHeight - 0.5;
  for (const level of PRESENT_LEVELS) {
    setLevel(level);
    classroom.size(place());
    if (firstScreenHoldsAll(ids)) break;
  }
  // Narrower, in proportion, until the bar is in the first screen.
  for (let i = 0; i < 4 && bottom() > room(); i++) {
    const height = canvas.getBoundingClientRect().height;
    const wanted = height - (bottom() - room());
    const across = canvas.getBoundingClientRect().width;
    classroom.size(Math.max(160, Math.floor((across * Math.max(wanted, 1)) / height)));
  }
  // The rest of the first screen for the rows, up to half again their height.
  const spare = room() - bottom();
  if (spare > 1) {
    const natural = classroom.naturalHeight(canvas.getBoundingClientRect().width);
    const height = canvas.getBoundingClientRect().height;
    classroom.size(canvas.getBoundingClientRect().width, Math.min(natural * 1.5, Math.floor(height + spare)));
  }
  placeOnDevicePixels(canvas, ratio);
}

// Sizes the views for the screen as it is now: without Present the
// largest whole scale up to the page's own (twice on a wide screen, and
// grown with the browser's zoom), with Present the largest that lets the
// first screen hold the views, close-ups and control bar.
export function fit() {
  const ratio = window.devicePixelRatio || 1;
  if (classroomShown()) {
    fitClassroom(ratio);
    return;
  }
  if (!presenting()) {
    setLevel('');
    const space = room();
    const most = largestScale(space.space, ratio);
    const wanted = Math.ceil((window.matchMedia(WIDE).matches ? 2 : 1) * ratio - 1e-6);
    applyScale(Math.min(most, wanted), ratio, space);
    return;
  }
  // The largest scale first, each scale as roomy as it lets the first screen be.
  setLevel(PRESENT_LEVELS[PRESENT_LEVELS.length - 1]);
  for (let scale = largestScale(room().space, ratio); scale >= 1; scale--) {
    for (const level of PRESENT_LEVELS) {
      setLevel(level);
      const space = room();
      if (largestScale(space.space, ratio) >= scale) {
        applyScale(scale, ratio, space);
        if (firstScreenHoldsAll()) {
          return;
        }
      }
    }
  }
  // Nothing fits the first screen: as small as the views go, exact where they can be.
  const space = room();
  applyScale(Math.min(largestScale(space.space, ratio), 1), ratio, space);
}

// The views' fit at the next display refresh, which any part of the page asks for.
onFit(fit);

// -- Present and full screen -----------------------------------------------

// Whether the page presents, and whether it is another site's embed.
export const presenting = () => state.get().present;
export const embedded = () => state.get().embed;

const fullScreenOn = () => document.fullscreenElement != null;

function showFullScreenButton() {
  const button = $('fullscreen');
  button.hidden = !presenting() || !document.fullscreenEnabled;
  button.textContent = t(fullScreenOn() ? 'fullScreenLeave' : 'fullScreen');
  button.setAttribute('aria-pressed', String(fullScreenOn()));
}

// The browser's full screen on or off (Escape leaves it too); only while presenting.
export function toggleFullScreen() {
  if (fullScreenOn()) {
    document.exitFullscreen().catch(() => {});
  } else if (presenting() && document.fullscreenEnabled) {
    document.documentElement.requestFullscreen().catch(() => {});
  }
}

// `chosen`: the pupil's own choice, kept for the next visit and said.
export function setPresent(value, chosen) {
  state.set({ present: value });
  document.documentElement.classList.toggle('present', value);
  $('present').checked = value;
  if (chosen) {
    store(PRESENT_KEY, value ? '1' : '0');
  }
  if (!value && fullScreenOn()) {
    document.exitFullscreen().catch(() => {});
  }
  showFullScreenButton();
  fit();
  if (value) {
    window.scrollTo(0, 0);
  }
  if (chosen) {
    say([value ? 'presentOn' : 'presentOff']);
  }
}

// Present as the address asks (null: as last chosen); it works before the model.
export function wirePresent(asked) {
  setPresent(asked !== null ? asked : readStored(PRESENT_KEY) === '1', false);
  $('present').addEventListener('change', () => setPresent($('present').checked, true));
  $('fullscreen').addEventListener('click', toggleFullScreen);
  document.addEventListener('fullscreenchange', () => {
    showFullScreenButton();
    fit();
  });
  window.addEventListener('resize', fitSoon);
  onLanguage(() => {
    showFullScreenButton();
    fit();
  });
}

// The views' words are said again in another language.
onLanguage(describe);

// The view shown: 'classroom' or 'exact'; `chosen`: the reader's own
// choice, said. (The exact views are drawn again when shown.)
export function setViewKind(kind, chosen) {
  const value = kind === 'exact' ? 'exact' : 'classroom';
  state.set({ viewKind: value });
  document.documentElement.classList.toggle('exact-view', value === 'exact');
  $('view-kind-' + value).checked = true;
  fit();
  closeups.draw();
  if (chosen) {
    say([value === 'exact' ? 'viewKind.exactOn' : 'viewKind.classroomOn']);
  }
}

// The view the address asks for (null: the classroom view); it works before the model.
export function wireViewKind(asked) {
  setViewKind(asked, false);
  for (const radio of document.querySelectorAll('input[name="view-kind"]')) {
    radio.addEventListener('change', () => setViewKind(radio.value, true));
  }
}

// The page as an embed: only what the frame shows (the style sheet's html.embed).
export function embed() {
  state.set({ embed: true });
  document.documentElement.classList.add('embed');
}

// View 1 or 2's own picture, pixel for pixel, whatever the screen shows (null before the first).
export function picture(view) {
  const { width, height } = sizes[view];
  return ready && width > 0 && height > 0 ? new ImageData(model.viewPixels(view).slice(), width, height) : null;
}
