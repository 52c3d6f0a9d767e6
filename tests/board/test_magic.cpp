/*
 * Checks the multiply-and-shift attack lookups for rooks and bishops from three sides: against the
 * walk functions over the subsets of each mask, against attack sets written out by hand, and
 * through the layout of the shift, pointer and attack tables. In the exhaustive check a mask
 * becomes a square list through members, a subset number becomes an occupancy through
 * makeOccupancy, and that occupancy goes to both the lookup and the walk. The layout tests show
 * that the blocks of two squares never share an entry, which a comparison of answers would not
 * explain when it fails. The last tests cover the bit scan, the bit count and makeOccupancy, on
 * which the rest depend.
 */
#include <gtest/gtest.h>

#include <vector>

#include "board/magic.h"
#include "board/tables.h"

namespace {

// Squares must lie in 0..63, since a shift by 64 or more is undefined. A repeated square does no
// harm because the bits are joined with OR.
Bitboard squares(std::initializer_list<int> list) {
    Bitboard b = 0;
    for (int s : list) b |= Bitboard{1} << s;
    return b;
}

// The list runs upward, so bit i of a subset number stands for the i-th lowest square of the mask.
std::vector<int> members(Bitboard b) {
    std::vector<int> list;
    for (int s = 0; s < 64; ++s)
        if ((b >> s) & 1) list.push_back(s);
    return list;
}

// Every occupancy of every square's mask: 2^m subsets for a mask of m squares, 107648 in all,
// which stays well under a second even under the sanitizers.
void expectLookupMatchesWalk(const Bitboard* masks, Bitboard (*lookup)(int, Bitboard),
                             Bitboard (*walk)(int, Bitboard), const char* what) {
    for (int s = 0; s < 64; ++s) {
        const std::vector<int> q = members(masks[s]);
        // The one is 64 bits wide before the shift. A corner rook mask of 12 squares gives 4096
        // subsets, numbered 0 (empty) to 4095 (the full mask).
        const uint64_t subsets = uint64_t{1} << q.size();
        for (uint64_t n = 0; n < subsets; ++n) {
            const Bitboard occupancy = makeOccupancy(q.data(), static_cast<int>(q.size()), n);
            // ASSERT leaves this helper at the first mismatch, so a broken table reports one
            // square and subset instead of thousands.
            ASSERT_EQ(lookup(s, occupancy), walk(s, occupancy)) << what << " square " << s << " subset " << n;
            // Squares outside the mask never change the answer.
            ASSERT_EQ(lookup(s, occupancy | ~masks[s]), walk(s, occupancy)) << what << " square " << s;
        }
    }
}

TEST(MagicAttacks, RookLookupEqualsWalkForEveryOccupancy) {
    expectLookupMatchesWalk(RookMask, rookAttacks, walkRookAttacks, "rook");
}

TEST(MagicAttacks, BishopLookupEqualsWalkForEveryOccupancy) {
    expectLookupMatchesWalk(BishopMask, bishopAttacks, walkBishopAttacks, "bishop");
}

TEST(MagicAttacks, SharedIndexSquaresUseHalfTheirBlock) {
    // a8, b8, c8 and h8 address only the first half of their block, with occupancies sharing
    // indexes; the exhaustive tests above prove those shared entries exact.
    for (int s : {A8, B8, C8, H8}) {
        const std::vector<int> q = members(RookMask[s]);
        // For a8 the mask has 12 squares, so there are 4096 subsets and half is 2048; for b8, with
        // 11 squares, half is 1024.
        const uint64_t half = uint64_t{1} << (q.size() - 1);
        for (uint64_t n = 0; n < (uint64_t{1} << q.size()); ++n) {
            const Bitboard occupancy = makeOccupancy(q.data(), static_cast<int>(q.size()), n);
            // This is the index computation itself: the product wraps modulo 2^64 and the shift
            // keeps its top bits. With a8's shift of 53, 11 bits remain, so the index stays below
            // 2048.
            ASSERT_LT((occupancy * RookMagic[s]) >> RookShift[s], half) << s << " " << n;
        }
    }
}

// An attack set includes the first occupied square on each ray, whatever its colour, and nothing
// behind it. With A4 and C1 occupied, a rook on A1 reaches A2, A3, A4, B1 and C1. The case with H1
// occupied gives the same answer as an empty board, which is why masks can leave out the last
// square of a ray.
TEST(MagicAttacks, TellingCases) {
    const Bitboard all = ~Bitboard{0};
    struct Case { bool rook; int square; Bitboard occupied, attacks; };
    const Case cases[] = {
        {true, A1, 0, (FileWithoutSquare[A1]) | RankWithoutSquare[A1]},
        {true, A1, all, squares({A2, B1})},
        {true, E4, 0, FileWithoutSquare[E4] | RankWithoutSquare[E4]},
        {true, A1, squares({A4, C1}), squares({A2, A3, A4, B1, C1})},
        {true, A1, squares({H1}), FileWithoutSquare[A1] | RankWithoutSquare[A1]},
        {false, D4, 0, squares({A1, B2, C3, E5, F6, G7, H8, A7, B6, C5, E3, F2, G1})},
        {false, D4, all, squares({C3, E3, C5, E5})},
        {false, H8, squares({E5}), squares({G7, F6, E5})},
    };
    for (const Case& c : cases) {
        const Bitboard got = c.rook ? rookAttacks(c.square, c.occupied) : bishopAttacks(c.square, c.occupied);
        EXPECT_EQ(got, c.attacks) << (c.rook ? "rook " : "bishop ") << c.square;
    }
    // Read by bytes, one per rank: 7e is b1 to g1, and the six bytes of 01 above it are a2 to a7.
    // The far ends h1 and a8 are left out, which makes 12 squares.
    EXPECT_EQ(RookMask[A1], 0x101010101017eULL);
    EXPECT_EQ(RookMask[E4], 0x1010106e101000ULL);
    EXPECT_EQ(BishopMask[A1], 0x40201008040200ULL);
    EXPECT_EQ(BishopMask[D4], 0x40221400142200ULL);
    EXPECT_EQ(queenAttacks(D4, all), squares({C3, D3, E3, C4, E4, C5, D5, E5}));
}

TEST(MagicAttacks, ShiftsFollowMaskSizes) {
    for (int s = 0; s < 64; ++s) {
        // The index needs one bit for each mask square, so a mask of 9 squares shifts by 55. The
        // shared rook squares shift by one more and so use one bit less.
        EXPECT_EQ(BishopShift[s], 64 - popCount(BishopMask[s])) << s;
        const bool shared = s == A8 || s == B8 || s == C8 || s == H8;
        EXPECT_EQ(RookShift[s], 64 - popCount(RookMask[s]) + (shared ? 1 : 0)) << s;
        const int rookSquares = popCount(RookMask[s]);
        // A corner sees 6 squares along each line. Another edge square has 6 on one line and 5 on
        // the other, as b1 has b2 to b7 and c1 to g1. An inner square has 5 and 5.
        EXPECT_EQ(rookSquares, (s == A1 || s == H1 || s == A8 || s == H8) ? 12
                               : (RankOf[s] == 0 || RankOf[s] == 7 || FileOf[s] == 0 || FileOf[s] == 7) ? 11
                                                                                                     : 10);
    }
}

TEST(MagicAttacks, BlocksAreDisjointAndInsideTheTables) {
    // Blocks are not laid out in square order: D4 comes first. H8's block of 4096 entries ends at
    // 98304 + 4096 = 102400, the end of the rook table.
    EXPECT_EQ(RookAttackPtr[A1] - RookAttacks, 86016);
    EXPECT_EQ(RookAttackPtr[H8] - RookAttacks, 98304);
    EXPECT_EQ(RookAttackPtr[D4], RookAttacks);
    EXPECT_EQ(BishopAttackPtr[A3], BishopAttacks);
    // The owner arrays mark which square has claimed an entry, with -1 for a free one, so an
    // overlap shows up as a second claim.
    std::vector<int> rookOwner(102400, -1), bishopOwner(5248, -1);
    for (int s = 0; s < 64; ++s) {
        const long rookStart = RookAttackPtr[s] - RookAttacks;
        const long bishopStart = BishopAttackPtr[s] - BishopAttacks;
        // The size comes from the mask, not from the shift, so the shared squares are checked with
        // their full block although their indexes reach half of it.
        const long rookSize = 1L << popCount(RookMask[s]);
        const long bishopSize = 1L << popCount(BishopMask[s]);
        // The end of each block is checked before the loops below write to the owner arrays, which
        // are no longer than the tables.
        ASSERT_LE(rookStart + rookSize, 102400);
        ASSERT_LE(bishopStart + bishopSize, 5248);
        for (long i = rookStart; i < rookStart + rookSize; ++i) {
            ASSERT_EQ(rookOwner[i], -1);
            rookOwner[i] = s;
        }
        for (long i = bishopStart; i < bishopStart + bishopSize; ++i) {
            ASSERT_EQ(bishopOwner[i], -1);
            bishopOwner[i] = s;
        }
    }
}

TEST(BitPrimitives, ScanAndCount) {
    const int head[] = {63, 0, 58, 1, 59, 47, 53, 2};
    const int tail[] = {23, 7, 6, 5};
    for (int i = 0; i < 8; ++i) EXPECT_EQ(BitScanTable[i], head[i]);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(BitScanTable[60 + i], tail[i]);

    EXPECT_EQ(lowestSquare(0), NO_SQUARE);
    EXPECT_EQ(lowestSquare(Bitboard{1} << 63), 63);
    for (int s = 0; s < 64; ++s) {
        const Bitboard b = (~Bitboard{0}) << s;
        EXPECT_EQ(lowestSquare(b), s);
        // b & (0 - b) keeps the lowest set bit, so the product is the constant shifted left by s
        // and its top six bits pick the entry. For s = 0 they give index 1, where the table holds
        // 0; for s = 1 they give index 3, which holds 1.
        EXPECT_EQ(BitScanTable[((b & (0 - b)) * 0x07EDD5E59A4E28C2ULL) >> 58], s);
    }

    // These checks depend on their order, since each pop clears a bit of b. A pop from an empty
    // set returns NO_SQUARE and leaves b at zero.
    Bitboard b = squares({C1, E4});
    EXPECT_EQ(popLowestSquare(b), C1);
    EXPECT_EQ(b, squares({E4}));
    EXPECT_EQ(popLowestSquare(b), E4);
    EXPECT_EQ(b, 0u);
    EXPECT_EQ(popLowestSquare(b), NO_SQUARE);
    EXPECT_EQ(b, 0u);

    EXPECT_EQ(popCount(0), 0);
    EXPECT_EQ(popCount(~Bitboard{0}), 64);
    // Bits 63, 32 and 0 are set, so a count that dropped either 32-bit half would fail.
    EXPECT_EQ(popCount(0x8000000100000001ULL), 3);
}

TEST(BitPrimitives, MakeOccupancyPicksSquaresByBit) {
    const int q[] = {B2, D4, H7};
    EXPECT_EQ(makeOccupancy(q, 3, 0), 0u);
    // 5 is binary 101, which picks entries 0 and 2 of the list, B2 and H7, and skips D4.
    EXPECT_EQ(makeOccupancy(q, 3, 5), squares({B2, H7}));
    EXPECT_EQ(makeOccupancy(q, 3, 7), squares({B2, D4, H7}));
}

}  // namespace
