// The page for every pupil and classroom device, in Debian's Chromium: axe-core
// finds nothing in any state a pupil reaches, every text is in the strings
// file of the page's language, the keyboard reaches everything, targets and
// contrast are large enough, labels stay by their controls at any width,
// and the messages say what is true now. Lighthouse scores the paused page once.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { cpSync, mkdtempSync, readFileSync, writeFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { join } from 'node:path';
import { after, before, describe, test } from 'node:test';
import { fileURLToPath, pathToFileURL } from 'node:url';

import {
  catchDownloads, closeSuite, compareWithSnapshot, measureLayer, openExactScene, openPage, openScene, openSheet, openSuite,
  pasteInto, readCanvases, saidSoon, serveSite, shownFrame, siteDir, traceSnapshot, waitForAnyFrame, waitForFrame,
} from './browser.mjs';
import { LANGUAGES, markupOf, pageTexts, readStrings, squeeze, stringsDir, stringsPattern } from './strings.mjs';

const require = createRequire(import.meta.url);
const axeSource = readFileSync(require.resolve('axe-core/axe.min.js'), 'utf8');
const strings = readStrings();

let site;
let browser;
let work;

before(async () => {
  ({ site, browser, work } = await openSuite('fizeau-access-test-'));
});

after(() => closeSuite({ site, browser, work }));

// axe-core's violations on the page as it stands, WCAG 2.2 AA and best
// practice with the target-size rule; returns "rule: target" lines.
async function axeViolations(page) {
  if (!(await page.evaluate(() => typeof window.axe === 'object'))) {
    await page.addScriptTag({ content: axeSource });
  }
  const result = await page.evaluate(() => window.axe.run(document, {
    runOnly: { type: 'tag', values: ['wcag2a', 'wcag2aa', 'wcag21a', 'wcag21aa', 'wcag22aa', 'best-practice'] },
    rules: { 'target-size': { enabled: true } },
  }).then((r) => r.violations.map((v) => `${v.id}: ${v.nodes.map((n) => n.target.join(' ')).join(', ')}`)));
  return result;
}

// The page's texts that are not strings of `language` (those of an element
// marked with another language: not strings of that one), from `tables`.
const patterns = new Map();
async function missingTexts(page, language, tables = strings) {
  const pattern = (code) => {
    if (!patterns.has(tables[code])) patterns.set(tables[code], stringsPattern(tables[code] ?? {}));
    return patterns.get(tables[code]);
  };
  const marked = await page.evaluate(() => document.documentElement.lang);
  const texts = await page.evaluate(pageTexts);
  return texts.filter(({ text, lang }) => !pattern(lang === marked ? language : lang).test(squeeze(text)))
    .map(({ text, lang }) => (lang === marked ? text : `${text} (${lang})`));
}

const message = (page) => page.$eval('#message', (element) => element.textContent);

// The teacher's printable sheets: the button that opens each, and its kind.
const SHEETS = [['worksheet', 'worksheet'], ['answer-key', 'answers'], ['teacher-notes', 'notes']];

