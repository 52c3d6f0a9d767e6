// The fixed-seed MT19937 generator, the Zobrist keys drawn from it in their fixed order, and
// the piece-square tables. Every key value feeds the transposition table, so the draw order is
// part of the engine's behaviour.
#include "board/keys.h"

#include "board/tables.h"

namespace {

// Expands a fixed four-word key into 624 words of generator state, draws 64-bit hash keys from it
// and tabulates the piece-square values by piece, square and phase. MtState and MtIndex are the
// shared state: a draw advances the index and rebuilds the whole block once it is used up.
// seedRandom has to run before initHashKeysAndPsq for the keys to follow from that key; on an
// unseeded generator the first draw falls back to another seed and the keys come out different.
// The piece-square values do not depend on the generator.
constexpr int MT_N = 624;
constexpr int MT_M = 397;
constexpr uint32_t MT_MATRIX = 0x9908b0dfU;
constexpr uint32_t MT_UPPER = 0x80000000U;
constexpr uint32_t MT_LOWER = 0x7fffffffU;

// Each word is computed from the one before it, so the loop must run upwards. The products wrap
// modulo 2^32, which unsigned arithmetic guarantees and the sequence relies on.
void seedSingle(uint32_t seed) {
    MtState[0] = seed;
    for (int i = 1; i < MT_N; ++i)
        MtState[i] = 1812433253U * (MtState[i - 1] ^ (MtState[i - 1] >> 30)) + static_cast<uint32_t>(i);
    // Marks the block as used up, so the next draw regenerates it and raw seed words are never
    // handed out.
    MtIndex = MT_N;
}

// Stirs the key into a state first filled from a constant, so earlier contents have no influence.
// The length must be at least 1, because key[0] is read on the first step.
void seedArray(const uint32_t* key, int length) {
    seedSingle(19650218U);
    int i = 1, j = 0;
    // Runs for the larger of the two sizes, so every state word is stirred and every key word is
    // used. With 4 key words that is 624 steps, each key word serving 156 times.
    for (int k = MT_N > length ? MT_N : length; k > 0; --k) {
        MtState[i] = (MtState[i] ^ ((MtState[i - 1] ^ (MtState[i - 1] >> 30)) * 1664525U)) + key[j] +
                     static_cast<uint32_t>(j);
        if (++i >= MT_N) {
            // Word 0 takes a copy of the last word because the step at i = 1 reads its left
            // neighbour; the chain thus continues across the wrap.
            MtState[0] = MtState[MT_N - 1];
            i = 1;
        }
        if (++j >= length) j = 0;
    }
    // The second pass carries on from the i the first one left, and its 623 steps visit each of
    // the words 1 to 623 once. It mixes in the index instead of the key.
    for (int k = MT_N - 1; k > 0; --k) {
        MtState[i] = (MtState[i] ^ ((MtState[i - 1] ^ (MtState[i - 1] >> 30)) * 1566083941U)) -
                     static_cast<uint32_t>(i);
        if (++i >= MT_N) {
            MtState[0] = MtState[MT_N - 1];
            i = 1;
        }
    }
    MtState[0] = 0x80000000U;  // keeps the state away from all zeros
}

// Joins the top bit of a to the low 31 bits of b, shifts the result right and folds in the matrix
// if the bit shifted out was 1. For a = 0x80000000, b = 1, c = 0: y is 0x80000001, its half
// 0x40000000, and the result 0xd908b0df.
uint32_t twist(uint32_t a, uint32_t b, uint32_t c) {
    const uint32_t y = (a & MT_UPPER) | (b & MT_LOWER);
    return c ^ (y >> 1) ^ ((y & 1U) ? MT_MATRIX : 0U);
}

// Works in place, so the order of k matters: each step reads its right neighbour before that word
// is replaced.
void regenerate() {
    int k = 0;
    for (; k < MT_N - MT_M; ++k) MtState[k] = twist(MtState[k], MtState[k + 1], MtState[k + MT_M]);
    // From k = 227 on, the word 397 places ahead wraps round to k - 227, which this call has
    // already renewed. The sequence depends on reading that new value.
    for (; k < MT_N - 1; ++k) MtState[k] = twist(MtState[k], MtState[k + 1], MtState[k + MT_M - MT_N]);
    // The last word has no right neighbour and pairs with the new word 0.
    MtState[MT_N - 1] = twist(MtState[MT_N - 1], MtState[0], MtState[MT_M - 1]);
    MtIndex = 0;
}

// Piece-square values from White's side, drawn with rank 8 on top as on a board diagram.
// clang-format off
constexpr int PawnMg[64] = {
       0,    0,    0,    0,    0,    0,    0,    0,  // rank 8
     -15,   -3,    3,   10,   10,    3,   -3,  -15,  // rank 7
     -16,   -4,    0,    9,    9,    0,   -4,  -16,  // rank 6
     -17,   -5,    1,    8,    8,    1,   -5,  -17,  // rank 5
     -19,   -7,   -1,    6,    6,   -1,   -7,  -19,  // rank 4
     -20,   -8,   -2,    5,    5,   -2,   -8,  -20,  // rank 3
     -21,   -9,   -3,    4,    4,   -3,   -9,  -21,  // rank 2
       0,    0,    0,    0,    0,    0,    0,    0,  // rank 1
};
// The first and last rows are zero in both pawn tables, as no pawn can stand there.
constexpr int PawnEg[64] = {
       0,    0,    0,    0,    0,    0,    0,    0,  // rank 8
       0,   -2,   -4,   -6,   -6,   -4,   -2,    0,  // rank 7
      -2,   -4,   -6,   -8,   -8,   -6,   -4,   -2,  // rank 6
      -3,   -5,   -7,   -9,   -9,   -7,   -5,   -3,  // rank 5
      -4,   -6,   -8,  -10,  -10,   -8,   -6,   -4,  // rank 4
      -5,   -7,   -9,  -11,  -11,   -9,   -7,   -5,  // rank 3
      -5,   -7,   -9,  -11,  -11,   -9,   -7,   -5,  // rank 2
       0,    0,    0,    0,    0,    0,    0,    0,  // rank 1
};
constexpr int KnightMg[64] = {
    -118,  -19,   -8,   -4,   -4,   -8,  -19, -118,  // rank 8
     -14,    0,   13,   17,   17,   13,    0,  -14,  // rank 7
      -5,   11,   22,   26,   26,   22,   11,   -5,  // rank 6
      -3,   13,   24,   28,   28,   24,   13,   -3,  // rank 5
      -9,    7,   18,   22,   22,   18,    7,   -9,  // rank 4
     -18,   -2,    9,   13,   13,    9,   -2,  -18,  // rank 3
     -34,  -18,   -7,   -3,   -3,   -7,  -18,  -34,  // rank 2
     -56,  -40,  -29,  -25,  -25,  -29,  -40,  -56,  // rank 1
};
constexpr int KnightEg[64] = {
     -13,   -8,   -3,    0,    0,   -3,   -8,  -13,  // rank 8
      -6,    1,    5,    7,    7,    5,    1,   -6,  // rank 7
      -1,    5,   10,   12,   12,   10,    5,   -1,  // rank 6
      -2,    3,    8,   12,   12,    8,    3,   -2,  // rank 5
      -4,    1,    6,   10,   10,    6,    1,   -4,  // rank 4
      -8,   -2,    3,    5,    5,    3,   -2,   -8,  // rank 3
     -13,   -6,   -2,    0,    0,   -2,   -6,  -13,  // rank 2
     -20,  -15,  -10,   -7,   -7,  -10,  -15,  -20,  // rank 1
};
// The back rank is exactly 5 below the far rank in every file, here and in QueenMg; the end-game
// tables of both pieces have no such difference.
constexpr int BishopMg[64] = {
       0,   -1,   -4,   -6,   -6,   -4,   -1,    0,  // rank 8
      -1,    5,    0,    0,    0,    0,    5,   -1,  // rank 7
      -4,    0,    9,    8,    8,    9,    0,   -4,  // rank 6
      -6,    0,    8,   17,   17,    8,    0,   -6,  // rank 5
      -6,    0,    8,   17,   17,    8,    0,   -6,  // rank 4
      -4,    0,    9,    8,    8,    9,    0,   -4,  // rank 3
      -1,    5,    0,    0,    0,    0,    5,   -1,  // rank 2
      -5,   -6,   -9,  -11,  -11,   -9,   -6,   -5,  // rank 1
};
constexpr int BishopEg[64] = {
       0,   -1,   -2,   -2,   -2,   -2,   -1,    0,  // rank 8
      -1,    1,    0,    0,    0,    0,    1,   -1,  // rank 7
      -2,    0,    5,    4,    4,    5,    0,   -2,  // rank 6
      -2,    0,    4,    7,    7,    4,    0,   -2,  // rank 5
      -2,    0,    4,    7,    7,    4,    0,   -2,  // rank 4
      -2,    0,    5,    4,    4,    5,    0,   -2,  // rank 3
      -1,    1,    0,    0,    0,    0,    1,   -1,  // rank 2
       0,   -1,   -2,   -2,   -2,   -2,   -1,    0,  // rank 1
};
// Depends on the file alone, whereas RookEg depends on the rank alone.
constexpr int RookMg[64] = {
      -2,    0,    6,   10,   10,    6,    0,   -2,  // rank 8
      -2,    0,    6,   10,   10,    6,    0,   -2,  // rank 7
      -2,    0,    6,   10,   10,    6,    0,   -2,  // rank 6
      -2,    0,    6,   10,   10,    6,    0,   -2,  // rank 5
      -2,    0,    6,   10,   10,    6,    0,   -2,  // rank 4
      -2,    0,    6,   10,   10,    6,    0,   -2,  // rank 3
      -2,    0,    6,   10,   10,    6,    0,   -2,  // rank 2
      -2,    0,    6,   10,   10,    6,    0,   -2,  // rank 1
};
constexpr int RookEg[64] = {
      -2,   -2,   -2,   -2,   -2,   -2,   -2,   -2,  // rank 8
       1,    1,    1,    1,    1,    1,    1,    1,  // rank 7
       1,    1,    1,    1,    1,    1,    1,    1,  // rank 6
       1,    1,    1,    1,    1,    1,    1,    1,  // rank 5
       0,    0,    0,    0,    0,    0,    0,    0,  // rank 4
       0,    0,    0,    0,    0,    0,    0,    0,  // rank 3
       0,    0,    0,    0,    0,    0,    0,    0,  // rank 2
       0,    0,    0,    0,    0,    0,    0,    0,  // rank 1
};
constexpr int QueenMg[64] = {
      -9,   -5,   -2,    0,    0,   -2,   -5,   -9,  // rank 8
      -5,    1,    3,    5,    5,    3,    1,   -5,  // rank 7
      -2,    3,    7,    8,    8,    7,    3,   -2,  // rank 6
       0,    5,    8,   11,   11,    8,    5,    0,  // rank 5
       0,    5,    8,   11,   11,    8,    5,    0,  // rank 4
      -2,    3,    7,    8,    8,    7,    3,   -2,  // rank 3
      -5,    1,    3,    5,    5,    3,    1,   -5,  // rank 2
     -14,  -10,   -7,   -5,   -5,   -7,  -10,  -14,  // rank 1
};
constexpr int QueenEg[64] = {
     -14,   -9,   -7,   -6,   -6,   -7,   -9,  -14,  // rank 8
      -9,   -4,   -2,   -2,   -2,   -2,   -4,   -9,  // rank 7
      -7,   -2,    0,    3,    3,    0,   -2,   -7,  // rank 6
      -6,   -2,    3,    6,    6,    3,   -2,   -6,  // rank 5
      -6,   -2,    3,    6,    6,    3,   -2,   -6,  // rank 4
      -7,   -2,    0,    3,    3,    0,   -2,   -7,  // rank 3
      -9,   -4,   -2,   -2,   -2,   -2,   -4,   -9,  // rank 2
     -14,   -9,   -7,   -6,   -6,   -7,   -9,  -14,  // rank 1
};
// Favours the wings and the home ranks, from 51 on b1 down to -38 on d8. KingEg turns this round,
// with 28 on d5 and -72 in the home corners.
constexpr int KingMg[64] = {
       7,   12,  -18,  -38,  -38,  -18,   12,    7,  // rank 8
      17,   22,   -8,  -28,  -28,   -8,   22,   17,  // rank 7
      27,   32,    0,  -18,  -18,    0,   32,   27,  // rank 6
      32,   37,    7,  -13,  -13,    7,   37,   32,  // rank 5
      37,   42,   12,   -8,   -8,   12,   42,   37,  // rank 4
      40,   45,   15,   -5,   -5,   15,   45,   40,  // rank 3
      43,   48,   18,   -2,   -2,   18,   48,   43,  // rank 2
      46,   51,   21,    1,    1,   21,   51,   46,  // rank 1
};
constexpr int KingEg[64] = {
     -52,  -29,  -13,   -7,   -7,  -13,  -29,  -52,  // rank 8
     -34,   -9,    3,    9,    9,    3,   -9,  -34,  // rank 7
     -23,   -2,   13,   19,   19,   13,   -2,  -23,  // rank 6
     -17,    4,   19,   28,   28,   19,    4,  -17,  // rank 5
     -22,   -2,   14,   23,   23,   14,   -2,  -22,  // rank 4
     -28,   -7,    8,   14,   14,    8,   -7,  -28,  // rank 3
     -39,  -14,   -2,    4,    4,   -2,  -14,  -39,  // rank 2
     -72,  -49,  -33,  -27,  -27,  -33,  -49,  -72,  // rank 1
};
// clang-format on

// Diagram index of a real square (a1 = 0): the diagram lists rank 8 first.
#define AT(v, s) v[(s) ^ 56]
#define ROW(v, r) AT(v, r + 0), AT(v, r + 1), AT(v, r + 2), AT(v, r + 3), \
                  AT(v, r + 4), AT(v, r + 5), AT(v, r + 6), AT(v, r + 7)
// Lists a diagram in real square order as a constant initialiser, so no reordering is left for run
// time. Square 12 (e2) reads element 12 ^ 56 = 52, the fifth entry of the rank 2 row.
#define BOARD(v) ROW(v, 0), ROW(v, 8), ROW(v, 16), ROW(v, 24), ROW(v, 32), ROW(v, 40), ROW(v, 48), ROW(v, 56)

// The square a piece reads the White-side tables at: Black (and no piece) reads them mirrored.
int psqSquare(int piece, int square) { return ColorOf[piece] == WHITE ? square : FlipSquare[square]; }

}  // namespace

