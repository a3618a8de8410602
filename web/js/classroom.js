// The classroom view: the model's state at the step shown, drawn for a
// room rather than pixel for pixel. Each view of the window becomes a strip
// with its water as a pale band of blue molecules and its two rows of
// photons, every molecule and photon at the model's own place along the
// ring (the ring at rest spans the width, so a moving apparatus's ring is
// shorter, as in the window), drawn at a size that a pupil sees from the
// back of the room: a share of the width, never below a least size on a
// phone. A molecule holding a photon has it sitting on its edge; the
// followed photon of each row (the red one of the exact views) is a red
// diamond, larger than the round black photons; each photon trails the
// places it had over the last 200 steps, so that a still picture shows
// how it moves. Arrowheads on each row and chevrons in the water show
// which way the light runs and the water flows. The canvas has a pixel for
// each device pixel, so it is sharp at any display scaling; the sheets
// draw the same picture for paper (paperPicture).
import * as model from './model.js';
import { t } from './strings.js';

const $ = (id) => document.getElementById(id);

// The sizes, in shares of the strip's width and least sizes in CSS pixels:
// the diameter of a molecule and a photon, the diagonal of the followed
// photon's diamond, the height of the texts. A dot seen under 0.3 degrees
// is plain to a pupil: 5 cm from 10 m, 2 % of a projected picture 2.5 m
// wide; 1.8 mm in a hand 35 cm away, 3 % of a phone 6 cm wide.
export const SIZES = {
  molecule: { share: 0.03, least: 10 },
  photon: { share: 0.022, least: 8 },
  followed: { share: 0.036, least: 13 },
  text: { share: 0.02, least: 13, most: 48 },
};
// Where molecules stand closer than that (from about 30 of them), a
// molecule is at most this share of their spacing and a photon that
// share, so that neighbours stay apart; never below the least size.
export const CROWDED = {
  molecule: { spacing: 0.8, least: 4 },
  photon: { spacing: 0.6, least: 3 },
};
// The longest trail of a photon that is not followed, in spacings (so that
// trails stay apart): a shorter time of the last steps where they would not.
const TRAIL_SPACINGS = 0.6;
const COLOURS = {
  water: '#e1ecff',
  chevron: '#8fb0ea',
  molecule: '#4f86ea',
  moleculeEdge: '#0a2a7a',
  photon: '#000',
  followed: '#e01b24',
  trail: 'rgba(40, 40, 40, 0.4)',
  followedTrail: 'rgba(224, 27, 36, 0.5)',
  guide: '#c8c8c8',
  arrow: '#a8a8a8',
  words: '#1c3f94',
  end: '#808080',
};

const sizeOf = ({ share, least, most = Infinity }, width) => Math.min(most, Math.max(least, share * width));

// The strip's sizes and rows for a width of `width` CSS pixels (and
// `height` when given, the rows then spread evenly over it): { width,
// height, molecule, photon, followed, text, views: [{ header, above, water,
// below }] } (each a y in CSS pixels).
export function layout(width, height) {
  const molecule = sizeOf(SIZES.molecule, width);
  const photon = sizeOf(SIZES.photon, width);
  const followed = sizeOf(SIZES.followed, width);
  const text = sizeOf(SIZES.text, width);
  const header = text * 1.5;
  const gap = molecule * 1.5; // from a row of flying photons to the molecules' middle
  const view = header + followed + 2 * gap + 2;
  const between = text * 0.6;
  const natural = 2 * view + between;
  const stretch = height !== undefined && height > natural ? (height - natural) / 6 : 0;
  const views = [0, 1].map((i) => {
    const top = i * (view + between + 3 * stretch);
    const above = top + header + followed / 2 + 1 + stretch;
    const water = above + gap + stretch;
    return { header: top + text * 1.15, above, water, below: water + gap + stretch };
  });
  return { width, height: Math.ceil(Math.max(natural, height ?? 0)), molecule, photon, followed, text, views };
}

// The position of `x` nearest to `from` on a ring of length `ring`.
function nearest(x, from, ring) {
  let d = (x - from) % ring;
  if (d > ring / 2) d -= ring;
  if (d < -ring / 2) d += ring;
  return from + d;
}

