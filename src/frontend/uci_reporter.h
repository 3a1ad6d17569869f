// A search's events as the protocol's "info" lines on standard output.
#pragma once

#include <string>

#include "search/search_reporter.h"

// "cp <centipawns>" or "mate <moves>".
std::string scoreToUci(Value v);

class UciReporter final : public SearchReporter {
public:
    // Castling moves in the king-takes-rook form when chess960Castling.
    explicit UciReporter(bool chess960Castling) : chess960(chess960Castling) {}

    void noLegalMove(Value score) override;
    void iterationStarted(int iteration) override;
    void currentMove(Move move, int number) override;
    void bestLine(int depth, Value score, const SearchProgress& progress, const Move* line) override;
    void multiPvLine(int number, int depth, Value score, const SearchProgress& progress,
                     const Move* line) override;
    void progress(const SearchProgress& progress) override;
    void currentLine(int thread, const Move* moves, int count) override;

private:
    bool chess960;
};
