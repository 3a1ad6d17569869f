#!/usr/bin/env node
// Times the page's review of a game in headless Chromium: the 60-move game of
// web/tests/fixtures/sixty-moves.pgn at 200,000 nodes per position, by
// default, in the threaded build (the page served cross-origin isolated) and
// the one-thread build. Needs web/dist (scripts/build-web.sh).
//   node scripts/time-web-review.mjs [nodes] [game.pgn]
import { readFileSync } from 'node:fs';
import { startServer } from '../web/serve.mjs';
import { chromium } from '../web/node_modules/playwright-core/index.mjs';

const nodes = Number(process.argv[2] ?? 200000);
const pgn = readFileSync(process.argv[3] ?? new URL('../web/tests/fixtures/sixty-moves.pgn', import.meta.url), 'utf8');
const executablePath = process.env.CHROMIUM ?? '/usr/bin/chromium-headless-shell';
const browser = await chromium.launch({ executablePath, args: ['--no-sandbox', '--disable-gpu'] });
for (const isolated of [true, false]) {
  const server = await startServer({ port: 0, isolated });
  const context = await browser.newContext();
  await context.addInitScript(() => localStorage.setItem('talvik-analysis', 'off'));
  const page = await context.newPage();
  await page.goto(`http://127.0.0.1:${server.address().port}/`);
  await page.waitForSelector('body[data-ready="true"]', { timeout: 120_000 });
  await page.fill('#pgn', pgn);
  await page.fill('#review-nodes', String(nodes));
  // Timed in the page, from the click to the review's end.
  const seconds = await page.evaluate(
    () =>
      new Promise((resolve) => {
        const start = performance.now();
        new MutationObserver(() => document.body.dataset.reviews && resolve((performance.now() - start) / 1000)).observe(document.body, { attributes: true });
        document.getElementById('review').click();
      }),
  );
  const build = await page.getAttribute('body', 'data-build');
  const marks = await page.$$eval('#marks li', (items) => items.length);
  console.log(`${build}: ${seconds.toFixed(1)} s for ${await page.$$eval('#moves .move', (m) => m.length)} plies at ${nodes} nodes, ${marks} marks`);
  await context.close();
  server.close();
}
await browser.close();
