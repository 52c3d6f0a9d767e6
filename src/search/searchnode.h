// Small position tests that the root, principal-variation and zero-window searches share at
// every node. Inline: they run once per move made.
#pragma once

#include "board/position.h"
#include "board/tables.h"
#include "board/types.h"
#include "search/engine.h"
#include "search/search.h"
#include "search/tt.h"

// The singular test: the table move's lower bound less this, at half depth, must be out of
// reach of every other move.
constexpr int SINGULAR_MARGIN = 35;

// Scores in this range are ordinary; mate scores and the clamped evaluation lie outside.
inline bool isOrdinaryScore(int score) { return score >= -ORDINARY_SCORE_LIMIT && score <= ORDINARY_SCORE_LIMIT; }

// Whether the side to move (after a move was made) has its king attacked; false without a king.
inline bool sideToMoveInCheck(const Position& pos) {
    return pos.isAttacked(pos.sideToMove, pos.kingSquare[pos.sideToMove]);
}

// After a move to `to`: a pawn stands there and no enemy pawn can stop or capture it on its way.
inline bool isPassedPawnPush(const Position& pos, int to) {
    const int piece = pos.board[to];
    if (PieceTypeOf[piece] != PAWN) return false;
    const int color = ColorOf[piece];
    return (pos.pieces(color ^ 1, PAWN) & PassedPawnMask[color][to]) == 0;
}

// Before a move: it takes no piece (en passant included), promotes to nothing and names real
// squares. Only such moves become killers and earn history.
inline bool isQuietMove(const Position& pos, const Move& m) {
    return hasSquares(m) && m.promotion == NO_PIECE && !pos.isCapture(m);
}

// Some knight, bishop, rook or queen of either colour is on the board; without one, passing a
// move is no safe test (zugzwang in pawn endings).
inline bool hasPiecesBesidesPawns(const Position& pos) {
    const Bitboard pawnsAndKings =
        pos.pieceBB[WHITE_PAWN] | pos.pieceBB[BLACK_PAWN] | pos.pieceBB[WHITE_KING] | pos.pieceBB[BLACK_KING];
    return (pos.occupied() & ~pawnsAndKings) != 0;
}

// A pawn of either colour one step from promoting: quiet-looking positions may then hide a
// large swing.
inline bool pawnAboutToPromote(const Position& pos) {
    return ((pos.pieceBB[WHITE_PAWN] & RelativeRank7Mask[WHITE]) |
            (pos.pieceBB[BLACK_PAWN] & RelativeRank7Mask[BLACK])) != 0;
}

// The table move of an entry: score 0, class "hash move".
inline Move tableMoveOf(int from, int to, int promotion) { return Move{from, to, promotion, 0, MC_HASH_MOVE}; }

// Reads the node's entry again (after internal deepening has stored one) and takes its move.
inline bool probeForTableMove(Search& search, Key key, TTEntry& entry, int ply, Move& tableMove) {
    const bool found = ttProbe(*search.engine, key, entry, ply);
    if (found) tableMove = tableMoveOf(entry.from, entry.to, entry.promotion);
    return found;
}

// Singular test for a table move from a deep enough lower bound: when no other move comes near
// that bound at half depth, the move alone holds the node and earns a ply more.
inline bool tableMoveIsSingular(Search& search, Position& pos, const TTEntry& entry, const Move& tableMove, int depth,
                                int ply) {
    if (entry.depth < depth - 3 || (entry.flags & TT_LOWER) == 0 || entry.value < -TRUSTED_SCORE_LIMIT ||
        entry.value > TRUSTED_SCORE_LIMIT || !pos.isValidMove(tableMove))
        return false;
    const int margin = entry.value - SINGULAR_MARGIN;
    return search.searchNonPv(pos, NodeContext{false, tableMove, true}, margin, depth / 2, ply) < margin;
}

// A quiet move that cuts off is worth trying early in sibling nodes: killers and history, each
// of which passes over moves that are not quiet.
inline void creditQuietCutoff(Search& search, const Position& pos, const Move& move, int depth, int ply) {
    search.updateKillers(pos, move, ply);
    search.addHistory(pos, move, depth);
}