describe('strings files', () => {
  test('every language has every key of English, with the same {names} and markup, none empty', () => {
    const names = (text) => (text.match(/\{\w+\}/gu) ?? []).sort();
    for (const language of LANGUAGES) {
      assert.deepEqual(Object.keys(strings[language]).sort(), Object.keys(strings.en).sort(), language);
      for (const [key, text] of Object.entries(strings[language])) {
        assert.ok(text.trim() !== '', `${language} ${key} is empty`);
        assert.deepEqual(names(text), names(strings.en[key]), `${language} ${key}`);
        assert.deepEqual(markupOf(text), markupOf(strings.en[key]), `${language} ${key}`);
      }
    }
  });

  // (The window keeps its own, misspelling and "--->" included: its own test holds them.)
  test('English has the window\'s texts, spelled right and with a drawn arrow', () => {
    assert.equal(strings.en.molecules, 'Number of water molecules');
    assert.equal(strings.en.percentNote, 'Percentage of the Speed of light   (v/c)*100     \u2192');
    assert.equal(strings.en.legend,
      'Light traveling through a moving water medium (Blue squares are water molecules, Black (or Red) dots are photons)');
    assert.equal(strings.en.frameSpeed, 'Frame Speed');
    assert.equal(strings.en.waterSpeed, 'Water Speed');
  });

  test('the page without scripts shows English strings only', async () => {
    const { page } = await openPage(browser);
    await page.setJavaScriptEnabled(false);
    await page.goto(site.url);
    assert.deepEqual(await missingTexts(page, 'en'), []);
    await page.close();
  });

  for (const language of LANGUAGES) {
    test(`${language}: every text of every state is a string of the language`, async () => {
      let { page, record } = await openPage(browser);
      const downloaded = await catchDownloads(page, mkdtempSync(join(work, 'download-')));
      const seen = [];
      const look = async (state) => {
        for (const text of await missingTexts(page, language)) seen.push(`${state}: "${text}"`);
      };
      await openScene(page, site, `lang=${language}&paused`, 0);
      assert.equal(await page.evaluate(() => document.documentElement.lang), language);
      await look('paused');
      await page.click('#step');
      await look('stepped');
      await pasteInto(page, 'water-speed', 'abc');
      await look('field not a number');
      await pasteInto(page, 'molecules', '0');
      await look('no molecules');
      await pasteInto(page, 'molecules', '5');
      await page.click('#play');
      await look('playing');
      await page.select('#speed', '1');
      await look('speed');
      await page.click('#link');
      await saidSoon(page, [strings[language].linkCopied, strings[language].linkCopy]);
      await look('link');
      await page.click('#present');
      await look('present');
      await page.click('#present');
      await page.click('#show-shortcuts');
      await look('shortcuts');
      await page.keyboard.press('Escape');
      // The lesson: the exact views and the other track in each close-up, a
      // saved picture, a measurement, and a run over all water speeds (of the
      // window's model, long enough) cancelled on its way.
      await page.click('#view-kind-exact');
      await look('exact views');
      await page.click('#closeup-upper-track-2');
      await page.click('#closeup-lower-track-4');
      await page.click('#save-picture');
      await downloaded();
      await look('picture saved');
      if (measureLayer) {
        await page.click('#measure');
        await page.waitForFunction(() => !document.getElementById('measure-table').hidden &&
          document.getElementById('measure-progress').hidden, { timeout: 120000, polling: 100 });
        await look('measured');
        await page.click('#skip-free');
        await look('the window\'s model');
        await page.click('#measure-all');
        await page.waitForFunction(() => /\d/.test(document.getElementById('measure-bar-label').textContent));
        await look('measuring all water speeds');
        await page.click('#measure-cancel');
        await look('measuring cancelled');
        await page.click('#skip-free');
        // The teacher's kit: each sheet, the QR code shown large, the
        // labelled picture, the pupils' data and the embed code copied.
        for (const [button, kind] of SHEETS) {
          await openSheet(page, button, kind);
          await look(`sheet ${kind}`);
          await page.click('#sheet-back');
        }
        await page.click('#qr-large');
        await look('QR code large');
        await page.keyboard.press('Escape');
        await page.click('#save-labelled');
        await downloaded();
        await look('labelled picture saved');
        await page.click('#download-pupil-data');
        await downloaded();
        await look('pupils\' data saved');
        await page.click('#copy-embed');
        await saidSoon(page, [strings[language]['teach.embedCopied'], strings[language]['teach.embedCopy']]);
        await look('embed code copied');
      }
      await openScene(page, site, `lang=${language}&frame=abc&paused`, 0);
      await look('address frame no number');
      // Beyond the last frame an address may name: brought to it, and said so.
      await page.goto(site.url + `?lang=${language}&frame=99999999999&paused`);
      await page.waitForFunction(() => !document.getElementById('seeking').hidden, { timeout: 30000 });
      assert.equal(await page.$eval('#status', (element) => element.hidden), false);
      await look('reaching a far frame');
      await page.click('#play');
      await page.waitForFunction(() => document.getElementById('seeking').hidden);
      await look('stopped');
      assert.deepEqual(record.errors, []);
      await page.close();
      // The model that cannot load (a new context: no service worker serves it there).
      const context = await browser.createBrowserContext();
      ({ page } = await openPage(context));
      await page.setRequestInterception(true);
      page.on('request', (request) => (request.url().endsWith('/fizeau.js') ? request.abort() : request.continue()));
      await page.goto(site.url + `?lang=${language}`, { waitUntil: 'load' });
      assert.equal(await page.$eval('#status', (element) => element.hidden), false);
      await look('error');
      assert.deepEqual(seen, []);
      await context.close();
    });
  }
});

