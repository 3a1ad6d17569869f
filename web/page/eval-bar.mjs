// The evaluation bar: White's share grows from White's side of the board,
// with the value written across it at the end of the side that is ahead.
// It shows the value of the position on the board: null centipawns and "—"
// where that is not known.
const $ = (id) => document.getElementById(id);

// Pawns from ten up with one decimal, from a hundred up with none, so that
// the label fits the bar.
function shortText(text) {
  const pawns = /^[+-]?\d+\.\d\d$/.test(text) ? Number(text) : null;
  if (pawns === null || Math.abs(pawns) < 10) return text;
  return `${pawns > 0 ? '+' : '-'}${Math.abs(pawns).toFixed(Math.abs(pawns) < 100 ? 1 : 0)}`;
}

export function showEvaluation(centipawns, text) {
  const share = centipawns === null ? 0.5 : 1 / (1 + Math.exp(-centipawns / 250));
  $('eval-white').style.height = `${(100 * share).toFixed(1)}%`;
  const label = $('eval-text');
  label.textContent = shortText(text);
  label.className = (centipawns ?? 0) >= 0 ? 'white-ahead' : 'black-ahead';
  $('eval-bar').title = `Evaluation ${text}`;
  $('eval-bar').dataset.value = text;
}

// White at the top when the board shows Black's side.
export function flipEvaluation(blackAtBottom) {
  $('eval-bar').classList.toggle('flipped', blackAtBottom);
}
