// Sharing the scene: "Link to this scene" (the scene's address, copied),
// its QR code and the embed code for another site's page. The QR and embed
// codes follow the page's state, as the address bar does.
import { say } from './access.js';
import { sceneAddress } from './address.js';
import * as state from './state.js';
import { onLanguage, t } from './strings.js';

const $ = (id) => document.getElementById(id);

// The embed's frame: 16:9, the size a slide or a course page gives it.
const EMBED_WIDTH = 960;
const EMBED_HEIGHT = 540;
// Pixels per QR module of the picture (shown scaled, crisp).
const QR_CELL = 8;

// The scene's address (with the step shown) into a field beside the button and the clipboard.
async function copyLink() {
  const address = sceneAddress(true);
  const field = $('link-text');
  field.value = address;
  field.hidden = false;
  const copied = await copyText(field, address);
  // A file address names this computer's folder: nobody else can open it.
  say([copied ? 'linkCopied' : 'linkCopy'], ...(location.protocol === 'file:' ? [['linkLocal']] : []));
}

// Copies `text` to the clipboard, else selects it in `element` and asks
// the browser to copy the selection; returns whether it was copied.
async function copyText(element, text) {
  try {
    await navigator.clipboard.writeText(text);
    return true;
  } catch (error) {
    element.focus();
    if (typeof element.select === 'function') {
      element.select();
    } else {
      window.getSelection().selectAllChildren(element);
    }
    try {
      return document.execCommand('copy');
    } catch (ignored) {
      return false;
    }
  }
}

// A QR code of `text` (qrcode-generator, vendored in vendor/) as a canvas
// of `cell` pixels per module with the standard quiet zone of four.
export function qrCanvas(text, cell = QR_CELL) {
  const code = qrcode(0, 'M');
  code.addData(text, 'Byte');
  code.make();
  const count = code.getModuleCount();
  const canvas = document.createElement('canvas');
  canvas.width = canvas.height = (count + 8) * cell;
  const g = canvas.getContext('2d');
  g.fillStyle = '#fff';
  g.fillRect(0, 0, canvas.width, canvas.height);
  g.fillStyle = '#000';
  for (let row = 0; row < count; row++) {
    for (let column = 0; column < count; column++) {
      if (code.isDark(row, column)) {
        g.fillRect((column + 4) * cell, (row + 4) * cell, cell, cell);
      }
    }
  }
  return canvas;
}

// The address the QR code and the embed give: the scene as the address
// bar names it (with the step while paused), without the page's own words.
export function shareAddress(s = state.get()) {
  return sceneAddress(!s.playing, s);
}

// The embed code: the scene's address with the word that shows only the
// views, close-ups and controls, in a frame titled in the page's language.
function embedCode(address) {
  const title = t('teach.embedTitle').replace(/&/g, '&amp;').replace(/"/g, '&quot;');
  return '<iframe src="' + (address + '&embed').replace(/&/g, '&amp;') + '" width="' + EMBED_WIDTH + '" height="' +
    EMBED_HEIGHT + '" title="' + title + '" style="border:0" allow="fullscreen"></iframe>';
}

let shared = null; // the address and embed code the codes show

// The QR code and the embed code of the scene as the state holds it.
function showShare(s) {
  const address = shareAddress(s);
  const code = embedCode(address);
  if (address + code === shared) {
    return;
  }
  shared = address + code;
  $('qr').src = qrCanvas(address).toDataURL('image/png');
  $('qr').dataset.address = address;
  $('embed-code').textContent = code;
  $('qr-local').hidden = location.protocol !== 'file:';
}

function copyEmbed() {
  copyText($('embed-code'), $('embed-code').textContent).then((copied) => {
    say([copied ? 'teach.embedCopied' : 'teach.embedCopy']);
  });
}

function showLargeQr() {
  $('qr-dialog-image').src = $('qr').src;
  $('qr-dialog').showModal();
}

// The QR codes' names, in the page's language, with or without the model.
onLanguage(() => {
  $('qr').alt = t('teach.qrAlt');
  $('qr-dialog-image').alt = t('teach.qrAlt');
});

// Once the model runs: the buttons, and the codes following the scene's
// address (its settings, the step while paused, the language, Present) and
// the embed code's title in the page's language.
export function wire() {
  $('link').addEventListener('click', copyLink);
  $('copy-embed').addEventListener('click', copyEmbed);
  $('qr-large').addEventListener('click', showLargeQr);
  state.subscribe(['scene', 'language', 'playing', 'seekTarget', 'shown', 'present'], showShare);
  showShare(state.get());
}
