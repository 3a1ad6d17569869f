// Moving through the line on the board: the buttons under it, and the arrow
// keys, Home and End anywhere on the page except where they edit or choose.
const $ = (id) => document.getElementById(id);

const KEYS = { ArrowLeft: 'back', ArrowRight: 'forward', Home: 'start', End: 'end' };

// game: {ply, moves}; goToPly(ply) shows a ply.
export function setUpNavigation(game, goToPly, flip) {
  const targets = {
    start: () => 0,
    back: () => game.ply - 1,
    forward: () => game.ply + 1,
    end: () => game.moves.length,
  };
  for (const [name, target] of Object.entries(targets)) $(`nav-${name}`).onclick = () => goToPly(target());
  $('flip').onclick = flip;
  document.addEventListener('keydown', (event) => {
    const name = KEYS[event.key];
    if (!name || event.altKey || event.ctrlKey || event.metaKey) return;
    if (event.target.closest?.('input:not([type=checkbox]), textarea, select, [contenteditable]')) return;
    event.preventDefault();
    goToPly(targets[name]());
  });
}

// The buttons that would go nowhere are greyed.
export function updateNavigation(game) {
  $('nav-start').disabled = $('nav-back').disabled = game.ply === 0;
  $('nav-forward').disabled = $('nav-end').disabled = game.ply === game.moves.length;
}
