// The moves of the line on the board, wrapping over as many rows as they
// need, the current one kept in view inside the list's own scroll box.
import { moveNumberLabel } from './game.mjs';

const SYMBOLS = { inaccuracy: '?!', mistake: '?', blunder: '??' };

// notes[index]: the review's {mark, value} of move index+1, where there is a review.
export function renderMoveList(container, game, notes, onPick) {
  const items = [];
  game.moves.forEach((move, index) => {
    const label = moveNumberLabel(move.before, index === 0);
    if (label) items.push(Object.assign(document.createElement('span'), { className: 'move-number', textContent: label }));
    const button = document.createElement('button');
    const ply = index + 1;
    const note = notes[index];
    const mark = note?.mark;
    button.className = 'move';
    button.textContent = move.san + (mark ? SYMBOLS[mark] : '');
    button.dataset.ply = ply;
    if (mark) button.classList.add(mark);
    if (ply === game.ply) button.classList.add('current');
    button.onclick = () => onPick(ply);
    items.push(button);
    if (note) items.push(Object.assign(document.createElement('span'), { className: 'move-eval', textContent: note.value }));
  });
  container.replaceChildren(...items);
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
