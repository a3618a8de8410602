// The model: every call of the page into the WebAssembly module lives here.
// The module is emscripten's loader (fizeau.js, one function the build wraps
// it in) and the compiled WebAssembly (fizeau-wasm.js, its bytes as base64:
// a page opened from its folder may fetch no file). The bytes are compiled
// once; the page's copy of the module and each measuring worker's copy are
// instances of that one compiled module. Its interface is embind's
// (web/fizeau_web.cpp, web/fizeau_measure_web.cpp): functions of the module
// object whose arguments the module checks (a missing one is an error, never
// a default: embind refuses a call with too few arguments, the module a
// number that is undefined or NaN) and whose results are numbers, strings
// and plain objects. It names nothing else of the page: the rest of the page
// calls these functions and reads no memory of the module but what they hand it.
let M = null;           // the page's instance of the module
let compiled = null;    // the compiled WebAssembly.Module

// The module's inputs in its order that the page has a field for: { name,
// min, max, initial }; the name is the field's id and its address word, and
// names the field in the calls below.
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
  // The inputs the page has a field for (the element whose id is the name).
  inputs.length = 0;
  inputs.push(...M.inputs().filter((input) => document.getElementById(input.name) !== null));
}

// -- The measuring worker ------------------------------------------------

// The worker's own code: its copy of the module, from the compiled module
// its first message brings, so the animation's model is never touched;
// then one water speed per message ({ molecules, frameSpeed, waterSpeed,
// thousandths, relativistic, wavelength, dispersive, skipFree }), each
// result told to the page: the CSV's header first, then { progress } now and then and { result } (the
// module's measureWater, its record for dragPlot too), or { error }.
function measureWorker() {
  let ready = null;
  let module = null;
  onmessage = async (event) => {
    const data = event.data;
    try {
      if (data.wasm !== undefined) {
        ready = instantiate(data.wasm, {}).then((instance) => { module = instance; });
        await ready;
        postMessage({ header: module.measureCsvHeader() });
        return;
      }
      await ready;
      postMessage({ result: module.measureWater(data, (fraction) => postMessage({ progress: fraction })) });
    } catch (error) {
      postMessage({ error: String(error && error.message ? error.message : error) });
    }
  };
}

// `count` new workers that measure, the page posting each jobs of {
// molecules, frameSpeed, waterSpeed, thousandths, relativistic, wavelength
// (nm, 0 for none), dispersive, skipFree } (each answers as measureWorker says):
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

// The views' bytes as a canvas's ImageData takes them.
const clamped = (bytes) => new Uint8ClampedArray(bytes.buffer, bytes.byteOffset, bytes.length);

