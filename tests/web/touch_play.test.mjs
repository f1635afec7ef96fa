// A fresh game's first minute on a phone-sized page, played with touches where the tutorial's
// hand points (buying, dragging, merging, starting, steering), then the squad found again after
// a reload, read by the desktop's save tools, and kept when a later save cannot be written.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { after, before, test } from 'node:test';
import {
  desktopBinary, dump, keepOutput, launchBrowser, openPage, outputFolder, servePage, waitForDump, waitForStatus,
} from './game.mjs';

const phone = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 2, hasTouch: true, isMobile: true };

let server;
let browser;
let game;
before(async () => {
  server = await servePage();
  browser = await launchBrowser();
  game = await openPage(browser, server.url, phone);
  game.touch = await game.context.newCDPSession(game.page);
});
after(async () => {
  if (game) keepOutput('touch-play-console.txt', game.console.join('\n'));
  await browser?.close();
  await server?.close();
});

// A point of the game's screen (drawing-buffer pixels from the bottom left) on the page.
async function onPage(point) {
  const [width, height, cssWidth, cssHeight] = await game.page.evaluate(() => {
    const canvas = document.getElementById('canvas');
    return [canvas.width, canvas.height, canvas.clientWidth, canvas.clientHeight];
  });
  return { x: (point[0] * cssWidth) / width, y: ((height - point[1]) * cssHeight) / height };
}

function touch(type, at) {
  return game.touch.send('Input.dispatchTouchEvent', {
    type, touchPoints: at ? [{ x: at.x, y: at.y, id: 1, radiusX: 4, radiusY: 4, force: 1 }] : [],
  });
}

// Presses, holds for a few of the game's frames, and lets go where it pressed.
async function tap(at, hold = 300) {
  await touch('touchStart', at);
  await game.page.waitForTimeout(hold);
  await touch('touchEnd');
}

async function drag(from, to) {
  await touch('touchStart', from);
  await game.page.waitForTimeout(300);
  for (let step = 1; step <= 10; ++step) {
    const t = step / 10;
    await touch('touchMove', { x: from.x + (to.x - from.x) * t, y: from.y + (to.y - from.y) * t });
    await game.page.waitForTimeout(80);
  }
  await game.page.waitForTimeout(500);
  await touch('touchEnd');
}

// The hand's gesture of the current step: it slides from one point to the other, rests, and
// jumps back to start again. Watched for a while, its two ends are the two points seen farthest
// apart, and it goes the way most of its moves go (the jump back is one move a cycle). This
// holds however few points a busy machine lets the page show: a point seen mid-slide is never
// taken for an end.
async function handGesture() {
  const seen = [];
  const end = Date.now() + 5000;
  while (Date.now() < end) {
    const hand = (await dump(game.page)).tutorial?.hand;
    if (hand) seen.push(hand);
    await game.page.waitForTimeout(30);
  }
  assert.ok(seen.length > 10, 'the hand is shown while it shows a gesture');
  const distance = (p, q) => Math.hypot(p[0] - q[0], p[1] - q[1]);
  let a = seen[0];
  let b = seen[0];
  for (let i = 0; i < seen.length; ++i) {
    for (let j = i + 1; j < seen.length; ++j) {
      if (distance(seen[i], seen[j]) > distance(a, b)) [a, b] = [seen[i], seen[j]];
    }
  }
  assert.ok(distance(a, b) > 40, `the hand slides (seen at ${seen.length} points)`);
  const along = [b[0] - a[0], b[1] - a[1]];
  let forward = 0;
  let back = 0;
  for (let i = 1; i < seen.length; ++i) {
    const moved = (seen[i][0] - seen[i - 1][0]) * along[0] + (seen[i][1] - seen[i - 1][1]) * along[1];
    if (moved > 0) ++forward;
    else if (moved < 0) ++back;
  }
  const [from, to] = forward >= back ? [a, b] : [b, a];
  return { from: await onPage(from), to: await onPage(to) };
}

// Hides the page as the browser does for another tab or a locked phone: the game goes to the
// background and saves.
async function hidePage(hidden) {
  await game.page.evaluate((hide) => {
    Object.defineProperty(document, 'hidden', { configurable: true, get: () => hide });
    Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => (hide ? 'hidden' : 'visible') });
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
}

async function status() {
  return game.page.evaluate(() => ({ ...window.boltsquadStatus }));
}

const squadOf = (fighters) => fighters.map((f) => `${f.rank} ${f.weapon} ${f.level} ${f.cell.join(',')}`).sort();

let merged;  // the squad the battle started with, as the save keeps it
// Two cells of the grid on the page, from the first gesture: (0, 0, 0) and (0, 0, 2).
let firstCell;
let thirdCell;

