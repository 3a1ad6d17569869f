// The moves of the game, wrapping over as many rows as they need, the
// current one kept in view inside the list's own scroll box. While the line
// on the board follows the loaded game or one of its variations, the list
// shows the game as it was written: each move's NAGs, clock time and
// comment, and its variations, each foldable, whose moves put their line on
// the board. A line of the visitor's own is shown as it stands.
import { moveNumberLabel } from './game.mjs';

const SYMBOLS = { inaccuracy: '?!', mistake: '?', blunder: '??' };
const NAG_SYMBOLS = { 1: '!', 2: '?', 3: '!!', 4: '??', 5: '!?', 6: '?!', 10: '=', 13: '∞', 14: '⩲', 15: '⩱', 16: '±', 17: '∓', 18: '+−', 19: '−+' };
// The lines folded away, kept while the game is.
const folded = new WeakSet();

const span = (className, textContent) => Object.assign(document.createElement('span'), { className, textContent });
// A comment as read, without its commands ([%clk ...], [%eval ...]).
const commentText = (comment) => comment.replace(/\[%[^\]]*\]/g, '').replace(/\s+/g, ' ').trim();

// The moves of the tree along `line` (SANs from the start), or null where
// the line leaves the tree.
function movesAlong(tree, line) {
  const found = [];
  let branch = tree;
  let index = 0;
  for (const san of line) {
    const here = branch[index];
    const next = here?.san === san ? here : here?.variations?.map((variation) => variation[0]).find((move) => move?.san === san);
    if (!next) return null;
    if (next !== here) {
      branch = here.variations.find((variation) => variation[0] === next);
      index = 0;
    }
    found.push(next);
    index += 1;
  }
  return found;
}

// The things written after a move: its NAGs, clock time, the review's
// value and the comment.
function annotations(move, note) {
  const items = [];
  // The review's mark is written on the move; the same sign from the text is not repeated.
  for (const nag of move.nags ?? []) if (NAG_SYMBOLS[nag] !== SYMBOLS[note?.mark]) items.push(span('nag', NAG_SYMBOLS[nag] ?? `$${nag}`));
  if (move.clock) items.push(span('move-clock', move.clock));
  if (note) items.push(span('move-eval', note.value));
  const comment = move.comment && commentText(move.comment);
  if (comment) items.push(span('comment', comment));
  return items;
}

// context: {game, notes, current, onPick(ply), onPickLine(moves, ply), redraw()}.
// path: the moves before this line from the start; depth 0 is the main line.
function renderLine(line, path, depth, context) {
  const items = [];
  line.forEach((move, index) => {
    const here = [...path, ...line.slice(0, index + 1)];
    if (move.commentBefore) items.push(span('comment', commentText(move.commentBefore)));
    const label = moveNumberLabel(move.before, index === 0 || Boolean(line[index - 1]?.variations || line[index - 1]?.comment));
    if (label) items.push(span('move-number', label));
    const button = document.createElement('button');
    const note = depth === 0 ? context.notes[index] : null;
    const mark = note?.mark;
    button.className = depth === 0 ? 'move' : 'line-move';
    button.textContent = move.san + (mark ? SYMBOLS[mark] : '');
    if (mark) button.classList.add(mark);
    if (move === context.current) button.classList.add('current');
    if (depth === 0) {
      button.dataset.ply = here.length;
      button.onclick = () => context.onPick(here.length);
    } else {
      // The whole variation goes on the board, at this move.
      const whole = [...path, ...line];
      button.onclick = () => context.onPickLine(whole, here.length);
    }
    items.push(button, ...annotations(move, note));
    for (const variation of move.variations ?? []) items.push(renderVariation(variation, here.slice(0, -1), depth + 1, context));
  });
  return items;
}

function renderVariation(variation, path, depth, context) {
  const box = span('variation', '');
  const fold = document.createElement('button');
  fold.className = 'fold';
  const closed = folded.has(variation);
  fold.textContent = closed ? `(${variation[0]?.san} …)` : '−';
  fold.title = closed ? 'Show the variation' : 'Fold the variation';
  fold.setAttribute('aria-expanded', String(!closed));
  fold.onclick = () => {
    if (closed) folded.delete(variation);
    else folded.add(variation);
    context.redraw();
  };
  box.append(fold);
  if (!closed) box.append('(', ...renderLine(variation, path, depth, context), ')');
  return box;
}

// notes[index]: the review's {mark, value} of main-line move index+1, where
// there is a review; onPick(ply) shows a ply of the line on the board,
// onPickLine(moves, ply) puts a line of moves on the board at a ply.
export function renderMoveList(container, game, notes, onPick, onPickLine) {
  const redraw = () => renderMoveList(container, game, notes, onPick, onPickLine);
  const along = movesAlong(game.gameMoves, game.moves.map((move) => move.san));
  const context = { game, notes, onPick, onPickLine, redraw, current: along?.[game.ply - 1] };
  if (along) container.replaceChildren(...renderLine(game.gameMoves, [], 0, context));
  else {
    // A line of the visitor's own: the moves it shares with the game keep the review's notes.
    const shared = game.sharedPlies();
    context.current = game.moves[game.ply - 1];
    context.notes = notes.slice(0, shared);
    container.replaceChildren(...renderLine(game.moves.map((move) => ({ ...move, variations: undefined, comment: undefined })), [], 0, context));
    const current = container.querySelector(`.move[data-ply="${game.ply}"]`);
    container.querySelectorAll('.current').forEach((item) => item.classList.remove('current'));
    current?.classList.add('current');
  }
  keepInView(container, container.querySelector('.current'));
}

// Scrolls the list, never the page, so that the item is visible (the list
// is positioned, so that its items' offsets are from its top).
function keepInView(container, item) {
  if (!item) {
    container.scrollTop = 0;
    return;
  }
  const top = item.offsetTop;
  const bottom = top + item.offsetHeight;
  if (top < container.scrollTop) container.scrollTop = top;
  else if (bottom > container.scrollTop + container.clientHeight) container.scrollTop = bottom - container.clientHeight;
}
