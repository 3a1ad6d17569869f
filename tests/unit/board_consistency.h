// Checks of a Board against its own placement, computed the slow way and
// independently of the engine's incremental code: every redundant form of the
// placement, the three keys, the scores, the material, the checkers and the
// castling and en-passant state. Also an equality of two boards that ignores
// only the order inside piece lists.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "board/bitboard.h"
#include "board/board.h"
#include "board/psq.h"

// Pieces of colour `by` that attack square s, one piece at a time.
inline Bitboard slowAttackersOf(const Board& board, Square s, Color by) {
    Bitboard attackers = 0;
    // Works forwards from every piece instead of looking outwards from s, so it does not rely on
    // the mirrored pawn lookup that the faster queries use.
    for (Square from = 0; from < SQUARE_COUNT; ++from) {
        const Piece piece = board.squareContent[from];
        if (piece == BLANK || colorOf(piece) != by) continue;
        Bitboard attacks = 0;
        switch (typeOf(piece)) {
        case BISHOP: attacks = bishopAttacks(from, board.occupied()); break;
        case ROOK: attacks = rookAttacks(from, board.occupied()); break;
        case QUEEN: attacks = queenAttacks(from, board.occupied()); break;
        // Pawns, knights and kings take their whole attack set from the step table. The full piece
        // code is the index because pawn rows differ by colour.
        default: attacks = STEP_ATTACKS[piece][from]; break;
        }
        if (attacks & SQUARE_BIT[s]) attackers |= SQUARE_BIT[from];
    }
    return attackers;
}

