// The page's script: loads the WebAssembly module (fizeau.js, which embeds
// it), wires the three fields, the two canvases and the playback controls to
// it, and paces the frames by the display's refresh. The model, the settings,
// the fields' text rule and the frame's work all live in the module; this
// script only moves texts, pixels and clicks. Its texts come from the
// strings files (strings/LANG.js), one per language; English is the reference.
(function () {
  'use strict';

  const STRINGS = self.FIZEAU_STRINGS || {};
  const LANGUAGES = ['en', 'de', 'fr'];
  const LANGUAGE_KEY = 'fizeau-lang';
  const LARGE_KEY = 'fizeau-large';
  // The views' full width in pixels, which the projector setting fills the screen with.
  const VIEW_WIDTH = 918;

  // The fields by the window's spin-edit numbers, with their address keys.
  const FIELDS = [
    { id: 'molecules', number: 1, key: 'molecules', label: 'molecules' },
    { id: 'frame-speed', number: 3, key: 'frame-speed', label: 'frameSpeed' },
    { id: 'water-speed', number: 2, key: 'water-speed', label: 'waterSpeed' },
  ];
  // Share of a refresh interval that "as fast as possible" fills with frames.
  const BUSY_SHARE = 0.75;
  // Longest run of frames between two looks at the clock while reaching a far frame (ms).
  const SLICE_MS = 30;

  const $ = (id) => document.getElementById(id);
  const status = $('status');
  const message = $('message');

  let M = null;           // the module
  let textBuffer = 0;     // its UTF-16 text buffer (byte address)
  let textCapacity = 0;   // in code units
  let playing = true;
  let seek = null;        // { cancelled } while a far frame is being reached
  let lastRefresh = 0;    // time of the previous refresh (ms)
  let refreshMs = 1000 / 60;
  let batch = 64;         // frames per call in "as fast as possible"
  let framesPerRefresh = 20;
  let language = 'en';
  let large = false;
  let said = null;        // { key, values } of the message shown, to say again in another language
  let lastProgressSaid = 0;

  // -- Texts ------------------------------------------------------------

  // The text `key` in the page's language with {name}s filled from `values`.
  function t(key, values) {
    const table = STRINGS[language] || {};
    let text = table[key] ?? (STRINGS.en || {})[key] ?? key;
    if (values) {
      // A value { key } is itself a text of the page, in the same language.
      text = text.replace(/\{(\w+)\}/g, (whole, name) => {
        const value = values[name];
        return value === undefined ? whole : value !== null && typeof value === 'object' ? t(value.key) : String(value);
      });
    }
    return text;
  }

  // A message for the polite live region, of one or more [key, values]
  // sentences: said once, kept while it is true, said again in another language.
  function say(...sentences) {
    said = sentences;
    message.textContent = sentences.map(([key, values]) => t(key, values)).join(' ');
  }

  // The language asked for: the address, then the page's last choice, then the browser's.
  function chooseLanguage(params) {
    const asked = (params.get('lang') || '').toLowerCase();
    if (LANGUAGES.includes(asked)) {
      return asked;
    }
    const kept = readStored(LANGUAGE_KEY);
    if (LANGUAGES.includes(kept)) {
      return kept;
    }
    for (const preferred of navigator.languages || [navigator.language || '']) {
      const base = String(preferred).toLowerCase().split('-')[0];
      if (LANGUAGES.includes(base)) {
        return base;
      }
    }
    return 'en';
  }

  function readStored(key) {
    try {
      return localStorage.getItem(key);
    } catch (error) {
      return null; // storage may be refused (a private window, a page from a file)
    }
  }

  function store(key, value) {
    try {
      localStorage.setItem(key, value);
    } catch (error) {
      // See readStored.
    }
  }

  // Puts every text of the page into `code`'s language.
  function applyLanguage(code) {
    language = LANGUAGES.includes(code) ? code : 'en';
    document.documentElement.lang = language;
    for (const element of document.querySelectorAll('[data-text]')) {
      element.textContent = t(element.dataset.text);
    }
    for (const element of document.querySelectorAll('[data-label]')) {
      element.setAttribute('aria-label', t(element.dataset.label));
    }
    for (const option of $('speed').options) {
      if (!option.dataset.text) {
        option.textContent = t('speed.n', { count: option.value });
      }
    }
    document.title = t('title');
    $('lang').value = language;
    fitViews();
    if (M !== null) {
      $('play').textContent = t(playing ? 'pause' : 'play');
      describeViews();
      syncFields();
      if (seek !== null) {
        $('progress-label').textContent = t('reaching', { frame: seek.target });
      }
      if (said !== null) {
        say(...said);
      }
    }
  }

  function fail(key, values) {
    status.hidden = false;
    status.textContent = t(key, values);
    status.className = 'problem';
    status.setAttribute('role', 'alert');
    for (const element of document.querySelectorAll('input, button, select')) {
      if (!element.closest('[data-label="settings"], dialog')) {
        element.disabled = true;
      }
    }
  }

  // -- Texts to and from the module -------------------------------------

  function putBuffer(text) {
    const length = Math.min(text.length, textCapacity);
    const units = new Uint16Array(M.HEAPU8.buffer, textBuffer, length);
    for (let i = 0; i < length; i++) {
      units[i] = text.charCodeAt(i);
    }
    return length;
  }

  function fieldText(number) {
    const length = M._FizeauGetText(number);
    const units = new Uint16Array(M.HEAPU8.buffer, textBuffer, length);
    let text = '';
    for (let i = 0; i < length; i += 4096) {
      text += String.fromCharCode.apply(null, units.subarray(i, Math.min(length, i + 4096)));
    }
    return text;
  }

  // What the fields' rule reads a text as, with `minValue` for no integer.
  function readText(text, minValue) {
    return M._FizeauReadText(putBuffer(text), minValue);
  }

  // The fields show the module's texts (a clamp may have changed any of them).
  function syncFields() {
    for (const field of FIELDS) {
      const input = $(field.id);
      const text = fieldText(field.number);
      if (input.value !== text) {
        input.value = text;
      }
      const value = M._FizeauFieldValue(field.number);
      input.setAttribute('aria-valuenow', String(value));
      input.setAttribute('aria-valuetext', text);
      // A text that is not the value's own (letters, "12.5", nothing) says which value counts.
      const note = $(field.id + '-uses');
      note.hidden = text === String(value);
      note.textContent = note.hidden ? '' : t('modelUses', { value });
    }
  }

  // -- Pictures and readouts --------------------------------------------

  function present() {
    for (const [view, id] of [[1, 'upper'], [2, 'lower']]) {
      if (!M._FizeauViewChanged(view)) {
        continue;
      }
      const canvas = $(id);
      const width = M._FizeauViewWidth(view);
      const height = M._FizeauViewHeight(view);
      if (canvas.width !== width) {
        canvas.width = width;
        canvas.style.setProperty('--view-width', width + 'px');
      }
      if (canvas.height !== height) {
        canvas.height = height;
      }
      fitViews();
      if (width === 0 || height === 0) {
        continue;
      }
      const address = M._FizeauViewPixels(view);
      const pixels = new Uint8ClampedArray(M.HEAPU8.buffer, address, width * height * 4).slice();
      canvas.getContext('2d').putImageData(new ImageData(pixels, width, height), 0, 0);
    }
    const frame = M._FizeauShownFrame();
    $('frame').textContent = frame < 0 ? '\u2013' : String(frame);
    $('time').textContent = frame < 0 ? '\u2013' : M._FizeauShownTime().toFixed(4);
  }

  // The views' text alternatives: what they show, said again on a pause, a
  // step, a change of setting or of language, never once per frame.
  function describeViews() {
    const frame = M._FizeauShownFrame();
    const values = {
      molecules: M._FizeauFieldValue(1),
      water: M._FizeauFieldValue(2),
      frameSpeed: M._FizeauFieldValue(3),
    };
    for (const [id, view, scene] of [['upper', 'upper', 'upperScene'], ['lower', 'lower', 'lowerScene']]) {
      const text = frame < 0 ? t('noMolecules')
        : playing ? t('viewPlaying', { view: t(view), scene: t(scene, values) })
        : t('viewAt', { view: t(view), frame, scene: t(scene, values) });
      $(id).setAttribute('aria-label', text);
    }
  }

  // -- The projector setting ----------------------------------------------

  // With "Large" the views are scaled by the largest whole number of device
  // pixels per picture pixel that fits the width (crisp at any display
  // scaling), and placed on whole device pixels; without it by the style sheet.
  function fitViews() {
    const ratio = window.devicePixelRatio || 1;
    const views = [$('upper'), $('lower')];
    if (!large) {
      for (const canvas of views) {
        canvas.style.removeProperty('width');
        canvas.style.removeProperty('height');
        canvas.style.removeProperty('margin-left');
        canvas.style.removeProperty('margin-top');
      }
      return;
    }
    const box = views[0].parentElement.getBoundingClientRect();
    const factor = Math.floor((box.width * ratio) / VIEW_WIDTH);
    document.documentElement.classList.toggle('fitted', factor >= 1);
    for (const canvas of views) {
      if (factor < 1) {
        // Narrower than the picture: scaled down as without the setting.
        canvas.style.removeProperty('width');
        canvas.style.removeProperty('height');
        canvas.style.removeProperty('margin-left');
        canvas.style.removeProperty('margin-top');
        continue;
      }
      canvas.style.width = (canvas.width * factor) / ratio + 'px';
      canvas.style.height = (canvas.height * factor) / ratio + 'px';
      canvas.style.removeProperty('margin-left');
      canvas.style.removeProperty('margin-top');
      // Onto whole device pixels, across and down (the page's own origin is on one).
      const box = canvas.getBoundingClientRect();
      const left = (box.left + window.scrollX) * ratio;
      const top = (box.top + window.scrollY) * ratio;
      const right = Math.ceil(left - 1e-6) - left;
      const down = Math.ceil(top - 1e-6) - top;
      if (right > 1e-6) {
        canvas.style.marginLeft = right / ratio + 'px';
      }
      if (down > 1e-6) {
        canvas.style.marginTop = down / ratio + 'px';
      }
    }
  }

  // `chosen`: the pupil's own choice, kept for the next visit.
  function setLarge(value, chosen) {
    large = value;
    document.documentElement.classList.toggle('large', large);
    $('large').checked = large;
    if (chosen) {
      store(LARGE_KEY, large ? '1' : '0');
    }
    fitViews();
    if (M !== null) {
      updateAddress();
    }
    if (chosen) {
      say([large ? 'largeOn' : 'largeOff']);
    }
  }

  function runFrames(count, draw) {
    return M._FizeauRunFrames(count, draw ? 1 : 0);
  }

  // -- The address ------------------------------------------------------

  function sceneAddress(withFrame) {
    const params = new URLSearchParams();
    for (const field of FIELDS) {
      params.set(field.key, String(M._FizeauFieldValue(field.number)));
    }
    params.set('lang', language);
    let query = params.toString();
    if (large) {
      query += '&large';
    }
    const frame = M._FizeauShownFrame();
    if (withFrame && frame >= 0) {
      query += '&frame=' + frame + '&paused';
    }
    return location.href.split(/[?#]/)[0] + '?' + query;
  }

  // The address bar follows the scene: the settings, and while paused the frame.
  function updateAddress() {
    try {
      history.replaceState(null, '', sceneAddress(!playing));
    } catch (error) {
      // Some browsers refuse this for pages opened from a file; the link still works.
    }
  }

  // -- Playback ---------------------------------------------------------

  function setPlaying(value) {
    playing = value;
    $('play').textContent = t(playing ? 'pause' : 'play');
    $('step').disabled = playing || seek !== null;
    describeViews();
    updateAddress();
  }

  // What the page is doing now, in words: playing, or paused at its frame.
  function sayState() {
    say(stateSentence());
  }

  function stateSentence() {
    const frame = M._FizeauShownFrame();
    return frame < 0 ? ['noMolecules'] : [playing ? 'playing' : 'pausedAt', { frame }];
  }

  function togglePlaying() {
    if (seek !== null) {
      // Stop where the far frame's run has got to.
      seek.cancelled = true;
      return;
    }
    setPlaying(!playing);
    // Said once for screen readers; the readouts themselves change too often.
    sayState();
  }

  function stepOnce() {
    if (playing || seek !== null) {
      return;
    }
    runFrames(1, true);
    present();
    describeViews();
    sayState();
    updateAddress();
  }

  // One step along the Speed list (-1 slower, +1 faster).
  function changeSpeed(steps) {
    const list = $('speed');
    const index = Math.max(0, Math.min(list.options.length - 1, list.selectedIndex + steps));
    if (index !== list.selectedIndex) {
      list.selectedIndex = index;
      readSpeed();
    }
  }

  function refresh(now) {
    requestAnimationFrame(refresh);
    if (lastRefresh > 0) {
      const interval = now - lastRefresh;
      if (interval > 4 && interval < 100) {
        refreshMs = refreshMs * 0.9 + interval * 0.1;
      }
    }
    lastRefresh = now;
    if (!playing || seek !== null) {
      return;
    }
    try {
      if (framesPerRefresh === 'max') {
        runForShare();
      } else {
        runFrames(framesPerRefresh, true);
      }
      present();
    } catch (error) {
      playing = false;
      fail('animationStopped', { error });
    }
  }

  // As many frames as fit a fixed share of the refresh interval, the window's
  // unpaced loop in a page; only the last one is drawn.
  function runForShare() {
    const start = performance.now();
    const budget = refreshMs * BUSY_SHARE;
    for (;;) {
      const before = performance.now();
      if (runFrames(batch, false) < batch) {
        break; // a molecule count of 0: nothing steps
      }
      const after = performance.now();
      // Aim at calls of about a millisecond, so that the budget is kept.
      const took = Math.max(after - before, 0.01);
      batch = Math.max(1, Math.min(100000, Math.round(batch * Math.min(2, 1 / took))));
      if (after - start >= budget) {
        break;
      }
    }
    runFrames(1, true);
  }

  // Runs frames 0 to `target` after a start, in slices that leave the page
  // responsive, showing how far it has got; draws the frame reached.
  async function reachFrame(target) {
    const state = { cancelled: false, target };
    seek = state;
    $('step').disabled = true;
    const panel = $('seeking');
    const progress = $('progress');
    $('progress-label').textContent = t('reaching', { frame: target });
    lastProgressSaid = 0;
    progress.max = target + 1;
    progress.value = 0;
    let done = 0;
    let step = 1000;
    const started = performance.now();
    while (done < target && !state.cancelled) {
      const sliceStart = performance.now();
      while (done < target && performance.now() - sliceStart < SLICE_MS) {
        const count = Math.min(step, target - done);
        const t0 = performance.now();
        const stepped = runFrames(count, false);
        done += stepped;
        if (stepped < count) {
          state.cancelled = true; // a molecule count of 0: the frame cannot be reached
          break;
        }
        step = Math.max(100, Math.min(1000000, Math.round(count * 5 / Math.max(performance.now() - t0, 0.05))));
      }
      const now = performance.now();
      if (now - started > 200) {
        panel.hidden = false;
        progress.value = done;
        // The bar moves with every slice; words only every few seconds.
        if (now - lastProgressSaid > 5000) {
          lastProgressSaid = now;
          say(['reachingPercent', { frame: target, percent: Math.floor((100 * done) / (target + 1)) }]);
        }
      }
      await new Promise((resolve) => setTimeout(resolve, 0));
    }
    if (seek === state) {
      runFrames(1, true);
      seek = null;
      panel.hidden = true;
      present();
      setPlaying(playing && !state.cancelled);
      if (state.cancelled) {
        say(['stoppedAt', { frame: Math.max(M._FizeauShownFrame(), 0) }]);
      } else if (said !== null || !playing) {
        sayState();
      }
    }
  }

  // -- Fields -----------------------------------------------------------

  // After a change in a field: the module has restarted the model and shown
  // frame 0 when the text changed.
  function afterFieldChange(restarted, field) {
    syncFields();
    if (restarted) {
      if (seek !== null) {
        seek.cancelled = true;
        seek = null;
        $('seeking').hidden = true;
        setPlaying(playing);
      }
      present();
      describeViews();
      updateAddress();
      say(['fieldSet', { field: { key: field.label }, value: M._FizeauFieldValue(field.number) }], stateSentence());
    }
  }

  // Which characters typing may add, as in the window's spin edit: digits,
  // signs and the decimal point. A paste may bring anything.
  const decimalPoint = (1.5).toLocaleString().charAt(1);
  function isAllowedTyping(text) {
    for (const c of text) {
      if (!((c >= '0' && c <= '9') || c === '+' || c === '-' || c === decimalPoint)) {
        return false;
      }
    }
    return true;
  }

  function wireField(field) {
    const input = $(field.id);
    input.addEventListener('beforeinput', (event) => {
      if (event.inputType === 'insertText' && event.data && !isAllowedTyping(event.data)) {
        event.preventDefault();
      }
    });
    input.addEventListener('input', () => {
      afterFieldChange(M._FizeauEditText(field.number, putBuffer(input.value)) !== 0, field);
    });
    input.addEventListener('keydown', (event) => {
      const steps = { ArrowUp: 1, PageUp: 1, ArrowDown: -1, PageDown: -1 }[event.key];
      if (steps !== undefined) {
        event.preventDefault();
        afterFieldChange(M._FizeauStepField(field.number, steps) !== 0, field);
      } else if (event.key === 'Enter') {
        event.preventDefault(); // refused, as in the window
      }
    });
    input.addEventListener('blur', () => {
      // Only a move of the focus within the page counts, not leaving the window.
      if (document.hasFocus()) {
        afterFieldChange(M._FizeauLeaveField(field.number) !== 0, field);
      }
    });
    for (const button of document.querySelectorAll('button[data-for="' + field.id + '"]')) {
      button.addEventListener('click', () => {
        afterFieldChange(M._FizeauStepField(field.number, Number(button.dataset.steps)) !== 0, field);
      });
    }
  }

  // -- The link ---------------------------------------------------------

  async function copyLink() {
    const address = sceneAddress(true);
    try {
      history.replaceState(null, '', address);
    } catch (error) {
      // See updateAddress.
    }
    const field = $('link-text');
    field.value = address;
    field.hidden = false;
    let copied = false;
    try {
      await navigator.clipboard.writeText(address);
      copied = true;
    } catch (error) {
      field.focus();
      field.select();
      try {
        copied = document.execCommand('copy');
      } catch (ignored) {
        copied = false;
      }
    }
    // A file address names this computer's folder: nobody else can open it.
    say([copied ? 'linkCopied' : 'linkCopy'], ...(location.protocol === 'file:' ? [['linkLocal']] : []));
  }

  // -- Keyboard shortcuts ------------------------------------------------

  // True where a key belongs to the control that has the focus: a text
  // field, a list, or (for Space and Enter) a button or box.
  function keyBelongsToFocus(event) {
    const target = event.target;
    if (!(target instanceof HTMLElement)) {
      return false;
    }
    if (target.isContentEditable || target.tagName === 'TEXTAREA' || target.tagName === 'SELECT') {
      return true;
    }
    if (target.tagName === 'INPUT') {
      return target.type !== 'checkbox' || event.key === ' ';
    }
    return target.tagName === 'BUTTON' && (event.key === ' ' || event.key === 'Enter');
  }

  function openShortcuts() {
    const dialog = $('shortcuts');
    if (!dialog.open) {
      dialog.showModal();
    }
  }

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
      return;
    }
    if (key === 'l') {
      event.preventDefault();
      setLarge(!large, true);
      return;
    }
    if (M === null || $('play').disabled) {
      return; // the model is not there (yet)
    }
    if (key === ' ' || key === 'k') {
      event.preventDefault();
      togglePlaying();
    } else if (key === 's' || key === '.') {
      event.preventDefault();
      stepOnce();
    } else if (key === '-' || key === '_') {
      event.preventDefault();
      changeSpeed(-1);
      say(['speedSet', { speed: $('speed').selectedOptions[0].textContent }]);
    } else if (key === '+' || key === '=') {
      event.preventDefault();
      changeSpeed(1);
      say(['speedSet', { speed: $('speed').selectedOptions[0].textContent }]);
    }
  }

  // -- Start ------------------------------------------------------------

  function readSpeed() {
    const value = $('speed').value;
    framesPerRefresh = value === 'max' ? 'max' : Number(value);
  }

  function start(module) {
    M = module;
    textBuffer = M._FizeauTextBuffer();
    textCapacity = M._FizeauTextCapacity();

    // The address holds the scene; its texts go into the fields as typed
    // before the start, and the start clamps them as the window's does.
    for (const field of FIELDS) {
      if (params.has(field.key)) {
        M._FizeauPutText(field.number, putBuffer(params.get(field.key)));
      }
    }
    M._FizeauStart();
    syncFields();
    // Someone who asks for less motion gets a still first frame; Play starts it.
    const reduced = window.matchMedia && window.matchMedia('(prefers-reduced-motion: reduce)').matches;
    const paused = params.has('paused') || reduced;
    let target = 0;
    if (params.has('frame')) {
      target = Math.max(0, readText(params.get('frame'), 0));
    }

    for (const field of FIELDS) {
      wireField(field);
    }
    $('play').addEventListener('click', togglePlaying);
    $('step').addEventListener('click', stepOnce);
    $('speed').addEventListener('change', () => {
      readSpeed();
      say(['speedSet', { speed: $('speed').selectedOptions[0].textContent }]);
    });
    $('link').addEventListener('click', copyLink);
    readSpeed();
    for (const element of document.querySelectorAll('input, button, select')) {
      element.disabled = false;
    }
    status.textContent = '';
    status.hidden = true;

    playing = !paused;
    setPlaying(playing);
    if (target > 0) {
      reachFrame(target);
    } else {
      runFrames(1, true);
      present();
      describeViews();
      updateAddress();
    }
    if (!playing && target === 0) {
      sayState();
    }
    requestAnimationFrame(refresh);
  }

  // The settings of the page itself work before and without the model.
  const params = new URLSearchParams(location.search);
  applyLanguage(chooseLanguage(params));
  $('lang').addEventListener('change', () => {
    store(LANGUAGE_KEY, $('lang').value);
    applyLanguage($('lang').value);
    if (M !== null) {
      updateAddress();
    }
  });
  const largeAsked = params.get('large');
  setLarge(largeAsked !== null ? largeAsked !== '0' : readStored(LARGE_KEY) === '1', false);
  $('large').addEventListener('change', () => setLarge($('large').checked, true));
  window.addEventListener('resize', fitViews);
  $('show-shortcuts').addEventListener('click', openShortcuts);
  document.addEventListener('keydown', onShortcut);

  // Served from a site, the page keeps itself for use without a network; a
  // new version of the site, found on a visit with a network, takes over at once.
  if ('serviceWorker' in navigator && location.protocol !== 'file:' && window.isSecureContext) {
    const updating = navigator.serviceWorker.controller !== null;
    navigator.serviceWorker.addEventListener('controllerchange', () => {
      if (updating) {
        location.reload();
      }
    });
    navigator.serviceWorker.register('sw.js').catch(() => {
      // Without the worker the page still runs; it only needs the network next time.
    });
  }

  if (typeof WebAssembly !== 'object') {
    fail('noWebAssembly');
  } else if (typeof createFizeauModule !== 'function') {
    fail('noModule');
  } else {
    status.textContent = t('loading');
    createFizeauModule().then(start, (error) => {
      fail('moduleFailed', { error });
    });
  }
})();
