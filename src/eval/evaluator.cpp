/*
 * Scores a position for the side to move in two stages. Piece-square scores, castling state,
 * bishop pair and material give a quick score, which is returned at once when it lies far outside
 * the search window. Otherwise pawn attacks, piece terms, pawn structure and threats follow in
 * that order, since the later steps read attack sets left by the earlier ones. Pawn structure is
 * kept between calls in a table indexed by pawn key.
 */
#include "eval/evaluator.h"

#include <cstring>

#include "board/console.h"
#include "board/tables.h"
#include "eval/terms.h"
#include "eval/weights.h"

Evaluator::Evaluator() : trace(false) { clearPawnTable(); }

void Evaluator::clearPawnTable() { std::memset(pawnTable, 0, sizeof(pawnTable)); }

// Phase 0 takes only the middle-game half and 32 only the end-game half; (20, -1) at phase 16
// gives 10 + 0 = 10.
int interpolatePacked(int packed, int phase) {
    // Integer division truncates toward zero, which a shift would not do for negative halves.
    return packedMg(packed) * (32 - phase) / 32 + packedEg(packed) * phase / 32;
}

void evalCastlingAndBishopPair(int side, EvalTerms& t) {
    const Position& pos = *t.position;
    // A side that can still castle but has not gets neither bonus nor penalty.
    if (pos.castled[side])
        t.pieces[side] += CASTLED_BONUS;
    else if (pos.castleRights[side] == 0)
        t.pieces[side] -= CASTLED_BONUS;
    const Bitboard bishops = pos.pieces(side, BISHOP);
    if ((bishops & LIGHT_SQUARES) && (bishops & DARK_SQUARES)) t.pieces[side] += BISHOP_PAIR_BONUS;
}

namespace {

inline int clampScore(int v) { return v < -MATE_SCORE ? -MATE_SCORE : (v > MATE_SCORE ? MATE_SCORE : v); }

inline int blendedTotal(const EvalTerms& t) {
    const Position& pos = *t.position;
    return pos.material[t.us] - pos.material[t.them] +
           interpolatePacked(packedTotal(t, t.us) - packedTotal(t, t.them), pos.phase);
}

}  // namespace

int Evaluator::evaluate(const Position& pos, int alpha, int beta) {
    EvalTerms terms;
    return evaluate(pos, alpha, beta, terms);
}

int Evaluator::evaluate(const Position& pos, int alpha, int beta, EvalTerms& t) {
    t.position = &pos;
    t.us = pos.sideToMove;
    t.them = t.us ^ 1;
    t.occupied = pos.colorBB[WHITE] | pos.colorBB[BLACK];
    for (Bitboard& a : t.attacks) a = 0;
    for (int c = 0; c < 3; ++c) {
        t.attackedBy[c] = 0;
        t.pawnBB[c] = 0;
        t.kingThreats[c] = t.pieces[c] = t.pawns[c] = t.mobility[c] = t.pieceThreats[c] = 0;
    }
    t.pawnBB[WHITE] = pos.pieceBB[WHITE_PAWN];
    t.pawnBB[BLACK] = pos.pieceBB[BLACK_PAWN];
    t.pieces[WHITE] = pos.psqScore[WHITE];
    t.pieces[BLACK] = pos.psqScore[BLACK];

    evalCastlingAndBishopPair(t.us, t);
    evalCastlingAndBishopPair(t.them, t);

    const int quick = clampScore(blendedTotal(t));
    // Set before the early exit because the trace prints it. With alpha 300, a quick score of 100
    // exits since 100 + 199 < 300, unless the side is in check.
    t.score = quick;
    // Written around the bounded quick score so that no window can overflow the comparison.
    if ((quick + LAZY_MARGIN < alpha || quick - LAZY_MARGIN > beta) && !pos.inCheck) {
        if (trace) writeText(formatBreakdown(t));
        return quick;
    }

    const Bitboard whitePawns = t.pawnBB[WHITE];
    const Bitboard blackPawns = t.pawnBB[BLACK];
    // Without the file masks a pawn on h2 would wrap round and attack a4.
    t.attacks[WHITE_PAWN] = ((whitePawns & NotFileHMask) << 9) | ((whitePawns & NotFileAMask) << 7);
    t.attacks[BLACK_PAWN] = ((blackPawns & NotFileHMask) >> 7) | ((blackPawns & NotFileAMask) >> 9);

    evalPieces(t.us, t);
    evalPieces(t.them, t);

    const Key pawnKey = pos.getPawnKey();
    PawnEntry& slot = pawnTable[pawnKey & (PAWN_TABLE_SIZE - 1)];
    if (slot.key == pawnKey) {
        evalCachedPawns(t.us, slot, t);
        evalCachedPawns(t.them, slot, t);
    } else {
        // Both sides must run on a miss, since each call fills only its own half of the slot.
        evalPawnStructure(t.us, t, slot);
        evalPawnStructure(t.them, t, slot);
    }

    evalPieceThreats(t.us, t);
    evalPieceThreats(t.them, t);
    evalKingThreats(t.us, t);
    evalKingThreats(t.them, t);

    t.score = clampScore(blendedTotal(t));
    if (trace) writeText(formatBreakdown(t));
    return t.score;
}
