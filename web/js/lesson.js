// The lesson's texts for a scene, as data: which sheet a scene gets, and the
// explanation's numbers, the worksheet and its answer key, and the teacher
// notes, each text a key of the strings files with the values that fill it
// (numbers already written in the page's decimal style). It imports nothing
// and touches no page: the module's formulas come in as `model` (model.js),
// the decimal style as `decimal`; explain.js and sheets.js make elements of
// the result, and the tests read it for every setting the page allows. The
// physics of each number is worked out in docs/physics.md.

// A text of the strings files: its key and the values it is filled with.
const text = (key, values) => ({ key, values });

// Decimals of the explanation's numbers: speeds and coefficients, and the held share in percent.
const DECIMALS = 3;
const PERCENT_DECIMALS = 1;

// The refractive index 1.000, in thousandths: light runs at c.
const VACUUM = 1000;
// Light in no medium: n = 1 and no wavelength (which sets real water's n).
const vacuum = (s) => s.thousandths === VACUUM && !s.wavelength;

// A number rounded to `decimals`, in the decimal style `decimal` writes (never "-0.000").
function fixed(value, decimals, decimal) {
  const written = Number(value).toFixed(decimals);
  return decimal(Number(written) === 0 ? (0).toFixed(decimals) : written);
}

// Whether the apparatus is at rest in the model: Frame Speed 0, or
// relativistic molecules (which leave the apparatus's speed out).
export const atRest = (s) => s.frame === 0 || s.relativistic;

// What a sheet asks about, for a scene { frame, water, thousandths,
// relativistic }: a moving apparatus ('frame': Galilean molecules, Frame
// Speed not 0), light that nothing holds ('vacuum': n = 1), still water,
// relativistic molecules ('einstein') or the drag.
export function sheetKind(s) {
  if (!atRest(s)) return 'frame';
  if (vacuum(s)) return 'vacuum';
  if (s.water === 0) return 'still';
  return s.relativistic ? 'einstein' : 'drag';
}

// -- The explanation ---------------------------------------------------------

// The explanation's parts that follow the scene { frame, water,
// thousandths, n (its text), relativistic }: each a text, and whether the
// light against the water runs backwards.
export function explanation(s, model, decimal) {
  const k = s.thousandths;
  const wl = s.wavelength ?? 0;
  const n = decimal(s.n);
  const f = (value, decimals = DECIMALS) => fixed(value, decimals, decimal);
  const shares = model.dragShares(k, wl);
  const parts = {
    still: text('explain.stillNumbers', { n, still: f(model.stillWaterOverC(k, wl)),
      held: f(100 * shares.holds, PERCENT_DECIMALS) }),
    readouts: atRest(s) ? text('explain.stillReadouts') : text('explain.stillReadoutsMoving', { frame: s.frame }),
    moving: vacuum(s) ? text('explain.movingVacuum')
      : text('explain.movingNumbers', { n, holds: f(shares.holds), flights: f(shares.flights),
        fresnel: f(model.fresnelCoefficient(k, wl)), galilean: f(model.singleTrackDeparture('galilean', k, wl)),
        relativistic: f(model.singleTrackDeparture('relativistic', k, wl)) }),
  };
  const leaves = model.galileanDeparture(k, wl);
  const tolerance = decimal(String(model.galileanLeaveTolerance()));
  parts.galilean = vacuum(s) ? text('explain.galileanVacuum')
    : leaves === null ? text('explain.galileanClose', { n, tolerance })
      : text('explain.galileanLeave', { n, percent: Math.round(100 * leaves), tolerance });
  // Light toward +x against water that flows toward -x: its speed along its way.
  const water = -s.water / 100;
  const speeds = [model.modelOverC('galilean', 1, water, k, wl), model.predictedOverC('fresnel', 1, water, k, wl),
    model.predictedOverC('relativistic', 1, water, k, wl)].map((speed) => f(speed));
  parts.kinds = text('explain.kindsNumbers', { water: s.water, n, galilean: speeds[0], fresnel: speeds[1],
    einstein: speeds[2] });
  parts.backwards = speeds.some((speed) => speed.startsWith('-'));
  return parts;
}

// The explanation's words on real water, with the historical measurement
// of the drag coefficient `drag` (as model.historical gives it: value and
// uncertainty { text, value }) at real water's n.
export function realWater(drag, model, decimal) {
  const real = model.realWaterThousandths();
  return text('explain.historyText', { n: decimal(String(real / 1000)),
    fresnel: fixed(model.fresnelCoefficient(real, 0), DECIMALS, decimal), k: decimal(drag.value.text),
    error: decimal(drag.uncertainty.text) });
}

