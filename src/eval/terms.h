// The working record of one evaluation and the term functions that fill it. Every term score
// is packed (middle game, end game); see packScore in board/types.h.
#pragma once

#include <string>

#include "board/position.h"
#include "board/types.h"
#include "eval/evaluator.h"

struct EvalTerms {
    const Position* position;
    int us;
    int them;
    Bitboard occupied;
    Bitboard attacks[13];   // by piece code; pawn entries from evaluate, the others from evalPieces
    Bitboard attackedBy[3]; // pawns, knights, bishops, rooks and queens of a side; kings left out
    Bitboard pawnBB[3];
    int kingThreats[3];
    int pieces[3];
    int pawns[3];
    int mobility[3];
    int pieceThreats[3];
    int score;
};

// Sum of the five packed terms of one side.
inline int packedTotal(const EvalTerms& t, int side) {
    return t.kingThreats[side] + t.pieces[side] + t.pawns[side] + t.mobility[side] + t.pieceThreats[side];
}

// Castling state and bishop pair of one side, added to pieces[side].
void evalCastlingAndBishopPair(int side, EvalTerms& t);

// Mobility, outposts, rook and queen placement, king tropism and the side's attack sets.
void evalPieces(int side, EvalTerms& t);

// Pawn structure computed afresh (table miss): adds structure and passed pawns to pawns[side]
// and stores the side's half of the slot.
void evalPawnStructure(int side, EvalTerms& t, PawnEntry& slot);
// Table hit: the stored structure plus the stored passed pawns scored for the current pieces.
void evalCachedPawns(int side, const PawnEntry& entry, EvalTerms& t);
int evalPassedPawn(int side, int square, bool pawnEnding, bool supported, const EvalTerms& t);

void evalPieceThreats(int side, EvalTerms& t);
void evalKingThreats(int side, EvalTerms& t);

// The seventeen-line term-by-term text printed when the trace is on.
std::string formatBreakdown(const EvalTerms& t);
