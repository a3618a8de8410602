// The files the page hands to the browser's downloads, and their names: a
// scene's (fizeau-m4-f0-w40 and what follows) and a measurement's.
import { say } from './access.js';

// Hands a file to the browser's downloads.
export function download(blob, name) {
  const url = URL.createObjectURL(blob);
  const anchor = document.createElement('a');
  anchor.href = url;
  anchor.download = name;
  document.body.appendChild(anchor);
  anchor.click();
  anchor.remove();
  setTimeout(() => URL.revokeObjectURL(url), 60000);
}

// `canvas` as a PNG file `name`, said by the sentence [key, values] once it is handed over.
export function savePng(canvas, name, sentence) {
  canvas.toBlob((blob) => {
    download(blob, name);
    say(sentence);
  }, 'image/png');
}

// The name of a scene's files: fizeau-m4-f0-w40 and what follows.
export function sceneName(molecules, frameSpeed, water) {
  return 'fizeau-m' + molecules + '-f' + frameSpeed + '-w' + water;
}

// The name of a measurement's files, without their ending: its scene or
// the whole list, another n (or a wavelength) or kind of molecule than the
// window's, and the window's step where it is not the page's skip-free one.
export function measurementName(settings) {
  const index = settings.wavelength ? '-' + settings.wavelength + 'nm' : settings.windowsN ? '' : '-n' + settings.n;
  const options = index + (settings.relativistic !== 0 ? '-relativistic' : '') +
    (settings.dispersive ? '-dispersive' : '') + (settings.skipFree === 0 ? '-window-model' : '');
  return settings.all
    ? 'fizeau-m' + settings.molecules + '-f' + settings.frameSpeed + options + '-all-water-speeds'
    : sceneName(settings.molecules, settings.frameSpeed, settings.waterSpeeds[0]) + options;
}
