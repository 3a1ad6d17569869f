// The analysis page: a board to move on, the engine's best lines while it
// analyses, FEN and PGN input, and the review of a loaded game as an
// evaluation graph with its inaccuracies, mistakes and blunders.
import { Chess } from 'chess.js';
import { Chessboard, INPUT_EVENT_TYPE } from 'cm-chessboard/src/Chessboard.js';
import { startEngine } from '../src/index.mjs';
import { EngineSession } from './engine-session.mjs';
import { parseInfoLine, whiteCentipawns, formatScore } from './uci-info.mjs';
import { judgeMoves } from './review.mjs';
import { drawEvalGraph } from './eval-graph.mjs';

const PV_MOVES_SHOWN = 12;
const $ = (id) => document.getElementById(id);

// The game on the board: its start position, its moves and how far into them we are.
const state = {
  startFen: new Chess().fen(),
  moves: [], // verbose chess.js moves
  ply: 0,
  analysing: false,
  lines: [],
  judged: [],
};

function positionAt(ply) {
  const chess = new Chess(state.startFen);
  for (const move of state.moves.slice(0, ply)) chess.move(move);
  return chess;
}

const current = () => positionAt(state.ply);

const board = new Chessboard($('board'), { position: state.startFen, assetsUrl: './assets/', style: { animationDuration: 150 } });

function sanLine(fen, uciMoves) {
  const chess = new Chess(fen);
  const san = [];
  for (const move of uciMoves.slice(0, PV_MOVES_SHOWN)) {
    try {
      san.push(chess.move({ from: move.slice(0, 2), to: move.slice(2, 4), promotion: move[4] }).san);
    } catch {
      break;
    }
  }
  return san.join(' ');
}

function showEvaluation(centipawns, text) {
  const share = 1 / (1 + Math.exp(-centipawns / 250));
  $('eval-white').style.height = `${(100 * share).toFixed(1)}%`;
  $('eval-text').textContent = text;
}

function renderLines(fen) {
  const whiteToMove = fen.split(' ')[1] === 'w';
  const list = $('pv-lines');
  list.replaceChildren(
    ...state.lines.filter(Boolean).map((info) => {
      const item = document.createElement('li');
      item.dataset.fen = fen;
      item.dataset.pv = info.pv.join(' ');
      item.dataset.depth = info.depth;
      item.innerHTML = `<span class="score">${formatScore(info.score, whiteToMove)}</span>
        <span class="meta">d${info.depth} ${Math.round(info.nps / 1000)} kn/s</span> ${sanLine(fen, info.pv)}`;
      return item;
    }),
  );
  const best = state.lines[0];
  if (best) showEvaluation(whiteCentipawns(best.score, whiteToMove), formatScore(best.score, whiteToMove));
}

function renderMoves() {
  const spans = state.moves.map((move, index) => {
    const span = document.createElement('span');
    const ply = index + 1;
    const number = positionAt(index).moveNumber();
    span.textContent = `${move.color === 'w' ? `${number}.` : ''}${move.san}`;
    span.dataset.ply = ply;
    const mark = state.judged[index]?.mark;
    if (mark) span.classList.add(mark);
    if (ply === state.ply) span.classList.add('current');
    span.onclick = () => goToPly(ply);
    return span;
  });
  $('moves').replaceChildren(...spans);
}

function setSearchState(text) {
  $('search-state').textContent = text;
  $('analyse').textContent = state.analysing ? 'Stop' : 'Start';
}

let session = null;

function analyseCurrent() {
  const fen = current().fen();
  state.lines = [];
  renderLines(fen);
  if (!state.analysing) return;
  session.onInfo = (line) => {
    const info = parseInfoLine(line);
    if (!info) return;
    state.lines[info.multipv - 1] = info;
    renderLines(fen);
  };
  setSearchState('analysing');
  session.search(fen, 'go infinite');
}

function showPosition() {
  const chess = current();
  board.setPosition(chess.fen(), true);
  $('fen').value = chess.fen();
  document.body.dataset.ply = state.ply;
  renderMoves();
  analyseCurrent();
}

function goToPly(ply) {
  state.ply = Math.max(0, Math.min(state.moves.length, ply));
  showPosition();
}

function playMove(from, to) {
  const chess = current();
  let move;
  try {
    move = chess.move({ from, to, promotion: 'q' });
  } catch {
    return false;
  }
  // A move off the game's line starts a new line from here.
  if (state.moves[state.ply]?.san !== move.san) {
    state.moves = state.moves.slice(0, state.ply).concat(move);
    state.judged = [];
  }
  state.ply += 1;
  setTimeout(showPosition);
  return true;
}

