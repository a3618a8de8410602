// The keyboard shortcuts and their list. No shortcut fires while the focus
// is in a field or on a control whose key it is.
import * as playback from './playback.js';
import * as views from './views.js';

const $ = (id) => document.getElementById(id);

// True where a key belongs to the control that has the focus: a text
// field, a list, or (for Space and Enter) a button, box or radio button.
function keyBelongsToFocus(event) {
  const target = event.target;
  if (!(target instanceof HTMLElement)) {
    return false;
  }
  if (target.isContentEditable || target.tagName === 'TEXTAREA' || target.tagName === 'SELECT') {
    return true;
  }
  if (target.tagName === 'INPUT') {
    return (target.type !== 'checkbox' && target.type !== 'radio') || event.key === ' ';
  }
  return target.tagName === 'BUTTON' && (event.key === ' ' || event.key === 'Enter');
}

function openShortcuts() {
  const dialog = $('shortcuts');
  if (!dialog.open) {
    dialog.showModal();
  }
}

// The shortcuts that need the model, by key.
const PLAYBACK_KEYS = {
  ' ': () => playback.togglePlaying(),
  k: () => playback.togglePlaying(),
  s: () => playback.stepOnce(),
  '.': () => playback.stepOnce(),
  b: () => playback.stepBack(),
  ',': () => playback.stepBack(),
  '-': () => playback.changePace(-1),
  _: () => playback.changePace(-1),
  '+': () => playback.changePace(1),
  '=': () => playback.changePace(1),
};

function onShortcut(event) {
  if (event.ctrlKey || event.altKey || event.metaKey || event.defaultPrevented || keyBelongsToFocus(event)) {
    return;
  }
  if ($('shortcuts').open) {
    return; // the dialog's own keys (Esc closes it)
  }
  const key = event.key.length === 1 ? event.key.toLowerCase() : event.key;
  if (key === '?') {
    event.preventDefault();
    openShortcuts();
  } else if ((key === 'p' || key === 'l') && !views.embedded()) {
    // (L: the key of this setting's former name, Large. An embed stays as it is fitted.)
    event.preventDefault();
    views.setPresent(!views.presenting(), true);
  } else if (key === 'f' && views.presenting()) {
    event.preventDefault();
    views.toggleFullScreen();
  } else if (key === 'v') {
    event.preventDefault();
    views.setViewKind(views.classroomShown() ? 'exact' : 'classroom', true);
  } else if (Object.hasOwn(PLAYBACK_KEYS, key) && !$('play').disabled) {
    // (Play is enabled once the model runs.)
    event.preventDefault();
    PLAYBACK_KEYS[key]();
  }
}

export function wire() {
  $('show-shortcuts').addEventListener('click', openShortcuts);
  document.addEventListener('keydown', onShortcut);
}