// -- The sheets ----------------------------------------------------------------

// A sheet is a list of blocks, each one of:
//   { heading: 2 or 3, text }                 a heading
//   { paragraph: text, note?, html?, answer? }   a paragraph (html: the text keeps its
//                                             markup; answer: set off as an answer)
//   { questions: [{ text, answer, room }], start }   numbered questions, each with
//                                             its answer (the key) or room to write (lines)
//   { table: { head: [text], rows: [[cell]], fill?, plan? } }   a table
//   { fill: text, value }                     a line to fill in: value a cell, or null
//   { list: [text], html?, rowNotes? }        a bulleted list
//   { write: lines }                          room to write
//   { modelNote: true }                       the box "This is a model"
// A cell is a string, a text, or a list of them one after the other.

// The tracks as the model's table gives them (model.tracks), each with its
// words: view, light, with or against the water; `sense` its light's
// direction along x (+1 right, -1 left).
const tracksOf = (model) => model.tracks().map(({ track, view, light, withWater }) => ({
  track,
  sense: light,
  view: text(view === 1 ? 'tracks.upper' : 'tracks.lower'),
  light: text(light === 1 ? 'right' : 'left'),
  both: text(withWater ? 'with' : 'against'),
}));

// A measured row's speed along x, or null when it is ambiguous. A row is
// one of measureWater's rows: each speed or coefficient { text, value } or
// null where there is none.
const measured = (row) => (row.measured === null ? null : row.measured.value);

// The predictions the answer key sets beside the readings, by kind.
const REFERENCES = {
  drag: ['fresnel', 'relativistic', 'dragCoefficient'],
  einstein: ['relativistic', 'fresnel', 'dragCoefficient'],
  frame: ['predicted'],
  still: ['predicted', 'fresnel'],
  vacuum: ['predicted', 'fresnel', 'relativistic'],
};
const REFERENCE_HEADS = { fresnel: 'sheet.fresnel', relativistic: 'sheet.einstein',
  predicted: 'sheet.predicted', dragCoefficient: 'pupil.drag' };

// The table of readings, the same columns on the worksheet (to fill in) and
// in the answer key (with the measured `rows`, by track).
function readings(tracks, rows, decimal) {
  const head = ['sheet.track', 'sheet.view', 'sheet.light', 'sheet.both', 'sheet.measured', 'sheet.along', 'sheet.skips']
    .map((key) => text(key));
  const body = tracks.map(({ track, sense, view, light, both }) => {
    if (rows === null) {
      return [String(track), view, light, both, '', '', ''];
    }
    const row = rows[track];
    const u = measured(row);
    if (u === null) {
      return [String(track), view, light, both, [text('pupil.none'), ' ?'], text('pupil.none'), '\u2013'];
    }
    const mark = row.skips !== 0 ? ' *' : '';
    return [String(track), view, light, both, fixed(u, 6, decimal) + mark, fixed(sense * u, 6, decimal), String(row.skips)];
  });
  return { table: { head, rows: body, fill: rows === null } };
}

// The answer key's predictions for the scene, beside its readings.
function predictions(tracks, kind, rows, decimal) {
  const names = REFERENCES[kind];
  const head = [text('sheet.track'), ...names.map((name) => text(REFERENCE_HEADS[name]))];
  const body = tracks.map(({ track }) => [String(track), ...names.map((name) => (rows[track][name] === null
    ? text('pupil.none') : fixed(rows[track][name].value, name === 'dragCoefficient' ? 4 : 6, decimal)))]);
  return { table: { head, rows: body } };
}

