// The page's layout in headless Chromium from a wide screen to a phone: no
// sideways scrolling with a long game loaded, a move list that wraps and
// keeps the current move in sight; and the pictures of the page for the
// README, saved into web/dist/.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { skip, usePages, openPage, loadPgn, longGame, review, waitForLines, shownFen, marks } from './page-harness.mjs';

usePages();

const WIDTHS = [
  ['wide', 1280, 900],
  ['phone', 390, 844],
];

// Where the current move is, against the list's visible box.
const currentInList = (page) =>
  page.evaluate(() => {
    const list = document.getElementById('moves').getBoundingClientRect();
    const item = document.querySelector('#moves .current')?.getBoundingClientRect();
    return { inside: Boolean(item) && item.top >= list.top - 1 && item.bottom <= list.bottom + 1, scrollTop: document.getElementById('moves').scrollTop };
  });

test('a 100-ply game fits the page at 1280 and at 390 px, its move list wrapping with the current move in sight', { skip }, async () => {
  const game = longGame(100);
  for (const [name, width, height] of WIDTHS) {
    const page = await openPage({ width, height, analysis: false });
    await loadPgn(page, game);
    const sizes = await page.evaluate(() => ({
      page: document.documentElement.scrollWidth,
      viewport: window.innerWidth,
      list: document.getElementById('moves').scrollWidth,
      listBox: document.getElementById('moves').clientWidth,
      board: document.getElementById('board').getBoundingClientRect().right,
    }));
    assert.ok(sizes.page <= sizes.viewport, `${name}: the page is ${sizes.page} px wide in ${sizes.viewport}`);
    assert.ok(sizes.list <= sizes.listBox, `${name}: the move list wraps`);
    assert.ok(sizes.board <= sizes.viewport, `${name}: the board fits`);

    // The last move is shown after loading, the first after Home, one in the
    // middle when stepped to, each inside the list's box.
    assert.equal((await currentInList(page)).inside, true, `${name}: the last move`);
    await page.keyboard.press('Home');
    assert.equal((await currentInList(page)).scrollTop, 0);
    for (let step = 0; step < 50; ++step) await page.keyboard.press('ArrowRight');
    assert.equal((await currentInList(page)).inside, true, `${name}: move 50`);
    await page.finish();
  }
});

const SHOWN_GAME = `[Event "Club evening"]
[White "Ann Example"]
[Black "Bob Example"]
[Result "0-1"]

1. e4 e5 2. Nf3 Nc6 3. Bc4 Nd4 4. Nxe5 Qg5 5. Nxf7 Qxg2 6. Rf1 Qxe4+ 7. Be2 Nf3# 0-1`;

test('pictures of a reviewed game at 1280 and 390 px', { skip }, async () => {
  for (const [name, width, height] of WIDTHS) {
    const page = await openPage({ width, height });
    await page.fill('#pgn', SHOWN_GAME);
    await review(page);
    const blunder = (await marks(page)).find((mark) => mark.mark === 'blunder');
    await page.click(`#marks li[data-ply="${blunder.ply}"]`);
    await waitForLines(page, 3, await shownFen(page), 10);
    await page.screenshot({ path: new URL(`../dist/web-analysis-${name}.png`, import.meta.url).pathname, fullPage: true });
    await page.finish();
  }
});
