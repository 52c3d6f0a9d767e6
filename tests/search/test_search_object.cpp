// The search object: start values, killer updates, history saturation, clearing and the
// reduction tables.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "board/position.h"
#include "search/search.h"

namespace {

// Each field gets its own non-fatal check, so one run shows every field that differs. Score and
// class are included because a killer update keeps the first and rewrites the second.
void expectMove(const Move& actual, const Move& expected, const char* what) {
    EXPECT_EQ(actual.from, expected.from) << what;
    EXPECT_EQ(actual.to, expected.to) << what;
    EXPECT_EQ(actual.promotion, expected.promotion) << what;
    EXPECT_EQ(actual.score, expected.score) << what;
    EXPECT_EQ(actual.moveClass, expected.moveClass) << what;
}

// White: Ke1, Nb1, pawn e5 (Black just played d7-d5), pawn b7 about to promote, pawn on g2;
// Black: Ke8, knight on f3 (a capture target).
const char* const KillerFen = "4k3/1P6/8/3pP3/8/5n2/6P1/1N2K3 w - d6 0 1";

// Starts each test with two known killers at one ply. Ply 7 lies inside the table, so the rows on
// both sides can be checked for stray writes.
class KillerUpdate : public ::testing::Test {
protected:
    std::unique_ptr<Search> search = std::make_unique<Search>();
    Position pos;
    static constexpr int Ply = 7;

    void SetUp() override {
        pos.setFromFen(KillerFen);
        // The scores 40 and 30 identify the two entries after an update has moved them and
        // relabelled their classes.
        search->killers[Ply][0] = Move{B1, C3, NO_PIECE, 40, MC_KILLER_1};
        search->killers[Ply][1] = Move{G2, G3, NO_PIECE, 30, MC_KILLER_2};
    }
};

}  // namespace

TEST(SearchObject, StartsWithItsDocumentedValues) {
    auto search = std::make_unique<Search>();
    EXPECT_EQ(search->maxDepth, 80);
    EXPECT_TRUE(search->printOutput);
    EXPECT_EQ(search->allocatedMs.load(), 0);
    EXPECT_FALSE(search->depthLimited.load());
    EXPECT_FALSE(search->noTimeLimit.load());
    // 4095 has its twelve low bits set, the mask for a clock check every 4096 nodes.
    EXPECT_EQ(search->timeCheckMask, 4095u);
    EXPECT_EQ(search->nodes, 0u);
    EXPECT_EQ(search->rootMoves.count, 0u);
    // The bound is inclusive: the killer table has a row for MAX_PLY itself.
    for (int ply = 0; ply <= MAX_PLY; ++ply) {
        for (int slot = 0; slot < 2; ++slot) expectMove(search->killers[ply][slot], NoMove, "killer");
    }
    expectMove(search->noneMove, NoMove, "none move");
    EXPECT_FALSE(search->rootContext.moveMade);
    EXPECT_FALSE(search->rootContext.excluded);
    expectMove(search->rootContext.move, NoMove, "root context");
    EXPECT_EQ(search->history[WHITE_KNIGHT][C3], 0);
}

// The killers are not reset between cases, since no case may change them. The en-passant target d6
// is empty, so looking at the target square alone would not reveal that capture. The two moves
// lacking a square carry MC_QUIET, so their class alone does not rule them out.
TEST_F(KillerUpdate, NonQuietMovesNeverBecomeKillers) {
    const struct {
        const char* what;
        Move move;
    } cases[] = {
        {"capture", {G2, F3, NO_PIECE, 0, MC_GOOD_CAPTURE}},
        {"en-passant capture", {E5, D6, NO_PIECE, 0, MC_GOOD_CAPTURE}},
        {"promotion", {B7, B8, WHITE_QUEEN, 0, MC_PROMOTION}},
        {"under-promotion", {B7, B8, WHITE_KNIGHT, 0, MC_PROMOTION}},
        {"no from square", {NO_SQUARE, E2, NO_PIECE, 0, MC_QUIET}},
        {"no to square", {E1, NO_SQUARE, NO_PIECE, 0, MC_QUIET}},
        {"no move", NoMove},
    };
    for (const auto& c : cases) {
        search->updateKillers(pos, c.move, Ply);
        expectMove(search->killers[Ply][0], Move{B1, C3, NO_PIECE, 40, MC_KILLER_1}, c.what);
        expectMove(search->killers[Ply][1], Move{G2, G3, NO_PIECE, 30, MC_KILLER_2}, c.what);
    }
}

