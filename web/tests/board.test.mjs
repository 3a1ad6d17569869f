// The analysis board in headless Chromium, used as a visitor would: the
// analysis that starts by itself and follows the board (in both builds),
// stepping through a game, flipping, leaving the game and going back to it,
// the last move and the engine's arrows, playing an engine line, choosing a
// promotion piece, and the evaluation bar.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { Chess } from 'chess.js';
import { skip, usePages, openPage, waitForLines, lines, shownFen, loadPgn, review } from './page-harness.mjs';

usePages();

const START = new Chess().fen();
const afterMoves = (...moves) => {
  const chess = new Chess();
  for (const move of moves) chess.move(move);
  return chess.fen();
};
const state = (page) => page.textContent('#search-state');

async function playOnBoard(page, from, to) {
  await page.click(`[data-square="${from}"]`);
  await page.click(`[data-square="${to}"]`);
}

for (const server of ['isolated', 'plain']) {
  test(`the analysis starts on load, follows each new position, and stays off after a reload once switched off (${server})`, { skip }, async () => {
    await analysisFollowsTheBoard(await openPage({ server }));
  });
}

async function analysisFollowsTheBoard(page) {
  assert.equal(await page.isChecked('#analyse'), true);
  await waitForLines(page, 3, START);
  assert.equal(await state(page), 'analysing');

  await playOnBoard(page, 'e2', 'e4');
  await waitForLines(page, 3, afterMoves('e4'));
  await page.keyboard.press('ArrowLeft');
  await page.waitForFunction((fen) => document.querySelector('#pv-lines li')?.dataset.fen === fen, START);

  await page.uncheck('#analyse');
  await page.waitForSelector('#search-state:text-is("stopped")');
  await page.reload();
  await page.waitForSelector('body[data-ready="true"]', { timeout: 120_000 });
  assert.equal(await page.isChecked('#analyse'), false, 'the choice is remembered');
  assert.equal(await state(page), 'stopped');
  assert.equal((await lines(page)).length, 0);

  await page.check('#analyse');
  await waitForLines(page, 3, START);
  await page.finish();
}

test('buttons, arrow keys, Home and End step through a game; Flip turns the board and the bar', { skip }, async () => {
  const page = await openPage({ analysis: false });
  const moves = ['e4', 'e5', 'Nf3', 'Nc6', 'Bb5', 'a6'];
  await loadPgn(page, `1. ${moves[0]} ${moves[1]} 2. ${moves[2]} ${moves[3]} 3. ${moves[4]} ${moves[5]} *`);
  const steps = [
    ['ArrowLeft', 5], ['#nav-back', 4], ['Home', 0], ['ArrowRight', 1], ['#nav-forward', 2],
    ['End', 6], ['#nav-start', 0], ['#nav-end', 6],
  ];
  for (const [input, ply] of steps) {
    if (input.startsWith('#')) await page.click(input);
    else await page.keyboard.press(input);
    assert.equal(await page.getAttribute('body', 'data-ply'), String(ply), input);
    assert.equal(await shownFen(page), afterMoves(...moves.slice(0, ply)), input);
    const current = await page.$$eval('#moves .current', (items) => items.map((item) => item.dataset.ply));
    assert.deepEqual(current, ply ? [String(ply)] : [], `${input}: the current move in the list`);
  }
  assert.equal(await page.isDisabled('#nav-forward'), true, 'nothing after the last move');
  // Keys typed into a text field edit it instead.
  await page.focus('#pgn');
  await page.keyboard.press('Home');
  assert.equal(await page.getAttribute('body', 'data-ply'), '6');

  const top = async (square) => (await page.locator(`#board [data-square="${square}"]`).first().boundingBox()).y;
  assert.ok((await top('a1')) > (await top('h8')), 'White at the bottom');
  await page.click('#flip');
  await page.waitForFunction(() => {
    const top = (square) => document.querySelector(`#board [data-square="${square}"]`).getBoundingClientRect().top;
    return top('a1') < top('h8');
  });
  assert.equal(await page.$eval('#eval-bar', (bar) => bar.classList.contains('flipped')), true, 'the bar turns with the board');
  await page.finish();
});

