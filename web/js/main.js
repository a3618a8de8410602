// The page's start: the settings of the page itself (language, Present,
// shortcuts, offline use) work before and without the model; then
// the model is loaded, the address's scene put into the fields, and the
// controls wired. The line under the title says the loading, what the page
// made of the address, or why the model cannot run.
(function (Fizeau) {
  'use strict';

  const { t } = Fizeau.strings;
  const $ = (id) => document.getElementById(id);

  let shown = null; // the [key, values] under the title, or null

  function showStatus(sentence) {
    shown = sentence;
    $('status').hidden = sentence === null;
    $('status').textContent = sentence === null ? '' : t(...sentence);
    Fizeau.views.fitSoon(); // the line stands above the views
  }

  // The model cannot run (or stopped): said under the title, as an alert,
  // and every control of the scene disabled; the page's own settings stay.
  function fail(key, values) {
    showStatus([key, values]);
    $('status').className = 'problem';
    $('status').setAttribute('role', 'alert');
    for (const element of document.querySelectorAll('input, button, select')) {
      if (!element.closest('[data-label="settings"], dialog, #update')) {
        element.disabled = true;
      }
    }
  }

  async function start() {
    const words = Fizeau.address.words();
    // The status line's text is the page's from now on (its markup's says that scripts did not run).
    delete $('status').dataset.text;
    Fizeau.strings.onLanguage(() => showStatus(shown));
    Fizeau.strings.applyLanguage(Fizeau.strings.chooseLanguage(words.lang));
    Fizeau.strings.wireChooser();
    // In another site's frame (the address word embed): the views, their
    // close-ups and the control bar only, fitted into it as Present fits
    // them, without touching the pupil's own choice of Present.
    if (words.embed) {
      Fizeau.views.embed();
      Fizeau.address.keep('embed', true);
    }
    Fizeau.views.wirePresent(words.embed ? true : words.present ?? words.large);
    Fizeau.access.wire();
    Fizeau.offline.start();
    // The explanation is open beside the views on a wide screen, one tap away on a phone.
    if (window.matchMedia('(max-width: 700px)').matches) {
      $('explain').open = false;
    }

    showStatus(['loading']);
    try {
      await Fizeau.model.load();
    } catch (error) {
      fail(['noWebAssembly', 'noModule'].includes(error.message) ? error.message : 'moduleFailed', { error });
      return;
    }
    const scene = Fizeau.address.words(); // now with the inputs' words
    Fizeau.fields.start(scene);
    const asked = Fizeau.address.frameAsked(scene.frame);
    showStatus(asked.note);
    Fizeau.closeups.start();
    Fizeau.takeaway.wire();
    Fizeau.sheets.wire();
    for (const element of document.querySelectorAll('input, button, select')) {
      element.disabled = false;
    }
    Fizeau.measure.wire();
    Fizeau.strings.onLanguage(() => {
      Fizeau.views.describe();
      Fizeau.address.update(); // the link keeps the language
    });
    // Someone who asks for less motion gets a still first frame; Play starts it.
    const reduced = window.matchMedia && window.matchMedia('(prefers-reduced-motion: reduce)').matches;
    Fizeau.playback.start(asked.frame, scene.paused || reduced || scene.sheet !== null);
    Fizeau.sheets.start(scene.sheet);
  }

  Fizeau.main = { fail };
  start().catch((error) => fail('moduleFailed', { error }));
})(self.Fizeau = self.Fizeau || {});
