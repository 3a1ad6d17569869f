// The choice of piece for a pawn that reaches the last rank: four buttons
// over the board; Escape or a click beside them takes the move back.
const PIECES = [
  ['q', 'Queen'],
  ['r', 'Rook'],
  ['b', 'Bishop'],
  ['n', 'Knight'],
];

// Resolves to 'q', 'r', 'b' or 'n', or null where the player changed their mind.
export function choosePromotion(boardElement, colour) {
  return new Promise((resolve) => {
    const chooser = document.createElement('div');
    chooser.id = 'promotion';
    chooser.setAttribute('role', 'dialog');
    chooser.setAttribute('aria-label', 'Promote to');
    const finish = (piece) => {
      chooser.remove();
      document.removeEventListener('keydown', onKey, true);
      resolve(piece);
    };
    const onKey = (event) => {
      if (event.key === 'Escape') finish(null);
    };
    for (const [piece, name] of PIECES) {
      const button = document.createElement('button');
      button.dataset.piece = piece;
      button.title = name;
      button.setAttribute('aria-label', name);
      // The board's own piece pictures, from the sprite it keeps in the page.
      button.innerHTML = `<svg viewBox="0 0 40 40"><use href="#${colour}${piece}"></use></svg>`;
      button.onclick = (event) => {
        event.stopPropagation();
        finish(piece);
      };
      chooser.appendChild(button);
    }
    chooser.onclick = () => finish(null);
    document.addEventListener('keydown', onKey, true);
    boardElement.appendChild(chooser);
    chooser.querySelector('button').focus();
  });
}
