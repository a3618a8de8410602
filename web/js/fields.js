// The fields of the inputs, one per input of the module's list, each the
// element whose id is the input's name. The module holds each field's text
// and reads it by the window's rule; the page only passes on what the
// person does (typing, pasting, arrow keys and buttons, leaving the field,
// ticking a box) and shows the module's text and value. A checkbox (the
// molecules' kind) is a field whose text is "1" or "0". What the fields
// hold goes into the page's state as its scene, after every change.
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

// The fields show the module's texts (a clamp may have changed any of them).
function sync() {
  for (const input of model.inputs) {
    const field = $(input.name);
    if (isBox(input)) {
      field.checked = model.fieldValue(input.index) !== 0;
      continue;
    }
    const text = model.fieldText(input.index);
    if (field.value !== text) {
      field.value = text;
    }
    const value = model.fieldValueText(input.index);
    field.setAttribute('aria-valuenow', value);
    field.setAttribute('aria-valuetext', text);
    // A text that is not the value's own (letters, "12.5", nothing) says which value counts.
    const note = $(input.name + '-uses');
    note.hidden = model.fieldShowsValue(input.index);
    note.textContent = note.hidden ? '' : t('modelUses', { value: decimal(value) });
  }
  // With relativistic molecules Frame Speed changes nothing, and the page says so beside it.
  const kind = model.inputs.find((input) => input.name === 'relativistic');
  $('frame-speed-relativistic').hidden = kind === undefined || model.fieldValue(kind.index) === 0;
  publish();
}

// The scene into the page's state when the fields' values or their texts changed.
function publish() {
  const scene = { values: {}, texts: {}, defaults: {} };
  for (const input of model.inputs) {
    scene.values[input.name] = model.fieldValue(input.index);
    scene.texts[input.name] = model.fieldValueText(input.index);
    scene.defaults[input.name] = model.fieldDefault(input.index);
  }
  const before = state.get().scene;
  if (before === null || JSON.stringify(before) !== JSON.stringify(scene)) {
    state.set({ scene });
  }
}

// What a restart after a change in `input` says.
function changeSentence(input) {
  if (isBox(input)) {
    return [model.fieldValue(input.index) !== 0 ? 'relativisticOn' : 'relativisticOff'];
  }
  return ['fieldSet', { field: { key: labelKey(input) }, value: decimal(model.fieldValueText(input.index)) }];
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
    afterChange(model.editField(input.index, box.checked ? '1' : '0'), input);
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
    afterChange(model.editField(input.index, field.value), input);
  });
  field.addEventListener('keydown', (event) => {
    const steps = { ArrowUp: 1, PageUp: 1, ArrowDown: -1, PageDown: -1 }[event.key];
    if (steps !== undefined) {
      event.preventDefault();
      afterChange(model.stepField(input.index, steps), input);
    } else if (event.key === 'Enter') {
      event.preventDefault(); // refused, as in the window
    }
  });
  field.addEventListener('blur', () => {
    // Only a move of the focus within the page counts, not leaving the window.
    if (document.hasFocus()) {
      afterChange(model.leaveField(input.index), input);
    }
  });
  for (const button of document.querySelectorAll('button[data-for="' + input.name + '"]')) {
    button.addEventListener('click', () => {
      afterChange(model.stepField(input.index, Number(button.dataset.steps)), input);
    });
  }
}

// The address's texts go into the fields as typed before the start (which
// clamps them as the window's start does); then the fields are wired.
export function start(words) {
  for (const input of model.inputs) {
    if (words[input.name] !== null) {
      model.putFieldText(input.index, words[input.name]);
    }
  }
  model.start();
  sync();
  model.inputs.forEach(wireField);
  onLanguage(sync);
}