uint32_t MtState[624];
int MtIndex = 625;

// Resets the whole state, so a second call restarts the same sequence from its beginning.
void seedRandom() {
    static const uint32_t key[4] = {0x123U, 0x234U, 0x345U, 0x456U};
    seedArray(key, 4);
}

uint32_t drawRandom32() {
    if (MtIndex >= MT_N) {
        // Only the never-seeded mark gets the default seed. An index of 624 means a valid but
        // used-up block, and reseeding there would repeat the sequence.
        if (MtIndex == MT_N + 1) seedSingle(5489U);
        regenerate();
    }
    // The shifts below scramble a copy; the stored word must stay as it is, since regenerate
    // builds on it.
    uint32_t y = MtState[MtIndex++];
    y ^= y >> 11;
    y ^= (y << 7) & 0x9d2c5680U;
    y ^= (y << 15) & 0xefc60000U;
    y ^= y >> 18;
    return y;
}

uint64_t drawRandom64() {
    // Two separate statements fix which draw becomes the high half. Inside one expression the
    // order of the two calls would be unspecified, and keys could differ between builds.
    const uint64_t high = drawRandom32();
    const uint64_t low = drawRandom32();
    return (high << 32) | low;
}

Key PieceSquareKeys[13][65];
Key SideKeys[3];
Key EnPassantKeys[8];
Key CastleKeys[16];
Key ExclusionKey;

