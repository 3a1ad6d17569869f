// The "eval" command's figures.
#include <string>

#include "eval/evaluate.h"
#include "frontend/platform.h"

std::array<std::string, 3> evalReportLines(const Board& board) {
    EvalContext context;
    return {"Incremental mg: " + std::to_string(board.psqScore.mg),
            "Incremental eg: " + std::to_string(board.psqScore.eg),
            "Full eval: " + std::to_string(evaluate(board, context, 0))};
}

void printEvalReport(const Board& board) {
    for (const std::string& line : evalReportLines(board)) sendLine(line);
}
