// What a pupil or teacher takes away: "Save picture" (both views as one PNG,
// pixel for pixel fizeau-trace's snapshot), "Save labelled picture" (the
// same under the header strip of fizeau-trace --labels, in the page's
// language), "Link to this scene" (the scene's address, copied) with its QR
// code and the embed code, the pupils' CSV, and the files' names and
// download that the measurement's CSV shares.
(function (Fizeau) {
  'use strict';

  const { t } = Fizeau.strings;
  const model = Fizeau.model;
  const say = (...sentences) => Fizeau.access.say(...sentences);
  const $ = (id) => document.getElementById(id);

  // The saved plot: a slide's 16:9 at 1280 x 720 pixels, texts of 20 pixels.
  const PLOT_WIDTH = 1280;
  const PLOT_HEIGHT = 720;
  const PLOT_TEXT = 20;
  // The embed's frame: 16:9, the size a slide or a course page gives it.
  const EMBED_WIDTH = 960;
  const EMBED_HEIGHT = 540;
  // Pixels per QR module of the picture (shown scaled, crisp).
  const QR_CELL = 8;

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

  function currentName() {
    const inputs = Fizeau.fields.values();
    return sceneName(inputs.molecules, inputs['frame-speed'], inputs['water-speed']);
  }

  // -- The pictures ----------------------------------------------------------

  // Both views as one canvas, the upper on top, as fizeau-trace --snapshot
  // composes them (white where a view is narrower), from the views' own
  // pixels also where the screen shows them reduced; null before any step is shown.
  function scenePicture() {
    const upper = Fizeau.views.picture(1);
    const lower = Fizeau.views.picture(2);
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

  // The module's strip above views `width` wide: { width, height, family,
  // smallest, rules: [{ top, left, right, colour }], texts: [{ key, x,
  // baseline, width, size, bold, right, english, values }] }.
  function labelStrip(width) {
    const strip = { rules: [], texts: [] };
    for (const line of model.labelStrip(width).split('\n')) {
      const f = line.split('\t');
      if (f[0] === 'strip') {
        Object.assign(strip, { width: Number(f[1]), height: Number(f[2]), family: f[3], smallest: Number(f[4]) });
      } else if (f[0] === 'rule') {
        strip.rules.push({ top: Number(f[1]), left: Number(f[2]), right: Number(f[3]), colour: f[4] });
      } else if (f[0] === 'text') {
        const values = {};
        for (const pair of f.slice(9)) {
          const at = pair.indexOf('=');
          values[pair.slice(0, at)] = pair.slice(at + 1);
        }
        strip.texts.push({ key: f[1], x: Number(f[2]), baseline: Number(f[3]), width: Number(f[4]),
          size: Number(f[5]), bold: f[6] === '1', right: f[7] === 'right', english: f[8], values });
      }
    }
    return strip;
  }

  // A number the module wrote ("1.5") in the page's language ("1,5").
  const localNumber = (text) => Fizeau.strings.decimal(text);

  // The strip's texts in the page's language: each the string of its key,
  // with the module's values (decimals in the language's style).
  function stripWords(text) {
    const values = {};
    for (const [name, value] of Object.entries(text.values)) {
      values[name] = localNumber(value);
    }
    return t(text.key, values);
  }

  // The views under their header strip, as fizeau-trace --labels draws them
  // (each text shrunk a pixel at a time until it fits its width, as there);
  // null before any step is shown.
  function labelledPicture() {
    const views = scenePicture();
    if (views === null) {
      return null;
    }
    const strip = labelStrip(views.width);
    const canvas = document.createElement('canvas');
    canvas.width = strip.width;
    canvas.height = strip.height + views.height;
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
    g.drawImage(views, 0, strip.height);
    return canvas;
  }

  function savePng(canvas, name, sentence) {
    canvas.toBlob((blob) => {
      download(blob, name);
      say(sentence);
    }, 'image/png');
  }

  // The step shown as a PNG named by the scene, the step and `ending`, and
  // said by the string `said`; `canvas` null: no step is shown yet.
  function saveStep(canvas, ending, said) {
    if (canvas === null) {
      say(['pictureNone']);
      return;
    }
    const frame = model.shownFrame();
    const name = currentName() + '-step' + frame + ending;
    savePng(canvas, name, [said, { step: frame, file: name }]);
  }

  const savePicture = () => saveStep(scenePicture(), '.png', 'pictureSaved');
  const saveLabelled = () => saveStep(labelledPicture(), '-labelled.png', 'teach.labelledSaved');

  // -- The link, its QR code and the embed -----------------------------------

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
  function qrCanvas(text, cell = QR_CELL) {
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
  function shareAddress() {
    return Fizeau.address.sceneAddress(!Fizeau.playback.playing);
  }

  // The embed's address: the scene with the word that shows only the views,
  // close-ups and controls.
  function embedAddress() {
    return shareAddress() + '&embed';
  }

  function embedCode() {
    const title = t('teach.embedTitle').replace(/&/g, '&amp;').replace(/"/g, '&quot;');
    return '<iframe src="' + embedAddress().replace(/&/g, '&amp;') + '" width="' + EMBED_WIDTH + '" height="' +
      EMBED_HEIGHT + '" title="' + title + '" style="border:0" allow="fullscreen"></iframe>';
  }

  let shared = null; // the address the QR code and the embed code show

  // The QR code and the embed code follow the scene's address.
  function showShare() {
    const address = shareAddress();
    const code = embedCode();
    if (address + code === shared) {
      return;
    }
    shared = address + code;
    $('qr').src = qrCanvas(address).toDataURL('image/png');
    $('qr').dataset.address = address;
    $('embed-code').textContent = code;
    $('qr-local').hidden = location.protocol !== 'file:';
  }

  // (Each first brings the codes up to the scene as it is this moment,
  // between two of their regular updates.)
  function copyEmbed() {
    showShare();
    copyText($('embed-code'), $('embed-code').textContent).then((copied) => {
      say([copied ? 'teach.embedCopied' : 'teach.embedCopy']);
    });
  }

  function showLargeQr() {
    showShare();
    $('qr-dialog-image').src = $('qr').src;
    $('qr-dialog').showModal();
  }

  // -- The pupils' CSV -------------------------------------------------------

  // The columns of the pupils' CSV: [strings key, full CSV column, decimals
  // shown (none: as it stands)]. The numbers are the full CSV's, rounded.
  const PUPIL_COLUMNS = [
    ['pupil.water', 'water_speed'],
    ['pupil.track', 'track'],
    ['pupil.light', 'water'],
    ['pupil.measured', 'measured_over_c', 4],
    ['pupil.fresnel', 'fresnel_over_c', 4],
    ['pupil.relativistic', 'relativistic_over_c', 4],
    ['pupil.drag', 'drag_coefficient', 3],
    ['pupil.skips', 'skips'],
  ];

  // The full CSV of a measurement as rows of { column: text }.
  function csvRows(measured) {
    const names = measured.header.trim().split(',');
    const rows = [];
    for (const result of measured.results) {
      for (const line of result.csv.trim().split('\n')) {
        const cells = line.split(',');
        rows.push(Object.fromEntries(names.map((name, i) => [name, cells[i]])));
      }
    }
    return rows;
  }

  // A number of the full CSV rounded to `decimals`, in the language's style.
  function shownNumber(text, decimals) {
    if (text === undefined || text === 'n/a' || text === '') {
      return t('pupil.none');
    }
    return localNumber(Number(text).toFixed(decimals));
  }

  // The pupils' CSV of a measurement: a header a pupil reads, the page's
  // language's decimal style (and ";" between cells where the decimal
  // point is a comma, as spreadsheets there expect).
  function pupilCsv(measured) {
    const separator = t('decimalMark') === ',' ? ';' : ',';
    const cell = (text) => (/[",;\n]/.test(text) ? '"' + text.replace(/"/g, '""') + '"' : text);
    const lines = [PUPIL_COLUMNS.map(([key]) => cell(t(key))).join(separator)];
    for (const row of csvRows(measured)) {
      lines.push(PUPIL_COLUMNS.map(([, column, decimals]) => {
        const text = row[column];
        if (column === 'water') return cell(t(text === 'with' ? 'with' : 'against'));
        if (column === 'skips' && text === 'n/a') return cell(t('pupil.none'));
        return cell(decimals === undefined ? text : shownNumber(text, decimals));
      }).join(separator));
    }
    return lines.join('\r\n') + '\r\n';
  }

  function downloadPupilData() {
    const measured = Fizeau.measure.last();
    if (measured === null) {
      say(['teach.pupilNone']);
      return;
    }
    const name = Fizeau.measure.fileName(measured.settings) + '-pupils.csv';
    // A byte-order mark, so that spreadsheets read the words' accents as UTF-8.
    download(new Blob(['\ufeff' + pupilCsv(measured)], { type: 'text/csv' }), name);
    say(['teach.pupilSaved', { file: name }]);
  }

  // The drag plot of "Measure all water speeds" as a PNG of 1280 x 720, its
  // texts large enough for a slide: the points and curves of
  // fizeau-trace --measure --plot, in the page's language.
  function savePlot() {
    const measured = Fizeau.measure.last();
    if (measured === null || !measured.settings.all) {
      say(['teach.plotNone']);
      return;
    }
    const canvas = Fizeau.charts.plotPicture(measured, PLOT_WIDTH, PLOT_HEIGHT, PLOT_TEXT);
    const name = Fizeau.measure.fileName(measured.settings) + '-plot.png';
    savePng(canvas, name, ['teach.plotSaved', { file: name }]);
  }

  // The QR codes' names, in the page's language, with or without the model.
  function nameQr() {
    $('qr').alt = t('teach.qrAlt');
    $('qr-dialog-image').alt = t('teach.qrAlt');
  }
  Fizeau.strings.onLanguage(nameQr);

  function wire() {
    $('save-picture').addEventListener('click', savePicture);
    $('save-labelled').addEventListener('click', saveLabelled);
    $('link').addEventListener('click', copyLink);
    $('copy-embed').addEventListener('click', copyEmbed);
    $('qr-large').addEventListener('click', showLargeQr);
    $('download-pupil-data').addEventListener('click', downloadPupilData);
    $('save-plot').addEventListener('click', savePlot);
    // The embed code's title is in the page's language.
    Fizeau.strings.onLanguage(() => {
      shared = null;
      showShare();
    });
    showShare();
    // The address changes with the scene, the step while paused and the
    // language; a look twice a second keeps the codes beside it.
    setInterval(showShare, 500);
  }

  Fizeau.takeaway = {
    wire, download, sceneName, scenePicture, labelledPicture, labelStrip, qrCanvas, localNumber, csvRows,
    pupilCsv, shareAddress,
  };
})(self.Fizeau = self.Fizeau || {});
