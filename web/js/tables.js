// The page's tables on any width: a table whose columns do not fit its
// panel becomes a card per row of "heading: value" pairs that wrap (always
// on a phone), so that no table scrolls sideways. Each cell carries its
// column's heading for that, in the page's language, as data-heading
// (data-label names an element's accessible name by a string's key).
import { onLanguage } from './strings.js';

const tables = () => document.querySelectorAll('.table-scroll > table');

// Each body cell's column heading, for its card.
function label(table) {
  const headings = Array.from(table.tHead.rows[0].cells, (cell) => cell.textContent);
  for (const row of table.tBodies[0].rows) {
    for (const cell of row.cells) {
      cell.dataset.heading = headings[cell.cellIndex] ?? '';
    }
  }
}

// Cards where the table, laid out as a table, is wider than its panel
// (a table that is not shown keeps its form until it is).
export function fit(table) {
  label(table);
  if (table.closest('[hidden], details:not([open])') !== null) {
    return;
  }
  table.classList.remove('cards');
  table.tHead.classList.remove('visually-hidden');
  const cards = table.scrollWidth > table.parentElement.clientWidth + 0.5;
  table.classList.toggle('cards', cards);
  // The headings then stand beside each value; for screen readers they stay.
  table.tHead.classList.toggle('visually-hidden', cards);
}

export const fitAll = () => tables().forEach(fit);

// Fitted again when the page's width changes, a panel opens, or the texts change language.
function wire() {
  let width = 0;
  // At the next refresh, not in the observer's own turn: a table that
  // changes its form changes the size observed, which the browser would
  // report as a loop of resizes.
  new ResizeObserver(() => requestAnimationFrame(() => {
    const now = document.querySelector('main').clientWidth;
    if (now !== width) {
      width = now;
      fitAll();
    }
  })).observe(document.querySelector('main'));
  document.getElementById('explain').addEventListener('toggle', fitAll);
  onLanguage(fitAll);
}

wire();
