// What the browser tests and the benchmark share: the site served from this
// machine's loopback, Debian's Chromium started headless with a fresh
// profile, the requests a page makes, and the reference pictures of the
// native fizeau-trace.
import { spawnSync } from 'node:child_process';
import { inflateSync } from 'node:zlib';
import { mkdtempSync, readFileSync, rmSync, existsSync, statSync } from 'node:fs';
import { createServer } from 'node:http';
import { tmpdir } from 'node:os';
import { extname, join, normalize, resolve, sep } from 'node:path';
import { fileURLToPath } from 'node:url';
import puppeteer from 'puppeteer-core';

// The built site and the native trace tool, as scripts/check-web.sh passes them.
const repository = fileURLToPath(new URL('../..', import.meta.url));
export const siteDir = resolve(process.env.FIZEAU_SITE ?? join(repository, 'build-web/site'));
export const traceTool = process.env.FIZEAU_TRACE ?? join(repository, 'build/tools/fizeau-trace');
export const chromiumPath = process.env.FIZEAU_CHROMIUM ?? '/usr/bin/chromium';
// Whether the source has the measurement layer that the module's measure
// panel is built from; without it the page has no panel, and its tests are skipped.
export const measureLayer = existsSync(join(repository, 'measure', 'CMakeLists.txt'));

const types = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.png': 'image/png',
  '.webmanifest': 'application/manifest+json',
};

// Serves the site folder on 127.0.0.1 at a free port (or at `port`).
// Resolves to { url, port, close }; close ends the open connections too.
export function serveSite(dir = siteDir, port = 0) {
  const server = createServer((request, response) => {
    const path = decodeURIComponent(new URL(request.url, 'http://127.0.0.1').pathname);
    const file = normalize(join(dir, path.endsWith('/') ? path + 'index.html' : path));
    if (!file.startsWith(dir + sep) || !existsSync(file) || !statSync(file).isFile()) {
      response.writeHead(404).end('not found');
      return;
    }
    response.writeHead(200, { 'content-type': types[extname(file)] ?? 'application/octet-stream' });
    response.end(readFileSync(file));
  });
  return new Promise((done) => {
    server.listen(port, '127.0.0.1', () => {
      done({
        url: `http://127.0.0.1:${server.address().port}/`,
        port: server.address().port,
        close: () => new Promise((closed) => {
          server.close(closed);
          server.closeAllConnections();
        }),
      });
    });
  });
}

// Debian's Chromium, headless, with a new empty profile and none of its own
// traffic (the machine's network is closed to it anyway). Resolves to the
// browser; closing it removes the profile.
export async function startBrowser() {
  const profile = mkdtempSync(join(tmpdir(), 'fizeau-chromium-'));
  const browser = await puppeteer.launch({
    executablePath: chromiumPath,
    headless: true,
    userDataDir: profile,
    args: [
      '--no-sandbox',
      '--disable-gpu',
      '--disable-quic',
      '--no-first-run',
      '--disable-background-networking',
      '--disable-component-update',
      '--disable-sync',
    ],
  });
  const close = browser.close.bind(browser);
  browser.close = async () => {
    await close();
    rmSync(profile, { recursive: true, force: true });
  };
  return browser;
}

// What a browser suite stands on: the site served, Chromium started and a
// scratch folder whose name begins with `prefix`. Resolves to { site, browser, work }.
export async function openSuite(prefix) {
  const site = await serveSite();
  const browser = await startBrowser();
  const work = mkdtempSync(join(tmpdir(), prefix));
  return { site, browser, work };
}

// Closes what openSuite opened, whichever parts of it were opened.
export async function closeSuite({ site, browser, work }) {
  await browser?.close();
  await site?.close();
  if (work) rmSync(work, { recursive: true, force: true });
}

