// The page's core checks in every browser engine a classroom has: one small
// interface over Chromium and Firefox ESR (both through puppeteer-core, the
// one by the DevTools protocol, the other by WebDriver BiDi) and WebKitGTK
// (its WebKitWebDriver driving MiniBrowser, spoken to in W3C WebDriver over
// HTTP by the few commands below). WebKit's driver reports nothing of the
// console, so the checks read the page's errors from a hook that the test
// copy of the site installs before any of the page's scripts (testSite).
import { spawn } from 'node:child_process';
import { cpSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { createServer } from 'node:net';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import puppeteer from 'puppeteer-core';

import { siteDir, startBrowser } from './browser.mjs';

export const firefoxPath = process.env.FIZEAU_FIREFOX ?? '/usr/bin/firefox-esr';
export const webkitDriverPath = process.env.FIZEAU_WEBKIT_DRIVER ?? '/usr/bin/WebKitWebDriver';
export const miniBrowserPath = process.env.FIZEAU_MINIBROWSER ?? '/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser';

// The hook: every console.error, uncaught error (a script that failed to
// load too) and unhandled rejection of the page, kept in self.fizeauTestErrors.
const ERROR_HOOK = `<script>
(() => {
  const errors = [];
  Object.defineProperty(self, 'fizeauTestErrors', { value: errors });
  const write = console.error.bind(console);
  console.error = (...parts) => {
    errors.push(parts.map(String).join(' '));
    write(...parts);
  };
  addEventListener('error', (event) => {
    errors.push(event.message || 'could not load ' + (event.target && (event.target.src || event.target.href)));
  }, true);
  addEventListener('unhandledrejection', (event) => errors.push('unhandled rejection: ' + String(event.reason)));
})();
</script>`;

// A copy of the built site in a new folder under `dir` whose index.html
// installs the error hook first, its service worker made again for the
// changed page. Returns the folder.
export function testSite(dir) {
  const copy = mkdtempSync(join(dir, 'site-'));
  cpSync(siteDir, copy, { recursive: true });
  const index = join(copy, 'index.html');
  const page = readFileSync(index, 'utf8');
  if (!page.includes('<head>\n')) {
    throw new Error('index.html has no <head> line for the error hook');
  }
  writeFileSync(index, page.replace('<head>\n', `<head>\n${ERROR_HOOK}\n`));
  // The worker's version is the hash of the files it caches: the changed page is a new one.
  const worker = join(copy, 'sw.js');
  const source = readFileSync(worker, 'utf8');
  if (!/^const VERSION = '[0-9a-f]+';$/mu.test(source)) {
    throw new Error('sw.js has no VERSION line');
  }
  writeFileSync(worker, source.replace(/^const VERSION = '([0-9a-f]+)';$/mu, "const VERSION = '$1-test';"));
  return copy;
}

// Waits until `check` (in node) is true, polling; throws `what` after `timeout` ms.
async function until(check, what, timeout) {
  const start = Date.now();
  for (;;) {
    const value = await check();
    if (value) return value;
    if (Date.now() - start > timeout) throw new Error(`timed out after ${timeout} ms: ${what}`);
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
}

// The page's own errors from the hook (none where the page has no hook).
const HOOKED_ERRORS = () => (self.fizeauTestErrors ? Array.from(self.fizeauTestErrors) : []);

// -- Chromium and Firefox: puppeteer's page, made to the interface --------

function puppeteerPage(page) {
  const errors = [];
  page.on('console', (message) => {
    if (message.type() === 'error') errors.push(message.text());
  });
  page.on('pageerror', (error) => errors.push(String(error)));
  // The hook's findings of the document shown, before another replaces it.
  const harvest = async () => {
    try {
      for (const text of await page.evaluate(HOOKED_ERRORS)) {
        if (!errors.includes(text)) errors.push(text);
      }
    } catch (error) {
      // No document yet, or one that is going.
    }
  };
  return {
    async goto(url) {
      await harvest();
      await page.goto(url, { waitUntil: 'load' });
    },
    evaluate: (fn, ...args) => page.evaluate(fn, ...args),
    click: (selector) => page.click(selector),
    press: (key) => page.keyboard.press(key === 'Space' ? ' ' : key),
    type: (text) => page.keyboard.type(text),
    setViewport: ({ width, height }) => page.setViewport({ width, height }),
    async screenshot() {
      return Buffer.from(await page.screenshot({ encoding: 'base64' }), 'base64');
    },
    async errors() {
      await harvest();
      return errors;
    },
    async close() {
      await page.close();
    },
  };
}

async function launchPuppeteer(name) {
  if (name === 'chromium') {
    const browser = await startBrowser();
    return { browser, close: () => browser.close() };
  }
  const profile = mkdtempSync(join(tmpdir(), 'fizeau-firefox-'));
  const browser = await puppeteer.launch({
    browser: 'firefox',
    executablePath: firefoxPath,
    headless: true,
    userDataDir: profile,
    extraPrefsFirefox: {
      // None of its own traffic: no updates, reports or studies.
      'app.update.enabled': false,
      'datareporting.policy.dataSubmissionEnabled': false,
      'toolkit.telemetry.enabled': false,
      'app.normandy.enabled': false,
    },
  });
  return {
    browser,
    async close() {
      await browser.close();
      rmSync(profile, { recursive: true, force: true });
    },
  };
}

// -- WebKitGTK: W3C WebDriver over HTTP ----------------------------------

// A port of the loopback that nothing listens on.
function freePort() {
  return new Promise((resolve, reject) => {
    const server = createServer();
    server.on('error', reject);
    server.listen(0, '127.0.0.1', () => {
      const { port } = server.address();
      server.close(() => resolve(port));
    });
  });
}

// WebDriver's key codes for the keys the checks press (others are themselves).
const WEBDRIVER_KEYS = {
  Tab: '\uE004', Enter: '\uE007', Escape: '\uE00C', Space: ' ', Backspace: '\uE003', End: '\uE010', Home: '\uE011',
  ArrowLeft: '\uE012', ArrowUp: '\uE013', ArrowRight: '\uE014', ArrowDown: '\uE015',
};

async function launchWebKit() {
  if (!process.env.DISPLAY) {
    throw new Error('WebKitGTK needs an X display: run the checks under Xvfb (scripts/check-web.sh starts one)');
  }
  const port = await freePort();
  const driver = spawn(webkitDriverPath, [`--port=${port}`, '--host=127.0.0.1'], { stdio: ['ignore', 'ignore', 'pipe'] });
  let driverLog = '';
  driver.stderr.on('data', (chunk) => { driverLog = (driverLog + chunk).slice(-4000); });
  const exited = new Promise((resolve) => driver.on('exit', resolve));
  const base = `http://127.0.0.1:${port}`;
  const call = async (method, path, body) => {
    const response = await fetch(base + path, {
      method,
      headers: { 'content-type': 'application/json; charset=utf-8' },
      body: body === undefined ? undefined : JSON.stringify(body),
    });
    const answer = await response.json();
    if (!response.ok) {
      throw new Error(`WebDriver ${method} ${path}: ${answer.value?.error}: ${answer.value?.message} ${driverLog}`);
    }
    return answer.value;
  };
  await until(() => call('GET', '/status').then((status) => status.ready !== false, () => false),
    'WebKitWebDriver to answer', 15000);

  async function newPage({ width = 1024, height = 768 } = {}) {
    const session = await call('POST', '/session', {
      capabilities: { alwaysMatch: { 'webkitgtk:browserOptions': { binary: miniBrowserPath, args: ['--automation'] } } },
    });
    const at = `/session/${session.sessionId}`;
    await call('POST', `${at}/timeouts`, { script: 600000, pageLoad: 120000 });
    const errors = [];
    const run = async (fn, args) => {
      // The function's text and its arguments as JSON; its promise's value comes back as JSON.
      const script = `const done = arguments[arguments.length - 1];
        Promise.resolve().then(() => (${fn})(...${JSON.stringify(args)}))
          .then((value) => done({ value: value === undefined ? null : value }),
            (error) => done({ error: String(error && error.stack ? error.message + '\\n' + error.stack : error) }));`;
      const answer = await call('POST', `${at}/execute/async`, { script, args: [] });
      if (answer.error !== undefined) throw new Error(answer.error);
      return answer.value;
    };
    const harvest = async () => {
      try {
        for (const text of await run(HOOKED_ERRORS, [])) {
          if (!errors.includes(text)) errors.push(text);
        }
      } catch (error) {
        // No document yet.
      }
    };
    const keys = (list) => call('POST', `${at}/actions`, { actions: [{ type: 'key', id: 'keyboard', actions: list }] });
    // MiniBrowser's window cannot be as narrow as a phone: a page narrower
    // than NARROWEST is shown in a frame of its size in a wider window, and
    // every command but the screenshot goes to the frame.
    const NARROWEST = 600;
    let framed = null; // the frame's { width, height } (from the next goto on), or null
    let frame = null;  // the frame element while a framed page is shown
    const toTop = () => call('POST', `${at}/frame`, { id: null });
    const intoFrame = () => call('POST', `${at}/frame`, { id: frame });
    async function sizeWindow(w, h) {
      let size = { width: w, height: h };
      for (let tries = 0; tries < 4; tries++) {
        await call('POST', `${at}/window/rect`, size);
        const inner = await run(() => [window.top.innerWidth, window.top.innerHeight], []);
        if (inner[0] === w && inner[1] === h) return;
        size = { width: size.width + w - inner[0], height: size.height + h - inner[1] };
      }
      throw new Error(`MiniBrowser's page does not take ${w} x ${h}`);
    }
    const page = {
      async goto(url) {
        await harvest();
        if (frame !== null) {
          await toTop();
          frame = null;
        }
        if (framed === null) {
          await call('POST', `${at}/url`, { url });
          return;
        }
        const wrapper = `<!doctype html><body style="margin:0"><iframe src="${url.replace(/"/gu, '&quot;')}" ` +
          `width="${framed.width}" height="${framed.height}" style="border:0;display:block"></iframe>`;
        await call('POST', `${at}/url`, { url: 'data:text/html,' + encodeURIComponent(wrapper) });
        frame = await call('POST', `${at}/element`, { using: 'css selector', value: 'iframe' });
        await intoFrame();
      },
      evaluate: (fn, ...args) => run(fn, args),
      async click(selector) {
        const element = await call('POST', `${at}/element`, { using: 'css selector', value: selector });
        await call('POST', `${at}/element/${Object.values(element)[0]}/click`, {});
      },
      async press(key) {
        const value = WEBDRIVER_KEYS[key] ?? key;
        await keys([{ type: 'keyDown', value }, { type: 'keyUp', value }]);
      },
      async type(text) {
        await keys(Array.from(text).flatMap((value) => [{ type: 'keyDown', value }, { type: 'keyUp', value }]));
      },
      // The window sized so that its page (inside MiniBrowser's own bars) has
      // this size; a narrower one takes a frame from the next goto on.
      async setViewport({ width: w, height: h }) {
        framed = w < NARROWEST ? { width: w, height: h } : null;
        if (frame !== null) {
          await toTop();
        }
        await sizeWindow(Math.max(w, NARROWEST), h);
        if (frame !== null) {
          await intoFrame();
        }
      },
      async screenshot() {
        if (frame === null) {
          return Buffer.from(await call('GET', `${at}/screenshot`), 'base64');
        }
        await toTop();
        const shot = await call('GET', `${at}/element/${Object.values(frame)[0]}/screenshot`);
        await intoFrame();
        return Buffer.from(shot, 'base64');
      },
      async errors() {
        await harvest();
        return errors;
      },
      async close() {
        await call('DELETE', at);
      },
    };
    await page.setViewport({ width, height });
    return page;
  }

  return {
    name: 'webkit',
    newPage,
    async close() {
      driver.kill();
      await exited;
    },
  };
}

// Starts engine `name` (chromium, firefox or webkit). Resolves to { name,
// newPage({ width, height }), close() }; each page offers goto, evaluate
// (a function run in the page, its arguments and value as JSON), click (a
// CSS selector), press (a key by puppeteer's name), type, setViewport (the
// page's size in CSS pixels), screenshot (a PNG of the page's window),
// errors (console errors and uncaught errors so far) and close.
export async function launchEngine(name) {
  if (name === 'webkit') {
    return launchWebKit();
  }
  if (name !== 'chromium' && name !== 'firefox') {
    throw new Error(`no engine called ${name}: chromium, firefox or webkit`);
  }
  const { browser, close } = await launchPuppeteer(name);
  return {
    name,
    async newPage({ width = 1024, height = 768 } = {}) {
      const page = await browser.newPage();
      await page.setViewport({ width, height });
      return puppeteerPage(page);
    },
    close,
  };
}

// Polls `fn` (run in the page with `args`) until it gives a true value, which it returns.
export function waitInPage(page, fn, args = [], timeout = 60000) {
  return until(() => page.evaluate(fn, ...args), `${fn}`, timeout);
}
