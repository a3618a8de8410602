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

  // Steps per second of the paces "light crosses the ring in about N s":
  // a photon in the water at rest crosses the ring in about 6000 steps.
  const CROSSING_STEPS = 6000;
  // Rows of a view a close-up shows, centred on the molecules' row.
  const CLOSEUP_ROWS = 26;
  // The most workers a measurement starts (each holds a copy of the model's module).
  const MEASURE_WORKERS_MAX = 4;
  // View columns a close-up should show by default: about two molecule spacings at 4 molecules.
  const CLOSEUP_DEFAULT_COLUMNS = 459;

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
  let language = 'en';
  let large = false;
  let said = null;        // { key, values } of the message shown, to say again in another language
  let lastProgressSaid = 0;
  let addressNote = null;  // [key, values] of what the page made of the address's frame, or null
  let framesPerRefresh = 20; // a number, 'max', or { perSecond } for a pace in seconds
  let paceCarry = 0;        // steps owed to a pace in seconds, below one
  let stepSize = 10;
  // The close-ups: the view they magnify, the track they follow, where their window stands.
  const closeups = [
    { id: 'closeup-upper', view: 1, viewId: 'upper', chooser: 'closeup-upper-track', label: 'closeupUpperAt', track: 1, x0: -1 },
    { id: 'closeup-lower', view: 2, viewId: 'lower', chooser: 'closeup-lower-track', label: 'closeupLowerAt', track: 3, x0: -1 },
  ];
  let closeupZoom = 2;

  // -- Texts ------------------------------------------------------------

  // The text `key` in the page's language with {name}s filled from `values`.
  function t(key, values) {
    const table = STRINGS[language] || {};
    let text = table[key] ?? (STRINGS.en || {})[key] ?? key;
    if (values) {
      // A value { key } is itself a text of the page, in the same language.
      text = text.replace(/\{(\w+)\}/g, (whole, name) => {
        const value = values[name];
        if (value === undefined) {
          return whole;
        }
        // (Anything else, an Error too, reads as its own text.)
        return value !== null && typeof value === 'object' && typeof value.key === 'string' ? t(value.key) : String(value);
      });
    }
    return text;
  }

  // A message for the polite live region, of one or more [key, values]
  // sentences: said once, kept while it is true, said again in another language.
  function announce(...sentences) {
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
    // The lesson's texts with their emphasis and symbols: markup of the
    // page's own strings files, never of anything a reader typed.
    for (const element of document.querySelectorAll('[data-html]')) {
      element.innerHTML = t(element.dataset.html);
    }
    keepPointerWhole($('percent-note'));
    for (const element of document.querySelectorAll('[data-label]')) {
      element.setAttribute('aria-label', t(element.dataset.label));
    }
    for (const group of document.querySelectorAll('optgroup[data-group]')) {
      group.label = t(group.dataset.group);
    }
    for (const option of $('speed').options) {
      if (!option.dataset.text) {
        option.textContent = option.value.startsWith('t')
          ? t('speed.t', { seconds: option.value.slice(1) })
          : t('speed.n', { count: option.value });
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
        announce(...said);
      }
      drawCloseups();
      if (measureRun !== null) {
        showMeasureProgress(measureRun);
      }
      const shown = measureRun !== null && measureRun.results.length > 0 ? measureRun : measured;
      if (shown !== null) {
        showMeasurement(shown);
      }
      if (measureSaid !== null) {
        sayMeasure(...measureSaid);
      }
      showAddressNote();
    }
  }

  // Under the title: how the page read an address's frame it could not take as it stands.
  function showAddressNote() {
    if (status.className === 'problem') {
      return; // a failure stays in view
    }
    status.textContent = addressNote === null ? '' : t(...addressNote);
    status.hidden = addressNote === null;
  }

  // The note's arrow ("--->") is never broken over two lines, so that it
  // points at Frame Speed at any width: a line may break before it only.
  function keepPointerWhole(note) {
    const text = note.textContent;
    const at = text.lastIndexOf('-->');
    const start = at < 0 ? -1 : text.slice(0, at).search(/-*$/u);
    if (start < 0) {
      return;
    }
    const pointer = document.createElement('span');
    pointer.className = 'pointer';
    pointer.textContent = text.slice(start);
    note.textContent = text.slice(0, start);
    note.append(pointer);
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

  // The frame the address's text names, by the fields' rule (ReadAddressFrame):
  // { frame, reading } with reading 0 in range, 1 brought to a bound, 2 no number.
  function addressFrame(text) {
    const length = putBuffer(text);
    return { frame: M._FizeauAddressFrame(length), reading: M._FizeauAddressFrameReading(length) };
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
    drawCloseups();
  }

  // -- Close-ups --------------------------------------------------------

  // Each close-up pixel (x, y) is the view's pixel ((x0 + floor(x / z)) mod
  // width, y0 + floor(y / z)): nearest neighbour, so every pixel stays one of
  // the view's, and the window wraps where the ring does. The window follows
  // the tracked photon: it stands still while the photon is in its middle
  // half, so that a step shows the photon's hop or drift, and moves to centre
  // the photon when it leaves it.
  function drawCloseup(closeup) {
    const canvas = $(closeup.id);
    const source = $(closeup.viewId);
    const z = closeupZoom;
    const width = Math.max(1, Math.floor(canvas.clientWidth || canvas.width));
    const height = CLOSEUP_ROWS * z;
    if (canvas.width !== width) canvas.width = width;
    if (canvas.height !== height) canvas.height = height;
    const viewWidth = source.width;
    const viewHeight = source.height;
    const column = M._FizeauTrackedColumn(closeup.track);
    const context = canvas.getContext('2d');
    if (viewWidth === 0 || viewHeight === 0 || column < 0) {
      context.fillStyle = '#fff';
      context.fillRect(0, 0, width, height);
      closeup.x0 = -1;
      return;
    }
    const shown = Math.ceil(width / z); // view columns in the close-up
    const y0 = Math.max(0, Math.floor(viewHeight / 2) - CLOSEUP_ROWS / 2);
    const offset = ((column - closeup.x0) % viewWidth + viewWidth) % viewWidth;
    if (closeup.x0 < 0 || closeup.x0 >= viewWidth || offset < shown / 4 || offset > (shown * 3) / 4) {
      closeup.x0 = ((column - Math.floor(shown / 2)) % viewWidth + viewWidth) % viewWidth;
    }
    const x0 = closeup.x0;
    const rows = Math.min(CLOSEUP_ROWS, viewHeight - y0);
    const view = source.getContext('2d').getImageData(0, y0, viewWidth, rows).data;
    const out = new ImageData(width, height);
    const pixels = new Uint32Array(out.data.buffer);
    const from = new Uint32Array(view.buffer);
    const white = new Uint32Array(new Uint8Array([255, 255, 255, 255]).buffer)[0];
    for (let y = 0; y < height; y++) {
      const row = Math.floor(y / z);
      const line = y * width;
      if (row >= rows) {
        pixels.fill(white, line, line + width);
        continue;
      }
      const base = row * viewWidth;
      for (let x = 0; x < width; x++) {
        pixels[line + x] = from[base + ((x0 + Math.floor(x / z)) % viewWidth)];
      }
    }
    context.putImageData(out, 0, 0);
    canvas.dataset.x0 = String(x0);
    canvas.dataset.y0 = String(y0);
    canvas.dataset.zoom = String(z);
    canvas.dataset.column = String(column);
    canvas.setAttribute('aria-label', t(closeup.label, { zoom: z, track: closeup.track, column }));
  }

  function drawCloseups() {
    for (const closeup of closeups) {
      drawCloseup(closeup);
    }
  }

  function recentreCloseups() {
    for (const closeup of closeups) {
      closeup.x0 = -1;
    }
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
      announce([large ? 'largeOn' : 'largeOff']);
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
    if (seek !== null) {
      // The scene is the frame being reached, paused or playing as it will be.
      query += '&frame=' + seek.target + (playing ? '' : '&paused');
    } else if (withFrame && frame >= 0) {
      query += '&frame=' + frame + '&paused';
    }
    return location.href.split(/[?#]/)[0] + '?' + query;
  }

  // The address bar follows the scene: the settings, while paused the frame,
  // and while a far frame is being reached that frame.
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
    announce(stateSentence());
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
    runFrames(stepSize, true);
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

  // Starts the scene again as after start-up: frame 0 of the settings as they stand.
  function restartScene() {
    cancelSeek();
    M._FizeauRestart();
    recentreCloseups();
    present();
    updateAddress();
    announce(['restarted']);
  }

  function refresh(now) {
    requestAnimationFrame(refresh);
    if (lastRefresh > 0) {
      const interval = now - lastRefresh;
      if (interval > 4 && interval < 100) {
        refreshMs = refreshMs * 0.9 + interval * 0.1;
      }
    }
    const elapsed = lastRefresh > 0 ? Math.min(now - lastRefresh, 100) : refreshMs;
    lastRefresh = now;
    if (!playing || seek !== null) {
      return;
    }
    try {
      if (framesPerRefresh === 'max') {
        runForShare();
      } else if (typeof framesPerRefresh === 'object') {
        // A pace in seconds: the steps the time since the last refresh owes.
        paceCarry += (framesPerRefresh.perSecond * elapsed) / 1000;
        const count = Math.floor(paceCarry);
        paceCarry -= count;
        if (count === 0) {
          return;
        }
        runFrames(count, true);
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
    updateAddress();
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
    try {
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
            announce(['reachingPercent', { frame: target, percent: Math.floor((100 * done) / (target + 1)) }]);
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
          announce(['stoppedAt', { frame: Math.max(M._FizeauShownFrame(), 0) }]);
        } else if (said !== null || !playing) {
          sayState();
        }
      }
    } catch (error) {
      stopReaching(state, error);
    }
  }

  // An error while reaching a far frame: the run ends, the page says what
  // happened and stays usable, paused on the frame it had got to (or, when the
  // module cannot even draw that, says so as any failure of the model).
  function stopReaching(state, error) {
    if (seek !== null && seek !== state) {
      return; // another run has begun since
    }
    seek = null;
    $('seeking').hidden = true;
    try {
      runFrames(1, true);
      present();
    } catch (again) {
      playing = false;
      fail('animationStopped', { error: again });
      return;
    }
    setPlaying(false);
    announce(['reachFailed', { frame: state.target, error, reached: Math.max(M._FizeauShownFrame(), 0) }]);
  }

  // -- Fields -----------------------------------------------------------

  // After a change in a field: the module has restarted the model and shown
  // frame 0 when the text changed.
  function afterFieldChange(restarted, field) {
    syncFields();
    if (restarted) {
      cancelSeek();
      recentreCloseups();
      present();
      describeViews();
      updateAddress();
      announce(['fieldSet', { field: { key: field.label }, value: M._FizeauFieldValue(field.number) }], stateSentence());
    }
  }

  // A restart ends the run to a far frame.
  function cancelSeek() {
    if (seek !== null) {
      seek.cancelled = true;
      seek = null;
      $('seeking').hidden = true;
      message.textContent = '';
      setPlaying(playing);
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
    announce([copied ? 'linkCopied' : 'linkCopy'], ...(location.protocol === 'file:' ? [['linkLocal']] : []));
  }

  // -- Keyboard shortcuts ------------------------------------------------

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
      announce(['speedSet', { speed: $('speed').selectedOptions[0].textContent }]);
    } else if (key === '+' || key === '=') {
      event.preventDefault();
      changeSpeed(1);
      announce(['speedSet', { speed: $('speed').selectedOptions[0].textContent }]);
    }
  }

  // -- Taking away ------------------------------------------------------

  // Hands a file to the browser's downloads.
  function download(blob, name) {
    const url = URL.createObjectURL(blob);
    const anchor = document.createElement('a');
    anchor.href = url;
    anchor.download = name;
    document.body.appendChild(anchor);
    anchor.click();
    anchor.remove();
    setTimeout(() => URL.revokeObjectURL(url), 60000);
  }

  // The name of a scene's files: fizeau-m4-f0-w40 and what follows.
  function sceneName(molecules, frameSpeed, water) {
    return 'fizeau-m' + molecules + '-f' + frameSpeed + '-w' + water;
  }

  // Both views as one PNG, the upper on top, as fizeau-trace --snapshot writes them.
  function savePicture() {
    const upper = $('upper');
    const lower = $('lower');
    const width = Math.max(upper.width, lower.width);
    const height = upper.height + lower.height;
    const frame = M._FizeauShownFrame();
    if (width === 0 || height === 0 || frame < 0) {
      announce(['pictureNone']);
      return;
    }
    const canvas = document.createElement('canvas');
    canvas.width = width;
    canvas.height = height;
    const context = canvas.getContext('2d');
    context.fillStyle = '#fff';
    context.fillRect(0, 0, width, height);
    context.drawImage(upper, 0, 0);
    context.drawImage(lower, 0, upper.height);
    const name = sceneName(M._FizeauFieldValue(1), M._FizeauFieldValue(3), M._FizeauFieldValue(2)) +
      '-step' + frame + '.png';
    canvas.toBlob((blob) => {
      download(blob, name);
      announce(['pictureSaved', { step: frame, file: name }]);
    }, 'image/png');
  }

  // -- The measurement --------------------------------------------------

  // The worker's script: its own copy of the module, so that the
  // animation's model is never touched, measuring one water speed after the
  // other and telling the page each result. Made into a script from this
  // function's text with the module's, since a page opened from its folder
  // may load no other script into a worker.
  function measureWorker() {
    let module = null;
    const ready = createFizeauModule({
      onMeasureProgress: (fraction) => postMessage({ progress: fraction }),
    }).then((m) => {
      module = m;
    });
    const text = (which) => {
      const length = module._FizeauMeasureText(which);
      const bytes = new Uint8Array(module.HEAPU8.buffer, module._FizeauMeasureTextBytes(), length);
      return new TextDecoder().decode(bytes.slice());
    };
    onmessage = async (event) => {
      const { molecules, frameSpeed, waterSpeeds } = event.data;
      try {
        await ready;
        postMessage({ header: text(1) });
        for (let i = 0; i < waterSpeeds.length; i++) {
          postMessage({ start: i });
          if (!module._FizeauMeasureWater(molecules, frameSpeed, waterSpeeds[i])) {
            throw new Error('settings outside the ranges');
          }
          postMessage({ water: waterSpeeds[i], csv: text(2), rows: text(3) });
        }
        postMessage({ done: true });
      } catch (error) {
        postMessage({ error: String(error && error.message ? error.message : error) });
      }
    };
  }

  let measureRun = null; // { workers, settings, results, header, started, ... } while measuring
  let measured = null;   // the last complete measurement: { settings, results, header }
  let measureSaid = null; // [key, values] of the panel's message, to say again in another language

  // The panel's own message (not the page's live region: the panel's is a status of its own).
  function sayMeasure(key, values) {
    measureSaid = [key, values];
    $('measure-message').textContent = t(key, values);
  }

  function measureWorkerUrl() {
    const source = 'var _scriptDir;\nvar createFizeauModule = (' + createFizeauModule.toString() + ');\n(' +
      measureWorker.toString() + ')();\n';
    return URL.createObjectURL(new Blob([source], { type: 'text/javascript' }));
  }

  function setMeasuring(value) {
    $('measure').disabled = value;
    $('measure-all').disabled = value;
    $('measure-cancel').hidden = !value;
    $('measure-progress').hidden = !value;
    $('download-data').disabled = value || measured === null;
  }

  function stopMeasuring() {
    if (measureRun !== null) {
      for (const worker of measureRun.workers) {
        worker.terminate();
      }
      URL.revokeObjectURL(measureRun.url);
      measureRun = null;
    }
    setMeasuring(false);
  }

  // How many workers measure side by side: one per processor the browser
  // reports, never more than there are water speeds (each water speed is a
  // run of its own, so the list's numbers do not depend on how it is shared).
  function measureWorkerCount(count) {
    const processors = Math.floor(Number(navigator.hardwareConcurrency)) || 1;
    return Math.max(1, Math.min(count, processors, MEASURE_WORKERS_MAX));
  }

  // Measures the scene as the fields give it, at one water speed or the list.
  function startMeasuring(all) {
    stopMeasuring();
    const settings = {
      molecules: M._FizeauFieldValue(1),
      frameSpeed: M._FizeauFieldValue(3),
      waterSpeeds: all
        ? $('measure-all').dataset.waterSpeeds.trim().split(/\s+/).map(Number)
        : [M._FizeauFieldValue(2)],
      all,
    };
    if (settings.molecules < 1) {
      sayMeasure('measureNoMolecules');
      return;
    }
    const count = settings.waterSpeeds.length;
    let url;
    const workers = [];
    try {
      url = measureWorkerUrl();
      for (let i = measureWorkerCount(count); i > 0; i--) {
        workers.push(new Worker(url));
      }
    } catch (error) {
      workers.forEach((worker) => worker.terminate());
      if (url !== undefined) URL.revokeObjectURL(url);
      measureFailed(String(error));
      return;
    }
    // The fastest water takes longest (its slowest track crawls against it):
    // handed out first, it runs beside the others instead of after them.
    const order = settings.waterSpeeds.map((water, index) => index)
      .sort((a, b) => settings.waterSpeeds[b] - settings.waterSpeeds[a] || a - b);
    // running: the index of each water speed being measured -> the fraction done.
    const run = { workers, url, settings, results: [], header: '', next: 0, done: 0, running: new Map(),
      started: performance.now() };
    measureRun = run;
    setMeasuring(true);
    showMeasureProgress(run);

    const finish = () => {
      measured = run;
      const seconds = ((performance.now() - run.started) / 1000).toFixed(1);
      stopMeasuring();
      if (all) {
        sayMeasure('measureDone', { count: run.results.length, molecules: settings.molecules, frame: settings.frameSpeed, seconds });
      } else {
        sayMeasure('measureDoneOne', { water: settings.waterSpeeds[0], molecules: settings.molecules,
          frame: settings.frameSpeed, seconds });
      }
    };
    for (const worker of workers) {
      let index = -1; // the water speed this worker measures
      const next = () => {
        if (run.next >= count) {
          return;
        }
        index = order[run.next++];
        run.running.set(index, 0);
        worker.postMessage({ molecules: settings.molecules, frameSpeed: settings.frameSpeed,
          waterSpeeds: [settings.waterSpeeds[index]] });
      };
      worker.onmessage = (event) => {
        if (measureRun !== run) return;
        const data = event.data;
        if (data.progress !== undefined) {
          run.running.set(index, data.progress);
          showMeasureProgress(run);
        } else if (data.header !== undefined) {
          run.header = data.header;
        } else if (data.water !== undefined) {
          // The results stand in the list's order, whichever worker is done first.
          const result = { index, water: data.water, csv: data.csv, rows: parseMeasureRows(data.rows) };
          const at = run.results.findIndex((other) => other.index > index);
          run.results.splice(at < 0 ? run.results.length : at, 0, result);
          run.running.delete(index);
          run.done += 1;
          showMeasurement(run);
          showMeasureProgress(run);
        } else if (data.done) {
          if (run.done === count) {
            finish();
          } else {
            next();
          }
        } else if (data.error !== undefined) {
          measureFailed(data.error);
        }
      };
      worker.onerror = (event) => {
        event.preventDefault();
        if (measureRun === run) measureFailed(event.message || 'the worker stopped');
      };
      next();
    }
  }

  function measureFailed(error) {
    stopMeasuring();
    showLastMeasurement();
    sayMeasure('measureFailed', { error: String(error).replace(/[.\s]+$/, '') });
  }

  function cancelMeasuring() {
    if (measureRun !== null) {
      stopMeasuring();
      showLastMeasurement();
      sayMeasure('measureCancelled');
    }
  }

  // After a run that did not complete, the panel shows the last complete
  // measurement again (the one Download data gives), or nothing.
  function showLastMeasurement() {
    for (const id of ['measure-table', 'measure-chart', 'measure-plot', 'measure-notes']) {
      $(id).hidden = true;
    }
    if (measured !== null) {
      showMeasurement(measured);
    }
  }

  // The bar: water speeds done, plus the parts done of those being measured;
  // the words name the first of these.
  function showMeasureProgress(run) {
    const count = run.settings.waterSpeeds.length;
    const bar = $('measure-bar');
    let value = run.done;
    let first = count - 1;
    for (const [index, fraction] of run.running) {
      value += Math.min(Math.max(fraction, 0), 1);
      first = Math.min(first, index);
    }
    bar.max = count;
    bar.value = value;
    $('measure-bar-label').textContent = t('measureRunning', {
      water: run.settings.waterSpeeds[first], index: first + 1, count,
      percent: Math.floor((100 * value) / count),
    });
  }

  // The table's rows of one water speed, as the module formats them.
  function parseMeasureRows(text) {
    return text.trim().split('\n').map((line) => {
      const f = line.split('\t');
      const speed = (i) => ({ text: f[i], value: f[i + 1] === '-' ? null : Number(f[i + 1]) });
      return {
        track: Number(f[0]), direction: f[1], withWater: f[2] === 'with', cycles: Number(f[3]),
        skips: Number(f[4]), ambiguous: Number(f[5]) > 0,
        measured: speed(6), predicted: speed(8), full: speed(10), fresnel: speed(12), relativistic: speed(14),
      };
    });
  }

  // The table, the chart of the last water speed and, for the list, the plot.
  function showMeasurement(run) {
    const { settings, results } = run;
    const table = $('measure-table');
    const body = table.tBodies[0];
    body.textContent = '';
    let skips = 0;
    let ambiguous = 0;
    for (const result of results) {
      for (const row of result.rows) {
        const tr = document.createElement('tr');
        const mark = row.ambiguous ? ' ?' : row.skips !== 0 ? ' *' : '';
        const cells = [String(result.water), String(row.track),
          t(row.direction === '+x' ? 'right' : 'left'), t(row.withWater ? 'with' : 'against'),
          row.measured.text + mark, row.predicted.text, row.full.text, row.fresnel.text, row.relativistic.text,
          row.ambiguous ? '\u2013' : String(row.skips)];
        for (const cell of cells) {
          const td = document.createElement('td');
          td.textContent = cell;
          tr.appendChild(td);
        }
        body.appendChild(tr);
        if (row.ambiguous) ambiguous++;
        else if (row.skips !== 0) skips++;
      }
    }
    $('measure-caption').textContent = t('measureCaption', { molecules: settings.molecules, frame: settings.frameSpeed });
    table.hidden = false;
    const notes = [];
    if (skips > 0) notes.push(t('measureSkips'));
    if (ambiguous > 0) notes.push(t('measureAmbiguous'));
    if (settings.frameSpeed !== 0) notes.push(t('measureNoReferences'));
    $('measure-notes').textContent = notes.join('\n');
    $('measure-notes').hidden = notes.length === 0;
    drawMeasureChart(results[results.length - 1]);
    if (settings.all) {
      drawMeasurePlot(run);
    }
  }

  const TRACK_COLOURS = ['#c81e1e', '#146edc', '#143ca0', '#f07864'];

  // The four tracks' u/c at one water speed: the measured value as a dot,
  // the three predictions as short lines across the track's place.
  // A chart's canvas as wide as the panel has room for (at most its
  // markup's width), so that its text stays readable on a phone.
  function fitChart(canvas, height) {
    canvas.hidden = false;
    const room = Math.floor(canvas.parentElement.clientWidth - 24);
    const width = Math.max(280, Math.min(Number(canvas.getAttribute('width')) || 640, room, 640));
    if (canvas.width !== width) canvas.width = width;
    if (canvas.height !== height) canvas.height = height;
    return canvas.getContext('2d');
  }

  function drawMeasureChart(result) {
    const canvas = $('measure-chart');
    const narrow = Math.min(640, canvas.parentElement.clientWidth - 24) < 520;
    const g = fitChart(canvas, narrow ? 380 : 300);
    const W = canvas.width;
    const H = canvas.height;
    g.clearRect(0, 0, W, H);
    g.fillStyle = '#fff';
    g.fillRect(0, 0, W, H);
    const left = 44;
    const right = narrow ? W - 8 : W - 150;
    const top = 24;
    const bottom = narrow ? H - 120 : H - 40;
    const values = [];
    for (const row of result.rows) {
      for (const v of [row.measured, row.full, row.fresnel, row.relativistic, row.predicted]) {
        if (v.value !== null) values.push(v.value);
      }
    }
    const low = Math.min(-1, ...values);
    const high = Math.max(1, ...values);
    const y = (v) => bottom - ((v - low) / (high - low)) * (bottom - top);
    g.font = '12px system-ui, sans-serif';
    g.strokeStyle = '#ccc';
    g.fillStyle = '#000';
    g.textAlign = 'right';
    g.textBaseline = 'middle';
    for (let tick = Math.ceil(low * 4) / 4; tick <= high + 1e-9; tick += 0.25) {
      g.beginPath();
      g.moveTo(left, y(tick));
      g.lineTo(right, y(tick));
      g.strokeStyle = Math.abs(tick) < 1e-9 ? '#000' : '#ddd';
      g.stroke();
      if (Math.abs(tick * 2 - Math.round(tick * 2)) < 1e-9) g.fillText(tick.toFixed(1), left - 6, y(tick));
    }
    g.save();
    g.translate(14, (top + bottom) / 2);
    g.rotate(-Math.PI / 2);
    g.textAlign = 'center';
    g.fillText('u/c', 0, 0);
    g.restore();
    const slot = (right - left) / 4;
    const lines = [['full', '#969696', [2, 3], 'chartFull'], ['fresnel', '#008c3c', [], 'chartFresnel'],
      ['relativistic', '#e68200', [6, 4], 'chartRelativistic']];
    result.rows.forEach((row, i) => {
      const x = left + slot * (i + 0.5);
      for (const [key, colour, dash] of lines) {
        if (row[key].value === null) continue;
        g.beginPath();
        g.setLineDash(dash);
        g.strokeStyle = colour;
        g.lineWidth = 2;
        g.moveTo(x - slot * 0.35, y(row[key].value));
        g.lineTo(x + slot * 0.35, y(row[key].value));
        g.stroke();
      }
      g.setLineDash([]);
      g.lineWidth = 1;
      if (row.measured.value !== null) {
        g.beginPath();
        g.fillStyle = TRACK_COLOURS[i];
        g.arc(x, y(row.measured.value), 6, 0, 2 * Math.PI);
        g.fill();
        if (row.skips !== 0) drawCross(g, x, y(row.measured.value));
      }
      g.fillStyle = '#000';
      g.textAlign = 'center';
      g.textBaseline = 'top';
      g.fillText(t('chartTrack', { track: row.track }), x, bottom + 6);
      g.fillText((row.direction === '+x' ? '\u2192 ' : '\u2190 ') + t(row.withWater ? 'with' : 'against'), x, bottom + 20);
    });
    g.fillStyle = '#000';
    g.textAlign = 'left';
    g.textBaseline = 'top';
    g.font = 'bold 12px system-ui, sans-serif';
    g.fillText(t('chartTitle', { water: result.water }), left + 4, 2);
    g.font = '12px system-ui, sans-serif';
    // The legend: beside the chart, or under it on a narrow screen.
    g.textAlign = 'left';
    g.textBaseline = 'middle';
    const lx = narrow ? left : right;
    let ly = narrow ? bottom + 48 : top + 8;
    g.beginPath();
    g.fillStyle = '#444';
    g.arc(lx + 22, ly, 5, 0, 2 * Math.PI);
    g.fill();
    g.fillText(t('chartMeasured'), lx + 36, ly);
    for (const [, colour, dash, name] of lines) {
      ly += 16;
      g.beginPath();
      g.setLineDash(dash);
      g.strokeStyle = colour;
      g.lineWidth = 2;
      g.moveTo(lx + 10, ly);
      g.lineTo(lx + 32, ly);
      g.stroke();
      g.setLineDash([]);
      g.lineWidth = 1;
      g.fillStyle = '#000';
      g.fillText(t(name), lx + 36, ly);
    }
    if (result.rows.some((row) => row.skips !== 0 && !row.ambiguous)) {
      ly += 16;
      drawCross(g, lx + 21, ly);
      g.fillStyle = '#000';
      g.fillText(t('plotSkipped'), lx + 36, ly);
    }
  }

  function drawCross(g, x, y) {
    g.beginPath();
    g.strokeStyle = '#c800c8';
    g.lineWidth = 2;
    g.moveTo(x - 7, y - 7);
    g.lineTo(x + 7, y + 7);
    g.moveTo(x + 7, y - 7);
    g.lineTo(x - 7, y + 7);
    g.stroke();
    g.lineWidth = 1;
  }

  // What fizeau-trace --measure --plot draws: each track's measured speed
  // along its light against the water speed, Fresnel's line, the
  // relativistic curve and full drag (at frame speed 0), points with skips crossed.
  function drawMeasurePlot(run) {
    const canvas = $('measure-plot');
    const g = fitChart(canvas, 400);
    const W = canvas.width;
    const H = canvas.height;
    g.fillStyle = '#fff';
    g.fillRect(0, 0, W, H);
    const left = 56;
    const right = W - 16;
    const top = 16;
    const bottom = H - 110;
    const n = 1.5;
    const points = [];
    for (const result of run.results) {
      for (const row of result.rows) {
        if (row.measured.value === null) continue;
        const sense = row.direction === '+x' ? 1 : -1;
        points.push({ x: result.water, y: sense * row.measured.value, track: row.track, skipped: row.skips !== 0 });
      }
    }
    const references = run.settings.frameSpeed === 0;
    const ys = points.map((p) => p.y);
    if (references) ys.push(1 / n + 0.99 * (1 - 1 / (n * n)), 1 / n - 0.99 * (1 - 1 / (n * n)));
    let low = Math.min(0, ...ys);
    let high = Math.max(1, ...ys);
    low = Math.floor(low * 10 - 0.5) / 10;
    high = Math.ceil(high * 10 + 0.5) / 10;
    const px = (x) => left + (x / 100) * (right - left);
    const py = (v) => bottom - ((v - low) / (high - low)) * (bottom - top);
    g.font = '12px system-ui, sans-serif';
    g.lineWidth = 1;
    g.textBaseline = 'middle';
    for (let tick = low; tick <= high + 1e-9; tick += 0.1) {
      g.strokeStyle = '#e4e4e4';
      g.beginPath();
      g.moveTo(left, py(tick));
      g.lineTo(right, py(tick));
      g.stroke();
      g.fillStyle = '#000';
      g.textAlign = 'right';
      if (Math.round(tick * 10) % 2 === 0) g.fillText(tick.toFixed(1), left - 6, py(tick));
    }
    g.textAlign = 'center';
    g.textBaseline = 'top';
    for (let x = 0; x <= 100; x += 10) {
      g.strokeStyle = '#e4e4e4';
      g.beginPath();
      g.moveTo(px(x), top);
      g.lineTo(px(x), bottom);
      g.stroke();
      g.fillText(String(x), px(x), bottom + 4);
    }
    g.strokeStyle = '#000';
    g.strokeRect(left, top, right - left, bottom - top);
    g.fillText(t('plotX'), (left + right) / 2, bottom + 20);
    g.save();
    g.translate(14, (top + bottom) / 2);
    g.rotate(-Math.PI / 2);
    g.fillText(t('plotY'), 0, -6);
    g.restore();
    g.save();
    g.beginPath();
    g.rect(left, top, right - left, bottom - top);
    g.clip();
    if (references) {
      for (const [colour, dash, f] of [
        ['#969696', [2, 3], (w, s) => 1 / n + s * w],
        ['#008c3c', [], (w, s) => 1 / n + s * w * (1 - 1 / (n * n))],
        ['#e68200', [6, 4], (w, s) => (1 / n + s * w) / (1 + (s * w) / n)],
      ]) {
        for (const s of [1, -1]) {
          g.beginPath();
          g.setLineDash(dash);
          g.strokeStyle = colour;
          g.lineWidth = 2;
          for (let q = 0; q <= 396; q++) {
            const w = q / 400;
            if (q === 0) g.moveTo(px(w * 100), py(f(w, s)));
            else g.lineTo(px(w * 100), py(f(w, s)));
          }
          g.stroke();
        }
      }
      g.setLineDash([]);
    }
    for (const p of points) {
      g.beginPath();
      g.fillStyle = TRACK_COLOURS[p.track - 1];
      g.arc(px(p.x), py(p.y), 4, 0, 2 * Math.PI);
      g.fill();
      if (p.skipped) drawCross(g, px(p.x), py(p.y));
    }
    g.restore();
    // The legend, under the plot.
    g.textAlign = 'left';
    g.textBaseline = 'middle';
    let lx = left;
    let ly = bottom + 48;
    const entry = (draw, label) => {
      const width = 30 + g.measureText(label).width + 18;
      if (lx + width > right) {
        lx = left;
        ly += 18;
      }
      draw(lx + 12, ly);
      g.fillStyle = '#000';
      g.fillText(label, lx + 28, ly);
      lx += width;
    };
    for (let track = 1; track <= 4; track++) {
      const row = run.results[0]?.rows[track - 1];
      const label = t('chartTrack', { track }) + ' (' + (row?.direction === '+x' ? '\u2192' : '\u2190') + ' ' +
        t(row?.withWater ? 'with' : 'against') + ')';
      entry((x, y) => {
        g.beginPath();
        g.fillStyle = TRACK_COLOURS[track - 1];
        g.arc(x, y, 4, 0, 2 * Math.PI);
        g.fill();
      }, label);
    }
    if (references) {
      for (const [colour, dash, key] of [['#008c3c', [], 'chartFresnel'], ['#e68200', [6, 4], 'chartRelativistic'],
        ['#969696', [2, 3], 'chartFull']]) {
        entry((x, y) => {
          g.beginPath();
          g.setLineDash(dash);
          g.strokeStyle = colour;
          g.lineWidth = 2;
          g.moveTo(x - 11, y);
          g.lineTo(x + 11, y);
          g.stroke();
          g.setLineDash([]);
          g.lineWidth = 1;
        }, t(key));
      }
    }
    if (points.some((p) => p.skipped)) {
      entry((x, y) => drawCross(g, x, y), t('plotSkipped'));
    }
  }

  // The CSV of the last measurement, as fizeau-trace --measure --csv prints it.
  function downloadData() {
    if (measured === null) return;
    const { settings, results, header } = measured;
    const csv = header + results.map((result) => result.csv).join('');
    const name = settings.all
      ? 'fizeau-m' + settings.molecules + '-f' + settings.frameSpeed + '-all-water-speeds.csv'
      : sceneName(settings.molecules, settings.frameSpeed, settings.waterSpeeds[0]) + '.csv';
    download(new Blob([csv], { type: 'text/csv' }), name);
    sayMeasure('dataSaved', { file: name });
  }

  // -- Start ------------------------------------------------------------

  function readSpeed() {
    const value = $('speed').value;
    if (value === 'max') {
      framesPerRefresh = 'max';
    } else if (value.startsWith('t')) {
      framesPerRefresh = { perSecond: CROSSING_STEPS / Number(value.slice(1)) };
      paceCarry = 0;
    } else {
      framesPerRefresh = Number(value);
    }
  }

  function readCloseupChoices() {
    for (const closeup of closeups) {
      closeup.track = Number($(closeup.chooser).querySelector('input:checked').value);
    }
    closeupZoom = Number($('closeup-zoom').value);
    recentreCloseups();
    drawCloseups();
  }

  // The magnification that shows about two molecule spacings at 4 molecules
  // in the close-up's width, within the chooser's choices.
  function defaultCloseupZoom() {
    const width = $('closeup-upper').clientWidth || 918;
    const wanted = Math.max(2, Math.min(8, Math.round(width / CLOSEUP_DEFAULT_COLUMNS)));
    let best = '2';
    for (const option of $('closeup-zoom').options) {
      if (Number(option.value) <= wanted) best = option.value;
    }
    return best;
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
      const text = params.get('frame');
      const read = addressFrame(text);
      target = read.frame;
      if (read.reading === 1) {
        addressNote = ['addressFrameOut', { asked: text, last: M._FizeauLastAddressFrame(), frame: target }];
      } else if (read.reading === 2) {
        addressNote = ['addressFrameNone', { asked: text }];
      }
    }

    for (const field of FIELDS) {
      wireField(field);
    }
    $('play').addEventListener('click', togglePlaying);
    $('step').addEventListener('click', stepOnce);
    $('step-size').addEventListener('change', () => {
      stepSize = Number($('step-size').value);
    });
    stepSize = Number($('step-size').value);
    $('restart').addEventListener('click', restartScene);
    $('save-picture').addEventListener('click', savePicture);
    $('measure').addEventListener('click', () => startMeasuring(false));
    $('measure-all').addEventListener('click', () => startMeasuring(true));
    $('measure-cancel').addEventListener('click', cancelMeasuring);
    $('download-data').addEventListener('click', downloadData);
    $('closeup-zoom').value = defaultCloseupZoom();
    // (A change in a group of radio buttons bubbles up to the group.)
    for (const id of ['closeup-upper-track', 'closeup-lower-track', 'closeup-zoom']) {
      $(id).addEventListener('change', readCloseupChoices);
    }
    readCloseupChoices();
    // A new width of the page gives the close-ups another number of columns.
    window.addEventListener('resize', () => {
      recentreCloseups();
      drawCloseups();
    });
    $('speed').addEventListener('change', () => {
      readSpeed();
      announce(['speedSet', { speed: $('speed').selectedOptions[0].textContent }]);
    });
    $('link').addEventListener('click', copyLink);
    readSpeed();
    for (const element of document.querySelectorAll('input, button, select')) {
      element.disabled = false;
    }
    $('download-data').disabled = true; // until something is measured
    // A module built without the measurement has no panel for it.
    $('measure-panel').hidden = typeof M._FizeauMeasureWater !== 'function';
    showAddressNote();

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

  // The explanation is open beside the views on a wide screen, one tap away on a phone.
  if (window.matchMedia('(max-width: 700px)').matches) {
    $('explain').open = false;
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
