// The review of a game in headless Chromium, used as a visitor would: a
// pasted game that can be reviewed at once, its headers, each side's
// accuracy, the marked moves with the better move and its line, the same
// marks on every run and in both builds, a review cancelled by switching the
// analysis on, and the export as PGN that another reader takes back.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFile } from 'node:fs/promises';
import { readFileSync } from 'node:fs';
import { Chess } from 'chess.js';
import { skip, usePages, openPage, review, marks, shownFen, waitForLines, longGame } from './page-harness.mjs';

usePages();

// White falls into a well-known trap and is mated on move 7.
const TRAP = `[Event "Club evening"]
[White "Ann Example"]
[Black "Bob Example"]
[Result "0-1"]

1. e4 e5 2. Nf3 Nc6 3. Bc4 Nd4 4. Nxe5 Qg5 5. Nxf7 Qxg2 6. Rf1 Qxe4+ 7. Be2 Nf3# 0-1`;
const TRAP_PLIES = 14;

// What a finished review shows, to compare two runs.
const reviewShown = (page) =>
  page.evaluate(() => ({
    summary: document.getElementById('review-summary').textContent,
    accuracy: [...document.querySelectorAll('#accuracy li')].map((item) => item.textContent),
    marks: [...document.querySelectorAll('#marks li')].map((item) => item.textContent),
  }));

test('a pasted game can be reviewed at once, and the page says what the pasted text holds', { skip }, async () => {
  const page = await openPage({ analysis: false });
  assert.equal(await page.isDisabled('#review'), true, 'nothing to review on an empty board');
  await page.fill('#pgn', '1. e4 e5 2. Qh5 Nc6 3. Bc4 Nf6 4. Qxf7# 1-0');
  assert.equal(await page.isDisabled('#review'), false);
  assert.match(await page.textContent('#pgn-state'), /A game of 4 moves/);
  await page.fill('#pgn', '1. e4 e5 2. Ke3 Ke6 3. Qxh8');
  assert.match(await page.textContent('#pgn-state'), /^Not a game/);
  assert.equal(await page.isDisabled('#review'), true);

  await page.fill('#pgn', TRAP);
  await review(page);
  assert.equal(await page.$$eval('#moves .move', (items) => items.length), TRAP_PLIES, 'the pasted game was loaded');
  assert.equal(await page.getAttribute('#graph-box', 'data-points'), String(TRAP_PLIES));
  await page.finish();
});

test('a review shows the players, the result, each side\'s accuracy, and the better move for each mark; a mark shows the lines there', { skip }, async () => {
  const page = await openPage({ analysis: false });
  await page.fill('#pgn', TRAP);
  await review(page);
  assert.equal(await page.textContent('#game-info'), 'Ann Example – Bob Example · 0-1 · Club evening');

  const accuracy = await page.$$eval('#accuracy li', (items) => items.map((item) => [item.dataset.side, Number(item.dataset.accuracy), item.textContent]));
  assert.deepEqual(accuracy.map(([side]) => side), ['white', 'black']);
  for (const [, value, text] of accuracy) assert.ok(value >= 0 && value <= 100 && /accuracy \d+\.\d %, average loss \d+ cp/.test(text), text);
  assert.ok(accuracy[1][1] > accuracy[0][1], `the winner played more accurately: ${JSON.stringify(accuracy)}`);

  const found = await marks(page);
  assert.ok(found.some((mark) => mark.mark === 'blunder' && mark.ply % 2 === 1), `a blunder of White's: ${JSON.stringify(found)}`);
  for (const mark of found) assert.match(mark.better ?? '', /^better (\S+): \d+(\.|…) \1( \S+)+ \(depth \d+\)$/, JSON.stringify(mark));
  assert.match(await page.textContent('#review-summary'), /^Reviewed on 1 thread, 20,000 nodes per position, depth \d+–\d+\.$/);

  // The blunder: its position before the move, with the review's line there,
  // whose first move is the better one, and live lines once the analysis is on.
  const blunder = found.find((mark) => mark.mark === 'blunder');
  await page.click(`#marks li[data-ply="${blunder.ply}"]`);
  assert.equal(await page.getAttribute('body', 'data-ply'), String(blunder.ply - 1));
  const fen = await shownFen(page);
  const shownLine = page.locator('#pv-lines li').first();
  assert.equal(await shownLine.getAttribute('data-fen'), fen);
  assert.equal(await shownLine.locator('.pv-move').first().textContent(), blunder.better.split(' ')[1].replace(':', ''));
  assert.notEqual(await page.textContent('#eval-text'), '0.00', 'the bar shows the review\'s value');
  await page.check('#analyse');
  await waitForLines(page, 3, fen, 6);
  await page.finish();
});