// A new page that records console errors, page errors and every request
// that leaves the site's own origin.
export async function openPage(browser, { width = 1024, height = 768, deviceScaleFactor = 1 } = {}) {
  const page = await browser.newPage();
  await page.setViewport({ width, height, deviceScaleFactor });
  const record = { errors: [], foreign: [] };
  page.on('console', (message) => {
    if (message.type() === 'error') {
      record.errors.push(message.text());
    }
  });
  page.on('pageerror', (error) => record.errors.push(String(error)));
  page.on('request', (request) => {
    const url = new URL(request.url());
    const local = url.protocol === 'file:' || url.protocol === 'data:' || url.protocol === 'blob:' ||
      (url.protocol === 'http:' && url.hostname === '127.0.0.1');
    if (!local) {
      record.foreign.push(request.url());
    }
  });
  return { page, record };
}

// Waits until the page shows frame `frame` with no far frame still being reached.
export async function waitForFrame(page, frame, timeout = 30000) {
  await page.waitForFunction(
    (want) => document.getElementById('seeking').hidden && document.getElementById('frame').textContent === want,
    { timeout, polling: 50 },
    String(frame),
  );
}

// Waits until the page shows some frame (it may be running).
export async function waitForAnyFrame(page, timeout = 30000) {
  await page.waitForFunction(() => /^[0-9]+$/.test(document.getElementById('frame').textContent),
    { timeout, polling: 20 });
}

// Two display refreshes of the page, run in it: what the page lays out
// after a change has been laid out by then.
export const twoRefreshes = () => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(() => done(true))));

// Opens the site's scene `query` (the address after its ?) and waits for
// step `frame` (undefined: any step; the page may be playing); with
// `settled`, two display refreshes more, for the page's layout.
export async function openScene(page, site, query, frame, { timeout = 120000, settled = false } = {}) {
  await page.goto(site.url + '?' + query);
  if (frame === undefined) await waitForAnyFrame(page, timeout);
  else await waitForFrame(page, frame, timeout);
  if (settled) await page.evaluate(twoRefreshes);
}

// The same with the exact views (the window's pictures, their close-ups and
// readouts) shown instead of the classroom view, the page's default.
export const openExactScene = (page, site, query, frame, options) =>
  openScene(page, site, query + '&view-kind=exact', frame, options);

// Puts `text` into the field `id` as a paste does.
export async function pasteInto(page, id, text) {
  await page.$eval(`#${id}`, (input, value) => {
    input.value = value;
    input.dispatchEvent(new InputEvent('input', { inputType: 'insertFromPaste', data: value }));
  }, text);
}

// Opens the printable sheet of `kind` with its button and waits until it is
// built (the answer key after its measurement).
export async function openSheet(page, button, kind, timeout = 240000) {
  await page.click(`#${button}`);
  await page.waitForFunction((want) => document.getElementById('sheet').dataset.ready === want,
    { timeout, polling: 100 }, kind);
}

// Waits until the measurement panel has done measuring and shows its table.
export function measureDone(page, timeout = 600000) {
  return page.waitForFunction(() => document.getElementById('measure-progress').hidden &&
    !document.getElementById('measure').disabled && !document.getElementById('measure-table').hidden,
  { timeout, polling: 100 });
}

// The measurement panel's table as rows of cell texts.
export function tableRows(page) {
  return page.$$eval('#measure-table tbody tr', (rows) => rows.map((row) => Array.from(row.cells, (cell) => cell.textContent)));
}

// What fizeau-trace --measure prints for these arguments (CSV with --csv).
export function traceMeasure(args) {
  const run = spawnSync(traceTool, ['--measure', ...args], { encoding: 'utf8', maxBuffer: 1 << 24 });
  if (run.status !== 0) {
    throw new Error(`fizeau-trace --measure failed (${run.status}): ${run.stderr}`);
  }
  return run.stdout;
}

// Waits until the page's live region says a sentence that begins with one
// of `starts` (a copy to the clipboard, for one, is said once it is done);
// returns the whole message.
export async function saidSoon(page, starts, timeout = 30000) {
  await page.waitForFunction((texts) => texts.some((text) => document.getElementById('message').textContent.startsWith(text)),
    { timeout, polling: 50 }, starts);
  return page.$eval('#message', (element) => element.textContent);
}

