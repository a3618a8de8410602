// The page's start: the settings of the page itself (language, Present,
// shortcuts, offline use) work before and without the model; then
// the model is loaded, the address's scene put into the fields, and the
// controls wired. The line under the title says the loading, what the page
// made of the address, or why the model cannot run.
import * as address from './address.js';
import * as closeups from './closeups.js';
import * as fields from './fields.js';
import * as fringes from './fringes.js';
import * as measure from './measure.js';
import * as model from './model.js';
import * as offline from './offline.js';
import * as parts from './parts.js';
import * as playback from './playback.js';
import * as share from './share.js';
import * as sheets from './sheets.js';
import * as shortcuts from './shortcuts.js';
import { fail, own, showStatus } from './status.js';
import * as strings from './strings.js';
import * as takeaway from './takeaway.js';
import * as views from './views.js';
import * as zeeman from './zeeman.js';
import './explain.js';
import './tables.js';
import './testing.js';

const $ = (id) => document.getElementById(id);

async function start() {
  const words = address.words();
  own();
  parts.wire();
  strings.applyLanguage(strings.chooseLanguage(words.lang));
  strings.wireChooser();
  // In another site's frame (the address word embed): the views, their
  // close-ups and the control bar only, fitted into it as Present fits
  // them, without touching the pupil's own choice of Present.
  if (words.embed) {
    views.embed();
  }
  views.wireViewKind(words['view-kind']);
  views.wirePresent(words.embed ? true : words.present ?? words.large);
  shortcuts.wire();
  offline.start();
  // The explanation is open beside the views on a wide screen, one tap away on a phone.
  if (window.matchMedia('(max-width: 700px)').matches) {
    $('explain').open = false;
  }

  showStatus(['loading']);
  try {
    await model.load();
  } catch (error) {
    fail(['noWebAssembly', 'noModule'].includes(error.message) ? error.message : 'moduleFailed', { error });
    return;
  }
  const scene = address.words(); // now with the inputs' words
  fields.start(scene);
  const asked = address.frameAsked(scene.frame);
  showStatus(asked.note);
  closeups.start();
  takeaway.wire();
  share.wire();
  sheets.wire();
  for (const element of document.querySelectorAll('input, button, select')) {
    element.disabled = false;
  }
  fields.sync(); // (what waits for another setting)
  measure.wire();
  fringes.start();
  zeeman.start();
  parts.update(); // (the measurement's part is there only when the module measures)
  takeaway.follow();
  // Someone who asks for less motion gets a still first frame; Play starts it.
  const reduced = window.matchMedia && window.matchMedia('(prefers-reduced-motion: reduce)').matches;
  playback.start(asked.frame, scene.paused || reduced || scene.sheet !== null);
  sheets.start(scene.sheet);
}

start().catch((error) => fail('moduleFailed', { error }));