// Before start: the field's text, as if typed before the page opened.
export const putFieldText = (name, text) => M.putFieldText(name, text);
export const start = () => M.start();
// A person's change of the field's text; each returns true when it restarted the model.
export const editField = (name, text) => M.editField(name, text);
export const leaveField = (name) => M.leaveField(name);
export const stepField = (name, steps) => M.stepField(name, steps);
// The field: { text, value, valueText, showsValue }: its text as it stands,
// what it reads as by the window's rule (the refractive index in
// thousandths), that value's own text ("1.333"), and whether the text names
// just that value.
export const field = (name) => M.field(name);
// The scene as the model runs it: { molecules, frameSpeed, waterSpeed,
// thousandths, n (its text; water's at a wavelength), relativistic,
// wavelength (nm, 0 none), dispersive, skipFree, frame (the step shown, -1
// none) }.
export const scene = () => M.scene();
// Runs up to `count` frames, the last drawn, or none drawn; returns the frames that stepped.
export const runFrames = (count) => M.runFrames(count);
export const runFramesUndrawn = (count) => M.runFramesUndrawn(count);
export const restart = () => M.restart();
// The step of the picture shown (-1 none) and its simulated time.
export const shownFrame = () => M.shownFrame();
export const shownTime = () => M.shownTime();
// View 1 (upper) or 2 (lower): whether it changed since asked, its size, and
// its RGBA bytes in the module's memory (valid until the next call into it).
export const viewChanged = (view) => M.viewChanged(view);
export const viewWidth = (view) => M.viewWidth(view);
export const viewHeight = (view) => M.viewHeight(view);
export const viewPixels = (view) => clamped(M.viewPixels(view));
// The view drawn smaller into width x height pixels (each from 1 to the
// view's own) with no photon or molecule lost, as RGBA bytes valid until
// the next call; any other size is an error.
export const reducedPixels = (view, width, height) => clamped(M.reducedPixels(view, width, height));
// The scene at the step shown as the classroom view draws it: { ring,
// restRing, spacing, molecules (0: nothing shown), upper, lower (each view's
// molecule positions), tracks: [{ position, held, trail: [positions of the
// last steps, oldest first] }] for tracks 1..4 }, positions in pixels along
// the ring, the lists arrays of their own.
export const classroom = () => M.classroom();
// The four tracks: [{ track, view (1 upper, 2 lower), row (of its dashes),
// light (+1 toward larger x, -1 toward smaller), water (likewise),
// withWater }], the model's own table.
export const tracks = () => M.tracks();
// The view column of track 1..4's tracked photon, -1 when none is shown.
export const trackedColumn = (track) => M.trackedColumn(track);
// The address's frame text read by the fields' rule: { frame, reading },
// reading "inRange", "outOfRange" (brought to the nearer bound) or "noNumber".
export const addressFrame = (text) => M.addressFrame(text);
export const lastAddressFrame = () => M.lastAddressFrame();
// The followed photon of track 1..4 since the restart: the share of its
// steps held, its mean velocity along x in units of c, and its position
// record { stride, points } (a Float64Array of its own of (time, position)
// pairs).
export const trackHeldShare = (track) => M.trackHeldShare(track);
export const trackMeanVelocity = (track) => M.trackMeanVelocity(track);
export const trackRecord = (track) => M.trackRecord(track);
// A prediction's speed in units of c along x: `prediction` "fullDrag",
// "fresnel" or "relativistic"; light running in direction sense (+1, -1)
// through water at `water` (signed fraction of c) of refractive index
// `thousandths` / 1000, or real water's at `wavelength` nm where that is
// not 0 (here and below: a wavelength is always given, 0 for none).
export const predictedOverC = (prediction, sense, water, thousandths, wavelength) =>
  M.predictedOverC(prediction, sense, water, thousandths, wavelength);
// A prediction's curve for light toward +x, with the water (sense +1) or
// against it (-1), at steps + 1 water speeds from 0 to `fastest` (the q-th
// at fastest * q / steps): a Float64Array of its speeds in units of c.
export const predictionCurve = (prediction, sense, thousandths, wavelength, fastest, steps) =>
  M.predictionCurve(prediction, sense, thousandths, wavelength, fastest, steps);
// The same for light that gains the share k of the water's velocity (a historical drag coefficient).
export const draggedOverC = (sense, water, k, thousandths, wavelength) =>
  M.draggedOverC(sense, water, k, thousandths, wavelength);
// The model's own speed, with molecules of `kind` ("galilean", "relativistic"), as predictedOverC.
export const modelOverC = (kind, sense, water, thousandths, wavelength) =>
  M.modelOverC(kind, sense, water, thousandths, wavelength);
// For n = thousandths / 1000 (or water's at the wavelength): Fresnel's
// coefficient 1 - 1/n^2, light in still water over c, and the coefficient's
// shares { holds, flights }.
export const fresnelCoefficient = (thousandths, wavelength) => M.fresnelCoefficient(thousandths, wavelength);
export const stillWaterOverC = (thousandths, wavelength) => M.stillWaterOverC(thousandths, wavelength);
export const dragShares = (thousandths, wavelength) => M.dragShares(thousandths, wavelength);
// How far a single track's drag coefficient departs from Fresnel's per unit
// of the water's speed over c, with molecules of `kind` ("galilean",
// "relativistic"): (n - 1)/n^3 or (n^2 - 1)/n^3 (n as predictedOverC takes it).
export const singleTrackDeparture = (kind, thousandths, wavelength) =>
  M.singleTrackDeparture(kind, thousandths, wavelength);
