// The model: every call of the page into the WebAssembly module lives here.
// The module is emscripten's loader (fizeau.js, one function the build wraps
// it in) and the compiled WebAssembly (fizeau-wasm.js, its bytes as base64:
// a page opened from its folder may fetch no file). The bytes are compiled
// once; the page's copy of the module and each measuring worker's copy are
// instances of that one compiled module. Texts travel as UTF-16 code units
// through the module's text buffer; the inputs are named by the module's list.
// It names nothing else of the page: the rest of the page calls these
// functions and reads no memory of the module but what they hand it.
let M = null;           // the page's instance of the module
let compiled = null;    // the compiled WebAssembly.Module
let textBuffer = 0;     // the module's UTF-16 text buffer (byte address)
let textCapacity = 0;   // in code units

// The module's inputs in its order that the page has a field for:
// { index, name }; the name is the field's id and its address word.
export const inputs = [];

// An instance of the compiled module, with emscripten's loader given
// `options`; resolves to the module object. Runs in the page and, as
// text, in each worker (so it names nothing of the page).
function instantiate(wasm, options) {
  return new Promise((resolve, reject) => {
    const settings = Object.assign({}, options, {
      instantiateWasm(imports, receive) {
        WebAssembly.instantiate(wasm, imports).then((instance) => receive(instance, wasm), reject);
        return {}; // the exports come later, through receive
      },
    });
    createFizeauModule(settings).then(resolve, reject);
  });
}

// The model for the page: resolves when the module runs. Rejects with
// Error('noWebAssembly') or Error('noModule') when the browser or the
// site lacks a part; any other error is the module's own.
export async function load() {
  if (typeof WebAssembly !== 'object') {
    throw new Error('noWebAssembly');
  }
  if (typeof createFizeauModule !== 'function' || typeof self.FIZEAU_WASM !== 'string') {
    throw new Error('noModule');
  }
  const text = atob(self.FIZEAU_WASM);
  const bytes = new Uint8Array(text.length);
  for (let i = 0; i < text.length; i++) {
    bytes[i] = text.charCodeAt(i);
  }
  compiled = await WebAssembly.compile(bytes);
  M = await instantiate(compiled, {});
  textBuffer = M._FizeauTextBuffer();
  textCapacity = M._FizeauTextCapacity();
  // The inputs the page has a field for (the element whose id is the name).
  inputs.length = 0;
  for (let i = 0; i < M._FizeauInputCount(); i++) {
    const name = readText(M._FizeauInputName(i));
    if (document.getElementById(name) !== null) {
      inputs.push({ index: i, name });
    }
  }
}

// -- Texts to and from the buffer ----------------------------------------

function putText(text) {
  const length = Math.min(text.length, textCapacity);
  const units = new Uint16Array(M.HEAPU8.buffer, textBuffer, length);
  for (let i = 0; i < length; i++) {
    units[i] = text.charCodeAt(i);
  }
  return length;
}

function readText(length) {
  const units = new Uint16Array(M.HEAPU8.buffer, textBuffer, length);
  let text = '';
  for (let i = 0; i < length; i += 4096) {
    text += String.fromCharCode.apply(null, units.subarray(i, Math.min(length, i + 4096)));
  }
  return text;
}

// -- The measuring worker ------------------------------------------------

// The worker's own code: its copy of the module, from the compiled module
// its first message brings, so the animation's model is never touched;
// then one water speed per message, each result told to the page.
function measureWorker() {
  let ready = null;
  let module = null;
  const text = (which) => {
    const length = module._FizeauMeasureText(which);
    const bytes = new Uint8Array(module.HEAPU8.buffer, module._FizeauMeasureTextBytes(), length);
    return new TextDecoder().decode(bytes.slice());
  };
  onmessage = async (event) => {
    const data = event.data;
    try {
      if (data.wasm !== undefined) {
        ready = instantiate(data.wasm, { onMeasureProgress: (fraction) => postMessage({ progress: fraction }) })
          .then((instance) => { module = instance; });
        await ready;
        postMessage({ header: text(1) });
        return;
      }
      await ready;
      if (!module._FizeauMeasureWater(data.molecules, data.frameSpeed, data.waterSpeed, data.thousandths,
        data.relativistic, data.skipFree)) {
        throw new Error('settings outside the ranges');
      }
      postMessage({ water: data.waterSpeed, csv: text(2), rows: text(3) });
    } catch (error) {
      postMessage({ error: String(error && error.message ? error.message : error) });
    }
  };
}

