// Magic multiplication tables for the sliders and the table-driven bit scan. Masks, block
// starts and the scan table are generated at compile time; the multipliers and shifts are
// fixed data, since the search's node counts depend on the exact index of every entry.
#include "board/magic.h"

namespace {

#define SQ8(f, r) f(r + 0), f(r + 1), f(r + 2), f(r + 3), f(r + 4), f(r + 5), f(r + 6), f(r + 7)
#define SQ64(f) SQ8(f, 0), SQ8(f, 8), SQ8(f, 16), SQ8(f, 24), SQ8(f, 32), SQ8(f, 40), SQ8(f, 48), SQ8(f, 56)

constexpr bool onBoard(int file, int rank) { return file >= 0 && file < 8 && rank >= 0 && rank < 8; }

constexpr int RookDirections[4][2] = {{0, 1}, {0, -1}, {1, 0}, {-1, 0}};
constexpr int BishopDirections[4][2] = {{-1, 1}, {1, 1}, {1, -1}, {-1, -1}};

// Squares reached from s along each direction, each line ending at the first occupied square
// (included) or the edge. With keepLast false the last square of every line is left out, which
// gives the relevant occupancy of a slider.
constexpr Bitboard walk(int s, Bitboard occupied, const int (&dirs)[4][2], bool keepLast) {
    Bitboard result = 0;
    for (const auto& d : dirs) {
        int f = (s & 7) + d[0], r = (s >> 3) + d[1];
        while (onBoard(f, r)) {
            const Bitboard b = Bitboard{1} << (r * 8 + f);
            if (!keepLast && !onBoard(f + d[0], r + d[1])) break;
            result |= b;
            if (occupied & b) break;
            f += d[0];
            r += d[1];
        }
    }
    return result;
}

constexpr Bitboard OuterRing = 0xff818181818181ffULL;

constexpr Bitboard rookMaskOf(int s) { return walk(s, 0, RookDirections, false); }
constexpr Bitboard bishopMaskOf(int s) { return walk(s, 0, BishopDirections, true) & ~OuterRing; }

constexpr int bitCount(Bitboard b) {
    int n = 0;
    for (; b; b &= b - 1) ++n;
    return n;
}

constexpr uint64_t ScanMagic = 0x07EDD5E59A4E28C2ULL;

// The bit number i whose isolated bit hashes to entry j of the scan table.
constexpr int scanEntry(int j) {
    for (int i = 0; i < 64; ++i)
        if (static_cast<int>(((Bitboard{1} << i) * ScanMagic) >> 58) == j) return i;
    return -1;
}

// The blocks of each square lie back to back in this order of squares.
// clang-format off
constexpr int RookBlockOrder[64] = {
    D4, D5, E4, E5, B4, B5, C3, C4, C5, C6, D2, D3, D6, D7, E2, E3,
    E6, E7, F3, F4, F5, F6, G4, G5, A3, A4, A5, A6, B2, B3, B6, B7,
    C1, C2, C7, C8, D1, D8, E1, E8, F1, F2, F7, F8, G2, G3, G6, G7,
    H3, H4, H5, H6, A2, A7, B1, B8, G1, G8, H2, H7, A1, A8, H1, H8};
constexpr int BishopBlockOrder[64] = {
    A3, A4, A5, A6, B3, B4, B5, B6, C1, C2, C3, C4, C5, C6, C7, C8,
    D1, D2, D3, D6, D7, D8, E1, E2, E3, E6, E7, E8, F1, F2, F3, F4,
    F5, F6, F7, F8, G3, G4, G5, G6, H3, H4, H5, H6, A2, A7, B1, B2,
    B7, B8, D4, D5, E4, E5, G1, G2, G7, G8, H2, H7, A1, A8, H1, H8};
// clang-format on

// Each block holds every subset of the square's mask.
constexpr int blockStart(const int (&order)[64], Bitboard (*mask)(int), int s) {
    int start = 0;
    for (int i = 0; order[i] != s; ++i) start += 1 << bitCount(mask(order[i]));
    return start;
}
constexpr int rookBlockStart(int s) { return blockStart(RookBlockOrder, rookMaskOf, s); }
constexpr int bishopBlockStart(int s) { return blockStart(BishopBlockOrder, bishopMaskOf, s); }

constexpr int tableSize(Bitboard (*mask)(int)) {
    int size = 0;
    for (int s = 0; s < 64; ++s) size += 1 << bitCount(mask(s));
    return size;
}
static_assert(tableSize(rookMaskOf) == 102400 && tableSize(bishopMaskOf) == 5248, "attack table sizes");
static_assert(rookBlockStart(A1) == 86016 && rookBlockStart(H8) == 98304, "rook block order");

// The start-up fill scans with the table on every target, as the reference walk does.
int popLowestByTable(Bitboard& b) {
    const int s = BitScanTable[((b & (0 - b)) * ScanMagic) >> 58];
    b &= b - 1;
    return s;
}

void fillBlocks(Bitboard* const* blocks, const Bitboard* masks, const uint64_t* magics, const int* shifts,
                Bitboard (*reference)(int, Bitboard)) {
    for (int s = 0; s < 64; ++s) {
        int squares[12];
        int count = 0;
        for (Bitboard m = masks[s]; m;) squares[count++] = popLowestByTable(m);
        for (uint64_t n = 0; n < (uint64_t{1} << count); ++n) {
            const Bitboard occupancy = makeOccupancy(squares, count, n);
            blocks[s][(occupancy * magics[s]) >> shifts[s]] = reference(s, occupancy);
        }
    }
}

#define ROOK_BLOCK(s) (RookAttacks + rookBlockStart(s))
#define BISHOP_BLOCK(s) (BishopAttacks + bishopBlockStart(s))

}  // namespace

