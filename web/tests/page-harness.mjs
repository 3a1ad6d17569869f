// What the page's tests share: Debian's Chromium (chromium-headless-shell or
// chromium) driven by playwright-core, nothing downloaded; the page served by
// serve.mjs cross-origin isolated (threaded build) and not (one-thread
// build); and ways to wait for what the page shows.
import { before, after } from 'node:test';
import assert from 'node:assert/strict';
import { existsSync } from 'node:fs';
import { Chess } from 'chess.js';
import { startServer } from '../serve.mjs';

const CHROMIUM = [process.env.CHROMIUM, '/usr/bin/chromium-headless-shell', '/usr/bin/chromium'].find(
  (path) => path && existsSync(path),
);
const BUILT = existsSync(new URL('../dist/kestrow-mt.wasm', import.meta.url)) && existsSync(new URL('../dist/page.js', import.meta.url));
export const skip = !CHROMIUM ? 'no Chromium (apt-get install chromium-headless-shell)' : !BUILT ? 'web/dist is not built: run scripts/build-web.sh' : false;
// As root and on a machine without network, Chromium needs these.
const CHROMIUM_ARGS = ['--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking', '--disable-component-update', '--disable-sync'];

export const servers = {};
let browser;

// Launches Chromium and both servers before a file's tests, closes them after.
export function usePages() {
  before(async () => {
    if (skip) return;
    const { chromium } = await import('playwright-core');
    browser = await chromium.launch({ executablePath: CHROMIUM, args: CHROMIUM_ARGS });
    servers.isolated = await startServer({ port: 0 });
    servers.plain = await startServer({ port: 0, isolated: false });
  });
  after(async () => {
    await browser?.close();
    servers.isolated?.close();
    servers.plain?.close();
  });
}

// A new page (with its own storage) once the engine is ready; page.errors
// collects the page's uncaught errors. analysis: false switches the
// analysis off first, as a visitor who left it off would have it.
export async function openPage({ server = 'isolated', width = 1200, height = 900, analysis = true } = {}) {
  const context = await browser.newContext({ viewport: { width, height } });
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (error) => errors.push(error.message));
  if (!analysis) await context.addInitScript(() => localStorage.setItem('talvik-analysis', 'off'));
  await page.goto(`http://127.0.0.1:${servers[server].address().port}/`);
  await page.waitForSelector('body[data-ready]', { timeout: 120_000 });
  page.errors = errors;
  page.finish = async () => {
    assert.deepEqual(errors, [], 'no errors in the page');
    await context.close();
  };
  return page;
}

export const lines = (page) =>
  page.$$eval('#pv-lines li', (items) => items.map((item) => ({ fen: item.dataset.fen, pv: item.dataset.pv, depth: Number(item.dataset.depth) })));

// The engine's lines once `count` of them are shown for fen at minDepth or deeper.
export async function waitForLines(page, count, fen, minDepth = 4) {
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

export function assertLegal(fen, pv) {
  const chess = new Chess(fen);
  for (const move of pv.split(' ')) chess.move({ from: move.slice(0, 2), to: move.slice(2, 4), promotion: move[4] });
}

export const shownFen = (page) => page.inputValue('#fen');

export async function loadPgn(page, pgn) {
  await page.fill('#pgn', pgn);
  await page.click('#load-pgn');
  await page.waitForFunction((plies) => document.querySelectorAll('#moves .move').length === plies, countPlies(pgn));
}

function countPlies(pgn) {
  const chess = new Chess();
  chess.loadPgn(pgn);
  return chess.history().length;
}

// Reviews the pasted or loaded game with a node limit and waits for the end.
export async function review(page, nodes = 20_000) {
  const done = Number((await page.getAttribute('body', 'data-reviews')) ?? 0);
  await page.fill('#review-nodes', String(nodes));
  await page.click('#review');
  await page.waitForSelector(`body[data-reviews="${done + 1}"]`, { timeout: 180_000 });
}

export const marks = (page) =>
  page.$$eval('#marks li', (items) =>
    items.map((item) => ({ ply: Number(item.dataset.ply), mark: item.dataset.mark, better: item.querySelector('.better')?.textContent ?? null })),
  );

// A game of `plies` legal moves that does not end early, the same every time
// (moves picked by a fixed pseudo-random sequence), as PGN with headers.
export function longGame(plies) {
  let seed = 12345;
  const next = () => (seed = (seed * 1103515245 + 12345) % 2147483648);
  for (;;) {
    const chess = new Chess();
    while (chess.history().length < plies && !chess.isGameOver()) {
      const moves = chess.moves();
      chess.move(moves[next() % moves.length]);
    }
    if (chess.history().length === plies && !chess.isGameOver()) {
      chess.setHeader('White', 'Long Game White');
      chess.setHeader('Black', 'Long Game Black');
      return chess.pgn();
    }
  }
}