// Takes squareContent as the truth, rebuilds everything else from it in one pass, then compares
// and returns at the first mismatch. Order matters: piece codes are checked before they index
// anything, and the king squares before the attack tests use them. The attack tables must already
// be initialised.
inline ::testing::AssertionResult boardIsConsistent(const Board& board) {
    using ::testing::AssertionFailure;
    Bitboard colourSets[2] = {};
    Bitboard typeSets[8] = {};
    int tally[2][8] = {};
    Key positionKey = 0;
    Key pawnKey = 0;
    ScorePair psq;
    for (Square s = 0; s < SQUARE_COUNT; ++s) {
        const Piece piece = board.squareContent[s];
        if (piece == BLANK) continue;
        const Color c = colorOf(piece);
        const PieceType t = typeOf(piece);
        // Rejected here because a bad colour or type would index past the tallies or pick a
        // meaningless hash key below.
        if (c > BLACK || t == NO_TYPE || t > KING)
            return AssertionFailure() << "bad piece code " << piece << " on square " << s;
        colourSets[c] |= SQUARE_BIT[s];
        typeSets[t] |= SQUARE_BIT[s];
        ++tally[c][t];
        positionKey ^= ZOBRIST_PIECE[c][t][s];
        // Pawns enter both keys with the same random number, so the pawn key is the position key
        // restricted to pawn placement.
        if (t == PAWN) pawnKey ^= ZOBRIST_PIECE[c][t][s];
        // Both colours are added without a sign change, so any sign has to be in the table entry
        // for the piece code.
        psq += ScorePair{board.pieceSquareTables->mg[piece][s], board.pieceSquareTables->eg[piece][s]};
    }
    for (Color c : {WHITE, BLACK})
        if (board.colorOccupancy[c] != colourSets[c])
            return AssertionFailure() << "colorOccupancy[" << c << "] disagrees with squareContent";
    // Entry 0 has no piece type of its own and holds the union of both colours instead, which is
    // why the next loop starts at PAWN. That loop runs on to 7, where no piece type exists, so
    // that set must be empty.
    if (board.typeOccupancy[0] != (colourSets[WHITE] | colourSets[BLACK]))
        return AssertionFailure() << "typeOccupancy[0] disagrees with squareContent";
    for (PieceType t = PAWN; t < 8; ++t)
        if (board.typeOccupancy[t] != typeSets[t])
            return AssertionFailure() << "typeOccupancy[" << t << "] disagrees with squareContent";

    for (Color c : {WHITE, BLACK})
        for (PieceType t = NO_TYPE; t < 8; ++t) {
            if (board.pieceTally[c][t] != tally[c][t])
                return AssertionFailure() << "pieceTally[" << c << "][" << t << "] is "
                                          << board.pieceTally[c][t] << ", counted " << tally[c][t];
            // Entries past the tally are leftovers and are not looked at. Requiring slotOfSquare
            // to point back at the slot also rules out duplicates: one square in slots 0 and 1
            // could match just one of them. With equal counts, the list then names every such
            // piece.
            for (int slot = 0; slot < tally[c][t]; ++slot) {
                const Square s = board.pieceSquares[c][t][slot];
                if (s < 0 || s >= SQUARE_COUNT || board.squareContent[s] != makePiece(c, t) ||
                    board.slotOfSquare[s] != slot)
                    return AssertionFailure() << "piece list [" << c << "][" << t << "] slot " << slot
                                              << " does not match the board";
            }
        }
    // Exactly one king each is required, since the check and castling tests below start from the
    // king square.
    for (Color c : {WHITE, BLACK})
        if (tally[c][KING] != 1 || board.squareContent[board.kingSquareOf[c]] != makePiece(c, KING))
            return AssertionFailure() << "kingSquareOf[" << c << "] is wrong";

    if (board.enPassantTarget != NO_SQUARE) positionKey ^= ZOBRIST_EP[board.enPassantTarget];
    // The castling number goes in even when no rights remain, unlike the en-passant number, which
    // is added when a target exists.
    positionKey ^= ZOBRIST_CASTLE[board.castlingFlags];
    if (board.toMove == BLACK) positionKey ^= ZOBRIST_SIDE;
    if (board.positionKey != positionKey) return AssertionFailure() << "positionKey differs from scratch";
    if (board.pawnStructureKey != pawnKey) return AssertionFailure() << "pawnStructureKey differs";

    // One number is mixed in for each count from 1 up to the tally. Two knights contribute the
    // numbers for 1 and 2, so gaining or losing a piece toggles a single number. Kings are left
    // out, as their count does not change.
    Key signature = 0;
    for (Color c : {WHITE, BLACK})
        for (PieceType t = PAWN; t <= QUEEN; ++t)
            for (int n = 1; n <= tally[c][t]; ++n) signature ^= ZOBRIST_MATERIAL[c][t][n];
    if (board.materialSignature != signature)
        return AssertionFailure() << "materialSignature differs from scratch";
    for (Color c : {WHITE, BLACK}) {
        // Pawns and kings are not counted. A full set of pieces gives 2 * 818 + 2 * 837 + 2 * 1272
        // + 2517 = 8371.
        const Value material =
            818 * tally[c][KNIGHT] + 837 * tally[c][BISHOP] + 1272 * tally[c][ROOK] + 2517 * tally[c][QUEEN];
        if (board.pieceMaterial[c] != material)
            return AssertionFailure()
                   << "pieceMaterial[" << c << "] is " << board.pieceMaterial[c] << ", expected " << material;
    }

    // The side-to-move term is +24/+10 or -24/-10 from scratch; each move adds
    // -+48/21, so the endgame part is 10 or 11 with white to move, -10 or -11 with black.
    const Value sideMg = board.psqScore.mg - psq.mg;
    const Value sideEg = board.psqScore.eg - psq.eg;
    const bool white = board.toMove == WHITE;
    // A board set up with white to move alternates between 24/10 and -24/-11 as moves are made,
    // and one set up with black to move between -24/-10 and 24/11. Both endgame values are
    // accepted because the board does not show which side it started from.
    if (sideMg != (white ? 24 : -24) ||
        (white ? (sideEg != 10 && sideEg != 11) : (sideEg != -10 && sideEg != -11)))
        return AssertionFailure() << "psqScore side-to-move term is " << sideMg << "/" << sideEg;

    const Color us = board.toMove;
    if (board.checkingPieces != slowAttackersOf(board, board.kingSquareOf[us], opponent(us)))
        return AssertionFailure() << "checkingPieces differs from the attackers of the king";
    // Such a position cannot arise from legal play, because the last move would have left its own
    // king attacked.
    if (slowAttackersOf(board, board.kingSquareOf[opponent(us)], us))
        return AssertionFailure() << "the side not to move is in check";

    for (Color c : {WHITE, BLACK}) {
        // 0 and 56 have their low three bits clear, so OR-ing in a file gives the square: 56 | 7
        // is 63, h8. The files come from the board, so other starting files for king and rooks are
        // covered.
        const Square backRank = c == WHITE ? 0 : 56;
        const bool kingHome = board.squareContent[backRank | board.castleKingFile] == makePiece(c, KING);
        const Piece rook = makePiece(c, ROOK);
        // The test goes one way: a right needs its king and rook at home, but pieces at home
        // without the right are fine, as they may have moved and returned.
        if ((board.castlingFlags & shortCastleRight(c)) &&
            (!kingHome || board.squareContent[backRank | board.castleShortRookFile] != rook))
            return AssertionFailure() << "short castling right of colour " << c << " without its pieces";
        if ((board.castlingFlags & longCastleRight(c)) &&
            (!kingHome || board.squareContent[backRank | board.castleLongRookFile] != rook))
            return AssertionFailure() << "long castling right of colour " << c << " without its pieces";
    }
    if (board.enPassantTarget != NO_SQUARE) {
        const Square target = board.enPassantTarget;
        // Forward is the direction of the side to move, so the pawn that just passed stands one
        // step behind the target. After e7-e5 the target is e6 (44) and the black pawn is on 44 -
        // 8 = 36, e5. Testing the rank first keeps both lookups on the board.
        const int forward = us == WHITE ? 8 : -8;
        if (rankOf(target) != (us == WHITE ? 5 : 2) || board.squareContent[target] != BLANK ||
            board.squareContent[target - forward] != makePiece(opponent(us), PAWN))
            return AssertionFailure() << "en-passant target " << target << " was not just passed";
    }
    // trailLength is a count, so a completely full trail is still valid.
    if (board.trailLength < 0 || board.trailLength > KEY_TRAIL_SIZE || board.reversibleCount < 0)
        return AssertionFailure() << "counters out of range";
    return ::testing::AssertionSuccess();
}

