// What the page draws on the board besides the pieces: the last move's two
// squares under the pieces, and arrows over them: on a marked move's
// position the move played and the better one, and the engine's first moves. Plain SVG in the board's own layers, redrawn when the board is
// (resized or flipped).
import { Extension, EXTENSION_POINT } from 'cm-chessboard/src/model/Extension.js';

const SVG = 'http://www.w3.org/2000/svg';

function add(parent, name, attributes) {
  const element = document.createElementNS(SVG, name);
  for (const [key, value] of Object.entries(attributes)) element.setAttribute(key, value);
  parent.appendChild(element);
  return element;
}

export class BoardOverlay extends Extension {
  constructor(chessboard) {
    super(chessboard);
    this.lastMove = null;
    this.arrows = [];
    this.under = add(chessboard.view.markersLayer, 'g', { class: 'last-move-layer' });
    this.over = add(chessboard.view.markersTopLayer, 'g', { class: 'arrow-layer', 'pointer-events': 'none' });
    this.registerExtensionPoint(EXTENSION_POINT.afterRedrawBoard, () => this.redraw());
    chessboard.showLastMove = (move) => {
      this.lastMove = move;
      this.redraw();
    };
    // [{from, to, kind}]: the review's 'better' and 'played' moves (kind set),
    // then the engine's lines' first moves, the first drawn boldest.
    chessboard.showArrows = (arrows) => {
      this.arrows = arrows;
      this.redraw();
    };
  }

  centre(square) {
    const view = this.chessboard.view;
    const point = view.squareToPoint(square);
    return { x: point.x + view.squareWidth / 2, y: point.y + view.squareHeight / 2 };
  }

  redraw() {
    const view = this.chessboard.view;
    this.under.replaceChildren();
    this.over.replaceChildren();
    if (this.lastMove) {
      for (const square of [this.lastMove.from, this.lastMove.to]) {
        const point = view.squareToPoint(square);
        add(this.under, 'rect', { class: 'last-move', 'data-square': square, x: point.x, y: point.y, width: view.squareWidth, height: view.squareHeight });
      }
    }
    const width = view.squareWidth;
    // Later arrows first, so that the first ones are on top; an engine's
    // arrow where the review's better move already has one is left out.
    const key = (arrow) => `${arrow.from}${arrow.to}`;
    const reviewed = new Set(this.arrows.filter((arrow) => arrow.kind).map(key));
    const engine = this.arrows.filter((arrow) => !arrow.kind);
    const drawn = [...this.arrows.filter((arrow) => arrow.kind), ...engine.filter((arrow) => !reviewed.has(key(arrow)))];
    [...drawn].reverse().forEach((arrow) => {
      const bold = arrow.kind || arrow === engine[0];
      const from = this.centre(arrow.from);
      const to = this.centre(arrow.to);
      const length = Math.hypot(to.x - from.x, to.y - from.y);
      const head = width * 0.38;
      const shaft = width * (bold ? 0.16 : 0.1);
      const angle = (Math.atan2(to.y - from.y, to.x - from.x) * 180) / Math.PI;
      const group = add(this.over, 'g', {
        class: arrow.kind ? `review-arrow ${arrow.kind}` : bold ? 'engine-arrow best' : 'engine-arrow',
        'data-move': `${arrow.from}${arrow.to}`,
        transform: `translate(${from.x} ${from.y}) rotate(${angle})`,
      });
      const end = length - width * 0.15;
      add(group, 'polygon', {
        points: [
          [0, -shaft / 2], [end - head, -shaft / 2], [end - head, -head / 1.6], [end, 0],
          [end - head, head / 1.6], [end - head, shaft / 2], [0, shaft / 2],
        ].map((p) => p.join(',')).join(' '),
      });
    });
  }
}