// `count` new workers that measure, the page posting each jobs of {
// molecules, frameSpeed, waterSpeed, thousandths, relativistic, skipFree }:
// { workers, add, end }, add() starting one more (returned), end() ending
// them all.
// A page opened from its folder may start a worker from no file, so their
// script is made here: the loader's own function, then the worker's code.
export function startWorkers(count) {
  const source = 'var createFizeauModule = (' + fizeauModuleScript + ')();\n' + instantiate + '\n(' +
    measureWorker + ')();\n';
  const url = URL.createObjectURL(new Blob([source], { type: 'text/javascript' }));
  const workers = [];
  const end = () => {
    workers.forEach((worker) => worker.terminate());
    URL.revokeObjectURL(url);
  };
  const add = () => {
    const worker = new Worker(url);
    workers.push(worker);
    worker.postMessage({ wasm: compiled });
    return worker;
  };
  try {
    for (let i = 0; i < count; i++) {
      add();
    }
  } catch (error) {
    end();
    throw error;
  }
  return { workers, add, end };
}

// The page's instance's measurement text `which` (FizeauMeasureText), UTF-8.
function measureText(which) {
  const length = M._FizeauMeasureText(which);
  return new TextDecoder().decode(M.HEAPU8.slice(M._FizeauMeasureTextBytes(), M._FizeauMeasureTextBytes() + length));
}

// The historical measurements with their sources, in the data file's order:
// { experiment, year, medium, quantity, value, error, fullDrag, fresnel,
// citation, url }, the numbers as the module writes them ('' for none).
export function historical() {
  return measureText(5).split('\n').filter((line) => line !== '').map((line) => {
    const f = line.split('\t');
    return { experiment: f[0], year: f[1], medium: f[2], quantity: f[3], value: f[4], error: f[5], fullDrag: f[6],
      fresnel: f[7], citation: f[8], url: f[9] };
  });
}

// The position record of track 1..4's followed photon: { stride, points },
// points a copy of (time, position) pairs one after the other.
export function trackRecord(track) {
  const count = M._FizeauTrackRecordCount(track);
  const at = M._FizeauTrackRecord(track);
  const points = count > 0 && at !== 0 ? new Float64Array(M.HEAPU8.buffer, at, 2 * count).slice() : new Float64Array(0);
  return { stride: M._FizeauTrackRecordStride(track), points };
}

// The scene at the step shown as the classroom view draws it: { ring,
// restRing, spacing, molecules (0: nothing shown), upper, lower (each view's
// molecule positions), tracks: [{ position, held, trail: [positions of the
// last steps, oldest first] }] for tracks 1..4 }, positions in pixels along the ring.
export function classroom() {
  const count = M._FizeauClassroom();
  const n = new Float64Array(M.HEAPU8.buffer, M._FizeauClassroomNumbers(), count).slice();
  const molecules = n[3];
  const scene = { ring: n[0], restRing: n[1], spacing: n[2], molecules,
    upper: Array.from(n.subarray(4, 4 + molecules)), lower: Array.from(n.subarray(4 + molecules, 4 + 2 * molecules)),
    tracks: [] };
  let at = 4 + 2 * molecules;
  for (let track = 0; track < 4; track++) {
    const length = n[at + 2];
    scene.tracks.push({ position: n[at], held: n[at + 1] !== 0, trail: Array.from(n.subarray(at + 3, at + 3 + length)) });
    at += 3 + length;
  }
  return scene;
}

// Before start: the field's text, as if typed before the page opened.
export const putFieldText = (input, text) => M._FizeauPutText(input, putText(text));
export const start = () => M._FizeauStart();
// A person's change of the field's text; each returns true when it restarted the model.
export const editField = (input, text) => M._FizeauEditText(input, putText(text)) !== 0;
export const leaveField = (input) => M._FizeauLeaveField(input) !== 0;
export const stepField = (input, steps) => M._FizeauStepField(input, steps) !== 0;
export const fieldText = (input) => readText(M._FizeauGetText(input));
// What the field's text reads as, by the window's rule.
export const fieldValue = (input) => M._FizeauFieldValue(input);
export const fieldMax = (input) => M._FizeauFieldMax(input);
export const fieldDefault = (input) => M._FizeauFieldDefault(input);
// The value's own text ("1.333" for the refractive index), and whether the
// field's text names just that value.
export const fieldValueText = (input) => readText(M._FizeauFieldValueText(input));
export const fieldShowsValue = (input) => M._FizeauFieldShowsValue(input) !== 0;
// Runs up to `count` frames, the last drawn when `draw`; returns the frames that stepped.
export const runFrames = (count, draw) => M._FizeauRunFrames(count, draw ? 1 : 0);
export const restart = () => M._FizeauRestart();
// The step of the picture shown (-1 none) and its simulated time.
export const shownFrame = () => M._FizeauShownFrame();
export const shownTime = () => M._FizeauShownTime();
// View 1 (upper) or 2 (lower): whether it changed since asked, its size, and
// its RGBA bytes in the module's memory (valid until the next call into it).
export const viewChanged = (view) => M._FizeauViewChanged(view) !== 0;
export const viewWidth = (view) => M._FizeauViewWidth(view);
export const viewHeight = (view) => M._FizeauViewHeight(view);
export const viewPixels = (view) => new Uint8ClampedArray(M.HEAPU8.buffer, M._FizeauViewPixels(view),
  M._FizeauViewWidth(view) * M._FizeauViewHeight(view) * 4);
