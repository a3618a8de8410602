// The address holds the scene: the inputs' texts (by the module's names for
// them: molecules, frame-speed, water-speed; the refractive index as n, the
// relativistic molecules and the window's model as words of their own), the
// step, paused, the language, Present and the view shown. Each word is declared once here with its type
// and default; the page reads the address at the start, and the address
// bar follows the page's state from then on (written here only), so that a
// link reopens the same picture.
import * as model from './model.js';
import * as state from './state.js';

// The words besides the inputs'. Types: 'text' as it stands (null when
// absent), 'flag' true when present, 'switch' true when present but not
// '0', its default when absent.
const WORDS = {
  frame: { type: 'text', default: null }, // the step to open on, read by the fields' rule
  paused: { type: 'flag', default: false }, // opens paused
  lang: { type: 'text', default: null }, // a language code; else the last choice or the browser's
  present: { type: 'switch', default: null }, // Present; else the last choice
  large: { type: 'switch', default: null }, // Present by its former name, Large
  sheet: { type: 'text', default: null }, // a printable sheet to open: worksheet, answers or notes
  embed: { type: 'flag', default: false }, // only the views, close-ups and controls, for another site's frame
  'view-kind': { type: 'text', default: null }, // exact: the exact views; else the classroom view
};
// Every input's word is of type 'text', what goes into its field as typed,
// and named as the input, written always; but for these. `write`:
// 'changed' only when the value is not the input's default (so that the
// links of before stay as they were), 'on' as the bare word while the
// value is not 0, 'off' as the bare word while it is 0, 'set' while the
// field holds a value (an empty wavelength is none). A switch's word goes
// into its field as "1" or "0"; an 'off' switch's the other way round, and
// "1" when absent. A word that `needs` another input is written only while
// that one has a value.
const INPUT_WORDS = {
  'refractive-index': { word: 'n', type: 'text', write: 'changed' }, // n=1.333
  relativistic: { word: 'relativistic', type: 'switch', write: 'on' },
  wavelength: { word: 'wavelength', type: 'text', write: 'set' }, // wavelength=589
  dispersive: { word: 'dispersive', type: 'switch', write: 'on', needs: 'wavelength' }, // with a wavelength only
  // The page's step is skip-free; window-model asks for the window's.
  'skip-free': { word: 'window-model', type: 'off', write: 'off' },
};
const inputWord = (input) => INPUT_WORDS[input.name] ?? { word: input.name, type: 'text', write: 'always' };

const query = new URLSearchParams(location.search);

function read(name, declared) {
  if (declared.type === 'flag') {
    return query.has(name);
  }
  if (!query.has(name)) {
    return declared.default;
  }
  return declared.type === 'switch' ? query.get(name) !== '0' : query.get(name);
}

// The address's words by name, those of the inputs too (once the model is there).
export function words() {
  const found = {};
  for (const [name, declared] of Object.entries(WORDS)) {
    found[name] = read(name, declared);
  }
  for (const input of model.inputs) {
    const declared = inputWord(input);
    if (declared.type === 'off') {
      found[input.name] = read(declared.word, { type: 'switch', default: false }) ? '0' : '1';
      continue;
    }
    const text = read(declared.word, { type: declared.type, default: null });
    found[input.name] = declared.type === 'switch' && text !== null ? (text ? '1' : '0') : text;
  }
  return found;
}

// The step the address asks for, by the fields' rule: { frame, note },
// frame 0 when none; note, when the page could not take the text as it
// stands, says as [key, values] what it made of it (else null).
export function frameAsked(text) {
  if (text === null) {
    return { frame: 0, note: null };
  }
  const read = model.addressFrame(text);
  const note = read.reading === 'outOfRange'
    ? ['addressFrameOut', { asked: text, last: model.lastAddressFrame(), frame: read.frame }]
    : read.reading === 'noNumber' ? ['addressFrameNone', { asked: text }] : null;
  return { frame: read.frame, note };
}

// The scene's address in `s` (the state as it stands unless given): the
// inputs' values, the language, Present, and the step (with paused) when
// `withFrame`; while a far step is being reached, that step, paused or
// playing as it will be.
export function sceneAddress(withFrame, s = state.get()) {
  const params = new URLSearchParams();
  const flags = [];
  for (const input of model.inputs) {
    const { word, write, needs } = inputWord(input);
    const value = s.scene.values[input.name];
    if (needs !== undefined && !s.scene.values[needs]) {
      continue;
    }
    if (write === 'on' || write === 'off') {
      if ((value !== 0) === (write === 'on')) flags.push(word);
    } else if (write === 'set') {
      if (value !== 0) params.set(word, s.scene.texts[input.name]);
    } else if (write === 'always' || value !== s.scene.defaults[input.name]) {
      params.set(word, s.scene.texts[input.name]);
    }
  }
  params.set('lang', s.language ?? 'en');
  let text = params.toString() + flags.map((word) => '&' + word).join('');
  if (s.present) {
    text += '&present';
  }
  if (s.viewKind === 'exact') {
    text += '&view-kind=exact';
  }
  const frame = s.shown === null ? -1 : s.shown.frame;
  if (s.seekTarget !== null) {
    text += '&frame=' + s.seekTarget + (s.playing ? '' : '&paused');
  } else if (withFrame && frame >= 0) {
    text += '&frame=' + frame + '&paused';
  }
  return location.href.split(/[?#]/)[0] + '?' + text;
}

// Whether the change is only another picture while playing, which the
// addresses (without a step then) do not follow.
export const onlyAnotherPicture = (s, changed) =>
  changed.length === 1 && changed[0] === 'shown' && s.playing && s.seekTarget === null;

// The address bar: the scene (while paused with its step, while a far step
// is being reached that step) and the page's own words while they hold
// (the embed, an open sheet), which links to the scene leave out.
function write(s, changed = []) {
  if (s.scene === null || onlyAnotherPicture(s, changed)) {
    return; // the model is not there (yet), or the address names no step
  }
  let address = sceneAddress(!s.playing, s);
  if (s.embed) {
    address += '&embed';
  }
  if (s.sheet !== null) {
    address += '&sheet=' + encodeURIComponent(s.sheet);
  }
  if (address === location.href) {
    return;
  }
  try {
    history.replaceState(null, '', address);
  } catch (error) {
    // Some browsers refuse this for pages opened from a file; the link still works.
  }
}

state.subscribe(['scene', 'language', 'playing', 'seekTarget', 'shown', 'present', 'viewKind', 'embed', 'sheet'], write);
