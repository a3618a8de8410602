// The fields of the inputs, one per input of the module's list, each the
// element whose id is the input's name. The module holds each field's text
// and reads it by the window's rule; the page only passes on what the
// person does (typing, pasting, arrow keys and buttons, leaving the field,
// ticking a box) and shows the module's text and value. A checkbox (the
// molecules' kind) is a field whose text is "1" or "0". What the fields
// hold goes into the page's state as its scene, after every change. The
// wavelength's field may stand empty (no wavelength); with a wavelength the
// refractive index field shows real water's n there and cannot be edited,
// and dispersive molecules may be ticked.
import { say } from './access.js';
import * as model from './model.js';
import * as playback from './playback.js';
import * as state from './state.js';
import { decimal, onLanguage, t } from './strings.js';

const $ = (id) => document.getElementById(id);

// The strings key of an input's label: its name in camel case (frame-speed: frameSpeed).
const labelKey = (input) => input.name.replace(/-(\w)/g, (whole, letter) => letter.toUpperCase());
const isBox = (input) => $(input.name).type === 'checkbox';
// A field whose text may hold decimals (its value then in thousandths).
const isDecimal = (input) => $(input.name).inputMode === 'decimal';

// The value of the input named `name` as the module reads its field (0 when the page has none).
function valueOf(name) {
  const input = model.inputs.find((each) => each.name === name);
  return input === undefined ? 0 : model.field(name).value;
}

// Materials to pick for the refractive index: [strings key of the name, n
// in thousandths, the wavelength in nm that n is for (null: any)]. The
// values at the yellow sodium line (589 nm) or the helium d line (587.6 nm)
// that handbooks give; water at 20 degrees Celsius.
const MATERIALS = [
  ['material.vacuum', 1000, null],
  ['material.ice', 1309, 589],
  ['material.water', 1333, 589],
  ['material.ethanol', 1361, 589],
  ['material.acrylic', 1491, 589],
  ['material.glass', 1500, null],
  ['material.crownGlass', 1517, 587.6],
  ['material.flintGlass', 1620, 587.6],
  ['material.sapphire', 1768, 589],
  ['material.diamond', 2417, 589],
];
const indexInput = () => model.inputs.find((input) => input.name === 'refractive-index');

// The list's texts: each material with its n and wavelength, first what to do.
function nameMaterials() {
  const list = $('material');
  const chosen = list.value;
  list.textContent = '';
  list.append(new Option(t('material.pick'), ''));
  for (const [key, thousandths, nm] of MATERIALS) {
    const n = decimal(String(thousandths / 1000));
    const text = nm === null ? t('material.any', { material: t(key), n })
      : t('material.at', { material: t(key), n, nm: decimal(String(nm)) });
    list.append(new Option(text, String(thousandths)));
  }
  list.value = chosen;
}

// The material whose n the field holds, or none.
function showMaterial() {
  const input = indexInput();
  const value = input === undefined ? null : String(model.field(input.name).value);
  $('material').value = MATERIALS.some(([, thousandths]) => String(thousandths) === value) ? value : '';
}

function wireMaterials() {
  const input = indexInput();
  if (input === undefined) {
    $('material').hidden = true;
    return;
  }
  $('material').addEventListener('change', () => {
    if ($('material').value === '') return;
    const text = String(Number($('material').value) / 1000);
    afterChange(model.editField(input.name, text), input);
  });
}

// The fields show the module's texts (a clamp may have changed any of them).
export function sync() {
  const wavelength = valueOf('wavelength');
  for (const input of model.inputs) {
    const field = $(input.name);
    const held = model.field(input.name);
    if (isBox(input)) {
      field.checked = held.value !== 0;
      continue;
    }
    // With a wavelength: real water's n there, which the field does not set.
    const water = input.name === 'refractive-index' && wavelength !== 0;
    field.readOnly = water;
    const text = water ? model.water(wavelength).n.text : held.text;
    if (field.value !== text) {
      field.value = text;
    }
    const value = water ? text : held.valueText;
    if (value === '') {
      // No value (an empty wavelength): none, in words.
      field.removeAttribute('aria-valuenow');
      field.setAttribute('aria-valuetext', t(labelKey(input) + 'Empty'));
    } else {
      field.setAttribute('aria-valuenow', value);
      field.setAttribute('aria-valuetext', text);
    }
    // A text that is not the value's own (letters, "12.5", nothing) says which value counts.
    const note = $(input.name + '-uses');
    // (Water's n at a wavelength is the module's, not the field's text.)
    note.hidden = water || held.showsValue;
    note.textContent = note.hidden ? '' : t('modelUses', { value: decimal(held.valueText) });
  }
  // With relativistic molecules Frame Speed changes nothing, and the page says so beside it.
  const kind = model.inputs.find((input) => input.name === 'relativistic');
  $('frame-speed-relativistic').hidden = kind === undefined || model.field(kind.name).value === 0;
  // With the window's step, photons can skip, and the page says what a skip is.
  const step = model.inputs.find((input) => input.name === 'skip-free');
  $('skip-free-note').hidden = step === undefined || model.field(step.name).value !== 0;
  showMaterial();
  showLight(wavelength);
  publish();
}

