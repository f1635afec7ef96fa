// The page around the game: the canvas fills the window in either orientation without
// scrolling, a mouse plays as a finger does, and a browser without WebGL 2 gets one clear
// message instead of the game.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { openPage, servedBrowser, waitForDump, waitForStatus } from './game.mjs';

const served = servedBrowser();

const canvasSize = (page) => page.evaluate(() => {
  const canvas = document.getElementById('canvas');
  return { width: canvas.width, height: canvas.height, scrolls: document.scrollingElement.scrollHeight > innerHeight };
});

test('the canvas fills the window in portrait and landscape, and the mouse plays', async () => {
  const game = await openPage(served.browser, served.server.url, { viewport: { width: 500, height: 900 }, deviceScaleFactor: 1.5 });
  const { page } = game;
  try {
    await waitForStatus(page, (s) => s.firstFrameMs !== null, 'the first frame');
    assert.deepEqual(await canvasSize(page), { width: 750, height: 1350, scrolls: false });
    const tall = await waitForDump(page, (x) => x.tutorial?.hand, 'the hand on the get-fighters button');
    const [x, y] = tall.tutorial.hand;
    await page.mouse.click(x / 1.5, (1350 - y) / 1.5, { delay: 200 });
    await waitForDump(page, (d) => d.squad.length === 2, 'a fighter bought with the mouse');

    // Turned on its side: the drawing buffer follows, and the view is framed for the new shape.
    await page.setViewportSize({ width: 900, height: 500 });
    await page.waitForFunction(() => document.getElementById('canvas').width === 1350);
    assert.deepEqual(await canvasSize(page), { width: 1350, height: 750, scrolls: false });
    await waitForDump(page, (d) => String(d.camera) !== String(tall.camera), 'the view framed for landscape');
  } finally {
    await game.context.close();
  }
});

test('without WebGL 2 the page says so and downloads nothing of the game', async () => {
  const context = await served.browser.newContext();
  await context.addInitScript(() => {
    const getContext = HTMLCanvasElement.prototype.getContext;
    HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
      return kind === 'webgl2' ? null : getContext.call(this, kind, ...rest);
    };
  });
  const page = await context.newPage();
  const asked = [];
  page.on('request', (request) => asked.push(new URL(request.url()).pathname));
  try {
    await page.goto(served.server.url);
    assert.match(await page.textContent('#line'), /needs WebGL 2/);
    assert.deepEqual(asked.filter((name) => name.startsWith('/boltsquad')), []);
  } finally {
    await context.close();
  }
});