// The "Work it out" part of the scene's kind; `rows` for the answers.
function workOut(s, kind, tracks, rows, model, decimal) {
  const blocks = [{ heading: 2, text: text('sheet.workOut') }];
  const answers = rows !== null;
  const k = s.thousandths;
  const wl = s.wavelength ?? 0;
  const n = decimal(s.n);
  const w = fixed(s.water / 100, 2, decimal);
  const value = (row, name, decimals) => (row[name] === null ? text('sheet.dragNone')
    : fixed(row[name].value, decimals, decimal));
  const senseOf = Object.fromEntries(tracks.map(({ track, sense }) => [track, sense]));
  const along = (track) => (measured(rows[track]) === null ? null : senseOf[track] * measured(rows[track]));
  if (kind === 'drag') {
    blocks.push({ paragraph: text('sheet.dragWork', { w }) });
    blocks.push({ fill: text('sheet.dragUpper'), value: answers ? value(rows[1], 'pairCoefficient', 4) : null });
    blocks.push({ fill: text('sheet.dragLower'), value: answers ? value(rows[3], 'pairCoefficient', 4) : null });
    blocks.push({ paragraph: text('sheet.dragCompare', { fresnel: fixed(model.fresnelCoefficient(k, wl), 3, decimal), n }) });
  } else if (kind === 'einstein') {
    // Einstein's sum along each light: with the water, and against it.
    const sum = (water) => fixed(model.predictedOverC('relativistic', 1, water, k, wl), 6, decimal);
    blocks.push({ paragraph: text('sheet.einsteinWork', { w }) });
    blocks.push({ fill: text('sheet.einsteinWith'), value: answers ? sum(s.water / 100) : null });
    blocks.push({ fill: text('sheet.einsteinAgainst'), value: answers ? sum(-s.water / 100) : null });
    blocks.push({ paragraph: text('sheet.einsteinCompare',
      { fresnel: fixed(model.predictedOverC('fresnel', 1, s.water / 100, k, wl), 6, decimal) }) });
  } else if (kind === 'frame') {
    // Of two mirror-image tracks, the one that runs faster along its own light.
    const faster = (a, b) => (along(a) === null || along(b) === null ? text('pupil.none')
      : String(along(a) > along(b) ? a : b));
    blocks.push({ paragraph: text('sheet.frameWork') });
    blocks.push({ fill: text('sheet.frameAgainst'), value: answers ? faster(1, 4) : null });
    blocks.push({ fill: text('sheet.frameWith'), value: answers ? faster(3, 2) : null });
  } else if (kind === 'still') {
    blocks.push({ paragraph: text('sheet.stillWork', { n }) });
    blocks.push({ fill: text('sheet.stillValue'), value: answers ? fixed(model.stillWaterOverC(k, wl), 6, decimal) : null });
  } else {
    const speeds = () => tracks.map(({ track }) => (along(track) === null ? text('pupil.none')
      : fixed(along(track), 6, decimal))).flatMap((speed, i) => (i === 0 ? [speed] : [', ', speed]));
    blocks.push({ paragraph: text('sheet.vacuumWork') });
    blocks.push({ fill: text('sheet.vacuumValue'), value: answers ? speeds() : null });
  }
  if (answers) {
    blocks.push({ heading: 3, text: text('sheet.useRows') });
    const notes = [];
    for (const { track } of tracks) {
      const row = rows[track];
      if (measured(row) === null) notes.push(text('sheet.ambiguousRow', { track }));
      else if (row.skips !== 0) notes.push(text('sheet.skipRow', { track, skips: row.skips }));
    }
    blocks.push({ list: notes.length > 0 ? notes : [text('sheet.allRows')], rowNotes: true });
  } else {
    blocks.push({ write: 1 });
  }
  return blocks;
}

// The answer to the question on the drag plot, for the scene's molecules
// and n at Frame Speed 0.
function plotAnswer(s, model, decimal) {
  if (vacuum(s)) return text('answer.plot.vacuum');
  if (s.relativistic) return text('answer.plot.relativistic');
  const leaves = model.galileanDeparture(s.thousandths, s.wavelength ?? 0);
  return leaves === null ? text('answer.plot.close', { n: decimal(s.n) })
    : text('answer.plot.leave', { n: decimal(s.n), percent: Math.round(100 * leaves) });
}

// The question on the historical numbers: Michelson and Morley's drag
// coefficient in real water, with Fresnel's there.
function historyValues(model, decimal) {
  const drag = model.historical().find((m) => m.quantity === 'drag_coefficient');
  const real = model.realWaterThousandths();
  return { k: decimal(drag.value.text), error: decimal(drag.uncertainty.text), n: decimal(String(real / 1000)),
    fresnel: fixed(model.fresnelCoefficient(real, 0), 3, decimal) };
}

