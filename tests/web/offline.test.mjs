// Installable and working offline, in Debian's Chromium: the manifest passes
// the browser's installability check; after one visit the page opens and
// runs with its server gone, with fizeau-trace's pictures; a new version of
// the site (its service worker made again by the build's own step) is
// offered on the next visit with a server and taken only when asked; and
// two copies of the site in two folders of one server keep their offline
// files apart.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { cpSync, mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, test } from 'node:test';
import { fileURLToPath } from 'node:url';

import {
  compareWithSnapshot, openPage, readCanvases, serveSite, siteDir, startBrowser, traceSnapshot, waitForFrame,
} from './browser.mjs';

let browser;
let work;
// Every server a test started: a failing test leaves none behind.
const servers = new Set();
async function serve(dir, port) {
  const site = await serveSite(dir, port);
  servers.add(site);
  return site;
}

before(async () => {
  browser = await startBrowser();
  work = mkdtempSync(join(tmpdir(), 'fizeau-offline-test-'));
});

after(async () => {
  await Promise.all(Array.from(servers, (site) => site.close()));
  await browser?.close();
  if (work) rmSync(work, { recursive: true, force: true });
});

const controlled = (page) => page.waitForFunction(() => navigator.serviceWorker.controller !== null, { timeout: 30000 });
const web = (file) => fileURLToPath(new URL(`../../web/${file}`, import.meta.url));
const scene = { molecules: 6, frameSpeed: 20, waterSpeed: 70, frame: 600 };
const query = '?molecules=6&frame-speed=20&water-speed=70&frame=600&paused';

// A new version of the copy of the site in `dir`: its style sheet changed,
// and its service worker made again by the build's step, from the files the
// worker lists.
const MARK = '/* the site made again by the offline test */';
function newVersion(dir) {
  writeFileSync(join(dir, 'page.css'), `${readFileSync(join(dir, 'page.css'), 'utf8')}\n${MARK}\n`);
  const files = Array.from(readFileSync(join(dir, 'sw.js'), 'utf8').matchAll(/^ {2}'\.\/([^']+)',$/gmu), (found) => found[1]);
  assert.ok(files.includes('index.html') && files.includes('page.css'), `the worker lists ${files}`);
  const run = spawnSync('cmake', [`-DSITE=${dir}`, `-DFILES=${files.join(';')}`, `-DTEMPLATE=${web('sw.js.in')}`, '-P',
    web('service_worker.cmake')], { encoding: 'utf8' });
  assert.equal(run.status, 0, run.stderr);
}

// Whether the page's style sheet, as the page gets it now, is the new version's.
const newStyle = (page) => page.evaluate(() => fetch('page.css').then((response) => response.text()))
  .then((css) => css.includes(MARK));

// Opens `url` and waits for the scene's picture, which must be fizeau-trace's.
async function openAndCheck(page, url) {
  await page.goto(url + query + '&view-kind=exact');
  await waitForFrame(page, scene.frame);
  assert.equal(compareWithSnapshot(await readCanvases(page), traceSnapshot(work, scene)), null, url);
}

// Opens `url` served with a new version: the page says so and goes on
// with the old one until the reader asks for the new one, then reloads
// into it.
async function takeNewVersion(page, url) {
  await page.goto(url + query);
  await page.evaluate(() => {
    window.openedBefore = true;
  });
  await page.waitForSelector('#update:not([hidden])', { timeout: 30000 });
  assert.equal(await page.$eval('#update', (offer) => offer.textContent.replace(/\s+/gu, ' ').trim()),
    'A new version is ready: Reload');
  // Not forced: a while later the page is the same page, with the old version.
  await new Promise((done) => setTimeout(done, 1500));
  assert.equal(await page.evaluate(() => window.openedBefore), true, 'the page reloaded by itself');
  assert.equal(await newStyle(page), false);
  await waitForFrame(page, scene.frame);
  await Promise.all([page.waitForNavigation(), page.click('#update-reload')]);
  await waitForFrame(page, scene.frame);
  assert.equal(await page.evaluate(() => window.openedBefore), undefined);
  assert.equal(await newStyle(page), true);
}