// Beside the wavelength: real water's n there with Fresnel's and Lorentz's
// coefficients; the refractive index says whose n it shows; dispersive
// molecules wait for a wavelength, and say so.
function showLight(wavelength) {
  if ($('wavelength') === null) return;
  const water = $('wavelength-water');
  water.hidden = wavelength === 0;
  const note = $('refractive-index-water');
  note.hidden = wavelength === 0;
  if (wavelength !== 0) {
    const light = model.water(wavelength);
    water.textContent = t('wavelengthWater', { n: decimal(light.n.text), fresnel: decimal(light.fresnel.text),
      lorentz: decimal(light.lorentz.text) });
    note.textContent = t('refractiveIndexWater', { wavelength });
  }
  const dispersive = $('dispersive');
  if (dispersive !== null && model.inputs.some((input) => input.name === 'dispersive')) {
    dispersive.disabled = wavelength === 0;
    $('dispersive-needs').hidden = wavelength !== 0;
  }
}

// The scene into the page's state when the fields' values or their texts changed.
function publish() {
  const scene = { values: {}, texts: {}, defaults: {} };
  for (const input of model.inputs) {
    const held = model.field(input.name);
    scene.values[input.name] = held.value;
    scene.texts[input.name] = held.valueText;
    scene.defaults[input.name] = input.initial;
  }
  const before = state.get().scene;
  if (before === null || JSON.stringify(before) !== JSON.stringify(scene)) {
    state.set({ scene });
  }
}

// What a restart after a change in `input` says.
function changeSentence(input) {
  const held = model.field(input.name);
  if (isBox(input)) {
    return [labelKey(input) + (held.value !== 0 ? 'On' : 'Off')];
  }
  if (held.valueText === '') {
    return [labelKey(input) + 'None'];
  }
  return ['fieldSet', { field: { key: labelKey(input) }, value: decimal(held.valueText) }];
}

// After a change in a field: the module has restarted the model and shown
// step 0 when the text changed.
function afterChange(restarted, input) {
  sync();
  if (restarted) {
    playback.restarted();
    say(changeSentence(input), playback.stateSentence());
  }
}

// The steps of a decimal field's large step (0.01 for the refractive index).
const DECIMAL_LARGE_STEP = 10;

// Which characters typing may add, as in the window's spin edit: digits,
// signs and the decimal point; in a decimal field "." and "," both. A
// paste may bring anything.
const decimalPoint = (1.5).toLocaleString().charAt(1);
function isAllowedTyping(text, decimal) {
  for (const c of text) {
    if (!((c >= '0' && c <= '9') || c === '+' || c === '-' || c === decimalPoint || (decimal && (c === '.' || c === ',')))) {
      return false;
    }
  }
  return true;
}

function wireBox(input) {
  const box = $(input.name);
  box.addEventListener('change', () => {
    afterChange(model.editField(input.name, box.checked ? '1' : '0'), input);
  });
}

function wireField(input) {
  if (isBox(input)) {
    wireBox(input);
    return;
  }
  const field = $(input.name);
  const decimal = isDecimal(input);
  field.addEventListener('beforeinput', (event) => {
    if (event.inputType === 'insertText' && event.data && !isAllowedTyping(event.data, decimal)) {
      event.preventDefault();
    }
  });
  field.addEventListener('input', () => {
    afterChange(model.editField(input.name, field.value), input);
  });
  // A decimal field steps by 0.001, and by 0.01 with Page Up and Down or Shift.
  const large = (event) => (decimal && (event.shiftKey || String(event.key).startsWith('Page')) ? DECIMAL_LARGE_STEP : 1);
  field.addEventListener('keydown', (event) => {
    const steps = { ArrowUp: 1, PageUp: 1, ArrowDown: -1, PageDown: -1 }[event.key];
    if (steps !== undefined) {
      event.preventDefault();
      afterChange(model.stepField(input.name, steps * large(event)), input);
    } else if (event.key === 'Enter') {
      event.preventDefault(); // refused, as in the window
    }
  });
  field.addEventListener('blur', () => {
    // Only a move of the focus within the page counts, not leaving the window.
    if (document.hasFocus()) {
      afterChange(model.leaveField(input.name), input);
    }
  });
  for (const button of document.querySelectorAll('button[data-for="' + input.name + '"]')) {
    button.addEventListener('click', (event) => {
      afterChange(model.stepField(input.name, Number(button.dataset.steps) * large(event)), input);
    });
  }
}

// The address's texts go into the fields as typed before the start (which
// clamps them as the window's start does); then the fields are wired.
export function start(words) {
  for (const input of model.inputs) {
    if (words[input.name] !== null) {
      model.putFieldText(input.name, words[input.name]);
    }
  }
  model.start();
  nameMaterials();
  sync();
  model.inputs.forEach(wireField);
  wireMaterials();
  onLanguage(() => {
    nameMaterials();
    sync();
  });
}