test('a review gives the same marks on every run, in the threaded and the one-thread build', { skip }, async () => {
  const runs = [];
  for (const server of ['isolated', 'plain']) {
    const page = await openPage({ server });
    await page.fill('#pgn', TRAP);
    for (let run = 0; run < 2; ++run) {
      await review(page);
      runs.push({ server, ...(await reviewShown(page)) });
    }
    await page.finish();
  }
  assert.ok(runs[0].marks.length > 0);
  for (const run of runs.slice(1)) assert.deepEqual({ ...run, server: '' }, { ...runs[0], server: '' }, `${run.server} differs`);
});

// A game of the engine's own choices, found by the same searches as the
// review makes (one thread, 16 MB, one ucinewgame, each position from its
// FEN at a node limit), from a position where its book has nothing: a
// review at that limit finds the engine's best move played everywhere.
async function engineGame(nodes, plies) {
  const { startEngine } = await import('../dist/node.mjs');
  const engine = await startEngine();
  let answer;
  engine.onLine = (line) => /^(uciok|readyok|bestmove)/.test(line) && answer(line);
  const ask = (...commands) => new Promise((resolve) => ((answer = resolve), commands.forEach((command) => engine.send(command))));
  await ask('uci');
  await ask('setoption name Threads value 1', 'setoption name Hash value 16', 'ucinewgame', 'isready');
  const chess = new Chess('r1bq1rk1/pp2bppp/2n1pn2/3p4/2PP4/2N1PN2/P4PPP/R1BQKB1R w KQ - 0 9');
  while (chess.history().length < plies && !chess.isGameOver()) {
    const best = (await ask(`position fen ${chess.fen()}`, `go nodes ${nodes}`)).split(' ')[1];
    chess.move({ from: best.slice(0, 2), to: best.slice(2, 4), promotion: best[4] });
  }
  engine.send('quit');
  return chess.pgn();
}

test('a game of the engine\'s own best moves gets no marks, in either build', { skip }, async () => {
  const game = await engineGame(20_000, 40);
  for (const server of ['isolated', 'plain']) {
    const page = await openPage({ server, analysis: false });
    await page.fill('#pgn', game);
    await review(page);
    assert.deepEqual(await marks(page), [], `${server}: ${game}`);
    await page.finish();
  }
});

// A 60-move game reviewed as a player would, at 200,000 nodes: the engine's
// own choice there was marked, with no better move to show.
const SIXTY_MOVES = readFileSync(new URL('fixtures/sixty-moves.pgn', import.meta.url), 'utf8');

test('each mark of a 60-move game at 200,000 nodes shows a better move than the one played, in either build', { skip }, async () => {
  for (const server of ['isolated', 'plain']) {
    const page = await openPage({ server, analysis: false });
    await page.fill('#pgn', SIXTY_MOVES);
    await review(page, 200_000);
    const found = await marks(page);
    assert.ok(found.length > 0, server);
    const played = await page.$$eval('#moves .move', (items) => items.map((item) => item.textContent.replace(/[?!]+$/, '')));
    for (const mark of found) {
      assert.ok(mark.better, `${server}: ${JSON.stringify(mark)}`);
      assert.notEqual(mark.better.split(' ')[1].replace(':', ''), played[mark.ply - 1], `${server}: ${JSON.stringify(mark)}`);
    }
    await page.finish();
  }
});

// A long review, so that it is still running when interrupted.
const LONG = longGame(60);

test('switching the analysis on during a review, or Cancel review, ends it cleanly; the next review finishes', { skip }, async () => {
  for (const [server, interrupt, searchState] of [
    ['isolated', (page) => page.check('#analyse'), 'analysing'],
    ['plain', (page) => page.check('#analyse'), 'analysing'],
    ['isolated', (page) => page.click('#review:text-is("Cancel review")'), 'stopped'],
  ]) {
    const page = await openPage({ server, analysis: false });
    await page.fill('#pgn', LONG);
    await page.fill('#review-nodes', '500000');
    await page.click('#review');
    await page.waitForSelector('#review-state:text-matches("reviewing [2-9]/")', { timeout: 60_000 });
    await interrupt(page);
    await page.waitForSelector('#review-state:text-is("review cancelled")', { timeout: 30_000 });
    await page.waitForSelector(`#search-state:text-is("${searchState}")`);
    assert.equal(await page.textContent('#review'), 'Review game');
    assert.equal(await page.isDisabled('#review'), false);
    if (searchState === 'analysing') await waitForLines(page, 3, await shownFen(page), 4);
    assert.equal(await page.getAttribute('#graph-box', 'data-points'), null, `${server}: no graph of a cancelled review`);

    await page.uncheck('#analyse');
    await page.fill('#pgn', TRAP);
    await review(page);
    assert.equal(await page.getAttribute('#graph-box', 'data-points'), String(TRAP_PLIES), server);
    await page.finish();
  }
});

// The movetext's moves each with its NAG, variations and comments left out.
function movesWithNags(pgn) {
  const movetext = pgn.split('\n\n')[1].replace(/\{[^}]*\}/g, ' ').replace(/\([^)]*\)/g, ' ');
  const result = [];
  for (const token of movetext.split(/\s+/).filter(Boolean)) {
    if (/^\d+\.+$/.test(token) || /^(1-0|0-1|1\/2-1\/2|\*)$/.test(token)) continue;
    if (token.startsWith('$')) result.at(-1).nag = token;
    else result.push({ san: token, nag: null });
  }
  return result;
}

