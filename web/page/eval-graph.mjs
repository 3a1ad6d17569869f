// The evaluation over a game: one point per move, White's advantage upwards,
// marked moves drawn larger in their colour; clicking a point calls back with
// its ply.
import { Chart, LineController, LineElement, PointElement, LinearScale, CategoryScale, Filler, Tooltip } from 'chart.js';

Chart.register(LineController, LineElement, PointElement, LinearScale, CategoryScale, Filler, Tooltip);

const SHOWN_PAWNS = 6;
const MARK_COLOURS = { blunder: '#d62728', mistake: '#ff7f0e', inaccuracy: '#e6c619' };

export function drawEvalGraph(canvas, evaluations, judged, moveNames, onPick) {
  const existing = Chart.getChart(canvas);
  if (existing) existing.destroy();
  const pawns = evaluations.slice(1).map((cp) => Math.max(-SHOWN_PAWNS, Math.min(SHOWN_PAWNS, cp / 100)));
  const colours = judged.map((move) => MARK_COLOURS[move.mark] ?? '#555');
  return new Chart(canvas, {
    type: 'line',
    data: {
      labels: moveNames,
      datasets: [
        {
          data: pawns,
          borderColor: '#555',
          borderWidth: 1.5,
          fill: { target: 'origin', above: 'rgba(240,240,240,0.9)', below: 'rgba(60,60,60,0.5)' },
          pointBackgroundColor: colours,
          pointBorderColor: colours,
          pointRadius: judged.map((move) => (move.mark ? 6 : 2)),
          pointHoverRadius: 7,
        },
      ],
    },
    options: {
      animation: false,
      maintainAspectRatio: false,
      scales: { y: { min: -SHOWN_PAWNS, max: SHOWN_PAWNS }, x: { ticks: { maxTicksLimit: 20 } } },
      plugins: { tooltip: { callbacks: { label: (item) => `${judged[item.dataIndex].mark ?? ''} ${item.formattedValue}` } } },
      onClick: (event, elements, chart) => {
        const near = chart.getElementsAtEventForMode(event, 'index', { intersect: false }, false);
        if (near.length > 0) onPick(near[0].index + 1);
      },
    },
  });
}

export function clearEvalGraph(canvas) {
  Chart.getChart(canvas)?.destroy();
}
