// What the browser tests share: the page served on localhost, Debian's chromium started headless
// through playwright-core (which never downloads a browser: the executable is the chromium on
// PATH, or BOLTSQUAD_CHROMIUM), and the game read through the functions the page offers
// (window.boltsquadDump and the rest, listed in src/backend/web_window.h).
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { after, before } from 'node:test';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';
import { serve } from './server.mjs';

export const sourceRoot = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
export const site = path.join(sourceRoot, 'build/web');
export const desktopBinary = process.env.BOLTSQUAD_BINARY || path.join(sourceRoot, 'build/default/boltsquad');
// What the tests leave behind to look at: screenshots, the page's console.
export const outputFolder = path.join(sourceRoot, 'build/web-test');

function findChromium() {
  if (process.env.BOLTSQUAD_CHROMIUM) return process.env.BOLTSQUAD_CHROMIUM;
  for (const name of ['chromium', 'chromium-browser']) {
    try {
      return execFileSync('sh', ['-c', `command -v ${name}`], { encoding: 'utf8' }).trim();
    } catch {}
  }
  return null;
}

// Chromium headless with software WebGL 2, and a new empty profile (playwright makes one for
// each start). A browser that cannot start fails the test with the reason.
export async function launchBrowser() {
  const executablePath = findChromium();
  if (!executablePath) throw new Error('the browser cannot start: no chromium on PATH (or in BOLTSQUAD_CHROMIUM)');
  const args = [
    '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync',
    '--use-gl=angle', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
  ];
  // Chromium's sandbox does not run as root.
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  try {
    return await chromium.launch({ executablePath, headless: true, args, timeout: 60000 });
  } catch (error) {
    throw new Error(`the browser cannot start (${executablePath}): ${String(error.message).split('\n')[0]}`);
  }
}

// The built page served for one test; throws when make web has not built it.
export async function servePage() {
  if (!fs.existsSync(path.join(site, 'boltsquad.wasm'))) throw new Error(`no page in ${site}; make web builds it`);
  return serve(site);
}

// The page served and a browser started before a test file's tests, both closed after them:
// `served.server.url` and `served.browser` once the tests run.
export function servedBrowser() {
  const served = {};
  before(async () => {
    served.server = await servePage();
    served.browser = await launchBrowser();
  });
  after(async () => {
    await served.browser?.close();
    await served.server?.close();
  });
  return served;
}

// A page of the game in its own browser context; its console is kept in `console`.
export async function openPage(browser, url, contextOptions) {
  const context = await browser.newContext(contextOptions);
  const page = await context.newPage();
  const console = [];
  page.on('console', (message) => console.push(message.text()));
  page.on('pageerror', (error) => console.push(`page error: ${error.message}`));
  await page.goto(url);
  return { context, page, console };
}

// Waits for the game's status (window.boltsquadStatus) to satisfy `test`; a problem the page
// shows ends the wait at once.
export async function waitForStatus(page, test, what, timeout = 60000) {
  const handle = await page.waitForFunction(
    (source) => {
      const status = window.boltsquadStatus;
      if (!status) return false;
      if (status.problem) return { problem: status.problem };
      return new Function('status', `return (${source})(status)`)(status) ? { ok: true } : false;
    },
    test.toString(),
    { timeout, polling: 100 },
  ).catch((error) => {
    throw new Error(`waiting for ${what}: ${error.message.split('\n')[0]}`);
  });
  const result = await handle.jsonValue();
  if (result.problem) throw new Error(`waiting for ${what}, the page says: ${result.problem}`);
}

export async function dump(page) {
  return JSON.parse(await page.evaluate(() => window.boltsquadDump()));
}

// Polls the dump until `test` holds; the last dump.
export async function waitForDump(page, test, what, timeout = 60000) {
  const end = Date.now() + timeout;
  let last;
  while (Date.now() < end) {
    last = await dump(page);
    if (test(last)) return last;
    await page.waitForTimeout(100);
  }
  throw new Error(`waiting for ${what}; the last dump: ${JSON.stringify(last).slice(0, 600)}`);
}

export function keepOutput(name, text) {
  fs.mkdirSync(outputFolder, { recursive: true });
  fs.writeFileSync(path.join(outputFolder, name), text);
}