test('a different move in a loaded game starts a line of its own, and "Back to the game" returns to the game', { skip }, async () => {
  const page = await openPage({ analysis: false });
  await loadPgn(page, '1. e4 e5 2. Nf3 Nc6 3. Bb5 a6 *');
  await page.keyboard.press('Home');
  await page.keyboard.press('ArrowRight');
  await page.keyboard.press('ArrowRight');
  assert.equal(await page.isHidden('#back-to-game'), true);
  await playOnBoard(page, 'f1', 'c4');
  await page.waitForFunction(() => document.body.dataset.ply === '3');
  assert.deepEqual(await page.$$eval('#moves .move', (items) => items.map((item) => item.textContent)), ['e4', 'e5', 'Bc4']);

  await page.click('#back-to-game');
  assert.deepEqual(await page.$$eval('#moves .move', (items) => items.map((item) => item.textContent)), ['e4', 'e5', 'Nf3', 'Nc6', 'Bb5', 'a6']);
  assert.equal(await page.getAttribute('body', 'data-ply'), '2');
  assert.equal(await page.isHidden('#back-to-game'), true);
  await page.finish();
});

test('the last move is highlighted and each shown line has its arrow, the best one boldest', { skip }, async () => {
  const page = await openPage();
  await playOnBoard(page, 'g1', 'f3');
  const fen = afterMoves('Nf3');
  await waitForLines(page, 3, fen, 6);
  await page.uncheck('#analyse');
  await page.waitForSelector('#search-state:text-is("stopped")');
  const shown = await page.evaluate(() => ({
    highlighted: [...document.querySelectorAll('#board .last-move')].map((square) => square.dataset.square).sort(),
    arrows: [...document.querySelectorAll('#board .engine-arrow')].map((arrow) => arrow.dataset.move).sort(),
    best: document.querySelector('#board .engine-arrow.best')?.dataset.move,
    firstMoves: [...document.querySelectorAll('#pv-lines li')].map((item) => item.dataset.pv.slice(0, 4)),
  }));
  assert.deepEqual(shown.highlighted, ['f3', 'g1']);
  assert.deepEqual(shown.arrows, [...shown.firstMoves].sort());
  assert.equal(shown.best, shown.firstMoves[0]);

  await page.keyboard.press('Home');
  assert.equal(await page.locator('#board .last-move').count(), 0, 'no last move at the start');
  await page.finish();
});

test('engine lines are numbered from the position, and clicking a move plays the line up to it, while the search goes on', { skip }, async () => {
  const page = await openPage();
  const fen = afterMoves('e4');
  await page.fill('#fen', fen);
  await page.click('#set-fen');
  await waitForLines(page, 3, fen, 6);

  const text = await page.$eval('#pv-lines li .line', (line) => line.textContent.replace(/\s+/g, ' ').trim());
  assert.match(text, /^1… \S+ 2\. \S+ \S+ 3\. \S+/, text);
  // The line as it was when its move was pressed: the search redraws the lines meanwhile.
  await page.evaluate(() => document.addEventListener('pointerdown', (event) => (window.pressedLine = event.target.closest('li').dataset.pv), true));
  await page.locator('#pv-lines li').first().locator('.pv-move').nth(2).click();
  const pv = (await page.evaluate(() => window.pressedLine)).split(' ');

  const chess = new Chess(fen);
  for (const uci of pv.slice(0, 3)) chess.move({ from: uci.slice(0, 2), to: uci.slice(2, 4), promotion: uci[4] });
  assert.equal(await shownFen(page), chess.fen());
  assert.equal(await page.getAttribute('body', 'data-ply'), '3');
  assert.deepEqual(await page.$$eval('#moves .move', (items) => items.map((item) => item.textContent)), chess.history());
  await waitForLines(page, 3, chess.fen(), 4);
  await page.finish();
});

