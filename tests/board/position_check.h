// Test helpers for the board tests: a from-scratch consistency check of a position and a
// field-by-field comparison of two positions.
#pragma once

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "board/magic.h"
#include "board/position.h"

namespace board_test {

inline Position fromFen(const std::string& fen) {
    Position pos;
    pos.setFromFen(fen);
    return pos;
}

// Everything the position keeps incrementally must agree with its mailbox, and the state must
// stay inside every table the engine indexes with it.
inline ::testing::AssertionResult isConsistent(const Position& pos) {
    std::ostringstream fault;
    if (pos.board[NO_SQUARE] != NO_PIECE) fault << "board[NO_SQUARE] ";
    Bitboard color[2] = {0, 0};
    int count[13] = {}, colorCount[2] = {0, 0}, material[2] = {0, 0}, psq[2] = {0, 0};
    for (int s = 0; s < 64; ++s) {
        const int p = pos.board[s];
        if (p < 0 || p > NO_PIECE) {
            fault << "piece code " << p << " on " << s << " ";
            continue;
        }
        for (int q = 0; q < NO_PIECE; ++q)
            if (((pos.pieceBB[q] >> s) & 1) != (p == q ? 1u : 0u)) fault << "pieceBB[" << q << "] at " << s << " ";
        if (p == NO_PIECE) continue;
        const int c = ColorOf[p];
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
        if (ks != lowestSquare(pos.pieceBB[king]))
            fault << "kingSquare[" << c << "] = " << ks << " ";
        const int rights = pos.castleRights[c];
        const int home = c == WHITE ? E1 : E8;
        if (rights < 0 || rights > 3) fault << "castleRights[" << c << "] = " << rights << " ";
        if (rights && pos.board[home] != king) fault << "right without king, colour " << c << " ";
        if ((rights & CASTLE_KING_SIDE) && pos.board[home + 3] != PieceOf[c][ROOK]) fault << "K right without rook ";
        if ((rights & CASTLE_QUEEN_SIDE) && pos.board[home - 4] != PieceOf[c][ROOK]) fault << "Q right without rook ";
    }
    if (pos.sideToMove != WHITE && pos.sideToMove != BLACK) fault << "sideToMove " << pos.sideToMove << " ";
    if (pos.epSquare != NO_SQUARE &&
        (pos.epSquare < 0 || pos.epSquare > 63 || pos.board[pos.epSquare] != PieceOf[pos.sideToMove ^ 1][PAWN]))
        fault << "epSquare " << pos.epSquare << " holds no pawn to take ";
    if (pos.phase < 0 || pos.phase > 32) fault << "phase " << pos.phase << " ";
    // A negative clock can be read from FEN; a huge one means the reader's cap is missing.
    if (pos.fiftyMoveCounter > (1 << 20) + KEY_HISTORY_SIZE)
        fault << "fiftyMoveCounter " << pos.fiftyMoveCounter << " ";
    if (pos.key != pos.computeKey()) fault << "key ";
    if (pos.pawnKey != pos.computePawnKey()) fault << "pawnKey ";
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
    for (int p = 0; p < 13; ++p) {
        if (a.pieceBB[p] != b.pieceBB[p]) fault << "pieceBB[" << p << "] ";
        if (a.pieceCount[p] != b.pieceCount[p]) fault << "pieceCount[" << p << "] ";
    }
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
    for (int i = 0; i <= historyUpTo && i < KEY_HISTORY_SIZE; ++i)
        if (i != skippedEntry && a.keyHistory[i] != b.keyHistory[i]) {
            fault << "keyHistory[" << i << "] ";
            break;
        }
    if (fault.str().empty()) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << fault.str();
}

// A small legal-move generator of the tests' own, independent of the engine's generators, so
// the board tests can prove their games legal and count move trees.
inline bool attackedBy(const Position& pos, int square, int by) {
    const Bitboard occupied = pos.occupied();
    const Bitboard pawnFrom = by == WHITE ? BlackPawnAttacks[square] : WhitePawnAttacks[square];
    return (KnightAttacks[square] & pos.pieces(by, KNIGHT)) || (KingAttacks[square] & pos.pieces(by, KING)) ||
           (pawnFrom & pos.pieces(by, PAWN)) ||
           (rookAttacks(square, occupied) & (pos.pieces(by, ROOK) | pos.pieces(by, QUEEN))) ||
           (bishopAttacks(square, occupied) & (pos.pieces(by, BISHOP) | pos.pieces(by, QUEEN)));
}

inline bool sideInCheck(const Position& pos, int side) {
    return pos.kingSquare[side] != NO_SQUARE && attackedBy(pos, pos.kingSquare[side], side ^ 1);
}

inline std::vector<Move> pseudoLegalMoves(const Position& pos) {
    std::vector<Move> moves;
    const int us = pos.sideToMove, them = us ^ 1;
    const Bitboard own = pos.colorBB[us], enemy = pos.colorBB[them], occupied = own | enemy;
    auto add = [&](int from, Bitboard targets) {
        for (; targets; targets &= targets - 1) moves.push_back(Move{from, lowestSquare(targets), NO_PIECE, 0, 0});
    };
    auto addPawn = [&](int from, int to) {
        if (RankOf[to] == 0 || RankOf[to] == 7) {
            for (int t : {QUEEN, ROOK, BISHOP, KNIGHT}) moves.push_back(Move{from, to, PieceOf[us][t], 0, 0});
        } else {
            moves.push_back(Move{from, to, NO_PIECE, 0, 0});
        }
    };
    const int forward = us == WHITE ? 8 : -8;
    const int epTarget = pos.epSquare == NO_SQUARE ? NO_SQUARE : pos.epSquare + forward;
    for (int from = 0; from < 64; ++from) {
        const int piece = pos.board[from];
        if (piece == NO_PIECE || ColorOf[piece] != us) continue;
        switch (PieceTypeOf[piece]) {
            case PAWN: {
                // A pawn on its last rank (only a text position has one) has nowhere to go.
                if (RankOf[from] == (us == WHITE ? 7 : 0)) break;
                const int one = from + forward;
                if (!(occupied & SquareBB[one])) {
                    addPawn(from, one);
                    const int startRank = us == WHITE ? 1 : 6;
                    if (RankOf[from] == startRank && !(occupied & SquareBB[one + forward]))
                        addPawn(from, one + forward);
                }
                const Bitboard hits = us == WHITE ? WhitePawnAttacks[from] : BlackPawnAttacks[from];
                for (Bitboard t = hits & (enemy | (epTarget == NO_SQUARE ? 0 : SquareBB[epTarget])); t; t &= t - 1)
                    addPawn(from, lowestSquare(t));
                break;
            }
            case KNIGHT: add(from, KnightAttacks[from] & ~own); break;
            case BISHOP: add(from, bishopAttacks(from, occupied) & ~own); break;
            case ROOK: add(from, rookAttacks(from, occupied) & ~own); break;
            case QUEEN: add(from, queenAttacks(from, occupied) & ~own); break;
            case KING: add(from, KingAttacks[from] & ~own); break;
        }
    }
    const int home = us == WHITE ? E1 : E8;
    if (pos.castleRights[us] && !sideInCheck(pos, us)) {
        if ((pos.castleRights[us] & CASTLE_KING_SIDE) && !(occupied & CastlePath[us][CASTLE_KING_SIDE]) &&
            !attackedBy(pos, home + 1, them) && !attackedBy(pos, home + 2, them))
            moves.push_back(Move{home, home + 2, NO_PIECE, 0, 0});
        if ((pos.castleRights[us] & CASTLE_QUEEN_SIDE) && !(occupied & CastlePath[us][CASTLE_QUEEN_SIDE]) &&
            !attackedBy(pos, home - 1, them) && !attackedBy(pos, home - 2, them))
            moves.push_back(Move{home, home - 2, NO_PIECE, 0, 0});
    }
    return moves;
}

inline std::vector<Move> legalMoves(Position& pos) {
    std::vector<Move> legal;
    for (const Move& m : pseudoLegalMoves(pos)) {
        UndoRecord undo;
        const int us = pos.sideToMove;
        pos.doMove(m, undo);
        if (!sideInCheck(pos, us)) legal.push_back(m);
        pos.undoMove(undo);
    }
    return legal;
}

inline std::string moveText(const Move& m) {
    std::string text = std::string(SquareNames[m.from]) + SquareNames[m.to];
    if (m.promotion != NO_PIECE) text += "pnbrqk"[PieceTypeOf[m.promotion]];
    return text;
}

}  // namespace board_test
