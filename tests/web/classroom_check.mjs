// What the classroom view drew, checked against the model: the trace's
// places of the molecules and photons (of the skip-free step, the page's
// default), the sizes the page states, the colours on the canvas's own
// pixels. Shared by the classroom suite (Chromium) and the engines' core checks.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';

import { traceTool } from './browser.mjs';

// The trace's row of step `frame` of a scene (skip-free unless told):
// { WaterShift, PhotonPos: [4 reals] }.
export function traceRow({ molecules, frameSpeed, waterSpeed, frame }, skipFree = true) {
  const run = spawnSync(traceTool, ['--molecules', String(molecules), '--frame-speed', String(frameSpeed),
    '--water-speed', String(waterSpeed), '--frames', String(frame + 1), ...(skipFree ? ['--skip-free'] : [])],
  { encoding: 'utf8', maxBuffer: 1 << 26 });
  assert.equal(run.status, 0, run.stderr);
  const lines = run.stdout.trim().split('\n');
  const names = lines[0].split(',');
  const cells = lines[lines.length - 1].split(',');
  const value = (name) => Number(cells[names.indexOf(name)]);
  assert.equal(value('frame'), frame);
  return { waterShift: value('WaterShift'), photonPos: [1, 2, 3, 4].map((i) => value(`PhotonPos${i}`)) };
}

// The sizes the page states (classroom.js): shares of the width W in CSS
// pixels with least sizes, and where molecules crowd a share of their
// spacing in pixels (never below a least size).
export function statedSizes(width, spacing) {
  const share = (part, least) => Math.max(least, part * width);
  const crowded = (size, part, least) => Math.min(size, Math.max(least, part * spacing));
  return {
    molecule: crowded(share(0.03, 10), 0.8, 4),
    photon: crowded(share(0.022, 8), 0.6, 3),
    followed: share(0.036, 13),
  };
}

// In the page: what the classroom view drew, its canvas and its pixels'
// colours at the places it drew (R, G, B of the canvas pixel under each
// centre), and the widths of the dark runs through each photon for its shape.
export function classroomSeen() {
  const canvas = document.getElementById('classroom');
  const shown = self.fizeauTest.classroomShown();
  const box = canvas.getBoundingClientRect();
  const ratio = canvas.width / shown.layout.width;
  const data = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
  const pixel = (x, y) => {
    const at = (Math.floor(y * ratio) * canvas.width + Math.floor(x * ratio)) * 4;
    return [data[at], data[at + 1], data[at + 2]];
  };
  // Dark (in grey): black, the followed photon's red, a molecule's blue.
  const dark = (x, y) => {
    const [r, g, b] = pixel(x, y);
    return 0.299 * r + 0.587 * g + 0.114 * b < 140;
  };
  // The run of dark canvas pixels across the row at y through x, in CSS pixels.
  const run = (x, y) => {
    let left = 0;
    let right = 0;
    while (left < 200 && dark(x - (left + 1) / ratio, y)) left++;
    while (right < 200 && dark(x + (right + 1) / ratio, y)) right++;
    return (left + right + 1) / ratio;
  };
  return {
    css: { width: box.width, height: box.height, left: box.left, top: box.top },
    device: { width: canvas.width, height: canvas.height, ratio: devicePixelRatio },
    viewport: { width: document.documentElement.clientWidth, height: document.documentElement.clientHeight },
    layoutWidth: shown.layout.width,
    scale: shown.scale,
    sizes: shown.sizes,
    // (Beside a molecule, where that lies on the ring's picture: at an end, its other half is at the other end.)
    molecules: shown.molecules.map((m) => ({ ...m, colour: pixel(m.x, m.y),
      side: [m.x - 0.35 * shown.sizes.molecule, m.x + 0.35 * shown.sizes.molecule]
        .filter((x) => x >= 0 && x < shown.ringWidth).map((x) => pixel(x, m.y)) })),
    photons: shown.photons.map((p) => {
      const size = p.followed ? shown.sizes.followed : shown.sizes.photon;
      return { ...p, colour: pixel(p.x, p.y), middle: run(p.x, p.y), quarter: run(p.x, p.y - size / 4) };
    }),
  };
}

