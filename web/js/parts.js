// The parts' menu (page-parts) under the control bar: a link to each part
// marked data-part (the strings key of its name), in the page's order, that
// jumps there and puts the keyboard's focus on it (opening the explanation
// where it is closed). A new part of the page is one attribute in the markup
// (data-part="parts.fringes") and its name in the strings.
import { onLanguage, t } from './strings.js';

const $ = (id) => document.getElementById(id);

// Where the focus goes in a part: the part itself, or a closed-up part's summary.
const focusOf = (part) => (part.matches('details') ? part.querySelector('summary') : part);

function jump(part) {
  if (part.matches('details')) part.open = true;
  part.scrollIntoView({ block: 'start' });
  focusOf(part).focus({ preventScroll: true });
}

// Each link named in the page's language, and shown while its part is.
export function update() {
  for (const link of $('page-parts').querySelectorAll('a')) {
    const part = $(link.hash.slice(1));
    link.textContent = t(part.dataset.part);
    link.parentElement.hidden = part.hidden;
  }
}

export function wire() {
  const list = $('page-parts').querySelector('ul');
  for (const part of document.querySelectorAll('[data-part]')) {
    const link = document.createElement('a');
    link.href = '#' + part.id;
    link.addEventListener('click', (event) => {
      event.preventDefault();
      jump(part);
    });
    const item = document.createElement('li');
    item.append(link);
    list.append(item);
  }
  // The page's other links to a part (For teachers' link to the measurement).
  for (const link of document.querySelectorAll('a.jump')) {
    link.addEventListener('click', (event) => {
      event.preventDefault();
      jump($(link.hash.slice(1)));
    });
  }
  update();
  onLanguage(update);
}
