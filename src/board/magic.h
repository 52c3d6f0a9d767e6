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

// One square's mask, multiplier, block start and shift side by side (the values of the tables
// above), so that a lookup reads a single record.
struct SliderLookup {
    Bitboard mask;
    uint64_t magic;
    Bitboard* attacks;
    int shift;
};
extern const SliderLookup BishopLookup[64];
extern const SliderLookup RookLookup[64];

// Never called with NO_SQUARE: the slider tables have 64 entries.
inline Bitboard bishopAttacks(int s, Bitboard occupied) {
    const SliderLookup& e = BishopLookup[s];
    return e.attacks[((occupied & e.mask) * e.magic) >> e.shift];
}

inline Bitboard rookAttacks(int s, Bitboard occupied) {
    const SliderLookup& e = RookLookup[s];
    return e.attacks[((occupied & e.mask) * e.magic) >> e.shift];
}

inline Bitboard queenAttacks(int s, Bitboard occupied) {
    return bishopAttacks(s, occupied) | rookAttacks(s, occupied);
}

// NO_SQUARE for the empty set on both targets (the bit-scan instruction is undefined for 0).
// Lowest set bit of a non-empty set. On 32-bit x86 the 64-bit builtin is a library call; two
// 32-bit scans are inline and give the same square.
inline int lowestBit(Bitboard b) {
#if defined(__x86_64__)
    return __builtin_ctzll(b);
#else
    const uint32_t low = static_cast<uint32_t>(b);
    return low ? __builtin_ctz(low) : 32 + __builtin_ctz(static_cast<uint32_t>(b >> 32));
#endif
}

inline int lowestSquare(Bitboard b) { return b ? lowestBit(b) : NO_SQUARE; }

inline int popLowestSquare(Bitboard& b) {
    if (!b) return NO_SQUARE;
    int s = lowestBit(b);
    b &= b - 1;
    return s;
}

// Without a population-count instruction in the target's base set the builtin is a library
// call; this bit-parallel sum is inline and gives the same count on both targets.
inline int popCount(Bitboard b) {
#if defined(__POPCNT__)
    return __builtin_popcountll(b);
#elif defined(__x86_64__)
    b = b - ((b >> 1) & 0x5555555555555555ULL);
    b = (b & 0x3333333333333333ULL) + ((b >> 2) & 0x3333333333333333ULL);
    b = (b + (b >> 4)) & 0x0f0f0f0f0f0f0f0fULL;
    return static_cast<int>((b * 0x0101010101010101ULL) >> 56);
#else
    // Two 32-bit halves: a 64-bit multiply takes three on a 32-bit target.
    uint32_t lo = static_cast<uint32_t>(b);
    uint32_t hi = static_cast<uint32_t>(b >> 32);
    lo = lo - ((lo >> 1) & 0x55555555u);
    hi = hi - ((hi >> 1) & 0x55555555u);
    lo = (lo & 0x33333333u) + ((lo >> 2) & 0x33333333u);
    hi = (hi & 0x33333333u) + ((hi >> 2) & 0x33333333u);
    lo = (lo + (lo >> 4)) & 0x0f0f0f0fu;
    hi = (hi + (hi >> 4)) & 0x0f0f0f0fu;
    return static_cast<int>(((lo + hi) * 0x01010101u) >> 24);
#endif
}