// The seventh row and the 65th column are zero, so an index for no piece type or no square reads 0
// without a test.
const int PsqMiddlegame[7][65] = {{BOARD(PawnMg), 0},   {BOARD(KnightMg), 0}, {BOARD(BishopMg), 0},
                                  {BOARD(RookMg), 0},   {BOARD(QueenMg), 0},  {BOARD(KingMg), 0},
                                  {}};
const int PsqEndgame[7][65] = {{BOARD(PawnEg), 0},   {BOARD(KnightEg), 0}, {BOARD(BishopEg), 0},
                               {BOARD(RookEg), 0},   {BOARD(QueenEg), 0},  {BOARD(KingEg), 0},
                               {}};
int PsqTable[33][13][65];
int PsqPacked[13][65];

// Phases 0 and 32 return the pure values. Truncating each part separately matters: middle game 10
// and end game -5 at phase 16 give 5 + -2 = 3, while a single division of the sum would give 2.
int interpolatePhase(int endgame, int middlegame, int phase) {
    return (32 - phase) * middlegame / 32 + phase * endgame / 32;
}

// The value is from the piece's own side, so Black's is mirrored but not negated. A white pawn on
// e4 at phase 8 has 6 and -10: 24 * 6 / 32 = 4 and 8 * -10 / 32 = -2, giving 2.
int computePsqValue(int piece, int square, int phase) {
    const int s = psqSquare(piece, square);
    const int t = PieceTypeOf[piece];
    return interpolatePhase(PsqEndgame[t][s], PsqMiddlegame[t][s], phase);
}