constexpr Bitboard RookMask[64] = {SQ64(rookMaskOf)};
constexpr Bitboard BishopMask[64] = {SQ64(bishopMaskOf)};

// clang-format off
// a8, b8, c8 and h8 take one index bit fewer than their masks have squares; their multipliers
// send every pair of occupancies that share an index to the same attack set.
constexpr int RookShift[64] = {
    52, 53, 53, 53, 53, 53, 53, 52,  // rank 1
    53, 54, 54, 54, 54, 54, 54, 53,  // rank 2
    53, 54, 54, 54, 54, 54, 54, 53,  // rank 3
    53, 54, 54, 54, 54, 54, 54, 53,  // rank 4
    53, 54, 54, 54, 54, 54, 54, 53,  // rank 5
    53, 54, 54, 54, 54, 54, 54, 53,  // rank 6
    53, 54, 54, 54, 54, 54, 54, 53,  // rank 7
    53, 54, 54, 53, 53, 53, 53, 53,  // rank 8
};

constexpr int BishopShift[64] = {
    58, 59, 59, 59, 59, 59, 59, 58,  // rank 1
    59, 59, 59, 59, 59, 59, 59, 59,  // rank 2
    59, 59, 57, 57, 57, 57, 59, 59,  // rank 3
    59, 59, 57, 55, 55, 57, 59, 59,  // rank 4
    59, 59, 57, 55, 55, 57, 59, 59,  // rank 5
    59, 59, 57, 57, 57, 57, 59, 59,  // rank 6
    59, 59, 59, 59, 59, 59, 59, 59,  // rank 7
    58, 59, 59, 59, 59, 59, 59, 58,  // rank 8
};

constexpr uint64_t RookMagic[64] = {
    0x0080001020400080ULL, 0x0040001000200040ULL, 0x0080081000200080ULL, 0x0080040800100080ULL,  // rank 1, a-d
    0x0080020400080080ULL, 0x0080010200040080ULL, 0x0080008001000200ULL, 0x0080002040800100ULL,  // e-h
    0x0000800020400080ULL, 0x0000400020005000ULL, 0x0000801000200080ULL, 0x0000800800100080ULL,  // rank 2, a-d
    0x0000800400080080ULL, 0x0000800200040080ULL, 0x0000800100020080ULL, 0x0000800040800100ULL,  // e-h
    0x0000208000400080ULL, 0x0000404000201000ULL, 0x0000808010002000ULL, 0x0000808008001000ULL,  // rank 3, a-d
    0x0000808004000800ULL, 0x0000808002000400ULL, 0x0000010100020004ULL, 0x0000020000408104ULL,  // e-h
    0x0000208080004000ULL, 0x0000200040005000ULL, 0x0000100080200080ULL, 0x0000080080100080ULL,  // rank 4, a-d
    0x0000040080080080ULL, 0x0000020080040080ULL, 0x0000010080800200ULL, 0x0000800080004100ULL,  // e-h
    0x0000204000800080ULL, 0x0000200040401000ULL, 0x0000100080802000ULL, 0x0000080080801000ULL,  // rank 5, a-d
    0x0000040080800800ULL, 0x0000020080800400ULL, 0x0000020001010004ULL, 0x0000800040800100ULL,  // e-h
    0x0000204000808000ULL, 0x0000200040008080ULL, 0x0000100020008080ULL, 0x0000080010008080ULL,  // rank 6, a-d
    0x0000040008008080ULL, 0x0000020004008080ULL, 0x0000010002008080ULL, 0x0000004081020004ULL,  // e-h
    0x0000204000800080ULL, 0x0000200040008080ULL, 0x0000100020008080ULL, 0x0000080010008080ULL,  // rank 7, a-d
    0x0000040008008080ULL, 0x0000020004008080ULL, 0x0000800100020080ULL, 0x0000800041000080ULL,  // e-h
    0x00fffcddfced714aULL, 0x007ffcddfced714aULL, 0x003fffcdffd88096ULL, 0x0000040810002101ULL,  // rank 8, a-d
    0x0001000204080011ULL, 0x0001000204000801ULL, 0x0001000082000401ULL, 0x0001fffaabfad1a2ULL,  // e-h
};

