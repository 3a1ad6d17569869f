/*
 * Turns moves, lines of moves and search results into readable text. A log line consists of
 * fixed-width columns followed by the line in SAN, which is converted move by move on a scratch
 * board. Each move is described from the position before it is played, because its piece, capture
 * mark and ambiguity depend on that board. It is then played so that the check or mate mark can be
 * read from the position it leads to.
 */
#include "movegen/san.h"

#include <cstdio>

#include "board/notation.h"
#include "movegen/mate_queries.h"
#include "movegen/movegen.h"

namespace {

// Text lines of the search log stay within this many columns.
constexpr int LOG_LINE_WIDTH = 80;
// Depth, score, time and node columns of a search-log line.
constexpr int PV_PREFIX_WIDTH = 30;

constexpr float PAWNS_PER_VALUE_UNIT = 0.004901961f;  // 1 / 204 in single precision

// Mate scores as moves to mate ("#3", "-#2"), others in pawns ("+0.50").
std::string scoreText(Value value) {
    // The comparisons are strict, so a value equal to either threshold is still printed in pawns.
    // There a value of 102 gives "+0.50".
    char text[16];
    if (value > VALUE_MATE_THRESHOLD)
        std::snprintf(text, sizeof text, "#%d", (VALUE_INFINITE - value) / 2);
    else if (value < -VALUE_MATE_THRESHOLD)
        std::snprintf(text, sizeof text, "-#%d", (value + VALUE_MATE) / 2);
    else
        std::snprintf(text, sizeof text, "%+.2f", static_cast<double>(value * PAWNS_PER_VALUE_UNIT));
    return text;
}

// "mm:ss", or "h:mm:ss" from an hour on.
std::string timeText(int32_t timeMs) {
    constexpr int32_t MS_PER_HOUR = 3600000;
    constexpr int32_t MS_PER_MINUTE = 60000;
    constexpr int32_t MS_PER_SECOND = 1000;
    // Each unit is taken from what the larger ones leave, and fractions of a second are dropped:
    // 3725000 ms is 1 hour, then 2 minutes, then 5 seconds, printed as "1:02:05".
    const int32_t hours = timeMs / MS_PER_HOUR;
    const int32_t minutes = (timeMs - hours * MS_PER_HOUR) / MS_PER_MINUTE;
    const int32_t seconds = (timeMs - hours * MS_PER_HOUR - minutes * MS_PER_MINUTE) / MS_PER_SECOND;
    char text[32];
    if (hours > 0)
        std::snprintf(text, sizeof text, "%d:%02d:%02d", hours, minutes, seconds);
    else
        std::snprintf(text, sizeof text, "%02d:%02d", minutes, seconds);
    return text;
}

// Eight columns: the count, or thousands with "k", or millions with "M".
std::string nodesText(uint64_t nodes) {
    const auto count = static_cast<unsigned long long>(nodes);
    char text[32];
    // Larger counts are cut, not rounded, and give one column to the suffix: 1234567 becomes
    // "1234k" padded to eight columns.
    if (count <= 999999)
        std::snprintf(text, sizeof text, "%8llu", count);
    else if (count <= 999999999)
        std::snprintf(text, sizeof text, "%7lluk", count / 1000);
    else
        std::snprintf(text, sizeof text, "%7lluM", count / 1000000);
    return text;
}

}  // namespace

int sanAmbiguity(const Board& board, Move move) {
    const Square from = moveFrom(move);
    const Square to = moveTo(move);
    const Piece piece = board.pieceOn(from);
    // A side has one king, so no other piece can share its notation.
    if (typeOf(piece) == KING) return 0;

    MoveListEntry legal[MAX_MOVES];
    const int count = generateLegalMoves(board, legal);
    int rivals = 0;
    int sameFile = 0;
    int sameRank = 0;
    for (int i = 0; i < count; ++i) {
        const Move other = legal[i].move;
        // Only legal moves are compared, so a pinned piece that could not make the move adds
        // nothing to the notation.
        if (moveTo(other) != to || board.pieceOn(moveFrom(other)) != piece) continue;
        ++rivals;
        sameFile += fileOf(moveFrom(other)) == fileOf(from);
        sameRank += rankOf(moveFrom(other)) == rankOf(from);
    }
    // A legal move counts itself, so 1 means no rival. Knights on b1 and f3 that both reach d2
    // give two rivals but one on the b-file, so the file is enough: "Nbd2". Rooks on a1 and a5
    // that both reach a3 share the file, so the rank decides: "R1a3".
    if (rivals <= 1) return 0;
    if (sameFile == 1) return 1;
    if (sameRank == 1) return 2;
    return 3;
}

std::string moveToSan(Board& board, Move move) {
    if (move == NO_MOVE) return "(none)";
    if (move == MOVE_NULL) return "(null)";

    std::string san;
    const Square from = moveFrom(move);
    if (isCastling(move)) {
        san = moveTo(move) < from ? "O-O-O" : "O-O";
    } else {
        const PieceType type = typeOf(board.pieceOn(from));
        const bool capture = board.isCaptureMove(move);
        if (type != PAWN) {
            san += pieceTypeToChar(type, true);
            switch (sanAmbiguity(board, move)) {
            case 1: san += fileChar(fileOf(from)); break;
            case 2: san += rankChar(rankOf(from)); break;
            case 3: san += squareToString(from); break;
            default: break;
            }
        } else if (capture) {
            // A pawn capture names its origin file even when no other pawn could make it, as in
            // "exd5".
            san += fileChar(fileOf(from));
        }
        if (capture) san += 'x';
        san += squareToString(moveTo(move));
        if (isPromotion(move)) {
            san += '=';
            san += pieceTypeToChar(movePromotion(move), true);
        }
    }

    RestoreInfo info;
    board.doMove(move, info);
    // After doMove the opponent is to move, so both tests concern the opponent's king.
    if (board.inCheck()) san += isCheckmate(board) ? '#' : '+';
    board.undoMove(move, info);
    return san;
}

std::string lineToSan(const Board& board, const Move* line, int startColumn, bool wrap) {
    // The line is played on a copy, so the caller's board stays as it was and no move has to be
    // undone.
    Board scratch = board;
    const int limit = LOG_LINE_WIDTH - startColumn;
    int column = 0;
    std::string text;
    for (; *line != NO_MOVE; ++line) {
        const std::string san = moveToSan(scratch, *line);
        column += static_cast<int>(san.size()) + 1;
        // With startColumn 30 the limit is 50 columns, counting the blank after each move. The
        // first row gets no indent, as the caller is expected to have filled those columns
        // already.
        if (wrap && column > limit) {
            text += '\n';
            text.append(startColumn, ' ');
            column = static_cast<int>(san.size()) + 1;
        }
        text += san;
        text += ' ';
        RestoreInfo info;
        if (*line == MOVE_NULL)
            scratch.doNullMove(info);
        else
            scratch.doMove(*line, info);
    }
    return text;
}

std::string prettyPv(const Board& board, int32_t timeMs, int depth, uint64_t nodes, Value value,
                     const Move* line) {
    // The widths add up to PV_PREFIX_WIDTH: 2 + 2 + 8 + 8 + 1 + 8 + 1 = 30. Changing the format
    // means changing that constant too, or wrapped rows no longer line up under the first move.
    char columns[64];
    std::snprintf(columns, sizeof columns, "%2d  %8s%8s %s ", depth, scoreText(value).c_str(),
                  timeText(timeMs).c_str(), nodesText(nodes).c_str());
    return columns + lineToSan(board, line, PV_PREFIX_WIDTH, true);
}