describe('language', () => {
  test('from the browser, then the chooser, then the address; kept by the link; <html lang> follows', async () => {
    const { page } = await openPage(browser);
    await page.evaluateOnNewDocument(() => {
      Object.defineProperty(navigator, 'languages', { get: () => ['fr-CH', 'de'] });
    });
    await openScene(page, site, 'paused', 0);
    assert.equal(await page.evaluate(() => document.documentElement.lang), 'fr');
    assert.equal(await page.$eval('#play', (button) => button.textContent), strings.fr.play);
    await page.select('#lang', 'de');
    assert.equal(await page.evaluate(() => document.documentElement.lang), 'de');
    assert.equal(await page.$eval('label[for="molecules"]', (label) => label.textContent), strings.de.molecules);
    await page.click('#link');
    const link = await page.$eval('#link-text', (input) => input.value);
    assert.match(link, /[?&]lang=de(&|$)/);
    // The choice is kept across visits; the address still wins.
    await openScene(page, site, 'paused', 0);
    assert.equal(await page.evaluate(() => document.documentElement.lang), 'de');
    await openScene(page, site, 'lang=en&paused', 0);
    assert.equal(await page.evaluate(() => document.documentElement.lang), 'en');
    assert.equal(await page.title(), strings.en.title);
    await page.close();
  });

  test('a new language is one more file of the strings: the page offers it and speaks it', async () => {
    // A made-up language (English, each text marked), in a copy of the
    // strings' folder joined into a copy of the site as the build joins them.
    // (Its decimal mark is a setting of the language, not a text: kept.)
    const xx = Object.fromEntries(Object.entries(strings.en).map(([key, text]) =>
      [key, key === 'decimalMark' ? text : `[xx] ${text}`]));
    const folder = mkdtempSync(join(work, 'strings-'));
    cpSync(stringsDir, folder, { recursive: true });
    writeFileSync(join(folder, 'xx.js'), `(self.FIZEAU_STRINGS = self.FIZEAU_STRINGS || {}).xx = ${JSON.stringify(xx)};\n`);
    const copy = join(work, 'site-xx');
    cpSync(siteDir, copy, { recursive: true });
    const joining = spawnSync('cmake', [`-DFOLDER=${folder}`, `-DOUTPUT=${join(copy, 'strings.js')}`, '-P',
      fileURLToPath(new URL('../../web/join_strings.cmake', import.meta.url))], { encoding: 'utf8' });
    assert.equal(joining.status, 0, joining.stderr);
    const served = await serveSite(copy);
    const { page, record } = await openPage(browser);
    try {
      await page.goto(served.url + '?lang=en&paused');
      await waitForFrame(page, 0);
      const offered = await page.$$eval('#lang option', (options) => options.map((option) => [option.value, option.textContent]));
      assert.deepEqual(offered.map(([code]) => code), [...LANGUAGES, 'xx']);
      assert.deepEqual(offered.at(-1), ['xx', xx.languageName]);
      await page.select('#lang', 'xx');
      assert.equal(await page.evaluate(() => document.documentElement.lang), 'xx');
      assert.deepEqual(await missingTexts(page, 'xx', { ...strings, xx }), []);
      assert.deepEqual(record.errors, []);
    } finally {
      await page.close();
      await served.close();
    }
  });
});