test('a fresh game\'s first minute, played by touch where the hand points', async () => {
  const { page } = game;
  const started = Date.now();
  await waitForStatus(page, (s) => s.firstFrameMs !== null, 'the first frame');
  assert.equal(await page.evaluate(() => getComputedStyle(document.getElementById('line')).display), 'none',
    'the loading line goes with the first frame');
  let d = await dump(page);
  assert.equal(d.level, 1);
  assert.equal(d.squad.length, 1, 'a fresh game has its leader only');

  d = await waitForDump(page, (x) => x.tutorial?.step === 1 && x.tutorial.hand, 'the hand on the get-fighters button');
  assert.equal((await status()).sound, 'waiting', 'no sound before the first touch');
  await tap(await onPage(d.tutorial.hand));
  d = await waitForDump(page, (x) => x.squad.length === 2 && x.tutorial.step === 2, 'the first purchase');
  assert.equal(d.money, 200);
  assert.equal((await status()).sound, 'running', 'the first touch starts the sound');

  const slide = await handGesture();
  firstCell = slide.from;
  thirdCell = slide.to;
  await drag(slide.from, slide.to);
  d = await waitForDump(page, (x) => x.tutorial.step === 3, 'the fighter dropped on the cell the hand shows');

  const merge = await handGesture();
  await drag(merge.from, merge.to);
  d = await waitForDump(page, (x) => x.tutorial.step === 4 && x.squad.length === 1, 'the merge into the leader');
  assert.equal(d.squad[0].level, 1, 'the merged leader gained a level');

  // The hand taps the get-fighters button while the coins buy a fighter, then the start button.
  for (let taps = 0; taps < 8 && d.battle?.phase !== 'battle'; ++taps) {
    d = await waitForDump(page, (x) => x.tutorial.hand, 'the hand on the next button');
    const squadBefore = d.squad.length;
    await tap(await onPage(d.tutorial.hand));
    d = await waitForDump(page, (x) => x.battle?.phase === 'battle' || x.squad.length > squadBefore, 'the tap taken');
    await page.waitForTimeout(400);  // the hand moves on to the next button
  }
  d = await waitForDump(page, (x) => x.battle?.phase === 'battle' && x.tutorial.step === 5, 'the battle');
  assert.equal(d.money, 0, 'the hand spent the coins before the battle');
  merged = squadOf(d.squad);
  assert.equal(d.screen.stageLabel, 'STAGE 1/4');

  // The camera flies to the battle view; then the hand shows where to steer.
  await page.waitForTimeout(2500);
  d = await waitForDump(page, (x) => x.tutorial.hand, 'the steering hand');
  const ground = await onPage(d.tutorial.hand);
  await tap(ground, 700);
  d = await waitForDump(page, (x) => !x.tutorial.enabled, 'the end of the tutorial');

  // The rest of the minute: short presses on the ground left and right of the screen's middle,
  // at the height the hand showed, so the squad weaves across the lane.
  const targets = new Set();
  const middle = phone.viewport.width / 2;
  for (let side = -1; Date.now() - started < 60000 && d.battle?.phase === 'battle'; side = -side) {
    await tap({ x: middle + side * 60, y: ground.y }, 400);
    await page.waitForTimeout(1200);
    d = await dump(page);
    targets.add(String(d.squadTarget));
  }
  assert.ok(targets.size > 1, 'steering moves the squad\'s target');
  await page.screenshot({ path: path.join(outputFolder, 'touch-play.png') });
});

// Drags the fighter on one cell to a free one and waits until the squad stands differently.
async function moveFighter(from, to, squadBefore) {
  await drag(from, to);
  await waitForDump(game.page, (x) => !x.drag && String(squadOf(x.squad)) !== String(squadBefore), 'a fighter moved to a free cell');
}

async function reloadGame() {
  await game.page.reload();
  await waitForStatus(game.page, (s) => s.firstFrameMs !== null, 'the first frame after the reload');
  return waitForDump(game.page, (x) => x.squad.length > 0 && x.battle?.phase === 'building', 'the squad loaded');
}

test('the squad is kept in the browser\'s storage across reloads, and a hidden page saves', async () => {
  const { page } = game;
  // The battle's start saved the squad, and the save was written to IndexedDB.
  await waitForStatus(page, (s) => s.syncs > 0 && !s.syncing, 'the save written to IndexedDB');
  let d = await reloadGame();
  assert.deepEqual(squadOf(d.squad), merged);
  assert.equal(d.tutorial.enabled, false, 'a game that was saved is no first start');

  // The same save file as the desktop's: its save tools read it.
  const bytes = await page.evaluate(() => Array.from(window.boltsquadExportSave() || []));
  assert.ok(bytes.length > 0, 'the page gives its save file');
  const file = path.join(fs.mkdtempSync(path.join(os.tmpdir(), 'boltsquad-web-save-')), 'MainModel.save');
  fs.writeFileSync(file, Buffer.from(bytes));
  const record = JSON.parse(execFileSync(desktopBinary, ['save', 'show', file], { encoding: 'utf8' }));
  assert.deepEqual(squadOf(record.fighters), merged);
  assert.equal(record.money, d.money);

  // A drop is no save point (the hand spent the coins, so there is nothing to buy); hiding the
  // page (another tab, a locked phone) saves it.
  await moveFighter(firstCell, thirdCell, merged);
  d = await dump(page);
  const moved = squadOf(d.squad);
  const before = await status();
  await hidePage(true);
  await waitForStatus(page, new Function('s', `return s.syncs > ${before.syncs} && !s.syncing`), 'the hidden page\'s save written');
  d = await reloadGame();
  assert.deepEqual(squadOf(d.squad), moved);
});

test('a save the browser refuses to store is a logged error, and the stored one stays', async () => {
  const { page } = game;
  let d = await dump(page);
  const kept = squadOf(d.squad);
  const money = d.money;
  await page.evaluate(() => {
    IDBObjectStore.prototype.put = function () {
      throw new DOMException('the test refuses every write', 'QuotaExceededError');
    };
  });
  await moveFighter(thirdCell, firstCell, kept);
  const before = await status();
  await hidePage(true);
  await waitForStatus(page, new Function('s', `return s.failedSyncs > ${before.failedSyncs} && !s.syncing`), 'the refused sync');
  assert.ok(game.console.some((line) => line.includes('storage: the data folder could not be written to the browser\'s storage')),
    'the refusal is in the log');

  d = await reloadGame();
  assert.deepEqual(squadOf(d.squad), kept, 'the squad of the last save that was stored');
  assert.equal(d.money, money);
});
