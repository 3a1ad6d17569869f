// The review of the loaded game from the page's side: starting it (the
// analysis pauses meanwhile), cancelling it, keeping its results for the
// lines, marks and graph, and the export of the reviewed game.
import { Chess } from 'chess.js';
import { ReviewRun } from './review-run.mjs';
import { judgeMoves, accuracyBySide } from './review.mjs';
import { showReview, clearReview } from './review-view.mjs';
import { reviewedPgn } from './pgn-export.mjs';
import { uciMove, lineMoves } from './game.mjs';
import { valueText } from './uci-info.mjs';

const $ = (id) => document.getElementById(id);

export class ReviewController {
  // options(): the analysis options to set again after a review;
  // onChange(): the review started, ended or was dropped.
  constructor({ session, analysis, game, options, goToPly, onChange }) {
    Object.assign(this, { session, analysis, game, options, goToPly, onChange });
    this.running = null;
    this.finished = null;
    this.review = null;
  }

  get reviewing() {
    return this.running !== null;
  }

  // The review's line for a position of the game, for where the engine has
  // not looked at it.
  linesFor(fen) {
    const result = this.review?.byFen.get(fen);
    return result ? [{ ...result, fromReview: true }] : [];
  }

  // For each move of the loaded game: its mark, the value of the position
  // after it as text, and where marked the move played and the better one
  // ({from, to}).
  moveNotes() {
    if (!this.review) return [];
    const { judged, results } = this.review;
    return this.game.gameMoves.map((move, index) => {
      const note = { mark: judged[index].mark, value: valueText(results[index + 1]) };
      if (note.mark) Object.assign(note, { played: move, better: lineMoves(move.before, [results[index].best])[0] });
      return note;
    });
  }

  async start(nodes) {
    const moves = this.game.gameMoves;
    // Each position as the engine gets it: from its FEN.
    const positions = [new Chess(this.game.startFen), ...moves.map((move) => new Chess(move.after))];
    const run = (this.running = new ReviewRun(this.session, positions, {
      nodes,
      onProgress: (done, total) => this.setState(`reviewing ${done}/${total}`),
    }));
    $('review').textContent = 'Cancel review';
    this.setState('starting the review');
    $('search-state').textContent = 'paused for the review';
    await this.analysis.pause();
    this.drop();
    this.onChange();
    this.finished = run.run(this.options);
    const results = await this.finished;
    this.running = this.finished = null;
    $('review').textContent = 'Review game';
    if (results) {
      this.keep(results, nodes);
      this.setState('reviewed');
      document.body.dataset.reviews = Number(document.body.dataset.reviews ?? 0) + 1;
    } else {
      this.setState('review cancelled');
    }
    this.onChange();
    this.analysis.resume();
  }

  // Ends a running review; resolves once the engine is free again.
  async cancel() {
    if (!this.running) return;
    const finished = this.finished;
    await this.running.cancel();
    await finished;
  }

  keep(results, nodes) {
    const evaluations = results.map((result) => result.white);
    const whiteFirst = this.game.startFen.split(' ')[1] === 'w';
    const byFen = new Map();
    results.forEach((result, ply) => {
      if (!result.over && result.score) byFen.set(ply === 0 ? this.game.startFen : this.game.gameMoves[ply - 1].after, result);
    });
    this.review = {
      results,
      evaluations,
      nodes,
      byFen,
      judged: judgeMoves(
        evaluations,
        results.map((result) => result.best),
        this.game.gameMoves.map(uciMove),
        whiteFirst,
      ),
      accuracy: accuracyBySide(evaluations, whiteFirst),
    };
    showReview(this.review, this.game, this.goToPly);
  }

  // A new game makes the review of the old one meaningless.
  drop() {
    this.review = null;
    clearReview();
  }

  setState(text) {
    $('review-state').textContent = text;
  }

  exportPgn() {
    if (!this.review) return;
    const game = { headers: this.game.headers, startFen: this.game.startFen, moves: this.game.gameMoves };
    const text = reviewedPgn(game, this.review.results, this.review.judged, `Talvik review, ${this.review.nodes} nodes per position`);
    const link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([text], { type: 'application/x-chess-pgn' }));
    link.download = 'reviewed-game.pgn';
    link.click();
    setTimeout(() => URL.revokeObjectURL(link.href), 1000);
  }
}
