// The page's strings files, read in node as the page reads them, and the
// check that a text shown by the page is one of its language's strings.
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import vm from 'node:vm';
import { fileURLToPath } from 'node:url';

const webDir = fileURLToPath(new URL('../../web', import.meta.url));
export const LANGUAGES = ['en', 'de', 'fr'];

// { en: {...}, de: {...}, fr: {...} } from web/strings/*.js.
export function readStrings() {
  const context = { self: {} };
  vm.createContext(context);
  for (const language of LANGUAGES) {
    vm.runInContext(readFileSync(join(webDir, 'strings', `${language}.js`), 'utf8'), context);
  }
  return context.self.FIZEAU_STRINGS;
}

// Spaces of any kind collapsed to one, as a reader sees them.
export function squeeze(text) {
  return text.replace(/\s+/gu, ' ').trim();
}

// A regular expression that matches a text made of one or more strings of
// one language, one after the other, with any text where a {name} is filled in.
export function stringsPattern(table) {
  const one = Object.values(table).map((text) => {
    const parts = squeeze(text).split(/\{\w+\}/u).map((part) => part.replace(/[.*+?^${}()|[\]\\]/gu, '\\$&'));
    return parts.join('.+?');
  }).join('|');
  return new RegExp(`^(?:${one})(?: (?:${one}))*$`, 'u');
}

// Runs in the page: every text a reader meets (text on the screen, names
// and descriptions of controls, the title), but not what the fields hold,
// the numbers of the readouts, or texts without two letters in a row.
// The lesson's close-ups, explanation and measurement keep their texts in
// the page's own hidden list (#texts), in English only so far: left out here.
export const ENGLISH_ONLY = '#explain, #measure-panel, #texts, .view-words, .closeup-bar, canvas.closeup';

export function pageTexts(englishOnly) {
  const texts = new Set([document.title]);
  const walker = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT);
  for (let node = walker.nextNode(); node; node = walker.nextNode()) {
    const parent = node.parentElement;
    if (parent.closest('script, style, noscript, #link-text') || parent.closest('[hidden]') ||
        parent.closest(englishOnly)) {
      continue;
    }
    texts.add(node.textContent);
  }
  for (const element of document.querySelectorAll('[aria-label], [title], [alt], [placeholder]')) {
    if (element.closest(englishOnly)) continue;
    for (const name of ['aria-label', 'title', 'alt', 'placeholder']) {
      if (element.hasAttribute(name)) texts.add(element.getAttribute(name));
    }
  }
  return Array.from(texts).map((text) => text.replace(/\s+/gu, ' ').trim()).filter((text) => /\p{L}\p{L}/u.test(text));
}
