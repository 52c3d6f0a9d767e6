// Slider attacks by magic multiplication, and the bit primitives every bitboard loop uses.
#pragma once

#include "board/types.h"

extern const Bitboard RookMask[64];
extern const Bitboard BishopMask[64];
extern const int RookShift[64];
extern const int BishopShift[64];
extern const uint64_t RookMagic[64];
extern const uint64_t BishopMagic[64];
extern const int BitScanTable[64];

extern Bitboard BishopAttacks[5248];
extern Bitboard RookAttacks[102400];
extern Bitboard* const BishopAttackPtr[64];
extern Bitboard* const RookAttackPtr[64];

// Fills the attack blocks; called once at start-up before any lookup.
void initMagicAttacks();

// Reference attack sets by walking the lines; used to fill the tables and by the tests.
Bitboard walkBishopAttacks(int s, Bitboard occupied);
Bitboard walkRookAttacks(int s, Bitboard occupied);
Bitboard makeOccupancy(const int* squares, int count, uint64_t n);

// Never called with NO_SQUARE: the slider tables have 64 entries.
inline Bitboard bishopAttacks(int s, Bitboard occupied) {
    return BishopAttackPtr[s][((occupied & BishopMask[s]) * BishopMagic[s]) >> BishopShift[s]];
}

inline Bitboard rookAttacks(int s, Bitboard occupied) {
    return RookAttackPtr[s][((occupied & RookMask[s]) * RookMagic[s]) >> RookShift[s]];
}

inline Bitboard queenAttacks(int s, Bitboard occupied) {
    return bishopAttacks(s, occupied) | rookAttacks(s, occupied);
}

// NO_SQUARE for the empty set on both targets (the bit-scan instruction is undefined for 0).
inline int lowestSquare(Bitboard b) { return b ? __builtin_ctzll(b) : NO_SQUARE; }

inline int popLowestSquare(Bitboard& b) {
    if (!b) return NO_SQUARE;
    int s = __builtin_ctzll(b);
    b &= b - 1;
    return s;
}

inline int popCount(Bitboard b) { return __builtin_popcountll(b); }
