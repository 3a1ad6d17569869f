// The analysis page in headless Chromium, served by serve.mjs: the engine
// answers UCI in the page, a move on the board starts a new analysis, stop
// ends it, MultiPV lines, the review's graph, and which build the page gets.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { Chess } from 'chess.js';
import { skip, usePages, openPage, waitForLines, assertLegal, review } from './page-harness.mjs';

usePages();

const FOOLS_MATE = '1. f3 e5 2. g4 Qh4# 0-1';

// Starts the engine module in the page and sends "uci": which build it chose
// and the lines up to uciok.
const uciReply = (page) =>
  page.evaluate(async () => {
    const { startEngine } = await import('./index.mjs');
    const engine = await startEngine();
    return new Promise((resolve) => {
      const lines = [];
      engine.onLine = (line) => {
        lines.push(line);
        if (line === 'uciok') resolve({ threaded: engine.threaded, lines });
      };
      engine.send('uci');
    });
  });

// Switches a running analysis off: the milliseconds until
// the page shows it stopped, given up after five seconds.
const stopAnalysisMs = (page) =>
  page.evaluate(
    () =>
      new Promise((resolve) => {
        const start = performance.now();
        document.getElementById('analyse').click();
        const check = () => {
          const ms = performance.now() - start;
          if (document.getElementById('search-state').textContent === 'stopped' || ms > 5000) resolve(ms);
          else setTimeout(check, 5);
        };
        check();
      }),
  );

test('the engine module answers uci with uciok in the page', { skip }, async () => {
  const page = await openPage();
  const { lines: reply } = await uciReply(page);
  assert.ok(reply.some((line) => line.startsWith('id name ')));
  assert.equal(reply.at(-1), 'uciok');
  await page.finish();
});

test('analysis: a move restarts it, MultiPV 3 gives three legal lines, stop ends it quickly', { skip }, async () => {
  const page = await openPage();
  await page.selectOption('#lines', '3');
  await waitForLines(page, 3, new Chess().fen());

  await page.click('[data-square="e2"]');
  await page.click('[data-square="e4"]');
  const afterE4 = new Chess();
  afterE4.move('e4');
  const found = await waitForLines(page, 3, afterE4.fen());
  for (const line of found) assertLegal(afterE4.fen(), line.pv);
  assert.equal(new Set(found.map((line) => line.pv.split(' ')[0])).size, 3, 'three different first moves');

  const stopMs = await stopAnalysisMs(page);
  assert.ok(stopMs < 500, `stop took ${stopMs} ms`);
  await page.finish();
});

test('a loaded game is reviewed: one point per move, the blunder marked, a point jumps to its move', { skip }, async () => {
  const page = await openPage();
  await page.fill('#pgn', FOOLS_MATE);
  await page.click('#load-pgn');
  await page.waitForSelector('#search-state:text-is("checkmate")');
  await review(page);
  assert.equal(await page.getAttribute('#graph-box', 'data-points'), '4');
  const marks = await page.$$eval('#marks li', (items) => items.map((item) => [Number(item.dataset.ply), item.dataset.mark]));
  assert.deepEqual(marks.find(([ply]) => ply === 3), [3, 'blunder'], `2.g4 is the blunder: ${JSON.stringify(marks)}`);
  assert.ok(!marks.some(([ply]) => ply === 4), 'the mate itself is no mistake');

  // The second of four points along the x axis; a click anywhere in its column picks it.
  const graph = await page.locator('#graph').boundingBox();
  await page.mouse.click(graph.x + graph.width * 0.42, graph.y + graph.height / 2);
  await page.waitForSelector('body[data-ply="2"]', { timeout: 5_000 });

  await page.finish();
});

test('the threaded build where the page is cross-origin isolated', { skip }, async () => {
  const page = await openPage();
  assert.equal(await page.getAttribute('body', 'data-build'), 'threaded');
  await page.finish();
});

// Without SharedArrayBuffer the engine runs on its worker's only thread, which
// must still take "stop" while it searches.
test('the one-thread build where the page is not isolated: uciok, an analysis, stop within half a second', { skip }, async () => {
  const page = await openPage({ server: 'plain' });
  assert.equal(await page.getAttribute('body', 'data-build'), 'one-thread');
  const { threaded, lines: reply } = await uciReply(page);
  assert.equal(threaded, false);
  assert.equal(reply.at(-1), 'uciok');

  const start = new Chess().fen();
  for (const line of await waitForLines(page, 3, start, 8)) assertLegal(start, line.pv);
  const stopMs = await stopAnalysisMs(page);
  assert.ok(stopMs < 500, `stop took ${stopMs} ms`);
  await page.finish();
});
