// Reading a game from PGN text, and saying on the page what the pasted text
// is as soon as it changes.
import { readPgnTree } from './pgn-tree.mjs';

// {startFen, moves, headers}, the moves with their comments, NAGs and
// variations; or throws with the reason.
export const readPgn = readPgnTree;

// The text last read and what it held: the state is asked for at every
// change of position, the text changes far less often.
let last = { text: null, game: null };

// Tells the state of the pasted text in `stateElement`; returns the game it
// holds, or null.
export function describePastedPgn(text, stateElement) {
  if (text !== last.text) last = { text, game: describe(text, stateElement) };
  return last.game;
}

function describe(text, stateElement) {
  if (!text.trim()) {
    stateElement.textContent = '';
    return null;
  }
  try {
    const game = readPgn(text);
    const moves = Math.ceil(game.moves.length / 2);
    stateElement.textContent = `A game of ${moves} move${moves === 1 ? '' : 's'}: Load PGN shows it, Review game loads and reviews it.`;
    stateElement.className = 'ok';
    return game;
  } catch (error) {
    stateElement.textContent = `Not a game: ${error.message}`;
    stateElement.className = 'error';
    return null;
  }
}