test('the reviewed game exports as PGN with evaluations and NAGs that chess.js reads back', { skip }, async () => {
  const page = await openPage({ analysis: false });
  await page.fill('#pgn', TRAP);
  await review(page);
  const found = await marks(page);
  const [download] = await Promise.all([page.waitForEvent('download'), page.click('#export')]);
  const pgn = await readFile(await download.path(), 'utf8');

  const chess = new Chess();
  chess.loadPgn(pgn);
  const original = new Chess();
  original.loadPgn(TRAP);
  assert.deepEqual(chess.history(), original.history());
  assert.deepEqual([chess.getHeaders().White, chess.getHeaders().Black, chess.getHeaders().Result], ['Ann Example', 'Bob Example', '0-1']);
  // Every move but the mate has its evaluation.
  const evals = chess.getComments().map(({ comment }) => comment.match(/\[%eval (#-?\d+|-?\d+\.\d\d)\]/)?.[1]);
  assert.equal(evals.filter(Boolean).length, TRAP_PLIES - 1, pgn);

  const nags = { inaccuracy: '$6', mistake: '$2', blunder: '$4' };
  const expected = original.history().map((san, index) => ({ san, nag: nags[found.find((mark) => mark.ply === index + 1)?.mark] ?? null }));
  assert.deepEqual(movesWithNags(pgn), expected);
  await page.finish();
});

// A game as annotators write it, with clock times, NAGs, comments and nested variations.
const ANNOTATED = `[Event "Club evening"]
[White "Ann"]
[Black "Bob"]
[Result "1-0"]

1. e4 { [%clk 0:05:00] best by test } 1... e5 $1 { [%clk 0:04:58] }
2. Bc4 { [%clk 0:04:51] } (2. Nf3 Nc6 (2... d6 3. d4) 3. Bb5 { the Spanish }) 2... Nc6?! { [%clk 0:04:40] }
3. Qh5 Nf6?? 4. Qxf7# 1-0`;

const listed = (page) =>
  page.$$eval('#moves > *, #moves .variation > *', (items) => items.filter((item) => !item.classList.contains('variation')).map((item) => `${item.className}:${item.textContent}`));

test('a pasted game keeps its variations, comments, NAGs and clock times: shown, foldable, playable, and exported with the review', { skip }, async () => {
  const page = await openPage({ analysis: false });
  await page.fill('#pgn', ANNOTATED);
  await page.click('#load-pgn');
  await page.waitForSelector('#moves .line-move');
  const shown = await listed(page);
  for (const item of ['move:e4', 'move-clock:0:05:00', 'comment:best by test', 'nag:!', 'line-move:Nf3', 'line-move:d6', 'comment:the Spanish', 'nag:?!', 'nag:??'])
    assert.ok(shown.includes(item), `${item} in ${JSON.stringify(shown)}`);

  // A variation's move puts its line on the board; the arrow keys go along it.
  await page.click('#moves .line-move:text-is("Bb5")');
  const spanish = new Chess();
  for (const san of ['e4', 'e5', 'Nf3', 'Nc6', 'Bb5']) spanish.move(san);
  assert.equal(await shownFen(page), spanish.fen());
  assert.equal(await page.textContent('#moves .current'), 'Bb5');
  await page.keyboard.press('ArrowLeft');
  assert.equal(await page.textContent('#moves .current'), 'Nc6');
  assert.equal(await page.isHidden('#back-to-game'), false);
  await page.click('#back-to-game');
  assert.equal(await page.getAttribute('body', 'data-ply'), '2');

  // Folded, the variation's moves are gone until it is unfolded.
  await page.click('#moves .variation .fold >> nth=0');
  assert.equal(await page.$$eval('#moves .line-move', (items) => items.length), 0);
  await page.click('#moves .variation .fold >> nth=0');
  assert.equal(await page.$$eval('#moves .line-move', (items) => items.length), 5);

  await review(page);
  const [download] = await Promise.all([page.waitForEvent('download'), page.click('#export')]);
  const pgn = (await readFile(await download.path(), 'utf8')).replace(/\s+/g, ' ');
  assert.match(pgn, /1\. e4 \{ \[%eval -?\d+\.\d\d\] \[%clk 0:05:00\] best by test \} 1\.\.\. e5 \$1 \{ \[%eval -?\d+\.\d\d\] \[%clk 0:04:58\] \}/);
  assert.match(pgn, /\( 2\. Nf3 2\.\.\. Nc6 \( 2\.\.\. d6 3\. d4 \) 3\. Bb5 \{ the Spanish \} \)/);
  assert.match(pgn, /3\.\.\. Nf6 \$4/);
  await page.finish();
});
