// What a finished review shows: how it was searched and each side's
// accuracy, the marked moves each with the better move and its line, and the
// evaluation graph.
import { lineMoves, lineText, moveNumberLabel } from './game.mjs';
import { drawEvalGraph, clearEvalGraph } from './eval-graph.mjs';
import { valueText } from './uci-info.mjs';

const $ = (id) => document.getElementById(id);
const SYMBOLS = { inaccuracy: '?!', mistake: '?', blunder: '??' };
const LINE_MOVES = 8;

const percent = (value) => (value === null ? '–' : `${value.toFixed(1)} %`);
const loss = (value) => (value === null ? '' : `, average loss ${Math.round(value)} cp`);

function summaryText(review) {
  // A search that finds a mate goes on to its greatest depth at once: those leave the range out.
  const depths = review.results.filter((result) => result.depth > 0 && result.score?.kind === 'cp').map((result) => result.depth);
  const range = depths.length ? `, depth ${Math.min(...depths)}–${Math.max(...depths)}` : '';
  return `Reviewed on 1 thread, ${review.nodes.toLocaleString('en')} nodes per position${range}.`;
}

function accuracyItems(review, headers) {
  return ['white', 'black'].map((side) => {
    const figures = review.accuracy[side];
    const name = headers[side === 'white' ? 'White' : 'Black'];
    const item = document.createElement('li');
    item.dataset.side = side;
    item.dataset.accuracy = figures.accuracy === null ? '' : figures.accuracy.toFixed(1);
    item.textContent = `${side === 'white' ? 'White' : 'Black'}${name && name !== '?' ? ` (${name})` : ''}: accuracy ${percent(figures.accuracy)}${loss(figures.averageLoss)}`;
    return item;
  });
}

function markItem(move, played, before, after, onPick) {
  const item = document.createElement('li');
  item.dataset.ply = move.ply;
  item.dataset.mark = move.mark;
  const name = `${moveNumberLabel(played.before, true)} ${played.san}${SYMBOLS[move.mark]}`;
  const better = lineMoves(played.before, before.pv ?? [], LINE_MOVES);
  const head = document.createElement('span');
  head.className = 'mark-name';
  head.textContent = `${name} ${move.mark}, ${valueText(before)} → ${valueText(after)}`;
  // A move is marked only where the engine has another move to show.
  const line = document.createElement('span');
  line.className = 'better';
  line.dataset.move = better[0].san;
  line.textContent = `better ${better[0].san}: ${lineText(better)} (depth ${before.depth})`;
  item.append(head, ' ', line);
  item.title = 'Show the position before this move with the engine’s lines';
  item.tabIndex = 0;
  item.onclick = () => onPick(move.ply - 1);
  item.onkeydown = (event) => event.key === 'Enter' && onPick(move.ply - 1);
  return item;
}

// review: {results, judged, accuracy, nodes, evaluations}; onPick(ply) shows a ply.
export function showReview(review, game, onPick) {
  $('review-summary').textContent = summaryText(review);
  $('accuracy').replaceChildren(...accuracyItems(review, game.headers));
  $('marks').replaceChildren(
    ...review.judged.filter((move) => move.mark).map((move) =>
      markItem(move, game.gameMoves[move.ply - 1], review.results[move.ply - 1], review.results[move.ply], onPick),
    ),
  );
  const names = game.gameMoves.map((move) => `${moveNumberLabel(move.before, true)}${move.san}`);
  const graph = drawEvalGraph($('graph'), {
    evaluations: review.evaluations,
    values: review.results.map(valueText),
    judged: review.judged,
    moveNames: names,
    onPick,
  });
  $('graph-box').dataset.points = graph.data.datasets[0].data.length;
  $('export').disabled = false;
}

export function clearReview() {
  $('review-summary').textContent = '';
  $('accuracy').replaceChildren();
  $('marks').replaceChildren();
  clearEvalGraph($('graph'));
  delete $('graph-box').dataset.points;
  $('export').disabled = true;
}
