// FEN text in and out. The reader parses the whole text into a scratch board,
// refuses positions the engine cannot play, drops castling rights and an
// en-passant square that the position cannot have, and only then replaces the
// board: a text that fails leaves the previous position untouched.
#include <algorithm>
#include <string>

#include "board/board.h"
#include "board/notation.h"

namespace {

constexpr Square BLACK_BACK_RANK = 56;
constexpr File NO_FILE = -1;
// A side has at most eight pawns, and each piece beyond the starting set must
// have been a pawn. Such material keeps every count within the material keys
// and the piece lists, and every move list within its fixed capacity.
constexpr int MOST_PAWNS = 8;
constexpr int STARTING_COUNT[8] = {0, 8, 2, 2, 2, 1, 1, 0};  // [piece type]

int promotedPieceCount(const int tally[8]) {
    int promoted = 0;
    for (PieceType t = KNIGHT; t <= QUEEN; ++t) promoted += std::max(0, tally[t] - STARTING_COUNT[t]);
    return promoted;
}

Square backRankOf(Color c) { return c == WHITE ? 0 : BLACK_BACK_RANK; }

char pieceLetter(Piece piece) {
    const char letter = PIECE_TYPE_LETTERS[typeOf(piece)];
    return colorOf(piece) == WHITE ? static_cast<char>(letter - 'a' + 'A') : letter;
}

// The piece a FEN letter names, BLANK for any other character.
Piece pieceFromLetter(char c) {
    for (PieceType t = PAWN; t <= KING; ++t) {
        if (c == pieceLetter(makePiece(WHITE, t))) return makePiece(WHITE, t);
        if (c == pieceLetter(makePiece(BLACK, t))) return makePiece(BLACK, t);
    }
    return BLANK;
}

// Each reader starts at `index` and leaves it after its field; on failure it
// leaves it on the offending character (the text's length for a premature end).

bool readPlacement(std::string_view text, size_t& index, Piece placement[SQUARE_COUNT]) {
    Rank rank = 7;
    File file = 0;
    for (;; ++index) {
        if (index >= text.size()) return false;
        const char c = text[index];
        if (c == ' ') {
            ++index;
            return true;
        }
        if (c >= '0' && c <= '9') {
            file += c - '0';
            if (file > 8) return false;
        } else if (c == '/') {
            if (rank == 0) return false;
            --rank;
            file = 0;
        } else {
            const Piece piece = pieceFromLetter(c);
            if (piece == BLANK || file >= 8) return false;
            placement[makeSquare(file, rank)] = piece;
            ++file;
        }
    }
}

bool readSideToMove(std::string_view text, size_t& index, Board& board) {
    if (index >= text.size() || (text[index] != 'w' && text[index] != 'b')) return false;
    board.toMove = text[index] == 'w' ? WHITE : BLACK;
    ++index;
    if (index >= text.size() || text[index] != ' ') return false;
    ++index;
    return true;
}

// File of the colour's king when it stands on b..g of its back rank (where a
// Chess960 castling right needs it), else NO_FILE.
File chess960KingFile(const Piece placement[SQUARE_COUNT], Color c) {
    for (File f = 1; f <= 6; ++f)
        if (placement[backRankOf(c) | f] == makePiece(c, KING)) return f;
    return NO_FILE;
}

// File of the colour's rook on its back rank farthest from the king on the
// wing, NO_FILE when there is none.
File outermostRookFile(const Piece placement[SQUARE_COUNT], Color c, File kingFile, bool kingSide) {
    const int step = kingSide ? -1 : 1;
    for (File f = kingSide ? FILE_H : FILE_A; f != kingFile; f += step)
        if (placement[backRankOf(c) | f] == makePiece(c, ROOK)) return f;
    return NO_FILE;
}

// A Chess960 right: the king's file and the rook's file, which lies on the
// short side when it is beyond the king.
void addChess960Right(Board& board, Color c, File kingFile, File rookFile) {
    board.castleKingFile = kingFile;
    if (rookFile < kingFile) {
        board.castlingFlags |= longCastleRight(c);
        board.castleLongRookFile = rookFile;
    } else {
        board.castlingFlags |= shortCastleRight(c);
        board.castleShortRookFile = rookFile;
    }
}

// A letter K, Q, k or q in Chess960: the right of the outermost rook on that
// wing; a king off b..g, or a wing without a rook, gives none.
void addOutermostRookRight(const Piece placement[SQUARE_COUNT], int right, Board& board) {
    const Color colour = (right & (WHITE_SHORT | WHITE_LONG)) != 0 ? WHITE : BLACK;
    const bool kingSide = (right & (WHITE_SHORT | BLACK_SHORT)) != 0;
    const File kingFile = chess960KingFile(placement, colour);
    if (kingFile == NO_FILE) return;
    const File rookFile = outermostRookFile(placement, colour, kingFile, kingSide);
    if (rookFile != NO_FILE) addChess960Right(board, colour, kingFile, rookFile);
}

// The right a letter K, Q, k or q names, 0 for any other character.
int standardLetterRight(char c) {
    switch (c) {
    case 'K': return WHITE_SHORT;
    case 'Q': return WHITE_LONG;
    case 'k': return BLACK_SHORT;
    case 'q': return BLACK_LONG;
    default: return 0;
    }
}

// "KQkq" letters keep the castling files, or in Chess960 name the outermost
// rook on that wing. File letters A..H / a..h name the rook's file and take
// the king's file from the placement, in either mode.
bool readCastlingRights(std::string_view text, size_t& index, const Piece placement[SQUARE_COUNT],
                        bool chess960, Board& board) {
    for (;; ++index) {
        if (index >= text.size()) return false;
        const char c = text[index];
        if (c == '-') {
            ++index;
            return true;
        }
        if (const int right = standardLetterRight(c)) {
            if (chess960)
                addOutermostRookRight(placement, right, board);
            else
                board.castlingFlags |= right;
            continue;
        }
        const bool whiteLetter = c >= 'A' && c <= 'H';
        if (!whiteLetter && !(c >= 'a' && c <= 'h')) return true;
        const Color colour = whiteLetter ? WHITE : BLACK;
        const File kingFile = chess960KingFile(placement, colour);
        if (kingFile == NO_FILE) return false;
        addChess960Right(board, colour, kingFile, c - (whiteLetter ? 'A' : 'a'));
    }
}

// Never fails: anything but a square on the third or sixth rank means none.
void readEnPassant(std::string_view text, size_t index, Board& board) {
    while (index < text.size() && text[index] == ' ') ++index;
    if (index + 1 >= text.size()) return;
    const char fileLetter = text[index];
    const char rankDigit = text[index + 1];
    if (fileLetter >= 'a' && fileLetter <= 'h' && (rankDigit == '3' || rankDigit == '6'))
        board.enPassantTarget = makeSquare(fileLetter - 'a', rankDigit - '1');
}

// Why the engine cannot play the placement (the piece lists, material keys and
// every king lookup depend on these), or nullptr.
const char* placementProblem(const Piece placement[SQUARE_COUNT]) {
    int tally[2][8] = {};
    bool pawnOnEdge = false;
    for (Square s = 0; s < SQUARE_COUNT; ++s) {
        const Piece piece = placement[s];
        if (piece == BLANK) continue;
        ++tally[colorOf(piece)][typeOf(piece)];
        if (typeOf(piece) == PAWN && (rankOf(s) == 0 || rankOf(s) == 7)) pawnOnEdge = true;
    }
    for (Color c : {WHITE, BLACK})
        if (tally[c][KING] != 1) return "Illegal position: each side must have exactly one king";
    for (Color c : {WHITE, BLACK})
        if (tally[c][PAWN] > MOST_PAWNS || promotedPieceCount(tally[c]) > MOST_PAWNS - tally[c][PAWN])
            return "Illegal position: more pieces than promotions can give";
    if (pawnOnEdge) return "Illegal position: pawn on the first or last rank";
    return nullptr;
}

// A right needs its king on the castling king file and its rook on its rook
// file of the back rank, the short rook beyond the king and the long one before it.
void dropUnplayableCastlingRights(Board& board) {
    for (Color c : {WHITE, BLACK}) {
        const Square backRank = backRankOf(c);
        const Piece rook = makePiece(c, ROOK);
        const bool kingHome = board.pieceOn(backRank | board.castleKingFile) == makePiece(c, KING);
        const bool shortPlayable = kingHome && board.castleShortRookFile > board.castleKingFile &&
                                   board.pieceOn(backRank | board.castleShortRookFile) == rook;
        const bool longPlayable = kingHome && board.castleLongRookFile < board.castleKingFile &&
                                  board.pieceOn(backRank | board.castleLongRookFile) == rook;
        if (!shortPlayable) board.castlingFlags &= ~shortCastleRight(c);
        if (!longPlayable) board.castlingFlags &= ~longCastleRight(c);
    }
}

// Keeps the target only where an enemy pawn has just stepped over it: empty,
// the pawn right beyond it and the pawn's start square empty. Whether a pawn
// of the side to move can capture onto it does not matter.
void dropImpossibleEnPassant(Board& board) {
    const Square target = board.enPassantTarget;
    if (target == NO_SQUARE) return;
    const Color us = board.toMove;
    const int forward = us == WHITE ? 8 : -8;
    const Rank targetRank = us == WHITE ? 5 : 2;
    const bool justPassed = rankOf(target) == targetRank && board.pieceOn(target) == BLANK &&
                            board.pieceOn(target - forward) == makePiece(opponent(us), PAWN) &&
                            board.pieceOn(target + forward) == BLANK;
    if (!justPassed) board.enPassantTarget = NO_SQUARE;
}

}  // namespace

