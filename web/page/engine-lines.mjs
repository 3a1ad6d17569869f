// The engine's lines for the shown position: score, depth, speed and the
// moves in SAN with their numbers. Clicking a move plays the line up to it.
import { formatScore } from './uci-info.mjs';
import { lineMoves } from './game.mjs';

const MOVES_SHOWN = 12;

function speedText(info) {
  if (info.fromReview) return `d${info.depth} · review`;
  return `d${info.depth} · ${Math.round((info.nps ?? 0) / 1000)} kn/s`;
}

// infos: the lines by rank; onPlay(fen, uciMoves) plays moves from fen.
// Returns the arrows of the lines' first moves.
export function renderLines(list, fen, infos, onPlay) {
  const whiteToMove = fen.split(' ')[1] === 'w';
  const arrows = [];
  list.replaceChildren(
    ...infos.filter(Boolean).map((info) => {
      const moves = lineMoves(fen, info.pv, MOVES_SHOWN);
      if (moves[0]) arrows.push({ from: moves[0].from, to: moves[0].to });
      const item = document.createElement('li');
      item.dataset.fen = fen;
      item.dataset.pv = info.pv.join(' ');
      item.dataset.depth = info.depth;
      const score = document.createElement('span');
      score.className = 'score';
      score.textContent = formatScore(info.score, whiteToMove);
      const meta = document.createElement('span');
      meta.className = 'meta';
      meta.textContent = speedText(info);
      const line = document.createElement('span');
      line.className = 'line';
      moves.forEach((move, index) => {
        if (index > 0) line.append(' ');
        if (move.label) line.append(Object.assign(document.createElement('span'), { className: 'move-number', textContent: move.label }), ' ');
        const button = document.createElement('button');
        button.className = 'pv-move';
        button.textContent = move.san;
        button.title = 'Play the line up to here';
        // On the press, not the click: the lines are redrawn as the search
        // deepens, and a button replaced between press and release gets no
        // click. Enter or Space on a focused button still clicks.
        const play = () => onPlay(fen, info.pv.slice(0, index + 1));
        button.onpointerdown = (event) => event.button === 0 && (event.preventDefault(), play());
        button.onclick = (event) => event.detail === 0 && play();
        line.append(button);
      });
      item.append(score, ' ', meta, ' ', line);
      return item;
    }),
  );
  return arrows;
}