// The en-passant square is d6, but e5e6 stays on its file and captures nothing. It enters slot 0
// with its score of 3 and a new class, b1c3 moves down to slot 1, and g2g3 drops out.
TEST_F(KillerUpdate, StraightPawnPushWithEnPassantSquareStillCounts) {
    search->updateKillers(pos, Move{E5, E6, NO_PIECE, 3, MC_QUIET}, Ply);
    expectMove(search->killers[Ply][0], Move{E5, E6, NO_PIECE, 3, MC_KILLER_1}, "entry 0");
    expectMove(search->killers[Ply][1], Move{B1, C3, NO_PIECE, 40, MC_KILLER_2}, "entry 1");
}

// The move is recognised by its squares, not its score: the stored 40 stays although the same move
// comes in with 99. Pushing it down instead would fill both slots with one move.
TEST_F(KillerUpdate, FirstKillerAgainChangesNothing) {
    search->updateKillers(pos, Move{B1, C3, NO_PIECE, 99, MC_QUIET}, Ply);
    expectMove(search->killers[Ply][0], Move{B1, C3, NO_PIECE, 40, MC_KILLER_1}, "entry 0");
    expectMove(search->killers[Ply][1], Move{G2, G3, NO_PIECE, 30, MC_KILLER_2}, "entry 1");
}

TEST_F(KillerUpdate, NewQuietMovePushesTheFirstKillerDown) {
    search->updateKillers(pos, Move{E1, D2, NO_PIECE, 12, MC_QUIET}, Ply);
    expectMove(search->killers[Ply][0], Move{E1, D2, NO_PIECE, 12, MC_KILLER_1}, "entry 0");
    expectMove(search->killers[Ply][1], Move{B1, C3, NO_PIECE, 40, MC_KILLER_2}, "entry 1");
    expectMove(search->killers[Ply + 1][0], NoMove, "next ply untouched");
    expectMove(search->killers[Ply - 1][0], NoMove, "previous ply untouched");
}

// The argument is the very entry the update overwrites. The move has to be taken out before b1c3
// is written into slot 1, or both slots would end up holding b1c3.
TEST_F(KillerUpdate, SecondKillerHandedInByReferenceSwapsTheEntries) {
    search->updateKillers(pos, search->killers[Ply][1], Ply);
    expectMove(search->killers[Ply][0], Move{G2, G3, NO_PIECE, 30, MC_KILLER_1}, "entry 0");
    expectMove(search->killers[Ply][1], Move{B1, C3, NO_PIECE, 40, MC_KILLER_2}, "entry 1");
}

// MAX_PLY is the last valid row, while MAX_PLY + 1 and -1 must be dropped without a write. The
// check on ply 0 would notice a negative ply being clamped to the first row.
TEST_F(KillerUpdate, PliesOutsideTheTableAreIgnored) {
    search->updateKillers(pos, Move{E1, D2, NO_PIECE, 0, MC_QUIET}, MAX_PLY + 1);
    search->updateKillers(pos, Move{E1, D2, NO_PIECE, 0, MC_QUIET}, -1);
    search->updateKillers(pos, Move{E1, D2, NO_PIECE, 0, MC_QUIET}, MAX_PLY);
    expectMove(search->killers[MAX_PLY][0], Move{E1, D2, NO_PIECE, 0, MC_KILLER_1}, "last ply");
    expectMove(search->killers[0][0], NoMove, "ply 0");
}

TEST_F(KillerUpdate, HistoryGrowsByDepthSquaredAndSaturates) {
    const Move knight{B1, C3, NO_PIECE, 0, MC_QUIET};
    // Depths 3 and 4 add 9 and 16, which gives the 25 expected below.
    search->addHistory(pos, knight, 3);
    search->addHistory(pos, knight, 4);
    EXPECT_EQ(search->history[WHITE_KNIGHT][C3], 25);

    // From 10 below the limit, depth 3 adds 9 and stops one short. Depth 2 would then add 4 and
    // overshoot by 3, so the value is held at exactly HISTORY_LIMIT.
    search->history[WHITE_KNIGHT][C3] = HISTORY_LIMIT - 10;
    search->addHistory(pos, knight, 3);
    EXPECT_EQ(search->history[WHITE_KNIGHT][C3], HISTORY_LIMIT - 1);
    search->addHistory(pos, knight, 2);
    EXPECT_EQ(search->history[WHITE_KNIGHT][C3], HISTORY_LIMIT);
    // Each call offers a million more, yet the value must stay at the limit however often it is
    // repeated.
    for (int i = 0; i < 1000; ++i) search->addHistory(pos, knight, 1000);
    EXPECT_EQ(search->history[WHITE_KNIGHT][C3], HISTORY_LIMIT);

    // Captures, promotions and en passant earn no history. The entries checked are those of the
    // moving pawn on each target square.
    search->addHistory(pos, Move{G2, F3, NO_PIECE, 0, MC_GOOD_CAPTURE}, 5);
    search->addHistory(pos, Move{B7, B8, WHITE_QUEEN, 0, MC_PROMOTION}, 5);
    search->addHistory(pos, Move{E5, D6, NO_PIECE, 0, MC_GOOD_CAPTURE}, 5);
    EXPECT_EQ(search->history[WHITE_PAWN][F3], 0);
    EXPECT_EQ(search->history[WHITE_PAWN][B8], 0);
    EXPECT_EQ(search->history[WHITE_PAWN][D6], 0);
}