// Draws 872 keys, or 1744 words: 845 for pieces, 2 for the sides, 8, 16 and 1. Adding, dropping or
// moving a draw changes every key after it.
void initHashKeysAndPsq() {
    for (int piece = 0; piece < 13; ++piece)
        for (int square = 0; square < 65; ++square) PieceSquareKeys[piece][square] = drawRandom64();
    SideKeys[WHITE] = drawRandom64();
    SideKeys[BLACK] = drawRandom64();
    // Takes no draw, and XOR with zero leaves a hash unchanged.
    SideKeys[NO_COLOR] = 0;
    for (Key& k : EnPassantKeys) k = drawRandom64();
    for (Key& k : CastleKeys) k = drawRandom64();
    ExclusionKey = drawRandom64();

    // Blends each of the 33 phases in advance, so a lookup needs no division.
    for (int phase = 0; phase <= 32; ++phase)
        for (int piece = 0; piece < 13; ++piece)
            for (int square = 0; square < 65; ++square)
                PsqTable[phase][piece][square] = computePsqValue(piece, square, phase);
    for (int piece = 0; piece < 13; ++piece)
        for (int square = 0; square < 65; ++square) {
            // Both values are packed unblended, which is why this table has no phase index.
            const int s = psqSquare(piece, square);
            const int t = PieceTypeOf[piece];
            PsqPacked[piece][square] = packScore(PsqMiddlegame[t][s], PsqEndgame[t][s]);
        }
}

#undef BOARD
#undef ROW
#undef AT
