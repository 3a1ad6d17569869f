#include "frontend/uci_reporter.h"

#include "board/notation.h"
#include "platform/platform.h"

namespace {

constexpr Value MATE_REPORT_BOUND = 29800;
constexpr int MAX_REPORTED_PV_MOVES = 100;

std::string lineToUci(const Move* line, bool chess960) {
    std::string text;
    // The line ends at NO_MOVE or after 100 moves, whichever comes first; the limit is tested
    // first, so line[100] is never read.
    for (int k = 0; k < MAX_REPORTED_PV_MOVES && line[k] != NO_MOVE; ++k)
        text += moveToUci(line[k], chess960) + ' ';
    return text;
}

// " time <ms> nodes <n> nps <n>"
std::string statistics(const SearchProgress& progress) {
    return " time " + std::to_string(progress.elapsedMs) + " nodes " + std::to_string(progress.nodes) +
           " nps " + std::to_string(progress.nodesPerSecond);
}

}  // namespace

std::string scoreToUci(Value v) {
    // Halving turns a distance in plies into moves: a score 4 below VALUE_INFINITE prints "mate
    // 2".
    if (v >= MATE_REPORT_BOUND) return "mate " + std::to_string((VALUE_INFINITE - v) / 2);
    // The side being mated gets a negative count: 4 above -VALUE_MATE prints "mate -2", and 5
    // above does too, as the division truncates toward zero.
    if (v <= -MATE_REPORT_BOUND) return "mate " + std::to_string(-(v + VALUE_MATE) / 2);
    // Multiplying before dividing keeps the fraction of a pawn; a score of exactly one middlegame
    // pawn prints "cp 100".
    return "cp " + std::to_string(v * 100 / PIECE_VALUE_MG[PAWN]);
}

void UciReporter::noLegalMove(Value score) { sendLine("info depth 0 score " + scoreToUci(score)); }

void UciReporter::iterationStarted(int iteration) { sendLine("info depth " + std::to_string(iteration)); }

void UciReporter::currentMove(Move move, int number) {
    sendLine("info currmove " + moveToUci(move, chess960) + " currmovenumber " + std::to_string(number));
}

void UciReporter::bestLine(int depth, Value score, const SearchProgress& progress, const Move* line) {
    sendLine("info depth " + std::to_string(depth) + " score " + scoreToUci(score) + statistics(progress) +
             " pv " + lineToUci(line, chess960));
}

void UciReporter::multiPvLine(int number, int depth, Value score, const SearchProgress& progress,
                              const Move* line) {
    sendLine("info multipv " + std::to_string(number) + " score " + scoreToUci(score) + " depth " +
             std::to_string(depth) + statistics(progress) + " pv " + lineToUci(line, chess960));
}

void UciReporter::progress(const SearchProgress& progress) {
    sendLine("info nodes " + std::to_string(progress.nodes) + " nps " +
             std::to_string(progress.nodesPerSecond) + " time " + std::to_string(progress.elapsedMs) +
             " hashfull " + std::to_string(progress.hashfullPermille));
}

void UciReporter::currentLine(int thread, const Move* moves, int count) {
    std::string line = "info currline " + std::to_string(thread);
    // The length comes from count here, so the moves need no NO_MOVE at the end.
    for (int k = 0; k < count; ++k) line += ' ' + moveToUci(moves[k], chess960);
    sendLine(line);
}