// The view drawn smaller into width x height pixels (each from 1 to the
// view's own) with no photon or molecule lost, as RGBA bytes valid until the next call.
export const reducedPixels = (view, width, height) => new Uint8ClampedArray(M.HEAPU8.buffer,
  M._FizeauViewReduced(view, width, height), width * height * 4);
// The view column of track 1..4's tracked photon, -1 when none is shown.
export const trackedColumn = (track) => M._FizeauTrackedColumn(track);
// The address's frame text read by the fields' rule: { frame, reading }
// with reading 0 in range, 1 brought to a bound, 2 no number.
export const addressFrame = (text) => ({ frame: M._FizeauAddressFrame(putText(text)),
  reading: M._FizeauAddressFrameReading(putText(text)) });
export const lastAddressFrame = () => M._FizeauLastAddressFrame();
// The followed photon of track 1..4 since the restart: the share of its
// steps held, its mean velocity along x in units of c (its record: trackRecord).
export const trackHeldShare = (track) => M._FizeauTrackHeldShare(track);
export const trackMeanVelocity = (track) => M._FizeauTrackMeanVelocity(track);
// The predictions' speed in units of c along x: which 0 full drag, 1
// Fresnel, 2 relativistic; light running in direction sense (+1, -1)
// through water at `water` (signed fraction of c) of refractive index
// `thousandths` / 1000.
export const curveOverC = (which, sense, water, thousandths) => M._FizeauCurveOverC(which, sense, water, thousandths);
// The same for light that gains the share k of the water's velocity (a historical drag coefficient).
export const draggedOverC = (sense, water, k, thousandths) => M._FizeauDraggedOverC(sense, water, k, thousandths);
// The model's own speed (Galilean or relativistic molecules), as curveOverC.
export const modelOverC = (sense, water, thousandths, relativistic) =>
  M._FizeauModelOverC(sense, water, thousandths, relativistic);
// For n = thousandths / 1000: Fresnel's coefficient 1 - 1/n^2, light in
// still water over c, and the coefficient's shares of holds and flights.
export const fresnelCoefficient = (thousandths) => M._FizeauFresnelCoefficient(thousandths);
export const stillWaterOverC = (thousandths) => M._FizeauStillWaterOverC(thousandths);
export const holdsShare = (thousandths) => M._FizeauHoldsShare(thousandths);
export const flightsShare = (thousandths) => M._FizeauFlightsShare(thousandths);
// Real water's refractive index in thousandths, where the historical measurements stand.
export const realWaterThousandths = () => M._FizeauRealWaterThousandths();
// The command line's list of water speeds (percent) for "Measure all".
export const defaultWaterSpeeds = () => Array.from({ length: M._FizeauDefaultWaterSpeedCount() },
  (unused, i) => M._FizeauDefaultWaterSpeed(i));
// Whether the module was built with the measurement.
export const canMeasure = () => typeof M._FizeauMeasureWater === 'function';
// Another instance of the module, with a model of its own (as each worker has).
export const newInstance = () => instantiate(compiled, {});

// The header strip of a labelled picture above views `width` pixels wide,
// for the scene at the step shown, as the module lays it out (the strip of
// fizeau-trace --labels): { width, height, family, smallest, rules: [{ top,
// left, right, colour }], texts: [{ key, x, baseline, width, size, bold,
// right, english, values }] }, from the module's lines of tab-separated words.
export function labelStrip(width) {
  const length = M._FizeauLabelStrip(width);
  const text = new TextDecoder().decode(new Uint8Array(M.HEAPU8.buffer, M._FizeauLabelStripBytes(), length).slice());
  const strip = { rules: [], texts: [] };
  for (const line of text.split('\n')) {
    const f = line.split('\t');
    if (f[0] === 'strip') {
      Object.assign(strip, { width: Number(f[1]), height: Number(f[2]), family: f[3], smallest: Number(f[4]) });
    } else if (f[0] === 'rule') {
      strip.rules.push({ top: Number(f[1]), left: Number(f[2]), right: Number(f[3]), colour: f[4] });
    } else if (f[0] === 'text') {
      const values = {};
      for (const pair of f.slice(9)) {
        const at = pair.indexOf('=');
        values[pair.slice(0, at)] = pair.slice(at + 1);
      }
      strip.texts.push({ key: f[1], x: Number(f[2]), baseline: Number(f[3]), width: Number(f[4]),
        size: Number(f[5]), bold: f[6] === '1', right: f[7] === 'right', english: f[8], values });
    }
  }
  return strip;
}
