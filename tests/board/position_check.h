// Test helpers for the board tests: a from-scratch consistency check of a position and a
// field-by-field comparison of two positions.
#pragma once

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "board/magic.h"
#include "board/position.h"
#include "support/moves.h"

namespace board_test {

// Builds positions from FEN text and judges them in two ways: against values recounted from their
// own mailbox, and against a second position. The two checks complement each other, since two
// positions with the same error compare as equal, while a consistent position may still be the
// wrong one. Both take their positions by const reference and collect the names of disagreeing
// fields in a stream. An empty stream means success, so one failed assertion can report several
// broken fields together.
inline Position fromFen(const std::string& fen) {
    Position pos;
    pos.setFromFen(fen);
    return pos;
}

// Everything the position keeps incrementally must agree with its mailbox, and the state must
// stay inside every table the engine indexes with it.
inline ::testing::AssertionResult isConsistent(const Position& pos) {
    std::ostringstream fault;
    // The board has one entry more than its 64 squares. A lookup with NO_SQUARE must read as an
    // empty square, so no move may leave a piece there.
    if (pos.board[NO_SQUARE] != NO_PIECE) fault << "board[NO_SQUARE] ";
    Bitboard color[2] = {0, 0};
    int count[13] = {}, colorCount[2] = {0, 0}, material[2] = {0, 0}, psq[2] = {0, 0};
    for (int s = 0; s < 64; ++s) {
        const int p = pos.board[s];
        if (p < 0 || p > NO_PIECE) {
            fault << "piece code " << p << " on " << s << " ";
            // A bad code would index the piece tables below out of their range, so the square is
            // only reported.
            continue;
        }
        // Each square is compared with all piece bitboards in both directions: the bit of the
        // piece standing there must be set and the others clear. This runs before empty squares
        // are skipped, so a stale bit left behind on a vacated square is found too.
        for (int q = 0; q < NO_PIECE; ++q)
            if (((pos.pieceBB[q] >> s) & 1) != (p == q ? 1u : 0u)) fault << "pieceBB[" << q << "] at " << s << " ";
        if (p == NO_PIECE) continue;
        const int c = ColorOf[p];
        // From here the totals are rebuilt from the mailbox alone, without using any stored count
        // or score, so the comparisons below are independent of the incremental updates.
        color[c] |= SquareBB[s];
        ++count[p];
        ++colorCount[c];
        material[c] += PieceValue[p];
        psq[c] += PsqPacked[p][s];
    }
    for (int p = 0; p < NO_PIECE; ++p)
        if (pos.pieceCount[p] != count[p]) fault << "pieceCount[" << p << "] ";
    for (int c = WHITE; c <= BLACK; ++c) {
        if (pos.colorBB[c] != color[c]) fault << "colorBB[" << c << "] ";
        if (pos.colorCount[c] != colorCount[c]) fault << "colorCount[" << c << "] ";
        if (pos.material[c] != material[c]) fault << "material[" << c << "] ";
        if (pos.psqScore[c] != psq[c]) fault << "psqScore[" << c << "] ";
        const int king = PieceOf[c][KING];
        const int ks = pos.kingSquare[c];
        // The stored king square has to follow the king's bitboard. Should a side have several
        // kings, the lowest-numbered square is the expected one.
        if (ks != lowestSquare(pos.pieceBB[king]))
            fault << "kingSquare[" << c << "] = " << ks << " ";
        const int rights = pos.castleRights[c];
        const int home = c == WHITE ? E1 : E8;
        if (rights < 0 || rights > 3) fault << "castleRights[" << c << "] = " << rights << " ";
        // A right requires king and rook on their home squares. From the e-file the h-file rook is
        // three squares up and the a-file rook four squares down: for White, E1 + 3 is h1 and E1 -
        // 4 is a1.
        if (rights && pos.board[home] != king) fault << "right without king, colour " << c << " ";
        if ((rights & CASTLE_KING_SIDE) && pos.board[home + 3] != PieceOf[c][ROOK]) fault << "K right without rook ";
        if ((rights & CASTLE_QUEEN_SIDE) && pos.board[home - 4] != PieceOf[c][ROOK]) fault << "Q right without rook ";
    }
    if (pos.sideToMove != WHITE && pos.sideToMove != BLACK) fault << "sideToMove " << pos.sideToMove << " ";
    // epSquare is the square of the pawn that can be taken, not the empty square behind it that
    // FEN names: for "b - e3" it is e4, which must hold a white pawn. The range tests come first,
    // so the board is not read with a bad index.
    if (pos.epSquare != NO_SQUARE &&
        (pos.epSquare < 0 || pos.epSquare > 63 || pos.board[pos.epSquare] != PieceOf[pos.sideToMove ^ 1][PAWN]))
        fault << "epSquare " << pos.epSquare << " holds no pawn to take ";
    if (pos.phase < 0 || pos.phase > 32) fault << "phase " << pos.phase << " ";
    // A negative clock can be read from FEN; a huge one means the reader's cap is missing.
    if (pos.fiftyMoveCounter > (1 << 20) + KEY_HISTORY_SIZE)
        fault << "fiftyMoveCounter " << pos.fiftyMoveCounter << " ";
    // Both keys are computed again in full, which reveals an incremental update that was missed or
    // applied twice.
    if (pos.key != pos.computeKey()) fault << "key ";
    if (pos.pawnKey != pos.computePawnKey()) fault << "pawnKey ";
    // The history is a ring indexed by the masked ply, and its current entry must already hold the
    // key of this very position.
    if (pos.keyHistory[pos.ply & KEY_HISTORY_MASK] != pos.key) fault << "keyHistory at ply ";
    if (fault.str().empty()) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << fault.str();
}

// Every field, the key history up to and including historyUpTo (the entries above the current
// ply may differ after an undo) except the entry skipped.
inline ::testing::AssertionResult sameState(const Position& a, const Position& b, int historyUpTo,
                                            int skippedEntry = -1) {
    std::ostringstream fault;
    if (a.key != b.key) fault << "key ";
    if (a.pawnKey != b.pawnKey) fault << "pawnKey ";
    // All 13 entries are compared, including the one for NO_PIECE, which the consistency check
    // leaves out.
    for (int p = 0; p < 13; ++p) {
        if (a.pieceBB[p] != b.pieceBB[p]) fault << "pieceBB[" << p << "] ";
        if (a.pieceCount[p] != b.pieceCount[p]) fault << "pieceCount[" << p << "] ";
    }
    // The 65th entry is board[NO_SQUARE].
    for (int s = 0; s < 65; ++s)
        if (a.board[s] != b.board[s]) fault << "board[" << s << "] ";
    // The NO_COLOR entries carry no meaning and are not copied; the king squares are kept whole.
    for (int c = 0; c < 3; ++c)
        if (a.kingSquare[c] != b.kingSquare[c]) fault << "kingSquare[" << c << "] ";
    for (int c = WHITE; c <= BLACK; ++c) {
        if (a.castleRights[c] != b.castleRights[c]) fault << "castleRights[" << c << "] ";
        if (a.castled[c] != b.castled[c]) fault << "castled[" << c << "] ";
        if (a.colorBB[c] != b.colorBB[c]) fault << "colorBB[" << c << "] ";
        if (a.colorCount[c] != b.colorCount[c]) fault << "colorCount[" << c << "] ";
        if (a.material[c] != b.material[c]) fault << "material[" << c << "] ";
        if (a.psqScore[c] != b.psqScore[c]) fault << "psqScore[" << c << "] ";
    }
    if (a.epSquare != b.epSquare) fault << "epSquare ";
    if (a.sideToMove != b.sideToMove) fault << "sideToMove ";
    if (a.ply != b.ply) fault << "ply ";
    if (a.fiftyMoveCounter != b.fiftyMoveCounter) fault << "fiftyMoveCounter ";
    if (a.phase != b.phase) fault << "phase ";
    if (a.inCheck != b.inCheck) fault << "inCheck ";
    // The limit is inclusive and counts raw array entries, not masked plies: 5 compares entries 0
    // to 5, and -1 compares none. A limit beyond the array stops at its end. The default
    // skippedEntry of -1 matches no index, so nothing is left out.
    for (int i = 0; i <= historyUpTo && i < KEY_HISTORY_SIZE; ++i)
        if (i != skippedEntry && a.keyHistory[i] != b.keyHistory[i]) {
            fault << "keyHistory[" << i << "] ";
            // One differing entry is enough; going on could fill the message with a long run of
            // indices.
            break;
        }
    if (fault.str().empty()) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << fault.str();
}

}  // namespace board_test
