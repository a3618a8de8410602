// For every pupil: the polite live region that says in words what a pause,
// a step or a setting changed (never once per frame, and again in another
// language), and the keyboard shortcuts with their list. No shortcut fires
// while the focus is in a field or on a control whose key it is.
(function (Fizeau) {
  'use strict';

  const { t } = Fizeau.strings;
  const $ = (id) => document.getElementById(id);

  let said = null; // the [key, values] sentences of the message shown

  // A message of one or more [key, values] sentences (none: silence), said
  // once and kept while it is true.
  function say(...sentences) {
    said = sentences;
    $('message').textContent = sentences.map(([key, values]) => t(key, values)).join(' ');
  }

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
    ' ': () => Fizeau.playback.togglePlaying(),
    k: () => Fizeau.playback.togglePlaying(),
    s: () => Fizeau.playback.stepOnce(),
    '.': () => Fizeau.playback.stepOnce(),
    b: () => Fizeau.playback.stepBack(),
    ',': () => Fizeau.playback.stepBack(),
    '-': () => Fizeau.playback.changePace(-1),
    _: () => Fizeau.playback.changePace(-1),
    '+': () => Fizeau.playback.changePace(1),
    '=': () => Fizeau.playback.changePace(1),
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
    } else if ((key === 'p' || key === 'l') && !Fizeau.views.embedded) {
      // (L: the key of this setting's former name, Large. An embed stays as it is fitted.)
      event.preventDefault();
      Fizeau.views.setPresent(!Fizeau.views.presenting, true);
    } else if (key === 'f' && Fizeau.views.presenting) {
      event.preventDefault();
      Fizeau.views.toggleFullScreen();
    } else if (Object.hasOwn(PLAYBACK_KEYS, key) && !$('play').disabled) {
      // (Play is enabled once the model runs.)
      event.preventDefault();
      PLAYBACK_KEYS[key]();
    }
  }

  function wire() {
    $('show-shortcuts').addEventListener('click', openShortcuts);
    document.addEventListener('keydown', onShortcut);
    Fizeau.strings.onLanguage(() => {
      if (said !== null) {
        say(...said);
      }
    });
  }

  Fizeau.access = {
    say,
    wire,
    // Whether the page has said anything yet.
    get saying() {
      return said !== null;
    },
  };
})(self.Fizeau = self.Fizeau || {});
