// The analysis page: a board to move on and to step through a game, the
// engine's lines for the shown position while the analysis is on, FEN and
// PGN input, and the review of a game with its marks, accuracy, graph and
// PGN export.
import { Chess } from 'chess.js';
import { startEngine } from '../src/index.mjs';
import { EngineSession } from './engine-session.mjs';
import { whiteCentipawns, formatScore } from './uci-info.mjs';
import { Game } from './game.mjs';
import { BoardView } from './board-view.mjs';
import { renderLines } from './engine-lines.mjs';
import { renderMoveList } from './move-list.mjs';
import { showEvaluation, flipEvaluation } from './eval-bar.mjs';
import { setUpNavigation, updateNavigation } from './navigation.mjs';
import { Analysis } from './analysis.mjs';
import { ReviewController } from './review-controller.mjs';
import { MATE_VALUE } from './review-run.mjs';
import { renderGameInfo } from './game-info.mjs';
import { readPgn, describePastedPgn } from './pgn-input.mjs';

const $ = (id) => document.getElementById(id);

const game = new Game();
let analysis = null;
let review = null;
// The PGN text last loaded, to tell whether the pasted text is a new game.
let loadedPgn = null;

const board = new BoardView($('board'), {
  legalMoves: (square) => game.current().moves({ square, verbose: true }),
  onMove: (move) => game.play(move) && showPosition(),
});

// The lines found for the shown position, and the bar's value of it: its
// result where the game is over, else the best line's score, else unknown.
function showLines(fen, infos) {
  const chess = game.current();
  if (fen !== chess.fen()) return;
  board.showArrows([...markArrows(), ...renderLines($('pv-lines'), fen, infos, playLine)]);
  const over = gameOver(chess);
  const whiteToMove = chess.turn() === 'w';
  if (over === 'checkmate') showEvaluation(whiteToMove ? -MATE_VALUE : MATE_VALUE, whiteToMove ? '0-1' : '1-0');
  else if (over) showEvaluation(0, '½-½');
  else if (infos[0]) showEvaluation(whiteCentipawns(infos[0].score, whiteToMove), formatScore(infos[0].score, whiteToMove));
  else showEvaluation(null, '—');
}

// Plays moves of an engine line from the position it was found for.
function playLine(fen, uciMoves) {
  if (fen !== game.current().fen()) return;
  for (const uci of uciMoves) game.play({ from: uci.slice(0, 2), to: uci.slice(2, 4), promotion: uci[4] });
  showPosition();
}

// The review's marks and values belong to the loaded game's moves, as far
// as the line on the board follows it.
const notesOnLine = () => (review ? review.moveNotes().slice(0, game.sharedPlies()) : []);
// The plies that show a marked move's position, before it.
const markedPlies = () => notesOnLine().flatMap((note, index) => (note.mark ? [index] : []));

// Before a marked move, the move played and the better one as arrows.
function markArrows() {
  const note = game.ply < game.sharedPlies() ? notesOnLine()[game.ply] : null;
  return note?.mark ? [note.better, note.played].map((move, index) => ({ from: move.from, to: move.to, kind: index === 0 ? 'better' : 'played' })) : [];
}

// What ended the game in a position, where something did.
function gameOver(chess) {
  if (chess.isCheckmate()) return 'checkmate';
  if (chess.isStalemate()) return 'stalemate';
  return chess.isDraw() ? 'draw' : null;
}

function showPosition() {
  const chess = game.current();
  const fen = chess.fen();
  board.show(fen, game.lastMove());
  $('fen').value = fen;
  document.body.dataset.ply = game.ply;
  renderMoveList($('moves'), game, review ? review.moveNotes() : [], goToPly, goToLine);
  updateNavigation(game, markedPlies());
  $('back-to-game').hidden = !game.leftGame();
  updateReviewButton();
  if (analysis) analysis.show(fen, gameOver(chess));
  else showLines(fen, []);
}

function goToPly(ply) {
  game.goTo(ply);
  showPosition();
}

// A variation of the loaded game on the board, at a ply of it.
function goToLine(moves, ply) {
  game.showLine(moves, ply);
  showPosition();
}

