// Follows a game from the start position on the engine's own board and move
// generator: a move in coordinate notation is accepted only when it is one of
// the legal moves of the position, and a result the client announces is
// accepted only when the position bears it out.
#pragma once

#include <map>
#include <string>

#include "board/board.h"

class GameReferee {
public:
    // Builds the engine's tables when they are not built yet.
    GameReferee();

    // Plays the move; false, with the position unchanged, when it is not legal.
    bool play(const std::string& move);
    // Whether the position ends the game as the xboard result line says, for
    // example "1-0 {White mates}" or "1/2-1/2 {Draw by repetition}".
    bool justifies(const std::string& result) const;

    int plies() const { return plies_; }
    // The moves so far, each followed by a blank, and the position, for messages.
    std::string record() const;

private:
    bool hasLegalMove() const;
    bool mated(Color side) const;
    bool whiteMates() const;
    bool blackMates() const;
    bool stalemate() const;
    bool thirdRepetition() const;
    bool fiftyMoves() const;
    bool deadMaterial() const;

    Board board_;
    std::map<Key, int> occurrences_;  // [position key] times the position stood on the board
    int plies_ = 0;
    std::string moves_;
};
