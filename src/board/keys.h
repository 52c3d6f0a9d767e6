// The fixed-seed random generator (MT19937), the Zobrist keys drawn from it, and the
// piece-square tables. All are filled once at start-up and only read afterwards.
#pragma once

#include "board/types.h"

void seedRandom();
uint32_t drawRandom32();
uint64_t drawRandom64();

extern Key PieceSquareKeys[13][65];
extern Key SideKeys[3];
extern Key EnPassantKeys[8];
extern Key CastleKeys[16];
extern Key ExclusionKey;

extern const int PsqMiddlegame[7][65];
extern const int PsqEndgame[7][65];
extern int PsqTable[33][13][65];
extern int PsqPacked[13][65];

// Draws every key in its fixed order, then fills PsqTable and PsqPacked.
void initHashKeysAndPsq();

// Blend by phase (0 = middle game, 32 = end game), each quotient truncated toward zero.
int interpolatePhase(int endgame, int middlegame, int phase);
int computePsqValue(int piece, int square, int phase);

// Generator state: MtIndex 625 means never seeded (the first draw then seeds with 5489).
extern uint32_t MtState[624];
extern int MtIndex;
