// The page's strings files, read in node as the page reads them, and the
// check that a text shown by the page is one of its language's strings.
import { readdirSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import vm from 'node:vm';
import { fileURLToPath } from 'node:url';

export const stringsDir = fileURLToPath(new URL('../../web/strings', import.meta.url));
// The languages: one strings file each, English (the reference) first.
export const LANGUAGES = readdirSync(stringsDir).filter((file) => file.endsWith('.js')).map((file) => file.slice(0, -3))
  .sort((a, b) => (a === 'en' ? -1 : b === 'en' ? 1 : a.localeCompare(b)));

// { en: {...}, de: {...}, ... } from web/strings/*.js.
export function readStrings() {
  const context = { self: {} };
  vm.createContext(context);
  for (const language of LANGUAGES) {
    vm.runInContext(readFileSync(join(stringsDir, `${language}.js`), 'utf8'), context);
  }
  return context.self.FIZEAU_STRINGS;
}

// Spaces of any kind collapsed to one, as a reader sees them.
export function squeeze(text) {
  return text.replace(/\s+/gu, ' ').trim();
}

// A string's text as a reader sees it: without the markup some of the
// lesson's strings carry (<em>, <var>, ...).
export function plainText(text) {
  return text.replace(/<[^>]*>/gu, '');
}

// The markup of a string: its tags, sorted, so that a translation can be
// checked to keep every tag of the English text.
export function markupOf(text) {
  return (text.match(/<[^>]*>/gu) ?? []).sort();
}

// The {names} the page fills in with a text (a label, a sentence, a file's
// name, an error, what the address holds, who measured, a material's name); every other {name}
// is filled in with a number (with the language's decimal mark).
const TEXT_VALUES = new Set(['asked', 'error', 'field', 'file', 'kind', 'material', 'scene', 'sheet', 'speed', 'view', 'who']);

// A regular expression that matches a text made of one or more strings of
// one language, one after the other, with a number where a {name} of a
// number is filled in, and any text where a {name} of a text is.
export function stringsPattern(table) {
  const one = Object.values(table).map((text) => squeeze(plainText(text)).split(/\{(\w+)\}/u).map((part, i) => {
    if (i % 2 === 1) return TEXT_VALUES.has(part) ? '.+?' : '-?[0-9][0-9.,]*';
    return part.replace(/[.*+?^${}()|[\]\\]/gu, '\\$&');
  }).join('')).join('|');
  return new RegExp(`^(?:${one})(?: (?:${one}))*$`, 'u');
}

// Runs in the page: every text a reader meets (text on the screen, names
// and descriptions of controls, the title), but not what the fields hold,
// the numbers of the readouts, addresses and code shown as they stand (the
// link's field, .verbatim), a cited work (quoted as published), or texts
// without two letters in a row, each
// as { text, lang } with the language its element is marked with (the
// Language list names each language in its own). A string with markup
// ([data-html]) or parts of its own ([data-text]) counts as one text, as
// the reader reads it.
export function pageTexts() {
  const texts = new Map([[document.title, document.documentElement.lang]]);
  const languageOf = (element) => element.closest('[lang]').lang;
  const walker = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT);
  for (let node = walker.nextNode(); node; node = walker.nextNode()) {
    const parent = node.parentElement;
    if (parent.closest('script, style, noscript, #link-text, .verbatim, cite') || parent.closest('[hidden]')) {
      continue;
    }
    texts.set(parent.closest('[data-html], [data-text]')?.textContent ?? node.textContent, languageOf(parent));
  }
  for (const element of document.querySelectorAll('[aria-label], [title], [alt], [placeholder]')) {
    for (const name of ['aria-label', 'title', 'alt', 'placeholder']) {
      if (element.hasAttribute(name)) texts.set(element.getAttribute(name), languageOf(element));
    }
  }
  return Array.from(texts, ([text, lang]) => ({ text: text.replace(/\s+/gu, ' ').trim(), lang }))
    .filter(({ text }) => /\p{L}\p{L}/u.test(text));
}