describe('language switch', () => {
  test('every text shown goes into the new language: messages, close-ups, a measurement', async () => {
    const { page } = await openPage(browser);
    const downloaded = await catchDownloads(page, mkdtempSync(join(work, 'download-')));
    await openScene(page, site, 'lang=en&paused', 0);
    await page.click('#view-kind-exact');
    await page.click('#closeup-lower-track-4');
    await page.click('#save-picture');
    await downloaded();
    if (measureLayer) {
      await page.click('#measure');
      await page.waitForFunction(() => !document.getElementById('measure-table').hidden &&
        document.getElementById('measure-progress').hidden, { timeout: 120000, polling: 100 });
    }
    await page.select('#lang', 'fr');
    assert.deepEqual(await missingTexts(page, 'fr'), []);
    await page.close();
  });
});

describe('axe-core', () => {
  test('no violation in any state a pupil reaches, in every language', async () => {
    // A new context, where no service worker serves the module before the check of "loading".
    const first = await browser.createBrowserContext();
    let { page } = await openPage(first);
    const found = [];
    const check = async (state) => {
      for (const violation of await axeViolations(page)) found.push(`${state}: ${violation}`);
    };
    // Loading: the module held back until the check is done (the page parsed up to it).
    await page.setRequestInterception(true);
    let release;
    let asked;
    const held = new Promise((resolve) => { release = resolve; });
    const moduleAsked = new Promise((resolve) => { asked = resolve; });
    const onRequest = async (request) => {
      if (request.url().endsWith('/fizeau.js')) {
        asked();
        await held;
      }
      request.continue();
    };
    page.on('request', onRequest);
    const loaded = page.goto(site.url);
    await moduleAsked;
    await check('loading');
    release();
    await loaded;
    await waitForAnyFrame(page);
    page.off('request', onRequest);
    await page.setRequestInterception(false);
    await check('playing');
    for (const language of LANGUAGES) {
      await openScene(page, site, `lang=${language}&paused`, 0);
      await check(`${language} paused`);
      await pasteInto(page, 'frame-speed', '12.5');
      await check(`${language} field not a number`);
      await page.click('#show-shortcuts');
      await check(`${language} shortcuts open`);
      await page.keyboard.press('Escape');
      await page.click('#present');
      await check(`${language} present`);
      await page.click('#present');
      await page.click('#view-kind-exact');
      await check(`${language} exact views`);
      if (measureLayer) {
        await page.click('#closeup-upper-track-2');
        await page.click('#measure');
        await page.waitForFunction(() => !document.getElementById('measure-table').hidden &&
          document.getElementById('measure-progress').hidden, { timeout: 120000, polling: 100 });
        await check(`${language} measured`);
        for (const [button, kind] of SHEETS) {
          await openSheet(page, button, kind);
          await check(`${language} sheet ${kind}`);
          await page.click('#sheet-back');
        }
        await page.click('#qr-large');
        await check(`${language} QR code large`);
        await page.keyboard.press('Escape');
      }
    }
    for (const [width, height] of [[1366, 768], [683, 512], [390, 844]]) {
      await page.setViewport({ width, height });
      await openScene(page, site, `lang=en&present&paused`, 0);
      await check(`present at ${width} x ${height}`);
    }
    await page.setViewport({ width: 320, height: 568 });
    await openScene(page, site, 'lang=fr&molecules=99&paused', 0);
    await check('phone, the classroom view');
    await openExactScene(page, site, 'lang=fr&molecules=99&paused', 0);
    await check('phone, reduced views');
    await page.setViewport({ width: 1024, height: 768 });
    await page.goto(site.url + '?lang=en&frame=2000000000&paused');
    await page.waitForFunction(() => !document.getElementById('seeking').hidden, { timeout: 30000 });
    await check('reaching a far frame');
    await page.click('#play');
    await page.waitForFunction(() => document.getElementById('seeking').hidden);
    await page.close();
    const context = await browser.createBrowserContext();
    const { page: failing } = await openPage(context);
    await failing.setRequestInterception(true);
    failing.on('request', (request) => (request.url().endsWith('/fizeau.js') ? request.abort() : request.continue()));
    await failing.goto(site.url + '?lang=de', { waitUntil: 'load' });
    assert.equal(await failing.$eval('#status', (element) => element.hidden), false);
    page = failing;
    await check('error shown');
    assert.deepEqual(found, []);
    await context.close();
    await first.close();
  });

  // The lesson's states: a refractive index the field cannot read,
  // relativistic molecules (the note beside Frame Speed, the table's column of
  // Einstein's sum), the explanation's numbers with light swept backwards, the
  // clean rows, and the table as cards on a phone.
  for (const language of LANGUAGES) {
    test(`${language}: the lesson's states have no violation, and every text is a string of the language`, async () => {
      const { page, record } = await openPage(browser, { width: 1280, height: 900 });
      const found = [];
      const check = async (state) => {
        for (const violation of await axeViolations(page)) found.push(`${state}: ${violation}`);
        for (const text of await missingTexts(page, language)) found.push(`${state}: "${text}"`);
      };
      await openScene(page, site, `lang=${language}&water-speed=90&paused`, 0);
      await check('opened at 90 %');
      await pasteInto(page, 'refractive-index', '1,3335');
      await check('a refractive index not read');
      await pasteInto(page, 'refractive-index', '1.333');
      await page.click('#relativistic');
      await check('relativistic molecules');
      if (measureLayer) {
        await page.click('#measure');
        await page.waitForFunction(() => !document.getElementById('measure-table').hidden &&
          document.getElementById('measure-progress').hidden, { timeout: 120000, polling: 100 });
        await check('measured');
        await page.click('#measure-clean');
        await check('clean rows only');
        await page.setViewport({ width: 390, height: 844 });
        await page.evaluate(() => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done))));
        assert.equal(await page.$eval('#measure-table', (table) => table.classList.contains('cards')), true);
        await check('a card per row on a phone');
      }
      assert.deepEqual(found, []);
      assert.deepEqual(record.errors, []);
      await page.close();
    });
  }

  // What axe leaves "incomplete", measured here: each target's size and each text's contrast.
  for (const [width, least] of [[320, 44], [390, 44], [1280, 24], [1920, 24]]) {
    test(`at ${width} pixels every target is at least ${least} x ${least}, every text has contrast 4.5:1`, async () => {
      const { page } = await openPage(browser, { width, height: 900 });
      await openScene(page, site, 'lang=de&paused', 0);
      const small = await page.evaluate((min) => {
        const out = [];
        for (const element of document.querySelectorAll('button, select, input, [tabindex]')) {
          if (element.closest('[hidden], dialog:not([open])') || element.getClientRects().length === 0) continue;
          let box = element.getBoundingClientRect();
          // A box's target is its label too: the whole row of them.
          if (element.type === 'checkbox' || element.type === 'radio') {
            const pair = element.parentElement.getBoundingClientRect();
            box = { width: pair.width, height: Math.min(pair.height, box.height + 20) };
            if (element.getBoundingClientRect().width < 24) out.push(`${element.id} box`);
            if (pair.height < min) out.push(`${element.id} row ${pair.height}`);
            continue;
          }
          if (box.width < min || box.height < min) {
            out.push(`${element.id || element.getAttribute('aria-label')}: ${box.width} x ${box.height}`);
          }
        }
        return out;
      }, least);
      assert.deepEqual(small, []);
      const poor = await page.evaluate(() => {
        const rgb = (text) => text.match(/[\d.]+/g).map(Number);
        const luminance = ([r, g, b]) => {
          const f = (c) => { c /= 255; return c <= 0.03928 ? c / 12.92 : ((c + 0.055) / 1.055) ** 2.4; };
          return 0.2126 * f(r) + 0.7152 * f(g) + 0.0722 * f(b);
        };
        const background = (element) => {
          for (let e = element; e; e = e.parentElement) {
            const c = rgb(getComputedStyle(e).backgroundColor);
            if (c.length < 4 || c[3] === 1) return c.slice(0, 3);
          }
          return [255, 255, 255];
        };
        const out = [];
        const walker = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT);
        for (let node = walker.nextNode(); node; node = walker.nextNode()) {
          const element = node.parentElement;
          if (!node.textContent.trim() || element.closest('script, style, noscript, [hidden], dialog:not([open])')) continue;
          const a = luminance(rgb(getComputedStyle(element).color));
          const b = luminance(background(element));
          const ratio = (Math.max(a, b) + 0.05) / (Math.min(a, b) + 0.05);
          if (ratio < 4.5) out.push(`"${node.textContent.trim()}": ${ratio.toFixed(2)}`);
        }
        return out;
      });
      assert.deepEqual(poor, []);
      await page.close();
    });
  }
});