// The worksheet of the scene { molecules, frame, water, thousandths, n
// (its text), relativistic }, or with the measured `rows` (by track,
// measureWater's rows) its answer key.
export function worksheet(s, rows, model, decimal) {
  const kind = sheetKind(s);
  const tracks = tracksOf(model);
  const values = { water: s.water, frame: s.frame, n: decimal(s.n) };
  const ask = (key, room, answer) => ({ text: text(key, values), room,
    answer: rows === null ? null : answer ?? text(key.replace(/^sheet\./, 'answer.'), values) });
  const history = historyValues(model, decimal);
  const blocks = [
    { heading: 2, text: text('sheet.predict') },
    { paragraph: text('sheet.predictNote'), note: true },
    { questions: [ask(`sheet.${kind}.p1`, 2), ask(`sheet.${kind}.p2`, 2)], start: 1 },
    { heading: 2, text: text('sheet.observe') },
    { paragraph: text('sheet.observeNote'), note: true },
    readings(tracks, rows, decimal),
  ];
  if (rows !== null) {
    blocks.push({ paragraph: text('sheet.measuredBy'), note: true });
    blocks.push({ heading: 3, text: text('sheet.compare') }, predictions(tracks, kind, rows, decimal));
  }
  blocks.push(...workOut(s, kind, tracks, rows, model, decimal));
  blocks.push({ heading: 2, text: text('sheet.explain') },
    { questions: [ask(`sheet.${kind}.e1`, 2), ask(`sheet.${kind}.e2`, 2)], start: 3 });
  blocks.push({ heading: 2, text: text('sheet.more') }, { questions: [
    { text: text('sheet.plot'), room: 1, answer: rows === null ? null : plotAnswer(s, model, decimal) },
    { text: text('sheet.history', history), room: 2, answer: rows === null ? null : text('answer.history', history) },
  ], start: 5 });
  blocks.push(...fringeQuestion(rows !== null, model, decimal));
  return blocks;
}

// Fizeau's own apparatus and the fringes' formula, for every scene: a
// question of its own, with the shifts the module gives for his numbers in
// the answer key (`answers`). None where the module has no measurement layer.
function fringeQuestion(answers, model, decimal) {
  if (!model.canMeasure()) return [];
  const fizeau = model.apparatus()[0];
  const shifts = model.fringeShifts(fizeau.tubeLength, fizeau.waterSpeed, fizeau.wavelength, null);
  const values = { length: decimal(String(fizeau.tubeLength)), speed: decimal(String(fizeau.waterSpeed)),
    wavelength: fizeau.wavelength, n: decimal(shifts.n.text), observed: decimal(fizeau.observed.text) };
  const answer = answers ? text('sheet.fringesAnswer', { full: decimal(shifts.fullDrag.reversal.text),
    k: decimal(shifts.fresnel.k.text), fresnel: decimal(shifts.fresnel.reversal.text),
    observed: values.observed, ownFresnel: decimal(fizeau.fresnel.text), ownFull: decimal(fizeau.fullDrag.text),
    lorentzK: decimal(shifts.lorentz.k.text), lorentz: decimal(shifts.lorentz.reversal.text) }) : null;
  return [{ heading: 2, text: text('sheet.fringesHeading') }, { paragraph: text('sheet.fringesFormula'), html: true },
    { questions: [{ text: text('sheet.fringesQuestion', values), room: 1, answer }], start: 7 }];
}

// The teacher notes.
export function notes() {
  const plan = [['0\u20135', 1], ['5\u201320', 2], ['20\u201330', 3], ['30\u201338', 4], ['38\u201345', 5]]
    .map(([minutes, i]) => [minutes, text(`notes.plan${i}`), text(`notes.plan${i}How`)]);
  return [
    { heading: 2, text: text('notes.plan') },
    { table: { head: ['notes.minutes', 'notes.what', 'notes.how'].map((key) => text(key)), rows: plan, plan: true } },
    { heading: 2, text: text('notes.controls') },
    { paragraph: text('notes.controlsText'), html: true },
    { paragraph: text('notes.columnsText'), html: true },
    { heading: 2, text: text('notes.skips') },
    { paragraph: text('notes.skipsText') },
    { heading: 2, text: text('notes.frame') },
    { paragraph: text('notes.frameText') },
    { heading: 2, text: text('notes.misconceptions') },
    { modelNote: true },
    { list: [1, 2, 3, 4].map((i) => text(`notes.mis${i}`)), html: true },
    { heading: 2, text: text('notes.physics') },
    { paragraph: text('notes.physicsText') },
    { heading: 2, text: text('notes.exam') },
    { paragraph: text('notes.examQuestion') },
    { paragraph: text('notes.examMarks'), answer: true },
  ];
}
