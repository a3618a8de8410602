// The animation loop and its controls: the pace (steps per display refresh,
// a pace in seconds, or as many steps as fit most of a refresh), Play and
// Pause, Step and Step back by the step size, Restart, and reaching a far
// step (the address's, or one back) in slices that leave the page responsive.
// Whether it plays and the step being reached are the page's state.
import { say, saying } from './access.js';
import * as closeups from './closeups.js';
import * as model from './model.js';
import * as state from './state.js';
import { fail } from './status.js';
import { onLanguage, t } from './strings.js';
import * as views from './views.js';

const $ = (id) => document.getElementById(id);

// Share of a refresh interval that "as fast as possible" fills with frames.
const BUSY_SHARE = 0.75;
// Longest run of frames between two looks at the clock while reaching a far frame (ms).
const SLICE_MS = 30;
// Steps per second of the paces "light crosses the ring in about N s":
// a photon in the water at rest crosses the ring in about 6000 steps.
const CROSSING_STEPS = 6000;

let seek = null;        // { cancelled, target } while a far frame is being reached
let lastRefresh = 0;    // time of the previous refresh (ms)
let refreshMs = 1000 / 60;
let batch = 64;         // frames per call in "as fast as possible"
let pace = 20;          // frames per refresh: a number, 'max', or { perSecond } for a pace in seconds
let paceCarry = 0;      // steps owed to a pace in seconds, below one
let stepSize = 10;
let lastProgressSaid = 0;

// The pace list's texts that are put together ("10 steps per refresh").
function namePaces() {
  for (const option of $('speed').options) {
    if (!option.dataset.text) {
      option.textContent = option.value.startsWith('t')
        ? t('speed.t', { seconds: option.value.slice(1) })
        : t('speed.n', { count: option.value });
    }
  }
  fitPaceList();
}

// The pace list at least as wide as the words of the pace chosen, with
// room for its arrow, in ems of its text (a phone's control bar shares a
// row with it, and Present changes the text's size).
function fitPaceList() {
  const list = $('speed');
  const style = getComputedStyle(list);
  const size = parseFloat(style.fontSize);
  const measure = document.createElement('canvas').getContext('2d');
  measure.font = `${style.fontStyle} ${style.fontWeight} ${style.fontSize} ${style.fontFamily}`;
  const words = measure.measureText(list.selectedOptions[0]?.textContent.trim() ?? '').width;
  const room = parseFloat(style.paddingLeft) + parseFloat(style.paddingRight) + 2 * size;
  list.style.minWidth = ((words + room) / size).toFixed(3) + 'em';
}

function readPace() {
  fitPaceList();
  const value = $('speed').value;
  if (value === 'max') {
    pace = 'max';
  } else if (value.startsWith('t')) {
    pace = { perSecond: CROSSING_STEPS / Number(value.slice(1)) };
    paceCarry = 0;
  } else {
    pace = Number(value);
  }
}

// One step along the Pace list (-1 slower, +1 faster), said.
export function changePace(steps) {
  const list = $('speed');
  const index = Math.max(0, Math.min(list.options.length - 1, list.selectedIndex + steps));
  if (index !== list.selectedIndex) {
    list.selectedIndex = index;
    readPace();
  }
  sayPace();
}

const sayPace = () => say(['speedSet', { speed: $('speed').selectedOptions[0].textContent }]);

const playing = () => state.get().playing;

function setPlaying(value) {
  state.set({ playing: value });
  $('play').textContent = t(value ? 'pause' : 'play');
  $('play').dataset.playing = String(value); // (its picture on a phone)
  $('step').disabled = value || seek !== null;
  $('step-back').disabled = value || seek !== null;
  views.describe();
}

// The run to a far step (null: none), and its step in the state.
function setSeek(run) {
  seek = run;
  state.set({ seekTarget: run === null ? null : run.target });
}

// What the page is doing now, in words: playing, or paused at its step.
export function stateSentence() {
  const frame = model.shownFrame();
  return frame < 0 ? ['noMolecules'] : [playing() ? 'playing' : 'pausedAt', { frame }];
}

const sayState = () => say(stateSentence());

export function togglePlaying() {
  if (seek !== null) {
    seek.cancelled = true; // stops where the far frame's run has got to
    return;
  }
  setPlaying(!playing());
  // Said once for screen readers; the readouts themselves change too often.
  sayState();
}

export function stepOnce() {
  if (playing() || seek !== null) {
    return;
  }
  model.runFrames(stepSize);
  views.present();
  views.describe();
  sayState();
}