bool Board::setFromFen(std::string_view text, bool chess960, std::string& error) {
    Board scratch{};
    scratch.pieceSquareTables = pieceSquareTables;
    scratch.clearBoard();
    Piece placement[SQUARE_COUNT];
    std::fill(placement, placement + SQUARE_COUNT, BLANK);

    size_t index = 0;
    if (!readPlacement(text, index, placement) || !readSideToMove(text, index, scratch) ||
        !readCastlingRights(text, index, placement, chess960, scratch)) {
        error = "Error in FEN at character " + std::to_string(index);
        return false;
    }
    readEnPassant(text, index, scratch);

    if (const char* problem = placementProblem(placement)) {
        error = problem;
        return false;
    }
    // In reading order (rank 8 first, files a to h): it decides the piece-list order.
    for (Rank r = 7; r >= 0; --r)
        for (File f = 0; f < 8; ++f) {
            const Square s = makeSquare(f, r);
            if (placement[s] != BLANK) scratch.putPiece(placement[s], s);
        }
    if (scratch.squareAttackedBy(scratch.kingSquareOf[opponent(scratch.toMove)], scratch.toMove)) {
        error = "Illegal position: the side not to move is in check";
        return false;
    }

    dropUnplayableCastlingRights(scratch);
    dropImpossibleEnPassant(scratch);
    scratch.finishSetUp();
    *this = scratch;
    return true;
}

