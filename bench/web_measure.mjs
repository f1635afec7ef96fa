// The browser build's figures, measured in one run (make measure-web): its download, compressed
// as a web server sends it; the time from the page's start to its first frame in headless
// chromium; and a battle's frame times in the browser beside the desktop window's, for the same
// script and seed. It also takes the phone-sized screenshot of docs/screenshot-web.png.
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';
import {
  desktopBinary, launchBrowser, openPage, servePage, site, sourceRoot, waitForStatus,
} from '../tests/web/game.mjs';

const phone = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 2, hasTouch: true, isMobile: true };
const window540 = { viewport: { width: 540, height: 960 }, deviceScaleFactor: 1 };

// Three fighters bought, the battle started, and 40 s of steering.
const battle = [
  'wait 15', 'click GetFightersButton', 'wait 30', 'click GetFightersButton', 'wait 30', 'click GetFightersButton',
  'wait 30', 'click StartButton', 'wait 2.2s',
  ...Array.from({ length: 16 }, (_, n) => {
    const x = n % 2 ? 0.3 : -0.3;
    return [`press world ${x} 0 1`, 'wait 0.5s', `release world ${x} 0 1`, 'wait 2s'];
  }).flat(),
].join('\n');

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const kib = (bytes) => `${(bytes / 1024).toFixed(0)} KiB`;

// The frame figures of FrameStats::Summary (the desktop's --stats, the page's boltsquadFrameStats).
function figures(summary) {
  const mean = (name) => Number((summary.match(new RegExp(`stats: ${name} ([0-9.]+) ms mean`)) || [])[1]);
  const p95 = (name) => Number((summary.match(new RegExp(`stats: ${name} [0-9.]+ ms mean, ([0-9.]+) ms p95`)) || [])[1]);
  return {
    frame: mean('frame'), frameP95: p95('frame'), update: mean('update'), draw: mean('backend'), gl: mean('inside GL'),
    frames: Number((summary.match(/stats: (\d+) frames/) || [])[1]),
  };
}

function downloadSize() {
  const rows = [];
  for (const name of ['index.html', 'boltsquad.js', 'boltsquad.wasm', 'boltsquad.data']) {
    const bytes = fs.readFileSync(path.join(site, name));
    rows.push({ name, raw: bytes.length, gzip: zlib.gzipSync(bytes, { level: 9 }).length });
  }
  return rows;
}

async function firstFrames(browser, url, loads) {
  const times = [];
  for (let n = 0; n < loads; ++n) {
    const game = await openPage(browser, url, phone);
    await waitForStatus(game.page, (s) => s.firstFrameMs !== null, 'the first frame');
    times.push(await game.page.evaluate(() => window.boltsquadStatus.firstFrameMs));
    await game.context.close();
  }
  return times;
}

async function browserBattle(browser, url, options, screenshot) {
  const game = await openPage(browser, `${url}?seed=36&script=${encodeURIComponent(battle)}`, options);
  if (screenshot) {
    await waitForStatus(game.page, (s) => s.frames >= 1500, 'the battle under way', 600000);
    await game.page.screenshot({ path: screenshot });
  }
  await waitForStatus(game.page, (s) => s.finished, 'the end of the battle script', 600000);
  const result = figures(await game.page.evaluate(() => window.boltsquadFrameStats()));
  await game.context.close();
  return result;
}

function desktopBattle() {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'boltsquad-measure-'));
  fs.writeFileSync(path.join(folder, 'battle.txt'), battle);
  const out = execFileSync('xvfb-run', ['-a', '-s', '-screen 0 1280x1024x24', desktopBinary, '--seed', '36',
    '--data-dir', path.join(folder, 'data'), '--window', '540x960', '--script', path.join(folder, 'battle.txt'), '--stats'],
  { encoding: 'utf8', stdio: ['ignore', 'pipe', 'ignore'], maxBuffer: 1 << 26 });
  return figures(out);
}

const server = await servePage();
const browser = await launchBrowser();
try {
  const sizes = downloadSize();
  const total = sizes.reduce((sum, row) => ({ raw: sum.raw + row.raw, gzip: sum.gzip + row.gzip }), { raw: 0, gzip: 0 });
  console.log('Download (gzip -9, as a server compresses it):');
  for (const row of sizes) console.log(`  ${row.name.padEnd(16)} ${kib(row.raw).padStart(9)} -> ${kib(row.gzip).padStart(9)}`);
  console.log(`  ${'total'.padEnd(16)} ${kib(total.raw).padStart(9)} -> ${kib(total.gzip).padStart(9)}`);

  const loads = await firstFrames(browser, server.url, 5);
  console.log(`Page start to first frame, 390 x 844 at 2x, fresh profile each time (5 loads): median ${median(loads).toFixed(0)} ms ` +
    `(${Math.min(...loads).toFixed(0)} to ${Math.max(...loads).toFixed(0)} ms)`);

  const screenshot = path.join(sourceRoot, 'docs/screenshot-web.png');
  const rows = [
    ['desktop window 540 x 960 (Xvfb, Mesa llvmpipe)', desktopBattle()],
    ['browser 540 x 960 (headless chromium, SwiftShader)', await browserBattle(browser, server.url, window540)],
    ['browser 390 x 844 at 2x, 780 x 1688 px (headless chromium, SwiftShader)',
      await browserBattle(browser, server.url, phone, screenshot)],
  ];
  console.log('A battle (the same script and seed; frame figures in ms, mean; the first 10 frames left out):');
  console.log('  | run | frames | frame (p95) | update | draw, CPU | inside GL |');
  console.log('  |---|---|---|---|---|---|');
  for (const [name, f] of rows) {
    console.log(`  | ${name} | ${f.frames} | ${f.frame.toFixed(2)} (${f.frameP95.toFixed(2)}) | ${f.update.toFixed(2)} | ` +
      `${f.draw.toFixed(2)} | ${f.gl.toFixed(2)} |`);
  }
  console.log(`Screenshot: ${path.relative(sourceRoot, screenshot)}`);
} finally {
  await browser.close();
  await server.close();
}
