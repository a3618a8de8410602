// The page's script: loads the WebAssembly module (fizeau.js, which embeds
// it), wires the three fields, the two canvases and the playback controls to
// it, and paces the frames by the display's refresh. The model, the settings,
// the fields' text rule and the frame's work all live in the module; this
// script only moves texts, pixels and clicks.
(function () {
  'use strict';

  // The fields by the window's spin-edit numbers, with their address keys.
  const FIELDS = [
    { id: 'molecules', number: 1, key: 'molecules' },
    { id: 'frame-speed', number: 3, key: 'frame-speed' },
    { id: 'water-speed', number: 2, key: 'water-speed' },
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

  function fail(text) {
    status.textContent = text;
    status.className = 'problem';
    status.setAttribute('role', 'alert');
    for (const element of document.querySelectorAll('input, button, select')) {
      element.disabled = true;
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
      input.setAttribute('aria-valuenow', String(M._FizeauFieldValue(field.number)));
      input.setAttribute('aria-valuetext', text);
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

  function runFrames(count, draw) {
    return M._FizeauRunFrames(count, draw ? 1 : 0);
  }

  // -- The address ------------------------------------------------------

  function sceneAddress(withFrame) {
    const params = new URLSearchParams();
    for (const field of FIELDS) {
      params.set(field.key, String(M._FizeauFieldValue(field.number)));
    }
    let query = params.toString();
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
    $('play').textContent = playing ? 'Pause' : 'Play';
    $('play').setAttribute('aria-label', playing ? 'Pause the animation' : 'Play the animation');
    $('step').disabled = playing || seek !== null;
    updateAddress();
  }

  function togglePlaying() {
    if (seek !== null) {
      // Stop where the far frame's run has got to.
      seek.cancelled = true;
      return;
    }
    setPlaying(!playing);
    // Said once for screen readers; the readouts themselves change too often.
    const frame = M._FizeauShownFrame();
    message.textContent = playing ? '' : frame >= 0 ? 'Paused at frame ' + frame + '.' : 'Paused.';
  }

  function stepOnce() {
    if (playing || seek !== null) {
      return;
    }
    runFrames(1, true);
    present();
    updateAddress();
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
      fail('The animation stopped: ' + error);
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
    $('progress-label').textContent = 'Reaching frame ' + target;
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
        if (performance.now() - started > 200) {
          panel.hidden = false;
          progress.value = done;
          message.textContent = 'Reaching frame ' + target + ': ' + Math.floor((100 * done) / (target + 1)) + ' %';
        }
        await new Promise((resolve) => setTimeout(resolve, 0));
      }
      if (seek === state) {
        runFrames(1, true);
        seek = null;
        panel.hidden = true;
        message.textContent = state.cancelled ? 'Stopped at frame ' + Math.max(M._FizeauShownFrame(), 0) + '.' : '';
        present();
        setPlaying(playing && !state.cancelled);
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
      fail('The animation stopped: ' + again);
      return;
    }
    setPlaying(false);
    message.textContent = 'Frame ' + state.target + ' could not be reached: ' + error +
      '. Paused at frame ' + Math.max(M._FizeauShownFrame(), 0) + '.';
  }

  // -- Fields -----------------------------------------------------------

  // After a change in a field: the module has restarted the model and shown
  // frame 0 when the text changed.
  function afterFieldChange(restarted) {
    syncFields();
    if (restarted) {
      if (seek !== null) {
        seek.cancelled = true;
        seek = null;
        $('seeking').hidden = true;
        message.textContent = '';
        setPlaying(playing);
      }
      present();
      updateAddress();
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
      afterFieldChange(M._FizeauEditText(field.number, putBuffer(input.value)) !== 0);
    });
    input.addEventListener('keydown', (event) => {
      const steps = { ArrowUp: 1, PageUp: 1, ArrowDown: -1, PageDown: -1 }[event.key];
      if (steps !== undefined) {
        event.preventDefault();
        afterFieldChange(M._FizeauStepField(field.number, steps) !== 0);
      } else if (event.key === 'Enter') {
        event.preventDefault(); // refused, as in the window
      }
    });
    input.addEventListener('blur', () => {
      // Only a move of the focus within the page counts, not leaving the window.
      if (document.hasFocus()) {
        afterFieldChange(M._FizeauLeaveField(field.number) !== 0);
      }
    });
    for (const button of document.querySelectorAll('button[data-for="' + field.id + '"]')) {
      button.addEventListener('click', () => {
        afterFieldChange(M._FizeauStepField(field.number, Number(button.dataset.steps)) !== 0);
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
    message.textContent = copied
      ? 'The link to this scene is copied.'
      : 'Copy the link to this scene from the field beside the button.';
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
    const params = new URLSearchParams(location.search);
    for (const field of FIELDS) {
      if (params.has(field.key)) {
        M._FizeauPutText(field.number, putBuffer(params.get(field.key)));
      }
    }
    M._FizeauStart();
    syncFields();
    const paused = params.has('paused');
    let target = 0;
    let frameNote = '';
    if (params.has('frame')) {
      const text = params.get('frame');
      const read = addressFrame(text);
      target = read.frame;
      if (read.reading === 1) {
        frameNote = 'The address asks for frame ' + text + ', outside 0 to ' + M._FizeauLastAddressFrame() +
          ': the page shows frame ' + target + ' instead.';
      } else if (read.reading === 2) {
        frameNote = 'The address\'s frame "' + text + '" is no whole number: the page starts at frame 0.';
      }
    }

    for (const field of FIELDS) {
      wireField(field);
    }
    $('play').addEventListener('click', togglePlaying);
    $('step').addEventListener('click', stepOnce);
    $('speed').addEventListener('change', readSpeed);
    $('link').addEventListener('click', copyLink);
    document.addEventListener('keydown', (event) => {
      const target = event.target;
      const inControl = target instanceof HTMLElement &&
        (target.isContentEditable || ['INPUT', 'SELECT', 'TEXTAREA', 'BUTTON'].includes(target.tagName));
      if (event.key === ' ' && !inControl && !event.ctrlKey && !event.altKey && !event.metaKey) {
        event.preventDefault();
        togglePlaying();
      }
    });
    readSpeed();
    for (const element of document.querySelectorAll('input, button, select')) {
      element.disabled = false;
    }
    status.textContent = frameNote;
    status.hidden = frameNote === '';

    playing = !paused;
    setPlaying(playing);
    if (target > 0) {
      reachFrame(target);
    } else {
      runFrames(1, true);
      present();
      updateAddress();
    }
    requestAnimationFrame(refresh);
  }

  if (typeof WebAssembly !== 'object') {
    fail('This browser cannot run WebAssembly, which the animation needs. Please open the page in a current browser.');
  } else if (typeof createFizeauModule !== 'function') {
    fail('The model (fizeau.js) could not be loaded, so the animation cannot run. Check that fizeau.js lies beside this page.');
  } else {
    status.textContent = 'Loading the model\u2026';
    createFizeauModule().then(start, (error) => {
      fail('The model could not be started, so the animation cannot run: ' + error);
    });
  }
})();