// Calls `draw(shift)` once for the strip and once more for each ring's
// length that a figure from `left` to `right` reaches past an end.
function wrapped(left, right, ringWidth, draw) {
  draw(0);
  if (left < 0) draw(ringWidth);
  if (right > ringWidth) draw(-ringWidth);
}

function arrowHead(g, x, y, size, direction) {
  g.moveTo(x + direction * size, y);
  g.lineTo(x - direction * size * 0.6, y - size * 0.7);
  g.lineTo(x - direction * size * 0.6, y + size * 0.7);
  g.closePath();
}

// The module's table of the four tracks (model.tracks()), asked once.
let table = null;
const trackTable = () => (table ??= model.tracks());

// Draws `scene` (model.classroom()) into the 2D context `g` over
// `box.width` x `box.height` CSS pixels (the context scaled to them) with
// the texts in the page's language; `paper` draws the edges stronger for a
// printer. Returns what it drew: { layout, scale, ringWidth, molecules: [{
// view, x, y }], photons: [{ track, copy, x, y, held, followed }] }, the
// places in CSS pixels from the picture's top left corner.
export function drawScene(g, box, scene, paper = false) {
  const lay = layout(box.width, box.height);
  const drawn = { layout: lay, scale: 0, ringWidth: 0, molecules: [], photons: [] };
  g.fillStyle = '#fff';
  g.fillRect(0, 0, box.width, lay.height);
  if (scene.molecules < 1) {
    return drawn;
  }
  const scale = box.width / scene.restRing;
  const ringWidth = Math.min(box.width, scene.ring * scale);
  drawn.scale = scale;
  drawn.ringWidth = ringWidth;
  const { followed, text } = lay;
  const spacing = scene.spacing * scale;
  const crowded = (size, { spacing: share, least }) => Math.min(size, Math.max(least, share * spacing));
  const molecule = crowded(lay.molecule, CROWDED.molecule);
  const photon = crowded(lay.photon, CROWDED.photon);
  drawn.sizes = { molecule, photon, followed };
  const edge = paper ? Math.max(1.5, molecule * 0.1) : Math.max(1, molecule * 0.08);
  // How many of the trail's last points every track's trail keeps (the
  // followed photons' keep all): the most that stay within TRAIL_SPACINGS.
  const extent = (own, count) => Math.max(0, ...own.trail.slice(own.trail.length - count)
    .map((place) => Math.abs(nearest(place, own.position, scene.ring) - own.position) * scale));
  let kept = Math.max(...scene.tracks.map((own) => own.trail.length));
  while (kept > 0 && scene.tracks.some((own) => extent(own, kept) > TRAIL_SPACINGS * spacing)) kept--;
  // Each view's water and its two rows of photons, as the module's table of
  // the tracks has them (upper view: water to the left, track 1 above with
  // light to the right, 2 below to the left; lower view: water to the right, 3
  // above, 4 below).
  const views = [1, 2].map((number) => {
    const own = trackTable().filter((track) => track.view === number).sort((a, b) => a.row - b.row);
    return { water: own[0].water, molecules: number === 1 ? scene.upper : scene.lower,
      tracks: own.map((track) => track.track), light: own.map((track) => track.light),
      words: number === 1 ? 'classroom.upperWater' : 'classroom.lowerWater' };
  });
  views.forEach((view, index) => {
    const rows = lay.views[index];
    // The texts: which way the water flows, and the rows' light at the right if there is room.
    g.font = `600 ${text}px system-ui, sans-serif`;
    g.textBaseline = 'alphabetic';
    g.fillStyle = COLOURS.words;
    const water = t(view.words);
    g.fillText(water, text * 0.3, rows.header);
    const rowsWords = t('classroom.rows');
    g.font = `${text * 0.85}px system-ui, sans-serif`;
    const rowsWidth = g.measureText(rowsWords).width;
    g.font = `600 ${text}px system-ui, sans-serif`;
    if (g.measureText(water).width + rowsWidth + text * 1.6 <= box.width) {
      g.font = `${text * 0.85}px system-ui, sans-serif`;
      g.fillStyle = '#333';
      g.fillText(rowsWords, box.width - text * 0.3 - rowsWidth, rows.header);
    }
    g.save();
    g.beginPath();
    g.rect(0, 0, ringWidth, lay.height);
    g.clip();
    // The water: a pale band with chevrons in its direction.
    g.fillStyle = COLOURS.water;
    g.fillRect(0, rows.water - lay.molecule * 0.8, ringWidth, lay.molecule * 1.6);
    g.strokeStyle = COLOURS.chevron;
    g.lineWidth = Math.max(1, lay.molecule * 0.08);
    g.beginPath();
    const every = Math.max(lay.molecule * 3, box.width / 12);
    for (let x = every / 2; x < ringWidth; x += every) {
      const c = lay.molecule * 0.3;
      g.moveTo(x - view.water * c, rows.water - c * 1.4);
      g.lineTo(x + view.water * c, rows.water);
      g.lineTo(x - view.water * c, rows.water + c * 1.4);
    }
    g.stroke();
    // Each row's guide line with arrowheads in its light's direction.
    view.tracks.forEach((track, row) => {
      const y = row === 0 ? rows.above : rows.below;
      g.strokeStyle = COLOURS.guide;
      g.lineWidth = 1;
      g.beginPath();
      g.moveTo(0, y);
      g.lineTo(ringWidth, y);
      g.stroke();
      const direction = view.light[row];
      g.fillStyle = COLOURS.arrow;
      g.beginPath();
      for (let x = every; x < ringWidth; x += every) {
        arrowHead(g, x, y, lay.photon * 0.32, direction);
      }
      g.fill();
    });
    // The molecules.
    g.fillStyle = COLOURS.molecule;
    g.strokeStyle = COLOURS.moleculeEdge;
    g.lineWidth = edge;
    g.beginPath();
    for (const position of view.molecules) {
      const x = position * scale;
      drawn.molecules.push({ view: index + 1, x, y: rows.water });
      wrapped(x - molecule / 2, x + molecule / 2, ringWidth, (shift) => {
        g.moveTo(x + shift + molecule / 2, rows.water);
        g.arc(x + shift, rows.water, molecule / 2, 0, 2 * Math.PI);
      });
    }
    g.fill();
    g.stroke();
    // Each track's photons: copy k a spacing k ahead of the followed one (copy 0).
    view.tracks.forEach((track, row) => {
      const own = scene.tracks[track - 1];
      const flying = row === 0 ? rows.above : rows.below;
      const heldY = rows.water + (row === 0 ? -1 : 1) * (molecule / 2);
      const yOf = (held) => (held ? heldY : flying);
      // The trail: the places of the last steps along the ring, each at its
      // copy's offset, on the line the photon is on now.
      const y = yOf(own.held);
      const trail = own.trail.map((place) => ({ d: nearest(place, own.position, scene.ring) - own.position, y }));
      const copies = [];
      for (let k = 0; k < scene.molecules; k++) {
        const position = (((own.position + k * scene.spacing) % scene.ring) + scene.ring) % scene.ring;
        copies.push({ k, x: position * scale });
      }
      for (const followedOnly of [false, true]) {
        const points = followedOnly ? trail : trail.slice(trail.length - kept);
        if (points.length > 0 && (followedOnly || kept > 0)) {
          g.strokeStyle = followedOnly ? COLOURS.followedTrail : COLOURS.trail;
          g.lineWidth = Math.max(2, photon * (followedOnly ? 0.45 : 0.35));
          g.lineJoin = 'round';
          g.lineCap = 'round';
          g.beginPath();
          for (const copy of copies) {
            if ((copy.k === 0) !== followedOnly) continue;
            const xs = points.map((point) => copy.x + point.d * scale);
            wrapped(Math.min(copy.x, ...xs), Math.max(copy.x, ...xs), ringWidth, (shift) => {
              g.moveTo(xs[0] + shift, points[0].y);
              points.forEach((point, i) => g.lineTo(xs[i] + shift, point.y));
              g.lineTo(copy.x + shift, y);
            });
          }
          g.stroke();
        }
      }
      // The round photons, with a white rim that keeps neighbours apart.
      g.fillStyle = COLOURS.photon;
      g.strokeStyle = '#fff';
      g.lineWidth = Math.max(1, photon * 0.12);
      g.beginPath();
      for (const copy of copies.slice(1)) {
        drawn.photons.push({ track, copy: copy.k, x: copy.x, y, held: own.held, followed: false });
        wrapped(copy.x - photon / 2, copy.x + photon / 2, ringWidth, (shift) => {
          g.moveTo(copy.x + shift + photon / 2, y);
          g.arc(copy.x + shift, y, photon / 2, 0, 2 * Math.PI);
        });
      }
      g.stroke();
      g.fill();
      // The followed photon: a red diamond with a black edge and a white rim.
      const x = copies[0].x;
      drawn.photons.push({ track, copy: 0, x, y, held: own.held, followed: true });
      const half = followed / 2;
      g.beginPath();
      wrapped(x - half, x + half, ringWidth, (shift) => {
        g.moveTo(x + shift, y - half);
        g.lineTo(x + shift + half, y);
        g.lineTo(x + shift, y + half);
        g.lineTo(x + shift - half, y);
        g.closePath();
      });
      g.lineJoin = 'miter';
      g.strokeStyle = '#fff';
      g.lineWidth = Math.max(2, followed * 0.16) + edge;
      g.stroke();
      g.fillStyle = COLOURS.followed;
      g.fill();
      g.strokeStyle = '#000';
      g.lineWidth = paper ? Math.max(1.5, followed * 0.1) : Math.max(1.2, followed * 0.08);
      g.stroke();
    });
    g.restore();
    // The ring's end, where a moving apparatus's ring is shorter than the width.
    if (ringWidth < box.width - 0.5) {
      g.strokeStyle = COLOURS.end;
      g.lineWidth = 1;
      g.setLineDash([4, 4]);
      g.beginPath();
      g.moveTo(ringWidth + 0.5, rows.above - followed / 2);
      g.lineTo(ringWidth + 0.5, rows.below + followed / 2);
      g.stroke();
      g.setLineDash([]);
    }
  });
  return drawn;
}