function loadGame(startFen, moves) {
  state.startFen = startFen;
  state.moves = moves;
  state.judged = [];
  $('marks').replaceChildren();
  $('review').disabled = moves.length === 0;
  goToPly(moves.length);
}

function loadFen() {
  try {
    loadGame(new Chess($('fen').value.trim()).fen(), []);
    $('message').textContent = '';
  } catch (error) {
    $('message').textContent = `Not a position: ${error.message}`;
  }
}

function loadPgn() {
  const chess = new Chess();
  try {
    chess.loadPgn($('pgn').value);
  } catch (error) {
    $('message').textContent = `Not a game: ${error.message}`;
    return;
  }
  $('message').textContent = '';
  const startFen = chess.history({ verbose: true })[0]?.before ?? chess.fen();
  loadGame(startFen, chess.history({ verbose: true }));
}

// A position's evaluation for White: from the rules where the game is over,
// else from a search to the review depth.
async function evaluate(chess, depth) {
  if (chess.isCheckmate()) return chess.turn() === 'w' ? -10000 : 10000;
  if (chess.isDraw()) return 0;
  let last = null;
  session.onInfo = (line) => (last = parseInfoLine(line) ?? last);
  await session.search(chess.fen(), `go depth ${depth}`);
  return last ? whiteCentipawns(last.score, chess.turn() === 'w') : 0;
}

async function reviewGame() {
  state.analysing = false;
  $('review').disabled = true;
  const depth = Number($('review-depth').value) || 10;
  await session.setOptions({ MultiPV: 1 });
  const evaluations = [];
  for (let ply = 0; ply <= state.moves.length; ++ply) {
    setSearchState(`reviewing ${ply}/${state.moves.length}`);
    evaluations.push(await evaluate(positionAt(ply), depth));
  }
  await session.setOptions({ MultiPV: $('lines').value });
  state.judged = judgeMoves(evaluations, state.startFen.split(' ')[1] === 'w');
  const names = state.moves.map((move, index) => `${Math.floor((index + (state.startFen.includes(' b ') ? 1 : 0)) / 2) + 1}${move.color === 'w' ? '.' : '…'}${move.san}`);
  const graph = drawEvalGraph($('graph'), evaluations, state.judged, names, goToPly);
  $('graph-box').dataset.points = graph.data.datasets[0].data.length;
  $('marks').replaceChildren(
    ...state.judged
      .filter((move) => move.mark)
      .map((move) => {
        const item = document.createElement('li');
        item.dataset.ply = move.ply;
        item.dataset.mark = move.mark;
        item.textContent = `${names[move.ply - 1]} ${move.mark} (−${(move.loss / 100).toFixed(2)})`;
        item.onclick = () => goToPly(move.ply);
        return item;
      }),
  );
  $('review').disabled = false;
  setSearchState('reviewed');
  renderMoves();
}

async function toggleAnalysis() {
  state.analysing = !state.analysing;
  if (state.analysing) {
    analyseCurrent();
  } else {
    await session.stop();
    setSearchState('stopped');
  }
}

async function applyOptions() {
  await session.setOptions({ Threads: $('threads').value, Hash: $('hash').value, MultiPV: $('lines').value });
  analyseCurrent();
}

async function main() {
  const engine = await startEngine();
  session = new EngineSession(engine);
  await session.start();
  const threads = engine.threaded ? Math.min(8, navigator.hardwareConcurrency || 1) : 1;
  $('threads').replaceChildren(
    ...Array.from({ length: threads }, (_, i) => new Option(String(i + 1), String(i + 1), false, i + 1 === threads)),
  );
  document.body.dataset.build = engine.threaded ? 'threaded' : 'one-thread';
  $('engine-status').textContent = engine.threaded
    ? `threaded build, up to ${threads} threads`
    : 'one-thread build (the page is not cross-origin isolated)';
  await session.setOptions({ Threads: $('threads').value, Hash: $('hash').value, MultiPV: $('lines').value });
  board.enableMoveInput((event) => {
    if (event.type === INPUT_EVENT_TYPE.moveInputStarted) return current().moves({ square: event.squareFrom }).length > 0;
    if (event.type === INPUT_EVENT_TYPE.validateMoveInput) return playMove(event.squareFrom, event.squareTo);
    return true;
  });
  $('analyse').onclick = toggleAnalysis;
  for (const id of ['lines', 'threads', 'hash']) $(id).onchange = applyOptions;
  $('set-fen').onclick = loadFen;
  $('load-pgn').onclick = loadPgn;
  $('review').onclick = reviewGame;
  $('analyse').disabled = false;
  document.body.dataset.ready = 'true';
  showPosition();
}

main().catch((error) => {
  $('engine-status').textContent = `The engine did not start: ${error.message}`;
  document.body.dataset.ready = 'failed';
});
