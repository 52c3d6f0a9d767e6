/*
 * Scores attacks on enemy men that no enemy pawn guards, and attacks on the squares round a side's
 * own king. Both rely on the stored attack sets, so evalPieces must have run for both sides first.
 */
#include "board/magic.h"
#include "board/tables.h"
#include "eval/terms.h"
#include "eval/weights.h"

void evalPieceThreats(int side, EvalTerms& t) {
    const Position& pos = *t.position;
    const int enemy = side ^ 1;
    const Bitboard weak = pos.colorBB[enemy] & ~t.attacks[PieceOf[enemy][PAWN]] & t.attackedBy[side];
    if (!weak) return;
    int score = 0;
    // Each pair of attacker and victim kinds counts once, however many pieces take part.
    for (int attacker = PAWN; attacker <= QUEEN; ++attacker) {
        const Bitboard targets = weak & t.attacks[PieceOf[side][attacker]];
        if (!targets) continue;
        for (int victim = PAWN; victim <= KING; ++victim)
            if (targets & pos.pieces(enemy, victim)) score += ThreatWeight[attacker][victim];
    }
    t.pieceThreats[side] += score;
}

void evalKingThreats(int side, EvalTerms& t) {
    const Position& pos = *t.position;
    const int enemy = side ^ 1;
    const Bitboard zone = KingAttacks[pos.kingSquare[side]];
    int sum = 0;
    for (int type = KNIGHT; type <= QUEEN; ++type) {
        // The set merges all pieces of a kind, so a zone square hit by two rooks counts once.
        const Bitboard hit = zone & t.attacks[PieceOf[enemy][type]];
        if (!hit) continue;
        // For knights only the presence of an attack counts.
        sum += KingAttackWeight[type][type == KNIGHT ? 1 : popCount(hit)];
    }
    // kingThreats already holds the side's own tropism; here the defender pays for the attacks
    // near its king.
    t.kingThreats[side] -= sum;
}