// The readout of the frame number, as a number (NaN for none).
export async function shownFrame(page) {
  return Number(await page.$eval('#frame', (element) => element.textContent));
}

// Both canvases as { width, height, upper, lower }, RGBA bytes as arrays.
export async function readCanvases(page) {
  return page.evaluate(() => {
    const read = (id) => {
      const canvas = document.getElementById(id);
      const data = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
      return { width: canvas.width, height: canvas.height, rgba: Array.from(data) };
    };
    return { upper: read('upper'), lower: read('lower') };
  });
}

// Parses a binary PPM (P6, maxval 255) into { width, height, rgb }.
export function readPpm(file) {
  const bytes = readFileSync(file);
  const fields = [];
  let at = 0;
  while (fields.length < 4) {
    while (/\s/.test(String.fromCharCode(bytes[at]))) at++;
    if (bytes[at] === 0x23) {
      while (bytes[at] !== 0x0a) at++;
      continue;
    }
    let token = '';
    while (!/\s/.test(String.fromCharCode(bytes[at]))) token += String.fromCharCode(bytes[at++]);
    fields.push(token);
  }
  at++; // the one blank after the maximum
  const [magic, width, height, maximum] = fields;
  if (magic !== 'P6' || maximum !== '255') {
    throw new Error(`${file}: not a binary PPM with maximum 255`);
  }
  return { width: Number(width), height: Number(height), rgb: bytes.subarray(at) };
}

// The native fizeau-trace's snapshot of frame `frame` of a scene, written
// into `dir` (the refractive index as its text, "1.333", relativistic
// molecules, a wavelength in nm and dispersive molecules only where given;
// the skip-free step, the page's default, unless skipFree is false, as the
// address word window-model asks). Returns the parsed PPM.
export function traceSnapshot(dir, { molecules, frameSpeed, waterSpeed, frame, refractiveIndex, relativistic, wavelength,
  dispersive, skipFree = true }) {
  const options = (refractiveIndex !== undefined ? ['--refractive-index', String(refractiveIndex)] : [])
    .concat(relativistic ? ['--relativistic'] : [])
    .concat(wavelength ? ['--wavelength', String(wavelength)] : [])
    .concat(dispersive ? ['--dispersive'] : [])
    .concat(skipFree ? ['--skip-free'] : []);
  const file = join(dir, `m${molecules}-f${frameSpeed}-w${waterSpeed}-${frame}${options.join('')}.ppm`);
  const run = spawnSync(
    traceTool,
    ['--molecules', String(molecules), '--frame-speed', String(frameSpeed), '--water-speed', String(waterSpeed),
      '--frames', String(frame + 1), '--snapshot', `${frame}:${file}`, ...options],
    { stdio: ['ignore', 'ignore', 'pipe'], encoding: 'utf8' },
  );
  if (run.status !== 0) {
    throw new Error(`fizeau-trace failed (${run.status}): ${run.stderr}`);
  }
  return readPpm(file);
}

// Where the canvases differ from the snapshot (upper view on top, lower
// below): null when every pixel is equal, else a description of the first.
export function compareWithSnapshot(canvases, snapshot) {
  const { upper, lower } = canvases;
  if (upper.width !== snapshot.width || lower.width !== snapshot.width ||
      upper.height + lower.height !== snapshot.height) {
    return `size: canvases ${upper.width}x${upper.height} and ${lower.width}x${lower.height}, ` +
      `snapshot ${snapshot.width}x${snapshot.height}`;
  }
  for (const [view, top] of [[upper, 0], [lower, upper.height]]) {
    for (let y = 0; y < view.height; y++) {
      for (let x = 0; x < view.width; x++) {
        const p = (y * view.width + x) * 4;
        const q = ((top + y) * snapshot.width + x) * 3;
        if (view.rgba[p] !== snapshot.rgb[q] || view.rgba[p + 1] !== snapshot.rgb[q + 1] ||
            view.rgba[p + 2] !== snapshot.rgb[q + 2] || view.rgba[p + 3] !== 255) {
          return `pixel (${x}, ${top + y}): canvas ${view.rgba.slice(p, p + 4)}, ` +
            `snapshot ${Array.from(snapshot.rgb.subarray(q, q + 3))}`;
        }
      }
    }
  }
  return null;
}


