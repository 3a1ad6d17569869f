// Board set-up primitives shared by the FEN reader and the colour flip: empty
// the board, place pieces, derive every computed field from the placement; and
// the text diagram of the "d" command.
#include "board/board.h"

#include <string>

#include "board/bitboard.h"
#include "board/psq.h"

namespace {

// Castling files of standard chess: kings on e, rooks on h and a.
constexpr File STANDARD_KING_FILE = FILE_E;
constexpr File STANDARD_SHORT_ROOK_FILE = FILE_H;
constexpr File STANDARD_LONG_ROOK_FILE = FILE_A;

// Side-to-move part of psqScore for a position set up from scratch.
ScorePair sideToMoveTerm(Color side) { return side == WHITE ? SIDE_TO_MOVE_BONUS : -SIDE_TO_MOVE_BONUS; }

// A move from or to the king's castling square loses both of that colour's
// rights, one from or to a rook's castling square loses that rook's right.
void buildCastleRightMask(Board& board) {
    constexpr Square BLACK_BACK_RANK = 56;
    uint8_t* mask = board.castleRightMask;
    for (Square s = 0; s < SQUARE_COUNT; ++s) mask[s] = ALL_CASTLING_RIGHTS;
    for (Color c : {WHITE, BLACK}) {
        const Square backRank = c == WHITE ? 0 : BLACK_BACK_RANK;
        mask[backRank | board.castleKingFile] &= ~(shortCastleRight(c) | longCastleRight(c));
        mask[backRank | board.castleShortRookFile] &= ~shortCastleRight(c);
        mask[backRank | board.castleLongRookFile] &= ~longCastleRight(c);
    }
}

const char* const DIAGRAM_SEPARATOR = "+---+---+---+---+---+---+---+---+";

// Four characters per square: "| P " white, "|=P=" black, "| . " empty light, "|   " empty dark.
void appendDiagramCell(std::string& line, Piece piece, Square s) {
    if (piece == BLANK) {
        const bool light = ((fileOf(s) + rankOf(s)) & 1) != 0;
        line += light ? "| . " : "|   ";
        return;
    }
    const char letter = static_cast<char>(PIECE_TYPE_LETTERS[typeOf(piece)] - 'a' + 'A');
    const char edge = colorOf(piece) == WHITE ? ' ' : '=';
    line += '|';
    line += edge;
    line += letter;
    line += edge;
}

}  // namespace

void Board::clearBoard() {
    for (Square s = 0; s < SQUARE_COUNT; ++s) {
        squareContent[s] = BLANK;
        slotOfSquare[s] = 0;
    }
    colorOccupancy[WHITE] = colorOccupancy[BLACK] = 0;
    for (Bitboard& set : typeOccupancy) set = 0;
    checkingPieces = 0;
    for (Color c : {WHITE, BLACK})
        for (PieceType t = NO_TYPE; t < 8; ++t) {
            pieceTally[c][t] = 0;
            if (t > KING) continue;
            for (int slot = 0; slot < 8; ++slot) pieceSquares[c][t][slot] = NO_SQUARE;
        }
    toMove = WHITE;
    castlingFlags = 0;
    castleKingFile = STANDARD_KING_FILE;
    castleShortRookFile = STANDARD_SHORT_ROOK_FILE;
    castleLongRookFile = STANDARD_LONG_ROOK_FILE;
    enPassantTarget = NO_SQUARE;
    reversibleCount = 0;
    trailLength = 0;
}

void Board::putPiece(Piece piece, Square square) {
    const Color c = colorOf(piece);
    const PieceType t = typeOf(piece);
    const Bitboard bit = SQUARE_BIT[square];
    squareContent[square] = piece;
    slotOfSquare[square] = pieceTally[c][t];
    pieceSquares[c][t][pieceTally[c][t]++] = square;
    typeOccupancy[t] |= bit;
    colorOccupancy[c] |= bit;
    typeOccupancy[0] |= bit;
    if (t == KING) kingSquareOf[c] = square;
}

void Board::finishSetUp() {
    buildCastleRightMask(*this);
    refreshCheckers();

    positionKey = ZOBRIST_CASTLE[castlingFlags];
    if (enPassantTarget != NO_SQUARE) positionKey ^= ZOBRIST_EP[enPassantTarget];
    if (toMove == BLACK) positionKey ^= ZOBRIST_SIDE;
    pawnStructureKey = 0;
    psqScore = sideToMoveTerm(toMove);
    for (Bitboard occupancy = occupied(); occupancy;) {
        const Square s = popLowestSquare(occupancy);
        const Piece piece = squareContent[s];
        const Key key = ZOBRIST_PIECE[colorOf(piece)][typeOf(piece)][s];
        positionKey ^= key;
        if (typeOf(piece) == PAWN) pawnStructureKey ^= key;
        psqScore += ScorePair{pieceSquareTables->mg[piece][s], pieceSquareTables->eg[piece][s]};
    }

    materialSignature = 0;
    for (Color c : {WHITE, BLACK}) {
        pieceMaterial[c] = 0;
        for (PieceType t = PAWN; t <= QUEEN; ++t) {
            for (int count = 1; count <= pieceTally[c][t]; ++count)
                materialSignature ^= ZOBRIST_MATERIAL[c][t][count];
            if (t != PAWN) pieceMaterial[c] += PIECE_VALUE_MG[t] * pieceTally[c][t];
        }
    }
}

void Board::setFlipped(const Board& source) {
    // Built aside so that flipping a board onto itself reads an intact source.
    Board flipped{};
    flipped.pieceSquareTables = pieceSquareTables;
    flipped.clearBoard();
    for (Bitboard occupancy = source.occupied(); occupancy;) {
        const Square s = popLowestSquare(occupancy);
        flipped.putPiece(source.squareContent[s] ^ 8, mirrorSquare(s));
    }
    flipped.toMove = opponent(source.toMove);
    // White's rights are the even bits and black's the odd ones of each pair.
    flipped.castlingFlags = ((source.castlingFlags & (WHITE_SHORT | WHITE_LONG)) << 1) |
                            ((source.castlingFlags & (BLACK_SHORT | BLACK_LONG)) >> 1);
    flipped.castleKingFile = source.castleKingFile;
    flipped.castleShortRookFile = source.castleShortRookFile;
    flipped.castleLongRookFile = source.castleLongRookFile;
    if (source.enPassantTarget != NO_SQUARE) flipped.enPassantTarget = mirrorSquare(source.enPassantTarget);
    flipped.finishSetUp();
    *this = flipped;
}

std::vector<std::string> Board::diagramLines() const {
    std::vector<std::string> lines;
    for (Rank r = 7; r >= 0; --r) {
        lines.emplace_back(DIAGRAM_SEPARATOR);
        std::string line;
        for (File f = 0; f < 8; ++f) {
            const Square s = makeSquare(f, r);
            appendDiagramCell(line, squareContent[s], s);
        }
        line += '|';
        lines.push_back(line);
    }
    lines.emplace_back(DIAGRAM_SEPARATOR);
    lines.push_back(toFen());
    lines.push_back(std::to_string(positionKey));
    return lines;
}
