// The evaluation bar: White's share grows from White's side of the board,
// with the value written across it at the end of the side that is ahead.
// It keeps the last value it was given until it gets another.
const $ = (id) => document.getElementById(id);

export function showEvaluation(centipawns, text) {
  const share = 1 / (1 + Math.exp(-centipawns / 250));
  $('eval-white').style.height = `${(100 * share).toFixed(1)}%`;
  const label = $('eval-text');
  label.textContent = text;
  label.className = centipawns >= 0 ? 'white-ahead' : 'black-ahead';
  $('eval-bar').title = `Evaluation ${text}`;
}

// White at the top when the board shows Black's side.
export function flipEvaluation(blackAtBottom) {
  $('eval-bar').classList.toggle('flipped', blackAtBottom);
}
