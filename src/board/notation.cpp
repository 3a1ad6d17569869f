/*
 * Converts squares, piece letters and packed move words to and from UCI text. Writing needs only
 * the move word, while parsing reads two squares and then consults the board, because the text
 * does not say whether a move castles or captures en passant. Castling is held as the king taking
 * its own rook, so both directions translate between that and the king's two-square form.
 */
#include "board/notation.h"

namespace {

constexpr Square E1 = makeSquare(FILE_E, RANK_1);
constexpr Square E8 = makeSquare(FILE_E, RANK_8);

bool isFileLetter(char c) { return c >= 'a' && c <= 'h'; }
bool isRankDigit(char c) { return c >= '1' && c <= '8'; }

// The range test relies on the type codes running from KNIGHT (2) to QUEEN (5); pawn, king and
// unknown letters all give NO_TYPE.
PieceType promotionFromLetter(char letter) {
    const PieceType type = pieceTypeFromChar(letter);
    return type >= KNIGHT && type <= QUEEN ? type : NO_TYPE;
}

// The castling move a king move of more than one square names: walking from
// the king toward (and past) the destination along the back rank, the first
// own rook met. NO_MOVE when there is none.
Move castlingTowards(const Board& board, Square from, Square to) {
    const Color us = board.toMove;
    const Rank backRank = us == WHITE ? 0 : 7;
    const Piece ownRook = makePiece(us, ROOK);
    const int step = from < to ? 1 : -1;
    // The rank test stops the walk at the board edge, where a step on from h1 (7) lands on a2 (8).
    // For e1g1 it passes f1 and g1 and finds the rook on h1.
    for (Square s = from + step; s >= 0 && s < SQUARE_COUNT && rankOf(s) == backRank; s += step) {
        if (board.pieceOn(s) == ownRook) return makeMove(from, s, NO_TYPE, CASTLING_FLAG);
    }
    return NO_MOVE;
}

// Castling from e1/e8 in the standard form: the king's own two-square move.
std::string castlingToUci(Move move) {
    return squareToString(moveFrom(move)) + squareToString(castlingKingTarget(move));
}

}  // namespace

std::string squareToString(Square s) { return {fileChar(fileOf(s)), rankChar(rankOf(s))}; }

Square squareFromString(std::string_view text) {
    if (text.size() < 2 || !isFileLetter(text[0]) || !isRankDigit(text[1])) return NO_SQUARE;
    return makeSquare(text[0] - 'a', text[1] - '1');
}

char pieceTypeToChar(PieceType type, bool upper) {
    const char letter = PIECE_TYPE_LETTERS[type];
    // The blank of NO_TYPE is left alone, since the same shift would turn it into a NUL character.
    return upper && letter != ' ' ? static_cast<char>(letter - 'a' + 'A') : letter;
}

PieceType pieceTypeFromChar(char c) {
    const char lower = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    for (PieceType type = PAWN; type <= KING; ++type) {
        if (PIECE_TYPE_LETTERS[type] == lower) return type;
    }
    return NO_TYPE;
}

std::string moveToUci(Move move, bool chess960Castling) {
    // Both special words must be caught first, as they would otherwise print as squares: 0 as a1a1
    // and 65 as b1b1.
    if (move == NO_MOVE) return "(none)";
    if (move == MOVE_NULL) return "0000";
    if (isCastling(move) && !chess960Castling && (moveFrom(move) == E1 || moveFrom(move) == E8))
        return castlingToUci(move);
    std::string text = squareToString(moveFrom(move)) + squareToString(moveTo(move));
    if (isPromotion(move)) text += pieceTypeToChar(movePromotion(move), false);
    return text;
}

Move moveFromUci(const Board& board, std::string_view text) {
    if (text.size() < 4) return NO_MOVE;
    const Square from = squareFromString(text);
    const Square to = squareFromString(text.substr(2));
    if (from == NO_SQUARE || to == NO_SQUARE) return NO_MOVE;

    const Color us = board.toMove;
    const Piece piece = board.pieceOn(from);
    if (typeOf(piece) == PAWN && text.size() > 4) {
        const PieceType promotion = promotionFromLetter(text[4]);
        if (promotion != NO_TYPE) return makeMove(from, to, promotion);
    }
    if (piece == makePiece(us, KING)) {
        // Tested before the distance, because in Chess960 the rook may stand right beside the
        // king.
        if (board.pieceOn(to) == makePiece(us, ROOK)) return makeMove(from, to, NO_TYPE, CASTLING_FLAG);
        if (chebyshevDistance(from, to) > 1) {
            const Move castling = castlingTowards(board, from, to);
            if (castling != NO_MOVE) return castling;
        }
    } else if (piece == makePiece(us, PAWN) && to == board.enPassantTarget) {
        return makeMove(from, to, NO_TYPE, EN_PASSANT_FLAG);
    }
    return makeMove(from, to);
}
