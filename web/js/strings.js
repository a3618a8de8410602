// The page's texts and languages. Every text is a key into the strings of
// one language (strings/LANG.js, one file per language, which the build
// joins into strings.js); the languages are those files, English first (the
// reference) and the others by their codes. The page's elements name their
// texts by key (data-text, data-html for the lesson's texts with their
// markup, data-label for a name, data-group for a list's group); the parts
// of the page that put texts together say them again on a change of
// language through onLanguage (a subscription to the state's language).
import * as state from './state.js';

const STRINGS = self.FIZEAU_STRINGS || {};
export const LANGUAGES = ['en', ...Object.keys(STRINGS).filter((code) => code !== 'en').sort()];
const LANGUAGE_KEY = 'fizeau-lang';
const $ = (id) => document.getElementById(id);

let language = 'en';

// The text `key` in the page's language with {name}s filled from `values`.
// A value { key } is itself a text of the page, in the same language;
// anything else (an Error too) reads as its own text.
export function t(key, values) {
  const table = STRINGS[language] || {};
  let text = table[key] ?? (STRINGS.en || {})[key] ?? key;
  if (values) {
    text = text.replace(/\{(\w+)\}/g, (whole, name) => {
      const value = values[name];
      if (value === undefined) {
        return whole;
      }
      return value !== null && typeof value === 'object' && typeof value.key === 'string' ? t(value.key) : String(value);
    });
  }
  return text;
}

// A number's text ("0.437", "-1.5") with the language's decimal mark.
export function decimal(text) {
  return String(text).replace('.', t('decimalMark'));
}

// A number rounded to `decimals` in the language's way (never "-0.0").
export function fixed(value, decimals) {
  const text = value.toFixed(decimals);
  return decimal(Number(text) === 0 ? (0).toFixed(decimals) : text);
}

// The page's language ('en' until one is chosen).
export const currentLanguage = () => language;

// A setting kept across visits; storage may be refused (a private window,
// a page from a file), and then the page only forgets.
export function readStored(key) {
  try {
    return localStorage.getItem(key);
  } catch (error) {
    return null;
  }
}

export function store(key, value) {
  try {
    localStorage.setItem(key, value);
  } catch (error) {
    // See readStored.
  }
}

// The language asked for: the address's, then the page's last choice, then the browser's.
export function chooseLanguage(asked) {
  const wanted = [String(asked || '').toLowerCase(), readStored(LANGUAGE_KEY)];
  for (const preferred of navigator.languages || [navigator.language || '']) {
    wanted.push(String(preferred).toLowerCase().split('-')[0]);
  }
  return wanted.find((code) => LANGUAGES.includes(code)) || 'en';
}

// The Language list: each language in its own words.
function fillChooser() {
  const chooser = $('lang');
  if (chooser.options.length !== LANGUAGES.length) {
    chooser.textContent = '';
    for (const code of LANGUAGES) {
      const option = document.createElement('option');
      option.value = code;
      option.lang = code;
      option.textContent = STRINGS[code].languageName;
      chooser.append(option);
    }
  }
  chooser.value = language;
}

// The note's arrow, which points at Frame Speed, set apart so that it is
// drawn as the arrows of the words around the views are.
function markPointer(note) {
  const text = note.textContent;
  const at = text.lastIndexOf('\u2192');
  if (at < 0) {
    return;
  }
  const pointer = document.createElement('span');
  pointer.className = 'pointer';
  pointer.textContent = text.slice(at);
  note.textContent = text.slice(0, at);
  note.append(pointer);
}

// Puts every text of the page into `code`'s language.
export function applyLanguage(code) {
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
  markPointer($('percent-note'));
  for (const element of document.querySelectorAll('[data-label]')) {
    element.setAttribute('aria-label', t(element.dataset.label));
  }
  for (const group of document.querySelectorAll('optgroup[data-group]')) {
    group.label = t(group.dataset.group);
  }
  document.title = t('title');
  fillChooser();
  state.set({ language });
}

// The chooser: a choice is kept for the next visit.
export function wireChooser() {
  $('lang').addEventListener('change', () => {
    store(LANGUAGE_KEY, $('lang').value);
    applyLanguage($('lang').value);
  });
}

// `listener` runs after every change of language, to say its texts again.
export const onLanguage = (listener) => state.subscribe(['language'], listener);