// The water speed (fraction of c) from which the Galilean model lies at
// least galileanLeaveTolerance() c from both Fresnel's line and Einstein's
// curve, or null where it stays closer up to 99 % of c.
export const galileanDeparture = (thousandths, wavelength) => M.galileanDeparture(thousandths, wavelength);
export const galileanLeaveTolerance = () => M.galileanLeaveTolerance();
// Real water's refractive index in thousandths, where the historical measurements stand.
export const realWaterThousandths = () => M.realWaterThousandths();
// The historical measurements with their sources, in the data file's order:
// { experiment, year, medium, quantity, value, uncertainty, fullDrag,
// fresnel, citation, url }, each number { text (as the module writes it),
// value }, or null where there is none.
export const historical = () => M.historical();
// The drag plot of a measurement's water speeds, as fizeau-trace --measure
// --plot draws it, in the plot's own units (x water speed in percent, y
// u/c): settings { molecules, frameSpeed, thousandths, relativistic,
// wavelength, dispersive, skipFree },
// records the results' records in the list's order. Plain data: title,
// subtitle, note, axes x and y, bands, curves, points and the legend,
// each text by the page's strings key with its values (the module's
// dragPlot in web/fizeau_measure_web.cpp tells every part).
export const dragPlot = (settings, records) => M.dragPlot(settings, records);
// The command line's list of water speeds (percent) for "Measure all".
export const defaultWaterSpeeds = () => M.defaultWaterSpeeds();
// Whether the module was built with the measurement.
export const canMeasure = () => typeof M.measureWater === 'function';
// Another instance of the module, with a model of its own (as each worker has).
export const newInstance = () => instantiate(compiled, {});

// The header strip of a labelled picture above views `width` pixels wide,
// for the scene at the step shown, as the module lays it out (the strip of
// fizeau-trace --labels): { width, height, family, smallest, rules: [{ top,
// left, right, colour }], texts: [{ key, x, baseline, width, size, bold,
// right, english, values }] }.
export const labelStrip = (width) => M.labelStrip(width);

// -- Fizeau's fringes and water's dispersion (embind: fizeau_fringes_web.cpp)

// The historical apparatus with their sources: [{ experiment, year, series,
// tubeLength, length, lengthIsPath, waterSpeed, wavelength (or null),
// observed ({ text, value } or null), observedPublished, reduced, fresnel,
// fullDrag, citation, url, note }].
export const apparatus = () => M.apparatus();
// The fringes of two tubes of `tubeLength` m, water at `waterSpeed` m/s and
// light of `wavelength` nm in real water: { n, fullDrag, fresnel, lorentz,
// model (with the measured `modelK`, or null for null) }, each prediction {
// k, shift, reversal } as { text, value }.
export const fringeShifts = (tubeLength, waterSpeed, wavelength, modelK) =>
  M.fringeShifts(tubeLength, waterSpeed, wavelength, modelK);
// Real water at `wavelength` nm: { n, fresnel, lorentz } as { text, value }.
export const water = (wavelength) => M.water(wavelength);
// Real water's drag coefficient ('fresnel', 'lorentz') at `steps` + 1
// wavelengths across the wavelength's range (a Float64Array).
export const coefficientCurve = (prediction, steps) => M.coefficientCurve(prediction, steps);
// Zeeman's measurements with their sources: [{ wavelength, angstrom,
// fresnel, lorentz, observed, water: { fresnel, lorentz }, citation,
// tabulatedIn, url, note }].
export const zeeman = () => M.zeeman();
// The sources of water's n at a wavelength and of Lorentz's term, each in one line.
export const waterIndexSource = () => M.waterIndexSource();
export const lorentzTermSource = () => M.lorentzTermSource();

// The refractive index a scene's values give, as its text: real water's at
// the wavelength ("1.3334") where one is set, else the field's own `text`.
export const indexText = (values, text) => (values.wavelength ? water(values.wavelength).n.text : text);