test('a pawn reaching the last rank offers four pieces; Escape takes the move back', { skip }, async () => {
  const page = await openPage({ analysis: false });
  const fen = '7k/P7/8/8/8/8/8/K7 w - - 0 1';
  await page.fill('#fen', fen);
  await page.click('#set-fen');

  await playOnBoard(page, 'a7', 'a8');
  await page.waitForSelector('#promotion');
  assert.deepEqual(await page.$$eval('#promotion button', (buttons) => buttons.map((button) => button.dataset.piece)), ['q', 'r', 'b', 'n']);
  await page.keyboard.press('Escape');
  assert.equal(await page.locator('#promotion').count(), 0);
  assert.equal(await shownFen(page), fen);

  await playOnBoard(page, 'a7', 'a8');
  await page.click('#promotion button[data-piece="n"]');
  await page.waitForFunction(() => document.body.dataset.ply === '1');
  assert.equal(await shownFen(page), 'N6k/8/8/8/8/8/8/K7 b - - 0 1');
  assert.equal(await page.textContent('#moves .move'), 'a8=N');
  await page.finish();
});

test('the evaluation bar shows the value of the position on the board, "—" where it is not known, its label never clipped', { skip }, async () => {
  const page = await openPage();
  const fen = '4k3/8/8/8/8/8/8/3QK3 w - - 0 1';
  await page.fill('#fen', fen);
  await page.click('#set-fen');
  await waitForLines(page, 3, fen, 8);
  await page.uncheck('#analyse');
  await page.waitForSelector('#search-state:text-is("stopped")');
  const shown = await page.textContent('#eval-text');
  assert.match(shown, /^(\+\d+\.\d\d?|#\d+)$/, 'White is winning');

  // A new position the engine has not seen has no value yet; back at the
  // analysed one, its own.
  await playOnBoard(page, 'd1', 'd7');
  await page.waitForFunction(() => document.body.dataset.ply === '1');
  assert.equal(await page.textContent('#eval-text'), '—');
  await page.keyboard.press('ArrowLeft');
  assert.equal(await page.textContent('#eval-text'), shown);

  // The end of a game that ends in mate, analysed or not, and after a review.
  await loadPgn(page, '1. f3 e5 2. g4 Qh4# 0-1');
  assert.equal(await page.textContent('#eval-text'), '0-1');
  await page.keyboard.press('ArrowLeft');
  assert.equal(await page.textContent('#eval-text'), '—');
  await page.check('#analyse');
  await page.waitForFunction(() => document.getElementById('eval-text').textContent.startsWith('#'));
  await page.keyboard.press('End');
  assert.equal(await page.textContent('#eval-text'), '0-1');
  await review(page);
  assert.equal(await page.textContent('#eval-text'), '0-1');
  await loadPgn(page, '1. e4 e5 2. Ke2 Ke7 3. Ke1 Ke8 4. Ke2 Ke7 5. Ke1 Ke8 6. Ke2 Ke7 7. Ke1 Ke8 1/2-1/2');
  assert.equal(await page.textContent('#eval-text'), '½-½', 'a draw by repetition');

  const look = await page.$eval('#eval-text', (element) => {
    const style = getComputedStyle(element);
    return { size: parseFloat(style.fontSize), transform: style.transform, colour: style.color };
  });
  assert.ok(look.size >= 11, `font size ${look.size}`);
  assert.equal(look.transform, 'none');
  assert.equal(look.colour, 'rgb(34, 34, 34)', 'dark on the white part');
  // The widest values the bar writes fit inside it.
  for (const text of ['-99.9', '+100', '#-12', '½-½', '0.00']) {
    const fit = await page.$eval('#eval-text', (element, text) => {
      element.textContent = text;
      const range = document.createRange();
      range.selectNodeContents(element);
      return { text: range.getBoundingClientRect().width, bar: document.getElementById('eval-bar').clientWidth };
    }, text);
    assert.ok(fit.text <= fit.bar - 2, `${text}: ${fit.text} px in a ${fit.bar} px bar`);
  }
  await page.finish();
});