// -- On the page ----------------------------------------------------------

let scene = null;  // the scene of the picture shown, once asked for
let drawn = null;  // what the page's canvas shows (drawScene's record)
let width = 0;     // the canvas's size in CSS pixels, as fit() sets it
let height;        // (undefined: its natural height)

// The canvas's size: `cssWidth` CSS pixels across (on whole device pixels),
// and at least `cssHeight` down when given; returns its height in CSS pixels.
export function size(cssWidth, cssHeight) {
  const canvas = $('classroom');
  const ratio = window.devicePixelRatio || 1;
  width = Math.max(1, Math.floor(cssWidth * ratio + 1e-6)) / ratio;
  const lay = layout(width, cssHeight);
  height = cssHeight;
  const down = Math.ceil(lay.height * ratio - 1e-6);
  canvas.width = Math.round(width * ratio);
  canvas.height = down;
  canvas.style.width = width + 'px';
  canvas.style.height = down / ratio + 'px';
  draw();
  return down / ratio;
}

// The natural height of the view at `cssWidth` CSS pixels.
export const naturalHeight = (cssWidth) => layout(cssWidth).height;

// Draws the model's scene at the step shown (asked for anew when `fresh`).
export function draw(fresh = false) {
  const canvas = $('classroom');
  if (fresh || scene === null) {
    if (model.inputs.length === 0) return; // the model is not there (yet)
    scene = model.classroom();
  }
  if (width <= 0) return;
  const ratio = canvas.width / width;
  const g = canvas.getContext('2d');
  g.setTransform(ratio, 0, 0, ratio, 0, 0);
  drawn = drawScene(g, { width, height: canvas.height / ratio }, scene);
  drawn.ratio = ratio;
}

// What the page's canvas shows (for the tests): drawScene's record.
export const shown = () => drawn;

// The classroom view of the step shown as a canvas `cssWidth` pixels wide
// at `ratio` pixels each, drawn for paper; null before a step is shown.
export function paperPicture(cssWidth, ratio) {
  const now = model.classroom();
  if (now.molecules < 1) return null;
  const canvas = document.createElement('canvas');
  const lay = layout(cssWidth);
  canvas.width = Math.round(cssWidth * ratio);
  canvas.height = Math.ceil(lay.height * ratio);
  const g = canvas.getContext('2d');
  g.setTransform(ratio, 0, 0, ratio, 0, 0);
  drawScene(g, { width: cssWidth, height: lay.height }, now, true);
  return canvas;
}
