// For every pupil: the polite live region that says in words what a pause,
// a step or a setting changed (never once per frame, and again in another
// language). The keyboard shortcuts are shortcuts.js's.
import { onLanguage, t } from './strings.js';

const $ = (id) => document.getElementById(id);

let said = null; // the [key, values] sentences of the message shown

// A message of one or more [key, values] sentences (none: silence), said
// once and kept while it is true.
export function say(...sentences) {
  said = sentences;
  $('message').textContent = sentences.map(([key, values]) => t(key, values)).join(' ');
}

// Whether the page has said anything yet.
export const saying = () => said !== null;

onLanguage(() => {
  if (said !== null) {
    say(...said);
  }
});
