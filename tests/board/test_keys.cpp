/*
 * Checks the random generator, the hash keys drawn from it, and the piece-square tables. The
 * generator is pinned first, against fixed outputs and the standard library's engine; the key test
 * then replays the seeded sequence and compares the stored keys with their places in it. The
 * generator's state is global, so tests that draw from it must seed it first and leave it seeded
 * afterwards. The table tests draw nothing and only read values, checking blending between game
 * phases, packing, colour mirroring and the zero entries.
 */
#include <gtest/gtest.h>

#include <random>
#include <set>
#include <vector>

#include "board/keys.h"
#include "board/tables.h"

namespace {

// The generator is global; each test that draws leaves it re-seeded for the next.
class RandomGenerator : public ::testing::Test {
protected:
    // Runs even after a fatal assertion, so a failed test cannot leave the generator in a changed
    // state.
    void TearDown() override { seedRandom(); }
};

TEST_F(RandomGenerator, SeededOutputsMatchReference) {
    seedRandom();
    const uint32_t expected[] = {1067595299U, 955945823U, 477289528U, 4107218783U, 4228976476U};
    for (uint32_t e : expected) EXPECT_EQ(drawRandom32(), e);
}

TEST_F(RandomGenerator, UnseededFirstDrawSeedsWith5489) {
    // An index of 625, one past the 624-word state, marks the generator as never seeded, so the
    // next draw has to seed it by itself.
    MtIndex = 625;
    EXPECT_EQ(drawRandom32(), 3499211612U);
    EXPECT_EQ(drawRandom32(), 581869302U);
}

TEST_F(RandomGenerator, UnseededRunMatchesStandardEngineAcrossRefills) {
    // The library's mt19937 starts from the same single seed; several 624-word refills follow.
    MtIndex = 625;
    std::mt19937 reference;
    // With 624 words per block, 2000 draws cross into new blocks at draws 625, 1249 and 1873. The
    // first mismatch stops the loop.
    for (int i = 0; i < 2000; ++i) ASSERT_EQ(drawRandom32(), reference()) << i;
}

TEST_F(RandomGenerator, Draw64PutsFirstDrawHigh) {
    seedRandom();
    EXPECT_EQ(drawRandom64(), (uint64_t{1067595299U} << 32) | 955945823U);
}

// The 872 draws split into 13 pieces by 65 squares (0 to 844, NO_SQUARE included), 2 sides, 8 en
// passant files, 16 castling states and the exclusion key. Adding or reordering a draw shifts
// every key after it.
TEST(HashKeys, DrawnInFixedOrder) {
    // Redraw the whole sequence and check where each family of keys sits in it.
    seedRandom();
    std::vector<uint64_t> draws(872);
    for (uint64_t& d : draws) d = drawRandom64();
    seedRandom();
    EXPECT_EQ(PieceSquareKeys[WHITE_PAWN][A1], draws[0]);
    EXPECT_EQ(PieceSquareKeys[WHITE_PAWN][NO_SQUARE], draws[64]);
    EXPECT_EQ(PieceSquareKeys[WHITE_KNIGHT][A1], draws[65]);
    EXPECT_EQ(PieceSquareKeys[NO_PIECE][NO_SQUARE], draws[844]);
    EXPECT_EQ(SideKeys[WHITE], draws[845]);
    EXPECT_EQ(SideKeys[BLACK], draws[846]);
    // No draw is spent on this entry: the en passant keys start right after BLACK's. Being zero,
    // it leaves a key unchanged when XORed in.
    EXPECT_EQ(SideKeys[NO_COLOR], 0u);
    EXPECT_EQ(EnPassantKeys[0], draws[847]);
    EXPECT_EQ(EnPassantKeys[7], draws[854]);
    EXPECT_EQ(CastleKeys[0], draws[855]);
    EXPECT_EQ(CastleKeys[15], draws[870]);
    EXPECT_EQ(ExclusionKey, draws[871]);
    EXPECT_EQ(std::set<uint64_t>(draws.begin(), draws.end()).size(), draws.size());
}

// The expected values come from dividing each weighted part by 32 separately. For (-5, -21, 31),
// -155/32 gives -4 and -21/32 gives 0, so -4; dividing the sum, -176, once would give -5.
TEST(PieceSquareTables, InterpolationTruncatesTowardZero) {
    struct Case { int endgame, middlegame, phase, value; };
    const Case cases[] = {{-5, -21, 1, -20}, {-5, -21, 31, -4}, {-20, -56, 16, -38},
                          {7, 9, 0, 9}, {7, 9, 32, 7}, {3, -3, 16, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(interpolatePhase(c.endgame, c.middlegame, c.phase), c.value)
            << c.endgame << " " << c.middlegame << " " << c.phase;
}

TEST(PieceSquareTables, TellingValues) {
    EXPECT_EQ(computePsqValue(WHITE_KNIGHT, A1, 16), -38);
    EXPECT_EQ(computePsqValue(WHITE_KING, A1, 20), -28);
    EXPECT_EQ(PsqTable[16][WHITE_KNIGHT][A1], -38);
    EXPECT_EQ(PsqMiddlegame[PAWN][A2], -21);
    EXPECT_EQ(PsqEndgame[PAWN][A2], -5);
    EXPECT_EQ(PsqMiddlegame[KNIGHT][A8], -118);
    EXPECT_EQ(PsqEndgame[KING][A1], -72);
    EXPECT_EQ(PsqMiddlegame[KING][B1], 51);
    // The negative endgame half borrows from the upper one: -21 * 65536 - 5 is -1376261, whose
    // upper 16 bits alone read as -22. packedMg has to undo that borrow to return -21.
    EXPECT_EQ(PsqPacked[WHITE_PAWN][A2], -21 * 65536 - 5);
    EXPECT_EQ(packedMg(PsqPacked[WHITE_PAWN][A2]), -21);
    EXPECT_EQ(packedEg(PsqPacked[WHITE_PAWN][A2]), -5);
}

// Phase 0 is pure middlegame and phase 32 pure endgame, so the two ends must equal the source
// tables exactly.
TEST(PieceSquareTables, BlackReadsMirroredAndNoneIsZero) {
    for (int t = PAWN; t <= KING; ++t) {
        const int white = PieceOf[WHITE][t], black = PieceOf[BLACK][t];
        for (int s = 0; s < 64; ++s) {
            EXPECT_EQ(PsqTable[0][white][s], PsqMiddlegame[t][s]);
            EXPECT_EQ(PsqTable[32][white][s], PsqEndgame[t][s]);
            for (int phase : {0, 7, 32})
                EXPECT_EQ(PsqTable[phase][black][FlipSquare[s]], PsqTable[phase][white][s]);
            EXPECT_EQ(PsqPacked[black][FlipSquare[s]], PsqPacked[white][s]);
        }
    }
    // Named squares check the mirroring without going through FlipSquare.
    EXPECT_EQ(PsqTable[5][BLACK_KING][E8], PsqTable[5][WHITE_KING][E1]);
    EXPECT_EQ(PsqTable[9][BLACK_PAWN][E7], PsqTable[9][WHITE_PAWN][E2]);
    for (int phase = 0; phase <= 32; ++phase)
        for (int s = 0; s <= NO_SQUARE; ++s) EXPECT_EQ(PsqTable[phase][NO_PIECE][s], 0);
    // The bounds include NO_PIECE and NO_SQUARE themselves, so a lookup for an absent piece or
    // square stays inside the tables and adds nothing to a score.
    for (int p = 0; p <= NO_PIECE; ++p) {
        EXPECT_EQ(PsqPacked[p][NO_SQUARE], 0);
        EXPECT_EQ(PsqTable[11][p][NO_SQUARE], 0);
    }
    for (int s = 0; s <= NO_SQUARE; ++s) EXPECT_EQ(PsqPacked[NO_PIECE][s], 0);
    for (int s = 0; s <= NO_SQUARE; ++s) {
        EXPECT_EQ(PsqMiddlegame[NO_PIECE_TYPE][s], 0);
        EXPECT_EQ(PsqEndgame[NO_PIECE_TYPE][s], 0);
    }
}

TEST(PieceSquareTables, TablesAreLeftRightSymmetric) {
    // Every diagram is symmetric between the a- and h-side, so a transcription slip shows here.
    for (int t = PAWN; t <= KING; ++t)
        for (int s = 0; s < 64; ++s) {
            // s ^ 7 reverses the file and keeps the rank, pairing 0 with 7 and 3 with 4.
            EXPECT_EQ(PsqMiddlegame[t][s], PsqMiddlegame[t][s ^ 7]) << t << " " << s;
            EXPECT_EQ(PsqEndgame[t][s], PsqEndgame[t][s ^ 7]) << t << " " << s;
        }
}

}  // namespace
