/*
 * Scores pawns in two parts that are cached differently. Doubled, isolated, neighbouring, backward
 * and candidate pawns depend on the pawns alone, so their sum is stored in the pawn slot. Passed
 * pawns also depend on kings, pieces and the side to move, so the slot keeps only which pawns they
 * are, and evalPassedPawn scores them again on a table hit. The attack sets of both sides must
 * already be filled.
 */
#include "board/magic.h"
#include "board/tables.h"
#include "eval/terms.h"
#include "eval/weights.h"

namespace {

// Nothing on the board but the two kings and pawns.
inline bool isPawnEnding(const EvalTerms& t) {
    const Position& pos = *t.position;
    return t.occupied == (pos.pieceBB[WHITE_KING] | pos.pieceBB[BLACK_KING] | t.pawnBB[WHITE] | t.pawnBB[BLACK]);
}

// An own pawn directly beside the square or diagonally behind it.
inline bool isSupported(int side, int s, Bitboard others) {
    return (others & KingAttacks[s] & AdjacentFilesAtOrBehind[side][s]) != 0;
}

inline Bitboard forward(int side, Bitboard b) { return side == WHITE ? b << 8 : b >> 8; }

}  // namespace

int evalPassedPawn(int side, int s, bool pawnEnding, bool supported, const EvalTerms& t) {
    const Position& pos = *t.position;
    const int enemy = side ^ 1;
    const int rank = RankOf[s];
    const int ownKing = pos.kingSquare[side];
    const int enemyKing = pos.kingSquare[enemy];
    const int base = supported ? SupportedPassedPawnBonus[side][rank] : PassedPawnBonus[side][rank];

    if (pawnEnding) {
        const int promotion = side == WHITE ? FileOf[s] + 56 : FileOf[s];
        int pawnDistance = getSquareDistance(s, promotion);
        // A pawn on its start rank is six ranks away but can begin with a double step, so it
        // counts as five.
        if (pawnDistance > PROMOTION_DISTANCE_CAP) pawnDistance = PROMOTION_DISTANCE_CAP;
        int kingDistance = getSquareDistance(enemyKing, promotion);
        // With the move, the enemy king is one step nearer. White pawn a5 and Black king e5 are 3
        // and 4 from a8: unstoppable with White to move, but not with Black to move, when both are
        // 3.
        if (pos.sideToMove == enemy) --kingDistance;
        if (pawnDistance < kingDistance) return base + UNSTOPPABLE_PAWN;
    }

    // A pawn left on its last rank without promoting has no square in front.
    if (rank == (side == WHITE ? 7 : 0)) return base;

    const int stop = side == WHITE ? s + 8 : s - 8;
    // These plain numbers land in the end-game half. With the stop square 3 from the enemy king
    // and 1 from the own king, they add 15 - 5 = 10.
    int score = base + KING_DISTANCE_FACTOR * getSquareDistance(stop, enemyKing) -
                KING_DISTANCE_FACTOR * getSquareDistance(stop, ownKing);
    if (pos.board[stop] != NO_PIECE) return score;

    const Bitboard path = ForwardFile[side][s];
    if (!(path & pos.colorBB[enemy])) {
        // Kings are absent from attackedBy, so a path covered by the enemy king alone still counts
        // as free.
        if (!(path & t.attackedBy[enemy]))
            score += FreePassedPawnBonus[side][rank];
        else
            score += PASSED_PATH_ATTACKED;
    }

    const Bitboard file = FileMask[FileOf[s]];
    const int ownQueen = PieceOf[side][QUEEN];
    const int ownRook = PieceOf[side][ROOK];
    if ((pos.pieceBB[ownQueen] & file) && (t.attacks[ownQueen] & SquareBB[s])) score += PASSED_QUEEN_ON_FILE;
    if ((pos.pieceBB[ownRook] & file) && (t.attacks[ownRook] & SquareBB[s])) score += PASSED_ROOK_ON_FILE;
    return score;
}

void evalPawnStructure(int side, EvalTerms& t, PawnEntry& slot) {
    const int enemySide = side ^ 1;
    const Bitboard own = t.pawnBB[side];
    const Bitboard enemy = t.pawnBB[enemySide];
    const Bitboard* const pawnAttacks = side == WHITE ? WhitePawnAttacks : BlackPawnAttacks;
    int structure = 0;
    int passedSum = 0;
    Bitboard passedSet = 0;

    if (own) {
        const bool pawnEnding = isPawnEnding(t);
        Bitboard b = own;
        for (int s = popLowestSquare(b); s != NO_SQUARE; s = popLowestSquare(b)) {
            // Leaving out the pawn itself keeps it from counting as its own partner; of two pawns
            // on a file, each pays the doubled penalty.
            const Bitboard others = own ^ SquareBB[s];
            const Bitboard file = FileMask[FileOf[s]];
            const bool doubled = (others & file) != 0;
            const bool passed = !(enemy & PassedPawnMask[side][s]);
            const bool isolated = !(others & AdjacentFiles[s]);
            const bool enemyFreeFile = !(enemy & file);

            if (doubled) structure -= DOUBLED_PAWN;
            if (isolated)
                structure -= enemyFreeFile ? ISOLATED_PAWN_OPEN : ISOLATED_PAWN;
            else if (others & KingAttacks[s])
                structure += PAWN_NEIGHBOUR;

            if (passed) {
                // Of two passed pawns on one file only the front one is scored.
                if (!(doubled && (others & ForwardFile[side][s]))) {
                    passedSum += evalPassedPawn(side, s, pawnEnding, isSupported(side, s, others), t);
                    // A rear passed pawn is left out of the set too, so a table hit scores the
                    // same pawns.
                    passedSet |= SquareBB[s];
                }
                continue;
            }

            if (!isolated && !isSupported(side, s, others) && !(others & AdjacentFilesAtOrBehind[side][s]) &&
                !(pawnAttacks[s] & enemy)) {
                // Walk the stop squares of the neighbours up to the first pawn; the board's edge
                // ends the walk too.
                Bitboard front = pawnAttacks[s];
                while (front && !(front & (others | enemy))) front = forward(side, front);
                // Own pawns e3 and d4 against d5: the walk stops at d4, the next rank holds d5,
                // and e3 is backward.
                if ((front | forward(side, front)) & enemy)
                    structure -= enemyFreeFile ? BACKWARD_PAWN_OPEN : BACKWARD_PAWN;
            }

            // The pawn and its helpers must at least match the enemy pawns in its way: one helper
            // suffices against two.
            if (!(enemy & ForwardFile[side][s]) &&
                popCount(own & (SquareBB[s] | AdjacentFilesAtOrBehind[side][s])) >=
                    popCount(enemy & PassedPawnMask[side][s]))
                structure += CandidatePawnBonus[side][RankOf[s]];
        }
    }

    slot.key = t.position->getPawnKey();
    slot.score[side] = structure;
    slot.passed[side] = passedSet;
    t.pawns[side] += structure + passedSum;
}

void evalCachedPawns(int side, const PawnEntry& entry, EvalTerms& t) {
    const Bitboard own = t.pawnBB[side];
    t.pawns[side] += entry.score[side];
    // The caller has matched the key, so these squares still hold the same pawns.
    Bitboard b = own & entry.passed[side];
    if (!b) return;
    const bool pawnEnding = isPawnEnding(t);
    for (int s = popLowestSquare(b); s != NO_SQUARE; s = popLowestSquare(b))
        t.pawns[side] += evalPassedPawn(side, s, pawnEnding, isSupported(side, s, own ^ SquareBB[s]), t);
}