// The squares of one piece list, sorted: lists compare as sets.
inline std::vector<Square> sortedPieceList(const Board& board, Color c, PieceType t) {
    // The tally bounds the copy, so stale entries behind it cannot make two equal lists differ.
    std::vector<Square> squares(board.pieceSquares[c][t], board.pieceSquares[c][t] + board.pieceTally[c][t]);
    std::sort(squares.begin(), squares.end());
    return squares;
}

// Every field equal, except the order inside piece lists (and so slotOfSquare).
inline ::testing::AssertionResult boardsEqual(const Board& a, const Board& b) {
    using ::testing::AssertionFailure;
    for (Color c : {WHITE, BLACK})
        if (a.colorOccupancy[c] != b.colorOccupancy[c]) return AssertionFailure() << "colorOccupancy";
    for (int t = 0; t < 8; ++t)
        if (a.typeOccupancy[t] != b.typeOccupancy[t])
            return AssertionFailure() << "typeOccupancy[" << t << "]";
    if (a.checkingPieces != b.checkingPieces) return AssertionFailure() << "checkingPieces";
    for (Square s = 0; s < SQUARE_COUNT; ++s)
        if (a.squareContent[s] != b.squareContent[s])
            return AssertionFailure() << "squareContent[" << s << "]";
    for (Color c : {WHITE, BLACK})
        for (PieceType t = NO_TYPE; t < 8; ++t) {
            if (a.pieceTally[c][t] != b.pieceTally[c][t])
                return AssertionFailure() << "pieceTally[" << c << "][" << t << "]";
            // Sorting is needed because two boards with the same pieces can hold them in different
            // slots, depending on the order in which pieces were added and removed.
            if (sortedPieceList(a, c, t) != sortedPieceList(b, c, t))
                return AssertionFailure() << "piece list [" << c << "][" << t << "]";
        }
    if (a.toMove != b.toMove) return AssertionFailure() << "toMove";
    if (a.castlingFlags != b.castlingFlags) return AssertionFailure() << "castlingFlags";
    if (a.castleKingFile != b.castleKingFile || a.castleShortRookFile != b.castleShortRookFile ||
        a.castleLongRookFile != b.castleLongRookFile)
        return AssertionFailure() << "castling files";
    if (a.enPassantTarget != b.enPassantTarget) return AssertionFailure() << "enPassantTarget";
    for (Color c : {WHITE, BLACK})
        if (a.kingSquareOf[c] != b.kingSquareOf[c]) return AssertionFailure() << "kingSquareOf";
    if (a.positionKey != b.positionKey) return AssertionFailure() << "positionKey";
    if (a.pawnStructureKey != b.pawnStructureKey) return AssertionFailure() << "pawnStructureKey";
    if (a.materialSignature != b.materialSignature) return AssertionFailure() << "materialSignature";
    // The lengths must match before the loop, because a's length bounds the reads from both
    // trails. Keys beyond it are ignored.
    if (a.trailLength != b.trailLength) return AssertionFailure() << "trailLength";
    for (int i = 0; i < a.trailLength; ++i)
        if (a.keyTrail[i] != b.keyTrail[i]) return AssertionFailure() << "keyTrail[" << i << "]";
    if (a.reversibleCount != b.reversibleCount) return AssertionFailure() << "reversibleCount";
    if (!(a.psqScore == b.psqScore)) return AssertionFailure() << "psqScore";
    for (Color c : {WHITE, BLACK})
        if (a.pieceMaterial[c] != b.pieceMaterial[c]) return AssertionFailure() << "pieceMaterial";
    return ::testing::AssertionSuccess();
}
