/*
 * Measures one side's knights, bishops, rooks and queens and records the squares they attack. Each
 * loop takes one kind of piece, finds its attacks, and adds to separate sums for mobility,
 * placement and closeness to the enemy king. Pawn attack sets for both sides must be ready
 * beforehand, as they limit mobility and decide outposts. The attack sets stored at the end feed
 * the passed-pawn and threat terms.
 */
#include "board/magic.h"
#include "board/tables.h"
#include "eval/terms.h"
#include "eval/weights.h"

void evalPieces(int side, EvalTerms& t) {
    const Position& pos = *t.position;
    const int enemy = side ^ 1;
    const int ownKnight = PieceOf[side][KNIGHT];
    const int ownBishop = PieceOf[side][BISHOP];
    const int ownRook = PieceOf[side][ROOK];
    const int ownQueen = PieceOf[side][QUEEN];
    const Bitboard ownPawnAttacks = t.attacks[PieceOf[side][PAWN]];
    const Bitboard enemyPawnAttacks = t.attacks[PieceOf[enemy][PAWN]];
    // Squares held by the enemy count; squares an enemy pawn guards do not.
    const Bitboard area = ~(pos.colorBB[side] | enemyPawnAttacks);
    const int enemyKing = pos.kingSquare[enemy];
    const bool enemyKingOnEighth = (pos.pieces(enemy, KING) & RelativeRank8Mask[side]) != 0;
    const Bitboard ownPawns = t.pawnBB[side];
    const Bitboard enemyPawns = t.pawnBB[enemy];
    const Bitboard occupied = t.occupied;

    int mobility = 0;
    int pieces = 0;
    int tropism = 0;
    Bitboard knightSet = 0, bishopSet = 0, rookSet = 0, queenSet = 0;

    Bitboard b = pos.pieceBB[ownKnight];
    for (int s = popLowestSquare(b); s != NO_SQUARE; s = popLowestSquare(b)) {
        const Bitboard a = KnightAttacks[s];
        // The full set is kept, squares of own men included, while mobility counts only the
        // squares in area.
        knightSet |= a;
        mobility += KnightMobility[popCount(a & area)];
        const int outpost = KnightOutpost[side][s];
        if (outpost && (ownPawnAttacks & SquareBB[s]) && !(enemyPawnAttacks & SquareBB[s])) pieces += outpost;
        tropism += KnightTropism[getSquareDistance(s, enemyKing)];
    }

    b = pos.pieceBB[ownBishop];
    for (int s = popLowestSquare(b); s != NO_SQUARE; s = popLowestSquare(b)) {
        const Bitboard a = bishopAttacks(s, occupied);
        bishopSet |= a;
        mobility += BishopMobility[popCount(a & area)];
        tropism += BishopTropism[getSquareDistance(s, enemyKing)];
    }

    b = pos.pieceBB[ownRook];
    for (int s = popLowestSquare(b); s != NO_SQUARE; s = popLowestSquare(b)) {
        const Bitboard a = rookAttacks(s, occupied);
        rookSet |= a;
        mobility += RookMobility[popCount(a & area)];
        if ((SquareBB[s] & RelativeRank7Mask[side]) && enemyKingOnEighth) pieces += ROOK_ON_SEVENTH;
        const Bitboard file = FileMask[FileOf[s]];
        // Enemy pawns alone make the file half open and no pawns make it open; an own pawn
        // anywhere on it, even behind the rook, rules out both bonuses.
        if (!(ownPawns & file)) pieces += (enemyPawns & file) ? ROOK_HALF_OPEN_FILE : ROOK_OPEN_FILE;
        tropism += RookTropism[getSquareDistance(s, enemyKing)];
    }

    b = pos.pieceBB[ownQueen];
    for (int s = popLowestSquare(b); s != NO_SQUARE; s = popLowestSquare(b)) {
        const Bitboard a = rookAttacks(s, occupied) | bishopAttacks(s, occupied);
        queenSet |= a;
        const int n = popCount(a & area);
        // Ten reachable squares are the neutral point: 4 give -6 in both halves, 14 give +4.
        mobility += packScore(n - 10, n - 10);
        if ((SquareBB[s] & RelativeRank7Mask[side]) && enemyKingOnEighth) pieces += QUEEN_ON_SEVENTH;
        tropism += QueenTropism[getSquareDistance(s, enemyKing)];
    }

    t.attacks[ownKnight] = knightSet;
    t.attacks[ownBishop] = bishopSet;
    t.attacks[ownRook] = rookSet;
    t.attacks[ownQueen] = queenSet;
    t.attackedBy[side] = ownPawnAttacks | knightSet | bishopSet | rookSet | queenSet;
    t.mobility[side] += mobility;
    t.pieces[side] += pieces;
    // Assigned, not added, so evalKingThreats must subtract its sum afterwards or it would be
    // lost.
    t.kingThreats[side] = tropism;
}