TEST_F(KillerUpdate, ClearingZeroesHistoryAndAllButTheLastPlysKillers) {
    search->history[BLACK_QUEEN][H8] = 500;
    // This entry lies in the row and column kept for no piece and no square, so clearing only real
    // pieces and squares would leave the 7 behind.
    search->history[NO_PIECE][NO_SQUARE] = 7;
    search->killers[0][1] = Move{A2, A4, NO_PIECE, 1, MC_KILLER_2};
    search->killers[MAX_PLY][0] = Move{C2, C4, NO_PIECE, 5, MC_KILLER_1};
    search->clearHistoryAndKillers();
    for (const auto& row : search->history) {
        for (int value : row) ASSERT_EQ(value, 0);
    }
    // The loop stops before MAX_PLY because that row survives clearing. Cleared slots are compared
    // with an all-zero Move, whereas a new Search starts them as NoMove.
    for (int ply = 0; ply < MAX_PLY; ++ply) {
        for (int slot = 0; slot < 2; ++slot) expectMove(search->killers[ply][slot], Move{0, 0, 0, 0, 0}, "cleared");
    }
    expectMove(search->killers[MAX_PLY][0], Move{C2, C4, NO_PIECE, 5, MC_KILLER_1}, "last ply kept");
    expectMove(search->killers[MAX_PLY][1], NoMove, "last ply kept");
}

// An entry is the floor of ln(depth) * ln(move number), divided by 3 for PV nodes and by 2 for the
// others, rounded down. For depth 80 and move 63 the product is about 18.16, so 18 gives 6 and 9.
// Row 0 and column 0, where the logarithm has no finite value, must hold 0.
TEST(ReductionTables, KnownEntries) {
    initReductionTables();
    const struct {
        int depth;
        int moveNumber;
        int pv;
        int nonPv;
    } cases[] = {
        {80, 63, 6, 9}, {10, 10, 1, 2}, {3, 16, 1, 1}, {6, 6, 1, 1}, {0, 40, 0, 0},
        {40, 0, 0, 0},  {2, 2, 0, 0},   {20, 30, 3, 5},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ReductionPv[c.depth][c.moveNumber], c.pv) << c.depth << "/" << c.moveNumber;
        EXPECT_EQ(ReductionNonPv[c.depth][c.moveNumber], c.nonPv) << c.depth << "/" << c.moveNumber;
    }
    // ln(1) is 0, so depth 1 and move number 1 are never reduced. Depth runs to 80 but move
    // numbers only to 63, hence the inner bound.
    for (int i = 0; i <= 80; ++i) {
        EXPECT_EQ(ReductionPv[i][1], 0);
        EXPECT_EQ(ReductionNonPv[i][1], 0);
        if (i < 64) {
            EXPECT_EQ(ReductionPv[1][i], 0);
            EXPECT_EQ(ReductionNonPv[1][i], 0);
        }
    }
}

// The integer thirds and halves must equal the truncated floating products everywhere.
TEST(ReductionTables, MatchTheFloatingPointDefinition) {
    initReductionTables();
    // Both loops start at 1 because the logarithm of 0 is not finite.
    for (int d = 1; d <= 80; ++d) {
        for (int m = 1; m < 64; ++m) {
            // The floor is taken before scaling. At depth 10 and move 10 the product 5.30 becomes
            // 5, which then gives 1 and 2.
            const double k = std::floor(std::log(static_cast<double>(d)) * std::log(static_cast<double>(m)));
            // k is never negative here, so the cast's truncation toward zero equals rounding down.
            ASSERT_EQ(ReductionPv[d][m], static_cast<int>(k * (1.0 / 3.0))) << d << "/" << m;
            ASSERT_EQ(ReductionNonPv[d][m], static_cast<int>(k * 0.5)) << d << "/" << m;
        }
    }
}