describe('layout', () => {
  // Every label on the line of its control (a wrapped label ends there; a
  // box's or radio button's label stands beside it, on any of its lines),
  // the note's arrow beside Frame Speed, nothing wider than the screen, and
  // no text cut off: a list shows its chosen text whole.
  async function tornLabels(page) {
    return page.evaluate(() => {
      const out = [];
      const overlap = (a, b) => Math.min(a.bottom, b.bottom) - Math.max(a.top, b.top) > 0;
      const lastLine = (element) => {
        const range = document.createRange();
        range.selectNodeContents(element);
        const rects = Array.from(range.getClientRects()).filter((r) => r.width > 0);
        return rects[rects.length - 1];
      };
      const lines = (element) => {
        const range = document.createRange();
        range.selectNodeContents(element);
        return Array.from(range.getClientRects()).filter((r) => r.width > 0);
      };
      for (const label of document.querySelectorAll('label[for]')) {
        const control = document.getElementById(label.htmlFor);
        if (label.closest('[hidden], dialog') || !control || control.closest('[hidden]')) continue;
        // A label for screen readers only (the control bar's on a phone) stands nowhere on the screen.
        const own = label.getBoundingClientRect();
        if (own.width <= 1 && own.height <= 1) continue;
        const box = control.getBoundingClientRect();
        if (control.type === 'checkbox' || control.type === 'radio') {
          const text = lines(label);
          const gap = text[0].left - box.right;
          if (!text.some((line) => overlap(line, box)) || gap < 0 || gap > 16) out.push(`${label.htmlFor} torn from its label`);
        } else if (!overlap(lastLine(label), box)) {
          out.push(`${label.htmlFor} torn from its label`);
        }
      }
      const measure = document.createElement('canvas').getContext('2d');
      for (const list of document.querySelectorAll('select')) {
        if (list.closest('[hidden], dialog') || list.selectedIndex < 0) continue;
        const style = getComputedStyle(list);
        measure.font = style.font;
        // Room for the text: the list's inside without its padding and the arrow.
        const room = list.clientWidth - parseFloat(style.paddingLeft) - parseFloat(style.paddingRight) - 12;
        const text = measure.measureText(list.selectedOptions[0].textContent.trim()).width;
        if (text > room) out.push(`${list.id} shows ${Math.round(room)} of ${Math.round(text)} pixels of its text`);
      }
      const arrow = lastLine(document.getElementById('percent-note'));
      // The arrow itself on one line.
      const note = document.getElementById('percent-note');
      const text = note.textContent;
      const range = document.createRange();
      const walker = document.createTreeWalker(note, NodeFilter.SHOW_TEXT);
      let offset = text.indexOf('\u2192');
      for (let node = walker.nextNode(); node; node = walker.nextNode()) {
        if (offset < node.length) {
          range.setStart(node, offset);
          break;
        }
        offset -= node.length;
      }
      range.setEnd(note, note.childNodes.length);
      if (new Set(Array.from(range.getClientRects(), (r) => Math.round(r.top))).size > 1) out.push('the note\'s arrow is broken');
      const field = document.getElementById('frame-speed').getBoundingClientRect();
      const frameLabel = document.querySelector('label[for="frame-speed"]').getBoundingClientRect();
      // Beside the note's last words, or right under the note on a screen too narrow for both.
      const noteBox = note.getBoundingClientRect();
      const beside = overlap(arrow, field) && arrow.right <= frameLabel.left + 1;
      const fieldRow = document.querySelector('.pointed > .field').getBoundingClientRect();
      const under = document.documentElement.clientWidth < 600 && fieldRow.top >= noteBox.bottom - 1 &&
        fieldRow.top - noteBox.bottom < 12;
      if (!beside && !under) out.push('the note does not point at Frame Speed');
      const width = document.documentElement.clientWidth;
      if (document.documentElement.scrollWidth > width) out.push(`page is ${document.documentElement.scrollWidth} wide`);
      for (const element of document.querySelectorAll('button, select, input, label')) {
        const box = element.getBoundingClientRect();
        if (!element.closest('[hidden], dialog') && box.right > width + 0.5) out.push(`${element.id || element.textContent} is cut`);
      }
      return out;
    });
  }

  test('labels stay by their controls from 320 to 3840 pixels, portrait and landscape, every language, Present too', async () => {
    const { page } = await openPage(browser);
    const found = [];
    for (const language of LANGUAGES) {
      for (const present of [false, true]) {
        await openScene(page, site, `lang=${language}&paused${present ? '&present' : ''}`, 0);
        // With the lesson's longest texts shown: the explanation (open at
        // this width) and a measurement's table and notes.
        if (measureLayer) {
          await page.click('#measure');
          await page.waitForFunction(() => !document.getElementById('measure-table').hidden &&
            document.getElementById('measure-progress').hidden, { timeout: 120000, polling: 100 });
        }
        for (const [width, height] of [[320, 568], [568, 320], [360, 740], [375, 667], [390, 844], [428, 926],
          [844, 390], [768, 1024], [1024, 768],
          [1280, 800], [1366, 768], [1920, 1080], [2560, 1440], [3840, 2160]]) {
          await page.setViewport({ width, height });
          await page.evaluate(() => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done))));
          for (const fault of await tornLabels(page)) found.push(`${language}${present ? ' present' : ''} ${width}x${height}: ${fault}`);
        }
      }
    }
    assert.deepEqual(found, []);
    await page.close();
  });
});

