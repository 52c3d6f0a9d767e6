// The evaluator: static score of a position from the side to move's view, with its pawn hash
// table and the trace switch that prints the breakdown.
#pragma once

#include <cstdint>

#include "board/position.h"
#include "board/types.h"

struct PawnEntry {
    uint64_t key;
    int score[2];
    Bitboard passed[2];
};

constexpr int PAWN_TABLE_SIZE = 65536;

struct EvalTerms;

class Evaluator {
public:
    PawnEntry pawnTable[PAWN_TABLE_SIZE];
    bool trace;

    Evaluator();
    virtual ~Evaluator() {}

    void clearPawnTable();
    int evaluate(const Position& pos, int alpha, int beta);
    // The same evaluation, leaving its working record in terms for the caller to read.
    int evaluate(const Position& pos, int alpha, int beta, EvalTerms& terms);
};

// Blend of a packed score by phase, each half's quotient truncated toward zero.
int interpolatePacked(int packed, int phase);
