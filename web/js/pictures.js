// The pictures of the step shown: "Save picture" (both views as one PNG,
// pixel for pixel fizeau-trace's snapshot) and "Save labelled picture" (the
// same under the header strip of fizeau-trace --labels, in the page's
// language), which the sheets show too.
import { say } from './access.js';
import { savePng, sceneName } from './downloads.js';
import * as model from './model.js';
import * as state from './state.js';
import { decimal, t } from './strings.js';
import * as views from './views.js';

// Both views as one canvas, the upper on top, as fizeau-trace --snapshot
// composes them (white where a view is narrower), from the views' own
// pixels also where the screen shows them reduced; null before any step is shown.
export function scenePicture() {
  const upper = views.picture(1);
  const lower = views.picture(2);
  if (upper === null || lower === null || model.shownFrame() < 0) {
    return null;
  }
  const canvas = document.createElement('canvas');
  canvas.width = Math.max(upper.width, lower.width);
  canvas.height = upper.height + lower.height;
  const context = canvas.getContext('2d');
  context.fillStyle = '#fff';
  context.fillRect(0, 0, canvas.width, canvas.height);
  context.putImageData(upper, 0, 0);
  context.putImageData(lower, 0, upper.height);
  return canvas;
}

// The strip's texts in the page's language: each the string of its key,
// with the module's values (decimals in the language's style).
function stripWords(text) {
  const values = {};
  for (const [name, value] of Object.entries(text.values)) {
    values[name] = decimal(value);
  }
  return t(text.key, values);
}

// The views under their header strip, as fizeau-trace --labels draws them
// (each text shrunk a pixel at a time until it fits its width, as there);
// null before any step is shown.
export function labelledPicture() {
  const pictured = scenePicture();
  if (pictured === null) {
    return null;
  }
  const strip = model.labelStrip(pictured.width);
  const canvas = document.createElement('canvas');
  canvas.width = strip.width;
  canvas.height = strip.height + pictured.height;
  const g = canvas.getContext('2d');
  g.fillStyle = '#fff';
  g.fillRect(0, 0, canvas.width, canvas.height);
  for (const rule of strip.rules) {
    g.fillStyle = rule.colour;
    g.fillRect(rule.left, rule.top, rule.right - rule.left, 1);
  }
  g.fillStyle = '#000';
  g.textBaseline = 'alphabetic';
  for (const text of strip.texts) {
    const words = stripWords(text);
    let size = text.size;
    const font = () => (text.bold ? 'bold ' : '') + size + 'px "' + strip.family + '", sans-serif';
    g.font = font();
    while (g.measureText(words).width > text.width && size > strip.smallest) {
      size -= 1;
      g.font = font();
    }
    const width = g.measureText(words).width;
    g.fillText(words, text.right ? text.x - width : text.x, text.baseline);
  }
  g.drawImage(pictured, 0, strip.height);
  return canvas;
}

// The step shown as a PNG named by the scene, the step and `ending`, and
// said by the string `said`; `canvas` null: no step is shown yet.
function saveStep(canvas, ending, said) {
  if (canvas === null) {
    say(['pictureNone']);
    return;
  }
  const frame = model.shownFrame();
  const inputs = state.get().scene.values;
  const name = sceneName(inputs.molecules, inputs['frame-speed'], inputs['water-speed']) + '-step' + frame + ending;
  savePng(canvas, name, [said, { step: frame, file: name }]);
}

export const savePicture = () => saveStep(scenePicture(), '.png', 'pictureSaved');
export const saveLabelled = () => saveStep(labelledPicture(), '-labelled.png', 'teach.labelledSaved');
