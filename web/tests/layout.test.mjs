// The page's layout in headless Chromium from a wide screen to a phone: no
// sideways scrolling with a long game loaded, a move list that wraps and
// keeps the current move in sight; and the pictures of the page for the
// README, saved into web/dist/.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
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

const SIXTY_MOVES = readFileSync(new URL('fixtures/sixty-moves.pgn', import.meta.url), 'utf8');

// The board's box against the window's.
const boardInView = (page) =>
  page.evaluate(() => {
    const box = document.getElementById('board').getBoundingClientRect();
    return { top: box.top, bottom: box.bottom, height: innerHeight, inView: box.top >= 0 && box.bottom <= innerHeight };
  });

test('clicking a mark, a move or the mark buttons keeps the board in view, at 1280 by 800 and at 390 px', { skip }, async () => {
  for (const [name, width, height] of [['wide', 1280, 800], ['phone', 390, 844]]) {
    const page = await openPage({ width, height, analysis: false });
    await page.fill('#pgn', SIXTY_MOVES);
    await review(page);
    const found = await marks(page);
    assert.ok(found.length >= 2, `${name}: ${JSON.stringify(found)}`);
    for (const mark of [found.at(-1), found[0]]) {
      await page.click(`#marks li[data-ply="${mark.ply}"]`);
      assert.equal(await page.getAttribute('body', 'data-ply'), String(mark.ply - 1));
      const board = await boardInView(page);
      assert.ok(board.inView, `${name}, after the mark of ply ${mark.ply}: ${JSON.stringify(board)}`);
    }
    await page.click('#moves .move[data-ply="60"]');
    assert.ok((await boardInView(page)).inView, `${name}: after a move in the list`);

    // The mark buttons and Shift with the arrow keys step from mark to mark:
    // each shows the move played and the better one as arrows of their own.
    await page.keyboard.press('Home');
    const seen = [];
    for (let step = 0; step < found.length; ++step) {
      await page.click('#next-mark');
      seen.push(Number(await page.getAttribute('body', 'data-ply')) + 1);
      const arrows = await page.$$eval('#board .review-arrow', (items) => items.map((item) => [item.classList[1], item.dataset.move]));
      assert.deepEqual(arrows.map(([kind]) => kind).sort(), ['better', 'played'], `${name}: ${JSON.stringify(arrows)}`);
      assert.notEqual(arrows[0][1], arrows[1][1]);
      assert.ok((await boardInView(page)).inView, `${name}: after Next mark`);
    }
    assert.deepEqual(seen, found.map((mark) => mark.ply).sort((a, b) => a - b));
    assert.equal(await page.isDisabled('#next-mark'), true, 'no mark after the last');
    await page.keyboard.press('Shift+ArrowLeft');
    assert.equal(Number(await page.getAttribute('body', 'data-ply')) + 1, seen.at(-2));
    assert.equal(await page.$$eval('#board .review-arrow', (items) => items.length), 2);
    await page.keyboard.press('ArrowRight');
    assert.equal(await page.$$eval('#board .review-arrow', (items) => items.length), 0, 'no review arrows off a marked position');

    // Every move in the list carries the value of the position after it.
    const values = await page.$$eval('#moves .move', (items) => items.map((item) => item.nextElementSibling?.className === 'move-eval' && item.nextElementSibling.textContent));
    assert.equal(values.length, 120);
    for (const value of values) assert.match(value || '', /^([+-]?\d+\.\d\d|#-?\d+|—|1-0|0-1|½-½)$/);
    await page.finish();
  }
});

test('at 390 px every control and move is at least 44 by 44 px to the finger', { skip }, async () => {
  const page = await openPage({ width: 390, height: 844 });
  await page.fill('#pgn', SHOWN_GAME);
  await review(page);
  await page.keyboard.press('Home');
  await waitForLines(page, 3, await shownFen(page), 4);
  const small = await page.evaluate(() =>
    [...document.querySelectorAll('button, select, input, textarea, #marks li')]
      .map((element) => {
        // A checkbox is tapped through its label.
        const target = element.type === 'checkbox' ? element.closest('label') : element;
        const box = target.getBoundingClientRect();
        return { name: element.id || element.className || element.textContent, width: box.width, height: box.height, shown: target.checkVisibility() };
      })
      .filter((box) => box.shown && (box.width < 44 || box.height < 44)),
  );
  assert.deepEqual(small, []);
  assert.ok(await page.$$eval('#moves .move, #pv-lines .pv-move', (items) => items.length) > 20, 'moves were checked');
  await page.finish();
});

// A club game as annotators write it: clock times, a NAG, comments and a variation.
const SHOWN_GAME = `[Event "Club evening"]
[White "Ann Example"]
[Black "Bob Example"]
[Result "1-0"]

1. e4 { [%clk 0:05:00] } 1... e5 { [%clk 0:04:58] } 2. Bc4 { [%clk 0:04:51] }
(2. Nf3 Nc6 3. Bb5 { the Spanish }) 2... Nc6 { [%clk 0:04:40] } 3. Qh5 { [%clk 0:04:32] }
3... Nf6 { [%clk 0:04:02] } 4. Qxf7# { mate } 1-0`;

test('pictures of a reviewed game at 1280 and 390 px', { skip }, async () => {
  for (const [name, width, height] of WIDTHS) {
    const page = await openPage({ width, height });
    await page.fill('#pgn', SHOWN_GAME);
    await review(page);
    const blunder = (await marks(page)).find((mark) => mark.mark === 'blunder');
    await page.click(`#marks li[data-ply="${blunder.ply}"]`);
    await waitForLines(page, 3, await shownFen(page), 10);
    // The bar's height moves over 0.3 s.
    await page.waitForTimeout(500);
    // The phone's picture is its screen, the board at its top.
    await page.screenshot({ path: new URL(`../dist/web-analysis-${name}.png`, import.meta.url).pathname, fullPage: name === 'wide' });
    await page.finish();
  }
});
