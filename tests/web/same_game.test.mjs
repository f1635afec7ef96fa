// One script played headless by the desktop program and in the browser, with the same seed and
// fixed frames of 1/60 s, makes the same game. The scripts get a dump after each of their waits,
// so the two games are compared all along, not only where the scripts look.
//
// Every word, count, flag and cell of each dump is the same. Positions may differ by the dump's
// last digit: the desktop's C library and the browser build's compute sines and tangents with
// an error of their own in the last bit, and a point near a rounding boundary of the dump's
// three decimals can round either way. Anything that changed the game would show beyond that.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { test } from 'node:test';
import { desktopBinary, keepOutput, openPage, servedBrowser, sourceRoot, waitForStatus } from './game.mjs';

const served = servedBrowser();

// The script's commands, without its comments, with a dump after each wait.
function withDumpsAfterWaits(script) {
  return script.split('\n').map((line) => line.replace(/#.*/, '').trim()).filter((line) => line)
    .flatMap((line) => (/^wait\b/.test(line) ? [line, 'dump'] : [line])).join('\n');
}

function playOnTheDesktop(text, seed) {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'boltsquad-same-game-'));
  const file = path.join(folder, 'script.txt');
  fs.writeFileSync(file, text);
  const data = path.join(folder, 'data');
  const out = execFileSync(desktopBinary, ['--headless', '--seed', String(seed), '--data-dir', data, '--script', file],
    { encoding: 'utf8', stdio: ['ignore', 'pipe', 'ignore'], maxBuffer: 1 << 28 });
  // The log names the data folder, which is the page's own in the browser.
  return out.trim().split('\n').map((line) => line.split(data).join('/boltsquad'));
}

async function playInTheBrowser(text, seed) {
  // The headless program's screen, so that the scripts' screen points are the same.
  const game = await openPage(served.browser,
    `${served.server.url}?seed=${seed}&speed=32&script=${encodeURIComponent(text)}`,
    { viewport: { width: 540, height: 960 }, deviceScaleFactor: 1 });
  try {
    await waitForStatus(game.page, (s) => s.finished, 'the end of the script', 240000);
    return await game.page.evaluate(() => window.boltsquadDumps);
  } finally {
    await game.context.close();
  }
}

// The first place where two dumps differ beyond a position's last digit, or none.
function difference(a, b, where = '') {
  if (typeof a === 'number' && typeof b === 'number') return Math.abs(a - b) <= 0.0015 ? null : `${where}: ${a} and ${b}`;
  if (Array.isArray(a) && Array.isArray(b)) {
    if (a.length !== b.length) return `${where}: ${a.length} and ${b.length} items`;
    for (let i = 0; i < a.length; ++i) {
      const found = difference(a[i], b[i], `${where}[${i}]`);
      if (found) return found;
    }
    return null;
  }
  if (a && b && typeof a === 'object' && typeof b === 'object') {
    const keys = Object.keys(a);
    if (keys.join() !== Object.keys(b).join()) return `${where}: fields ${keys} and ${Object.keys(b)}`;
    for (const key of keys) {
      const found = difference(a[key], b[key], `${where}.${key}`);
      if (found) return found;
    }
    return null;
  }
  return a === b ? null : `${where}: ${JSON.stringify(a)} and ${JSON.stringify(b)}`;
}

for (const [name, seed] of [['first-battle.txt', 36], ['tutorial.txt', 7], ['buy-and-merge.txt', 1]]) {
  test(`${name} with seed ${seed} plays the same game on the desktop and in the browser`, async () => {
    const script = withDumpsAfterWaits(fs.readFileSync(path.join(sourceRoot, 'docs/scripts', name), 'utf8'));
    const desktop = playOnTheDesktop(script, seed);
    const browserDumps = await playInTheBrowser(script, seed);
    keepOutput(`same-game-${name}.dumps`, browserDumps.join('\n'));
    assert.ok(desktop.length > 3, 'the script dumps');
    assert.equal(browserDumps.length, desktop.length, 'as many dumps');
    for (let i = 0; i < desktop.length; ++i) {
      const found = difference(JSON.parse(desktop[i]), JSON.parse(browserDumps[i]));
      assert.equal(found, null, `dump ${i + 1} of ${desktop.length}, desktop and browser`);
    }
    const same = desktop.filter((line, i) => line === browserDumps[i]).length;
    console.log(`${name}: ${same} of ${desktop.length} dumps the same to the letter`);
  });
}
