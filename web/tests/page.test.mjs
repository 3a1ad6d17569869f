// The analysis page in headless Chromium, served by serve.mjs: the engine
// answers UCI in the page, a move on the board starts a new analysis, stop
// ends it, MultiPV lines, the review of a short game, and which build the
// page gets. Chromium is Debian's (chromium-headless-shell or chromium),
// driven by playwright-core; nothing is downloaded.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { existsSync } from 'node:fs';
import { Chess } from 'chess.js';
import { startServer } from '../serve.mjs';

const CHROMIUM = [process.env.CHROMIUM, '/usr/bin/chromium-headless-shell', '/usr/bin/chromium'].find(
  (path) => path && existsSync(path),
);
const BUILT = existsSync(new URL('../dist/kestrow-mt.wasm', import.meta.url)) && existsSync(new URL('../dist/page.js', import.meta.url));
const skip = !CHROMIUM ? 'no Chromium (apt-get install chromium-headless-shell)' : !BUILT ? 'web/dist is not built: run scripts/build-web.sh' : false;
// As root and on a machine without network, Chromium needs these.
const CHROMIUM_ARGS = ['--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking', '--disable-component-update', '--disable-sync'];
const FOOLS_MATE = '1. f3 e5 2. g4 Qh4# 0-1';
const SCREENSHOT = new URL('../dist/web-analysis.png', import.meta.url);

let browser;
let isolatedServer;
let plainServer;

before(async () => {
  if (skip) return;
  const { chromium } = await import('playwright-core');
  browser = await chromium.launch({ executablePath: CHROMIUM, args: CHROMIUM_ARGS });
  isolatedServer = await startServer({ port: 0 });
  plainServer = await startServer({ port: 0, isolated: false });
});

after(async () => {
  await browser?.close();
  isolatedServer?.close();
  plainServer?.close();
});

async function openPage(server = isolatedServer) {
  const page = await browser.newPage({ viewport: { width: 1200, height: 900 } });
  const errors = [];
  page.on('pageerror', (error) => errors.push(error.message));
  await page.goto(`http://127.0.0.1:${server.address().port}/`);
  await page.waitForSelector('body[data-ready]', { timeout: 120_000 });
  page.errors = errors;
  return page;
}

const lines = (page) =>
  page.$$eval('#pv-lines li', (items) => items.map((item) => ({ fen: item.dataset.fen, pv: item.dataset.pv, depth: Number(item.dataset.depth) })));

async function waitForLines(page, count, fen, minDepth = 4) {
  await page.waitForFunction(
    ({ count, fen, minDepth }) => {
      const items = [...document.querySelectorAll('#pv-lines li')];
      return items.length === count && items.every((item) => item.dataset.fen === fen && Number(item.dataset.depth) >= minDepth);
    },
    { count, fen, minDepth },
    { timeout: 60_000 },
  );
  return lines(page);
}

function assertLegal(fen, pv) {
  const chess = new Chess(fen);
  for (const move of pv.split(' ')) chess.move({ from: move.slice(0, 2), to: move.slice(2, 4), promotion: move[4] });
}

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

// Clicks the analysis button of a running analysis: the milliseconds until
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
  assert.deepEqual(page.errors, []);
  await page.close();
});

test('analysis: a move restarts it, MultiPV 3 gives three legal lines, stop ends it quickly', { skip }, async () => {
  const page = await openPage();
  await page.selectOption('#lines', '3');
  await page.click('#analyse');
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
  assert.deepEqual(page.errors, []);
  await page.close();
});

test('a loaded game is reviewed: one point per move, the blunder marked, a point jumps to its move', { skip }, async () => {
  const page = await openPage();
  await page.fill('#pgn', FOOLS_MATE);
  await page.click('#load-pgn');
  await page.fill('#review-depth', '8');
  await page.click('#review');
  await page.waitForSelector('#graph-box[data-points]', { timeout: 120_000 });
  assert.equal(await page.getAttribute('#graph-box', 'data-points'), '4');
  const marks = await page.$$eval('#marks li', (items) => items.map((item) => [Number(item.dataset.ply), item.dataset.mark]));
  assert.deepEqual(marks.find(([ply]) => ply === 3), [3, 'blunder'], `2.g4 is the blunder: ${JSON.stringify(marks)}`);
  assert.ok(!marks.some(([ply]) => ply === 4), 'the mate itself is no mistake');

  // The second of four points along the x axis; a click anywhere in its column picks it.
  const graph = await page.locator('#graph').boundingBox();
  await page.mouse.click(graph.x + graph.width * 0.42, graph.y + graph.height / 2);
  await page.waitForSelector('body[data-ply="2"]', { timeout: 5_000 });

  await page.click('#analyse');
  await page.waitForFunction(() => document.querySelectorAll('#pv-lines li').length > 0 && Number(document.querySelector('#pv-lines li').dataset.depth) >= 8, null, { timeout: 60_000 });
  await page.screenshot({ path: SCREENSHOT.pathname, fullPage: true });
  await page.click('#analyse');
  assert.deepEqual(page.errors, []);
  await page.close();
});

test('the threaded build where the page is cross-origin isolated', { skip }, async () => {
  const page = await openPage();
  assert.equal(await page.getAttribute('body', 'data-build'), 'threaded');
  await page.close();
});

// Without SharedArrayBuffer the engine runs on its worker's only thread, which
// must still take "stop" while it searches.
test('the one-thread build where the page is not isolated: uciok, an analysis, stop within half a second', { skip }, async () => {
  const page = await openPage(plainServer);
  assert.equal(await page.getAttribute('body', 'data-build'), 'one-thread');
  const { threaded, lines: reply } = await uciReply(page);
  assert.equal(threaded, false);
  assert.equal(reply.at(-1), 'uciok');

  await page.click('#analyse');
  const start = new Chess().fen();
  for (const line of await waitForLines(page, 3, start, 8)) assertLegal(start, line.pv);
  const stopMs = await stopAnalysisMs(page);
  assert.ok(stopMs < 500, `stop took ${stopMs} ms`);
  assert.deepEqual(page.errors, []);
  await page.close();
});