const isBlue = ([r, g, b]) => b > 150 && r < 100 && g < 140;
const isBlack = ([r, g, b]) => r < 60 && g < 60 && b < 60;
const isRed = ([r, g, b]) => r > 180 && g < 80 && b < 80;
// The distance of two places on a ring of `ring`.
const around = (a, b, ring) => Math.min(Math.abs(a - b) % ring, ring - (Math.abs(a - b) % ring));

// Every molecule and photon of the scene drawn, at its size, at the model's place.
export function checkDrawn(seen, scene, trace, where) {
  const ring = 918 / Math.sqrt(1 / (1 - (scene.frameSpeed / 100) ** 2));
  const spacing = ring / scene.molecules;
  const scale = seen.layoutWidth / 918;
  const stated = statedSizes(seen.layoutWidth, spacing * scale);
  for (const name of ['molecule', 'photon', 'followed']) {
    assert.ok(Math.abs(seen.sizes[name] - stated[name]) < 1e-6, `${where}: ${name} ${seen.sizes[name]}, stated ${stated[name]}`);
  }
  // Crisp: one canvas pixel to each device pixel.
  assert.ok(Math.abs(seen.css.width * seen.device.ratio - seen.device.width) < 0.05, `${where}: ${JSON.stringify(seen.device)}`);
  assert.ok(Math.abs(seen.css.height * seen.device.ratio - seen.device.height) < 0.05, `${where}: height`);
  // The molecules: N in each view, at k spacings from the water's shift (upper view: against it).
  for (const view of [1, 2]) {
    const drawn = seen.molecules.filter((m) => m.view === view);
    assert.equal(drawn.length, scene.molecules, `${where}: view ${view}'s molecules`);
    const sign = view === 1 ? -1 : 1;
    for (let k = 0; k < scene.molecules; k++) {
      const place = (((k * spacing + sign * trace.waterShift) % ring) + ring) % ring;
      const near = drawn.filter((m) => around(m.x / scale, place, ring) * scale <= stated.molecule / 2);
      assert.equal(near.length, 1, `${where}: view ${view}'s molecule ${k} at ${place}`);
    }
    for (const m of drawn) {
      const covered = seen.photons.some((p) => Math.abs(p.x - m.x) < (p.followed ? seen.sizes.followed : seen.sizes.photon) &&
        Math.abs(p.y - m.y) < seen.sizes.followed);
      if (!covered) {
        assert.ok(isBlue(m.colour) && m.side.every(isBlue), `${where}: molecule at ${m.x.toFixed(1)} is ${m.colour} ${m.side}`);
      }
    }
  }
  // The photons: N copies of each track a spacing apart from its PhotonPos, copy 0 the followed one.
  for (let track = 1; track <= 4; track++) {
    const drawn = seen.photons.filter((p) => p.track === track);
    assert.equal(drawn.length, scene.molecules, `${where}: track ${track}'s photons`);
    const followed = drawn.find((p) => p.followed);
    for (const p of drawn) {
      const place = (trace.photonPos[track - 1] + p.copy * spacing) % ring;
      const size = p.followed ? stated.followed : stated.photon;
      assert.equal(p.followed, p.copy === 0);
      assert.ok(around(p.x / scale, place, ring) * scale <= size / 2,
        `${where}: track ${track} copy ${p.copy} drawn at ${p.x / scale}, the model's ${place}`);
      // (The diamond, drawn last, covers the neighbours it reaches where molecules crowd.)
      if (p.followed || Math.abs(p.x - followed.x) > (stated.followed + stated.photon) / 2) {
        assert.ok(p.followed ? isRed(p.colour) : isBlack(p.colour), `${where}: track ${track} copy ${p.copy} is ${p.colour}`);
      }
    }
  }
}
