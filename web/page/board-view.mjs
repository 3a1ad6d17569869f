// The board: pieces moved by dragging or clicking, a choice of piece for a
// promotion, flipping, the last move and the engine's arrows.
import { Chessboard, INPUT_EVENT_TYPE, COLOR } from 'cm-chessboard/src/Chessboard.js';
import { BoardOverlay } from './board-overlay.mjs';
import { choosePromotion } from './promotion-chooser.mjs';

export class BoardView {
  // legalMoves(square): the verbose legal moves from a square of the shown
  // position; onMove({from, to, promotion}) plays one.
  constructor(element, { legalMoves, onMove }) {
    this.element = element;
    this.board = new Chessboard(element, {
      assetsUrl: './assets/',
      style: { animationDuration: 150 },
      extensions: [{ class: BoardOverlay }],
    });
    this.board.enableMoveInput((event) => {
      if (event.type === INPUT_EVENT_TYPE.moveInputStarted) return legalMoves(event.squareFrom).length > 0;
      if (event.type !== INPUT_EVENT_TYPE.validateMoveInput) return true;
      const moves = legalMoves(event.squareFrom).filter((move) => move.to === event.squareTo);
      if (moves.length === 0) return false;
      if (!moves[0].promotion) {
        // After the board has finished this input, so that the new position is not overwritten.
        setTimeout(() => onMove({ from: event.squareFrom, to: event.squareTo }));
        return true;
      }
      choosePromotion(element, moves[0].color).then((promotion) => {
        if (promotion) onMove({ from: event.squareFrom, to: event.squareTo, promotion });
      });
      return false;
    });
  }

  show(fen, lastMove) {
    this.board.setPosition(fen, true);
    this.board.showLastMove(lastMove ? { from: lastMove.from, to: lastMove.to } : null);
  }

  showArrows(arrows) {
    this.board.showArrows(arrows);
  }

  flip() {
    const black = this.board.getOrientation() === COLOR.white;
    this.board.setOrientation(black ? COLOR.black : COLOR.white);
    return black;
  }
}