describe('keyboard and messages', () => {
  let page;
  before(async () => {
    ({ page } = await openPage(browser));
  });
  after(async () => page.close());

  test('shortcuts: ? opens the help, Esc closes it; K, S, B, -, +, P, L act; none while typing in a field', async () => {
    await openScene(page, site, 'lang=en&present=0');
    await page.select('#step-size', '1');
    await page.$eval('h1', (heading) => { heading.tabIndex = -1; heading.focus(); });
    await page.keyboard.type('?');
    assert.equal(await page.$eval('#shortcuts', (dialog) => dialog.open), true);
    await page.keyboard.press('Escape');
    assert.equal(await page.$eval('#shortcuts', (dialog) => dialog.open), false);
    await page.keyboard.press('k');
    assert.equal(await page.$eval('#play', (button) => button.textContent), 'Play');
    const frame = await shownFrame(page);
    await page.keyboard.press('s');
    await page.keyboard.press('.');
    assert.equal(await shownFrame(page), frame + 2);
    assert.equal(await message(page), `Paused at step ${frame + 2}.`);
    await page.keyboard.press('b');
    await waitForFrame(page, frame + 1);
    await page.keyboard.press(',');
    await waitForFrame(page, frame);
    await page.keyboard.press('-');
    assert.equal(await page.$eval('#speed', (list) => list.value), '10');
    await page.keyboard.type('++');
    assert.equal(await page.$eval('#speed', (list) => list.value), '50');
    for (const key of ['p', 'l']) {
      await page.keyboard.press(key);
      assert.equal(await page.$eval('#present', (box) => box.checked), true);
      await page.keyboard.press(key);
      assert.equal(await page.$eval('#present', (box) => box.checked), false);
    }
    // In a field: typed, refused as the field's text, never a shortcut.
    await page.click('#water-speed');
    for (const key of ['k', 's', '.', 'b', ',', '-', '+', 'p', 'l', '?', ' ']) await page.keyboard.type(key);
    assert.equal(await page.$eval('#shortcuts', (dialog) => dialog.open), false);
    assert.equal(await page.$eval('#present', (box) => box.checked), false);
    assert.equal(await page.$eval('#play', (button) => button.textContent), 'Play');
    assert.equal(await page.$eval('#speed', (list) => list.value), '50');
  });

  test('the message always says the state now: after 21 steps, after a setting, while playing', async () => {
    await openScene(page, site, 'lang=en&frame=2440&paused', 2440);
    await page.select('#step-size', '1');
    for (let i = 0; i < 21; i++) await page.click('#step');
    assert.equal(await message(page), 'Paused at step 2461.');
    assert.match(await page.$eval('#upper', (canvas) => canvas.getAttribute('aria-label')),
      /^Upper view at step 2461: 4 water molecules .* to the left at 40 % /);
    await pasteInto(page, 'water-speed', '55');
    assert.equal(await message(page), 'Water Speed: 55. Paused at step 0.');
    await page.click('#play');
    assert.equal(await message(page), 'Playing.');
    assert.match(await page.$eval('#lower', (canvas) => canvas.getAttribute('aria-label')),
      /^Lower view, playing: 4 water molecules .* to the right at 55 % /);
    // The live region is not rewritten frame by frame.
    const changes = await page.evaluate(() => new Promise((done) => {
      let count = 0;
      const observer = new MutationObserver(() => count++);
      observer.observe(document.getElementById('message'), { childList: true, characterData: true, subtree: true });
      observer.observe(document.getElementById('upper'), { attributes: true });
      let n = 30;
      const next = () => (n-- > 0 ? requestAnimationFrame(next) : (observer.disconnect(), done(count)));
      next();
    }));
    assert.equal(changes, 0);
  });

  test('a field\'s text that is no whole number says beside it which value the model uses', async () => {
    await openScene(page, site, 'lang=en&paused', 0);
    for (const [text, uses] of [['abc', 'The model uses 2.'], ['12.5', 'The model uses 2.'], ['', 'The model uses 2.'],
      ['7', null]]) {
      await pasteInto(page, 'molecules', text);
      const note = await page.$eval('#molecules-uses', (element) => (element.hidden ? null : element.textContent));
      assert.equal(note, uses, `"${text}"`);
    }
    const described = await page.$eval('#molecules', (input) => input.getAttribute('aria-describedby'));
    assert.match(described, /molecules-uses/);
  });

  test('opened from its folder, the link says it works on this computer only', async () => {
    const { page: local } = await openPage(browser);
    await local.goto(pathToFileURL(join(siteDir, 'index.html')).href + '?lang=en&paused');
    await waitForFrame(local, 0);
    await local.click('#link');
    assert.match(await saidSoon(local, [strings.en.linkCopied, strings.en.linkCopy]), /works on this computer only\.$/);
    await local.close();
  });

  test('with reduced motion the page opens paused on frame 0, and Play starts it', async () => {
    const { page: still } = await openPage(browser);
    await still.emulateMediaFeatures([{ name: 'prefers-reduced-motion', value: 'reduce' }]);
    await still.goto(site.url + '?lang=en&view-kind=exact');
    await waitForFrame(still, 0);
    await still.evaluate(() => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done))));
    assert.equal(await shownFrame(still), 0);
    assert.equal(await still.$eval('#play', (button) => button.textContent), 'Play');
    const snapshot = traceSnapshot(work, { molecules: 4, frameSpeed: 0, waterSpeed: 40, frame: 0 });
    assert.equal(compareWithSnapshot(await readCanvases(still), snapshot), null);
    await still.click('#play');
    await still.waitForFunction(() => Number(document.getElementById('frame').textContent) > 0);
    await still.close();
  });
});

describe('Lighthouse', () => {
  test('accessibility 100 and best practices 100 on a paused scene', async () => {
    const { default: lighthouse } = await import('lighthouse');
    const port = Number(new URL(browser.wsEndpoint()).port);
    const result = await lighthouse(site.url + '?molecules=4&frame-speed=0&water-speed=40&frame=800&paused&lang=en', {
      port,
      output: 'json',
      logLevel: 'error',
      onlyCategories: ['accessibility', 'best-practices'],
      formFactor: 'desktop',
      screenEmulation: { disabled: true },
      throttlingMethod: 'provide',
      disableStorageReset: false,
    });
    const { categories, audits } = result.lhr;
    const failing = Object.values(audits).filter((audit) => audit.score !== null && audit.score < 1 &&
      audit.scoreDisplayMode !== 'informative' && audit.scoreDisplayMode !== 'manual').map((audit) => audit.id);
    assert.deepEqual({ accessibility: categories.accessibility.score * 100, bestPractices: categories['best-practices'].score * 100, failing },
      { accessibility: 100, bestPractices: 100, failing: [] });
  });
});
