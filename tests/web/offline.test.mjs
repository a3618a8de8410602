// Installable and working offline, in Debian's Chromium: the manifest passes
// the browser's installability check; after one visit the page opens and
// runs with its server gone, with fizeau-trace's pictures; a new version of
// the site replaces the old one on the next visit with a server.
import assert from 'node:assert/strict';
import { cpSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, test } from 'node:test';

import {
  compareWithSnapshot, openPage, readCanvases, serveSite, siteDir, startBrowser, traceSnapshot, waitForFrame,
} from './browser.mjs';

let browser;
let work;

before(async () => {
  browser = await startBrowser();
  work = mkdtempSync(join(tmpdir(), 'fizeau-offline-test-'));
});

after(async () => {
  await browser?.close();
  if (work) rmSync(work, { recursive: true, force: true });
});

const controlled = (page) => page.waitForFunction(() => navigator.serviceWorker.controller !== null, { timeout: 30000 });

test('installable; runs offline after one visit; a new version replaces the old one', async () => {
  // A copy of the site, so that a new version of it can be made.
  const copy = join(work, 'site');
  cpSync(siteDir, copy, { recursive: true });
  let site = await serveSite(copy);
  const scene = { molecules: 6, frameSpeed: 20, waterSpeed: 70, frame: 600 };
  const address = site.url + `?molecules=6&frame-speed=20&water-speed=70&frame=600&paused`;

  const { page, record } = await openPage(browser);
  await page.goto(site.url);
  await controlled(page);
  const session = await page.createCDPSession();
  const { installabilityErrors } = await session.send('Page.getInstallabilityErrors');
  assert.deepEqual(installabilityErrors, []);
  const manifest = JSON.parse(readFileSync(join(copy, 'manifest.webmanifest'), 'utf8'));
  assert.deepEqual(manifest.icons.map((icon) => icon.sizes), ['192x192', '512x512']);
  assert.equal(manifest.display, 'standalone');

  // No server at all: the page with another scene in its address opens from the cache.
  await site.close();
  await page.goto(address);
  await waitForFrame(page, scene.frame);
  assert.equal(compareWithSnapshot(await readCanvases(page), traceSnapshot(work, scene)), null);
  assert.deepEqual(record.errors, []);

  // A new version, served again at the same address: taken on the next visit.
  const oldCaches = await page.evaluate(() => caches.keys());
  assert.equal(oldCaches.length, 1);
  writeFileSync(join(copy, 'page.css'), readFileSync(join(copy, 'page.css'), 'utf8') + '\n/* new version */\n');
  writeFileSync(join(copy, 'sw.js'), readFileSync(join(copy, 'sw.js'), 'utf8')
    .replace(/const VERSION = '([0-9a-f]+)'/, "const VERSION = 'new$1'"));
  site = await serveSite(copy, site.port);
  await page.goto(address);
  await page.waitForFunction(async (old) => {
    const names = await caches.keys();
    return names.length === 1 && names[0] !== old;
  }, { timeout: 30000, polling: 100 }, oldCaches[0]);
  await waitForFrame(page, scene.frame);
  await site.close();
  await page.goto(address);
  await waitForFrame(page, scene.frame);
  const css = await page.evaluate(() => fetch('page.css').then((response) => response.text()));
  assert.match(css, /new version/);
  assert.equal(compareWithSnapshot(await readCanvases(page), traceSnapshot(work, scene)), null);
  await page.close();
});