// Step back: the scene recomputed from its start to the step the step size
// back (step 0 at the least), so that it is exactly the step as it was; a
// far step back is reached in slices, as a far step of the address is.
export function stepBack() {
  const frame = model.shownFrame();
  if (playing() || seek !== null || frame <= 0) {
    return;
  }
  const target = Math.max(0, frame - stepSize);
  model.restart(); // step 0 shown
  if (target > 0) {
    reachFrame(target);
    return;
  }
  views.present();
  views.describe();
  sayState();
}

// A restart (a field's change, Restart) ends the run to a far frame; the
// module has shown step 0.
export function restarted() {
  if (seek !== null) {
    seek.cancelled = true;
    setSeek(null);
    $('seeking').hidden = true;
    say();
    setPlaying(playing());
  }
  closeups.recentre();
  views.present();
  views.describe();
}

// Starts the scene again as after start-up: step 0 of the settings as they stand.
function restartScene() {
  model.restart();
  restarted();
  say(['restarted']);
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
  if (!playing() || seek !== null) {
    return;
  }
  try {
    if (pace === 'max') {
      runForShare();
    } else if (typeof pace === 'object') {
      // A pace in seconds: the steps the time since the last refresh owes.
      paceCarry += (pace.perSecond * elapsed) / 1000;
      const count = Math.floor(paceCarry);
      paceCarry -= count;
      if (count === 0) {
        return;
      }
      model.runFrames(count);
    } else {
      model.runFrames(pace);
    }
    views.present();
  } catch (error) {
    state.set({ playing: false });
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
    if (model.runFramesUndrawn(batch) < batch) {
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
  model.runFrames(1);
}

// Runs the frames up to `target` from the one after the step shown (from
// frame 0 after a start), in slices that leave the page responsive,
// showing how far it has got; draws the frame reached.
async function reachFrame(target) {
  const run = { cancelled: false, target };
  setSeek(run);
  $('step').disabled = true;
  $('step-back').disabled = true;
  const panel = $('seeking');
  const progress = $('progress');
  $('progress-label').textContent = t('reaching', { frame: target });
  lastProgressSaid = 0;
  progress.max = target + 1;
  progress.value = 0;
  let done = model.shownFrame() + 1;
  let step = 1000;
  const started = performance.now();
  try {
    while (done < target && !run.cancelled) {
      const sliceStart = performance.now();
      while (done < target && performance.now() - sliceStart < SLICE_MS) {
        const count = Math.min(step, target - done);
        const t0 = performance.now();
        const stepped = model.runFramesUndrawn(count);
        done += stepped;
        if (stepped < count) {
          run.cancelled = true; // a molecule count of 0: the frame cannot be reached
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
    if (seek === run) {
      model.runFrames(1);
      setSeek(null);
      panel.hidden = true;
      views.present();
      setPlaying(playing() && !run.cancelled);
      if (run.cancelled) {
        say(['stoppedAt', { frame: Math.max(model.shownFrame(), 0) }]);
      } else if (saying() || !playing()) {
        sayState();
      }
    }
  } catch (error) {
    stopReaching(run, error);
  }
}

// An error while reaching a far frame: the run ends, the page says what
// happened and stays usable, paused on the frame it had got to (or, when the
// module cannot even draw that, says so as any failure of the model).
function stopReaching(run, error) {
  if (seek !== null && seek !== run) {
    return; // another run has begun since
  }
  setSeek(null);
  $('seeking').hidden = true;
  try {
    model.runFrames(1);
    views.present();
  } catch (again) {
    state.set({ playing: false });
    fail('animationStopped', { error: again });
    return;
  }
  setPlaying(false);
  say(['reachFailed', { frame: run.target, error, reached: Math.max(model.shownFrame(), 0) }]);
}

// The texts of the controls that change with the state, in the page's language.
function sayAgain() {
  $('play').textContent = t(playing() ? 'pause' : 'play');
  if (seek !== null) {
    $('progress-label').textContent = t('reaching', { frame: seek.target });
  }
}

// The controls wired, then the scene opened: paused or playing, on step
// `target` (reached in slices) or 0. Someone who asks for less motion gets
// a still first frame; Play starts it.
export function start(target, paused) {
  $('play').addEventListener('click', togglePlaying);
  $('step').addEventListener('click', stepOnce);
  $('step-back').addEventListener('click', stepBack);
  $('step-size').addEventListener('change', () => {
    stepSize = Number($('step-size').value);
  });
  stepSize = Number($('step-size').value);
  $('restart').addEventListener('click', restartScene);
  $('speed').addEventListener('change', () => {
    readPace();
    sayPace();
  });
  readPace();
  onLanguage(sayAgain);
  setPlaying(!paused);
  if (target > 0) {
    reachFrame(target);
  } else {
    model.runFrames(1);
    views.present();
    views.describe();
    if (!playing()) {
      sayState();
    }
  }
  requestAnimationFrame(refresh);
}

onLanguage(namePaces);