function updateReviewButton() {
  const pasted = describePastedPgn($('pgn').value, $('pgn-state'));
  const newGame = pasted && $('pgn').value !== loadedPgn;
  $('review').disabled = !analysis || (!review?.reviewing && !newGame && game.gameMoves.length === 0 && game.moves.length === 0);
}

async function loadGame(startFen, moves, headers = {}) {
  await review?.cancel();
  review?.drop();
  game.load(startFen, moves, headers);
  renderGameInfo($('game-info'), headers);
  showPosition();
}

function loadFen() {
  try {
    loadGame(new Chess($('fen').value.trim()).fen(), []);
    $('message').textContent = '';
  } catch (error) {
    $('message').textContent = `Not a position: ${error.message}`;
  }
}

async function loadPgn() {
  try {
    const { startFen, moves, headers } = readPgn($('pgn').value);
    loadedPgn = $('pgn').value;
    await loadGame(startFen, moves, headers);
  } catch {
    // The state under the text says what is wrong with it.
  }
}

// Reviews the pasted game where there is a new one, else the loaded game,
// else the moves played on the board.
async function reviewGame() {
  if (review.reviewing) {
    await review.cancel();
    return;
  }
  if (describePastedPgn($('pgn').value, $('pgn-state')) && $('pgn').value !== loadedPgn) await loadPgn();
  else if (game.gameMoves.length === 0) game.load(game.startFen, game.moves, game.headers);
  else game.returnToGame();
  showPosition();
  await review.start(Math.max(1000, Number($('review-nodes').value) || 200000));
}

const analysisOptions = () => ({ Threads: $('threads').value, Hash: $('hash').value, MultiPV: $('lines').value });

async function applyOptions(event) {
  if (event.target.id === 'lines') analysis.forget();
  // A review sets them back itself when it ends.
  if (review.reviewing) return;
  await analysis.session.setOptions(analysisOptions());
  analysis.restart();
}

// Switching the analysis on during a review cancels the review.
function toggleAnalysis() {
  const on = $('analyse').checked;
  if (on && review.reviewing) review.cancel();
  analysis.setEnabled(on);
}

function flip() {
  flipEvaluation(board.flip());
}

async function main() {
  setUpNavigation(game, goToPly, flip, markedPlies);
  $('back-to-game').onclick = () => {
    game.returnToGame();
    showPosition();
  };
  $('pgn').oninput = updateReviewButton;
  showPosition();
  const engine = await startEngine();
  const session = new EngineSession(engine);
  await session.start();
  const threads = engine.threaded ? Math.min(8, navigator.hardwareConcurrency || 1) : 1;
  $('threads').replaceChildren(
    ...Array.from({ length: threads }, (_, i) => new Option(String(i + 1), String(i + 1), false, i + 1 === threads)),
  );
  document.body.dataset.build = engine.threaded ? 'threaded' : 'one-thread';
  $('engine-status').textContent = engine.threaded
    ? `threaded build, up to ${threads} threads`
    : 'one-thread build (the page is not cross-origin isolated)';
  await session.setOptions(analysisOptions());
  analysis = new Analysis(session, {
    onLines: showLines,
    onState: (text) => ($('search-state').textContent = text),
    fallback: (fen) => review.linesFor(fen),
  });
  review = new ReviewController({ session, analysis, game, options: analysisOptions, goToPly, onChange: showPosition });
  $('analyse').checked = analysis.enabled;
  $('analyse').disabled = false;
  $('analyse').onchange = toggleAnalysis;
  for (const id of ['lines', 'threads', 'hash']) $(id).onchange = applyOptions;
  $('set-fen').onclick = loadFen;
  $('load-pgn').onclick = loadPgn;
  $('review').onclick = reviewGame;
  $('export').onclick = () => review.exportPgn();
  document.body.dataset.ready = 'true';
  showPosition();
}

main().catch((error) => {
  $('engine-status').textContent = `The engine did not start: ${error.message}`;
  document.body.dataset.ready = 'failed';
});
