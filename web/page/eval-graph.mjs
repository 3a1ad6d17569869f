// The evaluation over a game: one point per move, White's winning chances
// upwards (-100..100, so that a decided game stays on the graph and a drop
// looks as large as it is judged), marked moves drawn larger in their
// colour; clicking a point calls back with its ply.
import { Chart, LineController, LineElement, PointElement, LinearScale, CategoryScale, Filler, Tooltip } from 'chart.js';

Chart.register(LineController, LineElement, PointElement, LinearScale, CategoryScale, Filler, Tooltip);

import { winningChances } from './review.mjs';

const MARK_COLOURS = { blunder: '#d62728', mistake: '#ff7f0e', inaccuracy: '#e6c619' };

// evaluations[ply], values[ply]: each position's value for White and as
// text; judged[index]: the judgement of move index+1.
export function drawEvalGraph(canvas, { evaluations, values, judged, moveNames, onPick }) {
  const existing = Chart.getChart(canvas);
  if (existing) existing.destroy();
  const chances = evaluations.slice(1).map(winningChances);
  const colours = judged.map((move) => MARK_COLOURS[move.mark] ?? '#555');
  return new Chart(canvas, {
    type: 'line',
    data: {
      labels: moveNames,
      datasets: [
        {
          data: chances,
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
      scales: { y: { min: -100, max: 100, ticks: { stepSize: 50 } }, x: { ticks: { maxTicksLimit: 20 } } },
      plugins: { tooltip: { callbacks: { label: (item) => `${values[item.dataIndex + 1]} ${judged[item.dataIndex].mark ?? ''}` } } },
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