test('installable; runs offline after one visit; a new version is offered, and taken only when asked', async () => {
  const copy = join(work, 'site');
  cpSync(siteDir, copy, { recursive: true });
  let site = await serve(copy);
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
  await openAndCheck(page, site.url);
  const oldCaches = await page.evaluate(() => caches.keys());
  assert.equal(oldCaches.length, 1);

  newVersion(copy);
  site = await serve(copy, site.port);
  await takeNewVersion(page, site.url);
  const newCaches = await page.evaluate(() => caches.keys());
  assert.equal(newCaches.length, 1);
  assert.notEqual(newCaches[0], oldCaches[0]);
  await site.close();
  await openAndCheck(page, site.url);
  assert.equal(await newStyle(page), true);
  assert.deepEqual(record.errors, []);
  await page.close();
});

test('two copies of the site in two folders of one server stay offline each with its own version', async () => {
  const root = join(work, 'two');
  for (const folder of ['a', 'b']) {
    mkdirSync(join(root, folder), { recursive: true });
    cpSync(siteDir, join(root, folder), { recursive: true });
  }
  const site = await serve(root);
  const { page, record } = await openPage(browser);
  for (const folder of ['a', 'b']) {
    await page.goto(`${site.url}${folder}/`);
    await controlled(page);
  }
  // A new version of b, taken there.
  newVersion(join(root, 'b'));
  await takeNewVersion(page, `${site.url}b/`);

  await site.close();
  await openAndCheck(page, `${site.url}a/`);
  assert.equal(await newStyle(page), false);
  await openAndCheck(page, `${site.url}b/`);
  assert.equal(await newStyle(page), true);
  assert.equal((await page.evaluate(() => caches.keys())).length, 2);
  assert.deepEqual(record.errors, []);
  await page.close();
});

test('the worker serves the site\'s own page and files only: another page beside the site comes from its server', async () => {
  const root = join(work, 'beside');
  cpSync(siteDir, root, { recursive: true });
  writeFileSync(join(root, 'other.html'), '<!doctype html><title>Another page</title><link rel="icon" href="data:,">' +
    '<p>Another page of the school\'s site</p>\n');
  const site = await serve(root);
  const { page, record } = await openPage(browser);
  await page.goto(site.url + '?lang=en');
  await controlled(page);
  await page.goto(site.url + 'other.html?lang=en');
  assert.equal(await page.title(), 'Another page');
  // The site's own page, with any scene, still comes from the cache.
  await site.close();
  await openAndCheck(page, site.url);
  assert.deepEqual(record.errors, []);
  await page.close();
});

test('a new version taken in one of the site\'s tabs: Reload in another reloads it into it', async () => {
  const copy = join(work, 'tabs');
  cpSync(siteDir, copy, { recursive: true });
  const site = await serve(copy);
  const { page: first } = await openPage(browser);
  await first.goto(site.url + '?lang=en&paused');
  await controlled(first);
  newVersion(copy);
  const { page: second } = await openPage(browser);
  // (The reader looks at the tab in front, and clicks there.)
  for (const page of [first, second]) {
    await page.bringToFront();
    await page.goto(site.url + '?lang=en&paused');
    await page.waitForSelector('#update:not([hidden])', { timeout: 30000 });
  }
  await first.bringToFront();
  await Promise.all([first.waitForNavigation(), first.click('#update-reload')]);
  assert.equal(await newStyle(first), true);
  await second.bringToFront();
  await Promise.all([second.waitForNavigation({ timeout: 30000 }), second.click('#update-reload')]);
  assert.equal(await newStyle(second), true);
  await first.close();
  await second.close();
});
