// Moving through the line on the board: the buttons under it, and the arrow
// keys, Home and End anywhere on the page except where they edit or choose;
// Shift with an arrow key goes to the review's previous or next mark.
const $ = (id) => document.getElementById(id);

const KEYS = { ArrowLeft: 'nav-back', ArrowRight: 'nav-forward', Home: 'nav-start', End: 'nav-end' };
const SHIFTED_KEYS = { ArrowLeft: 'prev-mark', ArrowRight: 'next-mark' };

// The ply where the review's mark before or after the shown one is shown
// (the position before its move), or null. markedPlies: those plies, in order.
const previousMark = (ply, markedPlies) => markedPlies.filter((marked) => marked < ply).at(-1) ?? null;
const nextMark = (ply, markedPlies) => markedPlies.find((marked) => marked > ply) ?? null;

// game: {ply, moves}; goToPly(ply) shows a ply; markedPlies(): as above.
export function setUpNavigation(game, goToPly, flip, markedPlies) {
  const targets = {
    'nav-start': () => 0,
    'nav-back': () => game.ply - 1,
    'nav-forward': () => game.ply + 1,
    'nav-end': () => game.moves.length,
    'prev-mark': () => previousMark(game.ply, markedPlies()),
    'next-mark': () => nextMark(game.ply, markedPlies()),
  };
  const go = (name) => {
    const ply = targets[name]();
    if (ply !== null) goToPly(ply);
  };
  for (const name of Object.keys(targets)) $(name).onclick = () => go(name);
  $('flip').onclick = flip;
  document.addEventListener('keydown', (event) => {
    const name = (event.shiftKey ? SHIFTED_KEYS : KEYS)[event.key];
    if (!name || event.altKey || event.ctrlKey || event.metaKey) return;
    if (event.target.closest?.('input:not([type=checkbox]), textarea, select, [contenteditable]')) return;
    event.preventDefault();
    go(name);
  });
}

// The buttons that would go nowhere are greyed.
export function updateNavigation(game, markedPlies) {
  $('nav-start').disabled = $('nav-back').disabled = game.ply === 0;
  $('nav-forward').disabled = $('nav-end').disabled = game.ply === game.moves.length;
  $('prev-mark').disabled = previousMark(game.ply, markedPlies) === null;
  $('next-mark').disabled = nextMark(game.ply, markedPlies) === null;
}