std::string Board::toFen() const {
    std::string fen;
    for (Rank r = 7; r >= 0; --r) {
        int emptyRun = 0;
        for (File f = 0; f < 8; ++f) {
            const Piece piece = squareContent[makeSquare(f, r)];
            if (piece == BLANK) {
                ++emptyRun;
                continue;
            }
            if (emptyRun > 0) fen += static_cast<char>('0' + emptyRun);
            emptyRun = 0;
            fen += pieceLetter(piece);
        }
        if (emptyRun > 0) fen += static_cast<char>('0' + emptyRun);
        if (r > 0) fen += '/';
    }
    fen += toMove == WHITE ? " w " : " b ";
    if (castlingFlags & WHITE_SHORT) fen += 'K';
    if (castlingFlags & WHITE_LONG) fen += 'Q';
    if (castlingFlags & BLACK_SHORT) fen += 'k';
    if (castlingFlags & BLACK_LONG) fen += 'q';
    if (castlingFlags == 0) fen += '-';
    fen += ' ';
    fen += enPassantTarget == NO_SQUARE ? std::string("-") : squareToString(enPassantTarget);
    return fen;
}

bool Board::setFromFen(std::string_view text, bool chess960) {
    std::string unused;
    return setFromFen(text, chess960, unused);
}