constexpr uint64_t BishopMagic[64] = {
    0x0002020202020200ULL, 0x0002020202020000ULL, 0x0004010202000000ULL, 0x0004040080000000ULL,  // rank 1, a-d
    0x0001104000000000ULL, 0x0000821040000000ULL, 0x0000410410400000ULL, 0x0000104104104000ULL,  // e-h
    0x0000040404040400ULL, 0x0000020202020200ULL, 0x0000040102020000ULL, 0x0000040400800000ULL,  // rank 2, a-d
    0x0000011040000000ULL, 0x0000008210400000ULL, 0x0000004104104000ULL, 0x0000002082082000ULL,  // e-h
    0x0004000808080800ULL, 0x0002000404040400ULL, 0x0001000202020200ULL, 0x0000800802004000ULL,  // rank 3, a-d
    0x0000800400a00000ULL, 0x0000200100884000ULL, 0x0000400082082000ULL, 0x0000200041041000ULL,  // e-h
    0x0002080010101000ULL, 0x0001040008080800ULL, 0x0000208004010400ULL, 0x0000404004010200ULL,  // rank 4, a-d
    0x0000840000802000ULL, 0x0000404002011000ULL, 0x0000808001041000ULL, 0x0000404000820800ULL,  // e-h
    0x0001041000202000ULL, 0x0000820800101000ULL, 0x0000104400080800ULL, 0x0000020080080080ULL,  // rank 5, a-d
    0x0000404040040100ULL, 0x0000808100020100ULL, 0x0001010100020800ULL, 0x0000808080010400ULL,  // e-h
    0x0000820820004000ULL, 0x0000410410002000ULL, 0x0000082088001000ULL, 0x0000002011000800ULL,  // rank 6, a-d
    0x0000080100400400ULL, 0x0001010101000200ULL, 0x0002020202000400ULL, 0x0001010101000200ULL,  // e-h
    0x0000410410400000ULL, 0x0000208208200000ULL, 0x0000002084100000ULL, 0x0000000020880000ULL,  // rank 7, a-d
    0x0000001002020000ULL, 0x0000040408020000ULL, 0x0004040404040000ULL, 0x0002020202020000ULL,  // e-h
    0x0000104104104000ULL, 0x0000002082082000ULL, 0x0000000020841000ULL, 0x0000000000208800ULL,  // rank 8, a-d
    0x0000000010020200ULL, 0x0000000404080200ULL, 0x0000040404040400ULL, 0x0002020202020200ULL,  // e-h
};
// clang-format on

const int BitScanTable[64] = {SQ64(scanEntry)};

Bitboard BishopAttacks[5248];
Bitboard RookAttacks[102400];
Bitboard* const BishopAttackPtr[64] = {SQ64(BISHOP_BLOCK)};
Bitboard* const RookAttackPtr[64] = {SQ64(ROOK_BLOCK)};

#define BISHOP_LOOKUP(s) SliderLookup{BishopMask[s], BishopMagic[s], BISHOP_BLOCK(s), BishopShift[s]}
#define ROOK_LOOKUP(s) SliderLookup{RookMask[s], RookMagic[s], ROOK_BLOCK(s), RookShift[s]}
const SliderLookup BishopLookup[64] = {SQ64(BISHOP_LOOKUP)};
const SliderLookup RookLookup[64] = {SQ64(ROOK_LOOKUP)};
#undef ROOK_LOOKUP
#undef BISHOP_LOOKUP

Bitboard walkBishopAttacks(int s, Bitboard occupied) { return walk(s, occupied, BishopDirections, true); }
Bitboard walkRookAttacks(int s, Bitboard occupied) { return walk(s, occupied, RookDirections, true); }

Bitboard makeOccupancy(const int* squares, int count, uint64_t n) {
    Bitboard occupancy = 0;
    for (int i = 0; i < count; ++i)
        if ((n >> i) & 1) occupancy |= Bitboard{1} << squares[i];
    return occupancy;
}

void initMagicAttacks() {
    fillBlocks(BishopAttackPtr, BishopMask, BishopMagic, BishopShift, walkBishopAttacks);
    fillBlocks(RookAttackPtr, RookMask, RookMagic, RookShift, walkRookAttacks);
}

#undef BISHOP_BLOCK
#undef ROOK_BLOCK
#undef SQ64
#undef SQ8
