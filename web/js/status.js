// The line under the title: the loading, what the page made of the
// address, or why the model cannot run (or stopped), said again in another
// language.
import { fitSoon } from './layout.js';
import { onLanguage, t } from './strings.js';

const $ = (id) => document.getElementById(id);

let shown = null; // the [key, values] under the title, or null

// Shows the sentence [key, values] under the title (null: none).
export function showStatus(sentence) {
  shown = sentence;
  $('status').hidden = sentence === null;
  $('status').textContent = sentence === null ? '' : t(...sentence);
  fitSoon(); // the line stands above the views
}

// The model cannot run (or stopped): said under the title, as an alert,
// and every control of the scene disabled; the page's own settings stay.
export function fail(key, values) {
  showStatus([key, values]);
  $('status').className = 'problem';
  $('status').setAttribute('role', 'alert');
  for (const element of document.querySelectorAll('input, button, select')) {
    if (!element.closest('[data-label="settings"], dialog, #update')) {
      element.disabled = true;
    }
  }
}

// From the page's start on, the status line's text is the page's (its
// markup's says that scripts did not run), said again in another language.
export function own() {
  delete $('status').dataset.text;
  onLanguage(() => showStatus(shown));
}