// Decodes a PNG of 8-bit RGB or RGBA, not interlaced, into { width, height,
// rgb } (rgb as in readPpm, alpha dropped; `opaque` says whether every alpha was 255).
export function decodePng(bytes) {
  const signature = [0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a];
  if (!signature.every((b, i) => bytes[i] === b)) {
    throw new Error('not a PNG');
  }
  let at = 8;
  let width = 0;
  let height = 0;
  let channels = 0;
  const data = [];
  while (at < bytes.length) {
    const length = bytes.readUInt32BE(at);
    const type = bytes.toString('latin1', at + 4, at + 8);
    const body = bytes.subarray(at + 8, at + 8 + length);
    if (type === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      const [depth, colour, , , interlace] = body.subarray(8, 13);
      channels = { 2: 3, 6: 4 }[colour];
      if (depth !== 8 || channels === undefined || interlace !== 0) {
        throw new Error(`PNG of depth ${depth}, colour type ${colour}, interlace ${interlace}: not read here`);
      }
    } else if (type === 'IDAT') {
      data.push(body);
    }
    at += 12 + length;
  }
  const raw = inflateSync(Buffer.concat(data));
  const stride = width * channels;
  const pixels = Buffer.alloc(stride * height);
  for (let y = 0; y < height; y++) {
    const filter = raw[y * (stride + 1)];
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let x = 0; x < stride; x++) {
      const left = x >= channels ? pixels[y * stride + x - channels] : 0;
      const up = y > 0 ? pixels[(y - 1) * stride + x] : 0;
      const upLeft = y > 0 && x >= channels ? pixels[(y - 1) * stride + x - channels] : 0;
      let predictor = 0;
      if (filter === 1) predictor = left;
      else if (filter === 2) predictor = up;
      else if (filter === 3) predictor = (left + up) >> 1;
      else if (filter === 4) {
        const p = left + up - upLeft;
        const [pa, pb, pc] = [Math.abs(p - left), Math.abs(p - up), Math.abs(p - upLeft)];
        predictor = pa <= pb && pa <= pc ? left : pb <= pc ? up : upLeft;
      }
      pixels[y * stride + x] = (line[x] + predictor) & 0xff;
    }
  }
  const rgb = Buffer.alloc(width * height * 3);
  let opaque = true;
  for (let i = 0; i < width * height; i++) {
    pixels.copy(rgb, i * 3, i * channels, i * channels + 3);
    if (channels === 4 && pixels[i * channels + 3] !== 255) opaque = false;
  }
  return { width, height, rgb, opaque };
}

// Lets the page's downloads land in `dir`; returns a function that waits for
// a file of that folder to be complete and gives its name.
export async function catchDownloads(page, dir) {
  const session = await page.createCDPSession();
  await session.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: dir, eventsEnabled: true });
  const done = [];
  const waiting = [];
  session.on('Browser.downloadWillBegin', (event) => {
    waiting.push(event.suggestedFilename);
  });
  session.on('Browser.downloadProgress', (event) => {
    if (event.state === 'completed') {
      done.push(true);
    }
  });
  return async (timeout = 30000) => {
    const start = Date.now();
    while (done.length === 0) {
      if (Date.now() - start > timeout) throw new Error('no download completed');
      await new Promise((resolve) => setTimeout(resolve, 50));
    }
    done.shift();
    return waiting.shift();
  };
}
