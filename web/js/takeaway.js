// What a pupil takes away: "Save picture" (both views as one PNG, pixel for
// pixel fizeau-trace's snapshot), "Link to this scene" (the scene's address,
// copied), and the files' names and download that the measurement's CSV
// shares.
(function (Fizeau) {
  'use strict';

  const model = Fizeau.model;
  const say = (...sentences) => Fizeau.access.say(...sentences);
  const $ = (id) => document.getElementById(id);

  // Hands a file to the browser's downloads.
  function download(blob, name) {
    const url = URL.createObjectURL(blob);
    const anchor = document.createElement('a');
    anchor.href = url;
    anchor.download = name;
    document.body.appendChild(anchor);
    anchor.click();
    anchor.remove();
    setTimeout(() => URL.revokeObjectURL(url), 60000);
  }

  // The name of a scene's files: fizeau-m4-f0-w40 and what follows.
  function sceneName(molecules, frameSpeed, water) {
    return 'fizeau-m' + molecules + '-f' + frameSpeed + '-w' + water;
  }

  // Both views as one PNG, the upper on top, as fizeau-trace --snapshot writes them.
  function savePicture() {
    // The views' own pixels, also where the screen shows them reduced.
    const upper = Fizeau.views.picture(1);
    const lower = Fizeau.views.picture(2);
    const frame = model.shownFrame();
    if (upper === null || lower === null || frame < 0) {
      say(['pictureNone']);
      return;
    }
    const canvas = document.createElement('canvas');
    canvas.width = Math.max(upper.width, lower.width);
    canvas.height = upper.height + lower.height;
    const context = canvas.getContext('2d');
    context.fillStyle = '#fff';
    context.fillRect(0, 0, canvas.width, canvas.height);
    context.putImageData(upper, 0, 0);
    context.putImageData(lower, 0, upper.height);
    const inputs = Fizeau.fields.values();
    const name = sceneName(inputs.molecules, inputs['frame-speed'], inputs['water-speed']) + '-step' + frame + '.png';
    canvas.toBlob((blob) => {
      download(blob, name);
      say(['pictureSaved', { step: frame, file: name }]);
    }, 'image/png');
  }

  // The scene's address into the address bar, a field beside the button and the clipboard.
  async function copyLink() {
    const address = Fizeau.address.sceneAddress(true);
    try {
      history.replaceState(null, '', address);
    } catch (error) {
      // Some browsers refuse this for pages opened from a file; the link still works.
    }
    const field = $('link-text');
    field.value = address;
    field.hidden = false;
    let copied = false;
    try {
      await navigator.clipboard.writeText(address);
      copied = true;
    } catch (error) {
      field.focus();
      field.select();
      try {
        copied = document.execCommand('copy');
      } catch (ignored) {
        copied = false;
      }
    }
    // A file address names this computer's folder: nobody else can open it.
    say([copied ? 'linkCopied' : 'linkCopy'], ...(location.protocol === 'file:' ? [['linkLocal']] : []));
  }

  function wire() {
    $('save-picture').addEventListener('click', savePicture);
    $('link').addEventListener('click', copyLink);
  }

  Fizeau.takeaway = { wire, download, sceneName };
})(self.Fizeau = self.Fizeau || {});
