// The "eval" command's figures.
#include <string>

#include "eval/evaluate.h"

std::array<std::string, 3> evalReportLines(const Board& board, const EvalCaches& caches,
                                           const EvalSettings& settings) {
    EvalContext context;
    // The incremental figures are white minus black, but the full one takes the mover's view, so
    // its sign flips with black to move.
    return {"Incremental mg: " + std::to_string(board.psqScore.mg),
            "Incremental eg: " + std::to_string(board.psqScore.eg),
            "Full eval: " + std::to_string(evaluate(board, context, caches, settings))};
}
