// Iterative deepening: the aspiration window, the stop rules between iterations, and what a
// whole search prints at its edges (no iteration, no legal move, the depth cap, one legal move).
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "board/position.h"
#include "search/engine.h"
#include "search/iterate.h"
#include "search/search.h"
#include "search/timecontrol.h"
#include "search/tt.h"
#include "support/text_lines.h"

namespace {

// Checks iterative deepening from its helper functions up to whole searches. The table-driven
// tests call the window, percentage and stop-rule functions with plain numbers or a filled
// DeepeningRecords. The fixture tests send a FEN through run, which captures what startSearch
// prints and splits it into lines, and they judge the depth reached and the bestmove line. Each
// fixture test has its own Search but shares the EngineThread singleton with its table and stop
// flag, so SetUp clears the table and the test that raises the flag lowers it again.
TEST(AspirationWindow, FromTheLastThreeScores) {
    // The set rows fit delta = max(|s1 - s2| + |s2 - s3| / 2, 16) + 7 around s1: scores 10, 30, 20
    // give 20 + 5 + 7 = 32, so the window is -22 to 42. Both limits are clamped at 15000 in size.
    // At depth 5, or once s1 reaches 2000 in size, no window is set, while 1999 still gets one.
    const struct {
        int depth, s1, s2, s3;
        bool set;
        int alpha, beta, delta;
    } cases[] = {
        {6, 10, 30, 20, true, -22, 42, 32},
        {6, 0, 0, 0, true, -23, 23, 23},
        {6, 1999, 1999, 1999, true, 1976, 2022, 23},
        {7, -1990, 0, 0, true, -3987, 7, 1997},
        {9, 1999, -14000, 14000, true, -15000, 15000, 30006},  // saturates at both limits
        {6, 2000, 30, 20, false, 0, 0, 0},
        {6, -2000, 30, 20, false, 0, 0, 0},
        {5, 10, 30, 20, false, 0, 0, 0},
    };
    for (const auto& c : cases) {
        int alpha = 0, beta = 0, delta = 0;
        EXPECT_EQ(aspirationWindowFor(c.depth, c.s1, c.s2, c.s3, alpha, beta, delta), c.set) << c.s1;
        // Without a window the three outputs are not judged, so the zeros in those rows are
        // fillers.
        if (!c.set) continue;
        EXPECT_EQ(alpha, c.alpha) << c.s1;
        EXPECT_EQ(beta, c.beta) << c.s1;
        EXPECT_EQ(delta, c.delta) << c.s1;
    }
}

// Fractions are cut toward zero for both signs: 1001 * 80 / 100 = 800.8 gives 800, and -7 * 80 /
// 100 = -5.6 gives -5, not -6.
TEST(PercentOf, TruncatesLikeTheProductWithoutOverflow) {
    EXPECT_EQ(percentOf(int64_t{1000}, 80), 800);
    EXPECT_EQ(percentOf(int64_t{1001}, 80), 800);
    EXPECT_EQ(percentOf(int64_t{-150}, 80), -120);
    EXPECT_EQ(percentOf(int64_t{-7}, 80), -5);
    EXPECT_EQ(percentOf(uint64_t{99}, 85), 84u);
    // big * 80 does not fit in 64 bits, so hundreds and remainder are scaled apart: big ends in
    // 07, and 7 * 80 / 100 adds 5.
    const int64_t big = std::numeric_limits<int64_t>::max();
    EXPECT_EQ(percentOf(big, 80), big / 100 * 80 + big % 100 * 80 / 100);
    EXPECT_GT(percentOf(big, 80), 0);
    EXPECT_EQ(percentOf(std::numeric_limits<int64_t>::min(), 80) < 0, true);
    // The largest uint64_t ends in 15, and 15 * 85 / 100 = 12.75 supplies the 12.
    EXPECT_EQ(percentOf(std::numeric_limits<uint64_t>::max(), 85), std::numeric_limits<uint64_t>::max() / 100 * 85 + 12);
}

struct StopCase {
    const char* name;
    int depth;
    std::vector<int> scores;  // depths 1.. in order
    // Elapsed time at the end of depths 1.., as running totals rather than durations; an empty
    // list leaves the records at their initial values.
    std::vector<int64_t> times;
    bool easy;                // easy move e2e4 set before the rule runs
    int bestFrom, bestTo;
    // A rootMoves of 1 brings in the only-move rule; firstNodes out of nodes is the share that has
    // to reach 85% to confirm the easy move.
    uint64_t rootMoves, firstNodes, nodes;
    int64_t budget;
    bool stop;
    // Whether the records still hold an easy move after the call, which itself drops it when
    // another move is best at depth 2.
    bool easyAfter;
};

// Many rows sit on either side of a threshold. A mate score stops the search from depth 6 and
// still counts two iterations later, but not three. The easy move needs more than half the budget
// spent (501 of 1000, not 500), and the prediction needs depth 8 and more than 80% spent (801, not
// 800).
const StopCase StopCases[] = {
    {"mate now at depth 6", 6, {0, 0, 0, 0, 0, 14995}, {}, false, E2, E4, 20, 0, 1, 1000, true, false},
    {"mate two iterations ago", 6, {0, 0, 0, -14990, 0, 0}, {}, false, E2, E4, 20, 0, 1, 1000, true, false},
    {"mate three ago is old", 6, {0, 0, 14990, 0, 0, 5}, {}, false, E2, E4, 20, 0, 1, 1000, false, false},
    {"mate before depth 6", 5, {0, 0, 0, 0, 14995}, {}, false, E2, E4, 20, 0, 1, 1000, false, false},
    {"25 earlier zeros", 26, std::vector<int>(26, 0), {}, false, E2, E4, 20, 0, 1, 1000, true, false},
    {"24 earlier zeros", 25, std::vector<int>(25, 0), {}, false, E2, E4, 20, 0, 1, 1000, false, false},
    {"the zeros must be unbroken", 27, {0, 0, 5, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
     {}, false, E2, E4, 20, 0, 1, 1000, false, false},
    {"easy move dropped at depth 2", 2, {30, 40}, {}, true, D2, D4, 20, 0, 1, 1000, false, false},
    {"easy move kept while best", 2, {30, 40}, {}, true, E2, E4, 20, 0, 1, 1000, false, true},
    {"easy move never judged at depth 1", 1, {30}, {}, true, D2, D4, 20, 0, 1, 1000, false, true},
    {"only move at depth 6", 6, {1, 2, 3, 4, 5, 6}, {}, false, E2, E4, 1, 0, 1, 1000, true, false},
    {"only move before depth 6", 5, {1, 2, 3, 4, 5}, {}, false, E2, E4, 1, 0, 1, 1000, false, false},
    {"easy move confirmed", 8, {1, 2, 3, 4, 5, 6, 7, 8}, {0, 0, 0, 0, 0, 0, 0, 501}, true, E2, E4, 20, 85, 100, 1000,
     true, true},
    {"easy move, half the budget not spent", 8, {1, 2, 3, 4, 5, 6, 7, 8}, {0, 0, 0, 0, 0, 0, 0, 500}, true, E2, E4, 20,
     85, 100, 1000, false, true},
    {"easy move below 85% of the nodes", 8, {1, 2, 3, 4, 5, 6, 7, 8}, {0, 0, 0, 0, 0, 0, 0, 501}, true, E2, E4, 20, 84,
     100, 1000, false, true},
    {"prediction beyond the budget", 8, {1, 2, 3, 4, 5, 6, 7, 8}, {0, 0, 0, 0, 0, 200, 400, 801}, false, E2, E4, 20, 0,
     100, 1000, true, false},
    {"80% of the budget not yet spent", 8, {1, 2, 3, 4, 5, 6, 7, 8}, {0, 0, 0, 0, 0, 200, 400, 800}, false, E2, E4, 20,
     0, 100, 1000, false, false},
    {"prediction before depth 8", 7, {1, 2, 3, 4, 5, 6, 7}, {0, 0, 0, 0, 200, 400, 999}, false, E2, E4, 20, 0, 100,
     1000, false, false},
    {"previous iteration too fast to time", 8, {1, 2, 3, 4, 5, 6, 7, 8}, {0, 0, 0, 0, 0, 0, 0, 950}, false, E2, E4, 20,
     0, 100, 1000, false, false},
    {"zero budget", 8, {1, 2, 3, 4, 5, 6, 7, 8}, {0, 0, 0, 0, 0, 1, 2, 3}, false, E2, E4, 20, 0, 100, 0, false, false},
    {"negative budget", 8, {1, 2, 3, 4, 5, 6, 7, 8}, {0, 0, 0, 0, 0, 1, 2, 3}, false, E2, E4, 20, 0, 100, -50, true,
     false},
    {"largest budget", 8, {1, 2, 3, 4, 5, 6, 7, 8}, {0, 0, 0, 0, 0, 1, 2, 3}, false, E2, E4, 20, 0, 100,
     std::numeric_limits<int64_t>::max(), false, false},
};

TEST(StopRules, AfterAnAcceptedIteration) {
    for (const StopCase& c : StopCases) {
        // The records are built anew for each case because the call under test can change them.
        DeepeningRecords records;
        // The records are indexed by depth, so list entry 0 goes to slot 1.
        for (size_t i = 0; i < c.scores.size(); ++i) records.scores[i + 1] = c.scores[i];
        for (size_t i = 0; i < c.times.size(); ++i) records.times[i + 1] = c.times[i];
        if (c.easy) {
            records.easyFrom = E2;
            records.easyTo = E4;
        }
        const Move best{c.bestFrom, c.bestTo, NO_PIECE, 0, MC_QUIET};
        EXPECT_EQ(stopAfterIteration(records, c.depth, best, c.rootMoves, c.firstNodes, c.nodes, c.budget), c.stop)
            << c.name;
        EXPECT_EQ(records.easyFrom != NO_SQUARE, c.easyAfter) << c.name;
    }
}

TEST(StopRules, PredictionNeedsTimedIterations) {
    EXPECT_FALSE(predictedBeyondBudget(0, 0, 0, 1000));
    // The two earlier totals are equal, so the previous iteration took no measurable time and
    // gives no growth rate to predict from.
    EXPECT_FALSE(predictedBeyondBudget(500, 0, 0, 1000));
    // The last iteration took 401 after one of 200, so a next one growing alike would need about
    // 800 more, far past 1000.
    EXPECT_TRUE(predictedBeyondBudget(801, 400, 200, 1000));
    EXPECT_FALSE(predictedBeyondBudget(10, 9, 8, 1000000));
    // Results beyond any 64-bit count are no prediction.
    EXPECT_FALSE(predictedBeyondBudget(std::numeric_limits<int64_t>::max(), 1, 1, 1));
    EXPECT_FALSE(predictedBeyondBudget(100, 50, 25, 0));
}

// Whole searches on a search object of the test's own, sharing the engine's table.
class Deepening : public ::testing::Test {
protected:
    void SetUp() override {
        initReductionTables();
        // The table outlives each test, and entries left by an earlier search could change the
        // depths and moves seen here.
        EngineThread::instance().table->clear();
        search->engine = &EngineThread::instance();
        search->depthLimited = true;
        search->noTimeLimit = false;
    }

    // Runs one search to the end and returns its printed lines. The start time is taken per run,
    // so a second run in the same test does not count the first one's time. The capture has to
    // begin before startSearch, or its output would be lost.
    std::vector<std::string> run(const std::string& fen, int depth) {
        Position pos;
        pos.setFromFen(fen);
        search->maxDepth = depth;
        search->startMs = search->nowMs();
        testing::internal::CaptureStdout();
        search->startSearch(pos);
        return splitLines(testing::internal::GetCapturedStdout());
    }

    // Returns the depth of the last "info depth" line, or 0 when there is none. The prefix is 11
    // characters long, and stoi stops at the space after the number.
    static int lastDepth(const std::vector<std::string>& lines) {
        int depth = 0;
        for (const std::string& l : lines)
            if (l.rfind("info depth ", 0) == 0) depth = std::stoi(l.substr(11));
        return depth;
    }

    std::unique_ptr<Search> search = std::make_unique<Search>();
};

const char* const Start = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";

TEST_F(Deepening, DepthZeroPlaysTheFirstOrderedMoveWithoutInfo) {
    const auto lines = run(Start, 0);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].rfind("bestmove ", 0), 0u);
    EXPECT_EQ(lines[0].find(" ponder "), std::string::npos);
    const std::string best = lines[0].substr(9);
    // With no iteration run, the move played has to be the head of the ordered root list.
    EXPECT_EQ(best, moveToString(search->rootMoves.moves[0]));
    EXPECT_EQ(search->rootMoves.count, 20u);
}

TEST_F(Deepening, NoLegalMovePlaysNone) {
    const char* const mated = "rnb1kbnr/pppp1ppp/8/4p3/6Pq/5P2/PPPPP2P/RNBQKBNR w KQkq - 1 3";
    const char* const stalemated = "7k/5Q2/6K1/8/8/8/8/8 b - - 0 1";
    for (const char* fen : {mated, stalemated}) {
        const auto lines = run(fen, 4);
        ASSERT_EQ(lines.size(), 1u) << fen;
        EXPECT_EQ(lines[0], "bestmove (none)");
    }
}

// A request deeper than the iteration records ends at the last depth they hold.
TEST_F(Deepening, IterationsStopAtTheRecordsEnd) {
    // Bare kings have few moves, which keeps a request this deep affordable.
    const auto lines = run("4k3/8/8/8/8/8/8/4K3 w - - 0 1", 1000);
    EXPECT_EQ(lastDepth(lines), MAX_ITERATIONS);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back().rfind("bestmove ", 0), 0u);
}

// One legal move: a fixed depth runs to its depth, a timed search stops by depth 6.
TEST_F(Deepening, SingleLegalMove) {
    // The rook on a2 covers g2 and h2, which leaves h1g1 as the only move.
    const char* const fen = "7k/8/8/8/8/8/r7/7K w - - 0 1";
    // Depth 7 lies one past the depth where the only-move rule would stop a timed search.
    auto lines = run(fen, 7);
    EXPECT_EQ(lastDepth(lines), 7);
    // Thirteen characters cover "bestmove " and the move, so a ponder move behind it does not
    // matter.
    EXPECT_EQ(lines.back().substr(0, 13), "bestmove h1g1");

    search->depthLimited = false;
    // The budget is so large that the clock cannot be what ends this run; the stop rules have to
    // do it.
    search->allocatedMs = 1000000000;
    search->deadline = deadlineFrom(processorMicros(), search->allocatedMs);
    lines = run(fen, MAX_SEARCH_DEPTH);
    EXPECT_LE(lastDepth(lines), 6);
    EXPECT_EQ(lines.back().substr(0, 13), "bestmove h1g1");
}

// A stop that arrives before the search begins ends it at once; the first iteration is kept,
// so a move is still played.
TEST_F(Deepening, StopBeforeTheStartStillPlaysAMove) {
    EngineThread& engine = EngineThread::instance();
    engine.waitUntilIdle();
    // Not searching, so the flag is set directly, as a "stop" racing the hand-over would.
    engine.stopRequested = true;
    const auto lines = run(Start, 20);
    // The flag belongs to the shared engine, so it is lowered before the assertions: a failing
    // ASSERT returns at once and would leave it raised for later tests.
    engine.stopRequested = false;
    ASSERT_FALSE(lines.empty());
    EXPECT_LE(lastDepth(lines), 2);
    EXPECT_EQ(lines.back().rfind("bestmove ", 0), 0u);
    EXPECT_NE(lines.back(), "bestmove (none)");
}

// A timed search whose time is up at its first node: the clock holds in the root ordering and
// in depth 1 too.
class TimeUpAtTheStart : public Deepening {
protected:
    void SetUp() override {
        // The base has to run first, since it sets depthLimited, which is switched off again
        // below.
        Deepening::SetUp();
        search->depthLimited = false;
        search->allocatedMs = 0;
        // Both deadlines already lie in the past when the search starts, so neither the budget nor
        // the floor grants it time.
        search->deadline = processorMicros() - 1;
        search->floorDeadline = processorMicros() - 1;
    }
};

const char* const QueenAttackedByTwoPawns = "7k/8/8/8/8/3p1p2/P3Q3/4K3 w - - 0 1";

// The ordering alone searches some 3.7 million nodes here when nothing stops it.
TEST_F(TimeUpAtTheStart, StopsWithinAFewClockReadings) {
    const auto lines = run("2kr1q1r/p1pp1pb1/bn2pnp1/3P2B1/2N1PQ2/1pN4p/PPP1BPPP/R3KR2 b Q - 1 4", MAX_SEARCH_DEPTH);
    EXPECT_LT(search->nodes, 100000u);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back().rfind("bestmove ", 0), 0u);
    EXPECT_NE(lines.back(), "bestmove (none)");
    EXPECT_LE(lastDepth(lines), 2);
}

// With the floor still ahead, depth 1 is searched whole although the budget is spent: the
// queen is saved, and the spent budget stops the search soon after.
TEST_F(TimeUpAtTheStart, FloorAheadSearchesDepthOneWhole) {
    // A floor that cannot be reached protects depth 1 from the spent budget.
    search->floorDeadline = INT64_MAX;
    const auto lines = run(QueenAttackedByTwoPawns, MAX_SEARCH_DEPTH);
    // The search itself replaces the floor, and the lowest value no longer holds off the spent
    // budget.
    EXPECT_EQ(search->floorDeadline, INT64_MIN);
    EXPECT_LE(lastDepth(lines), 4);
    // Any move of the queen away from e2 is accepted, with or without a capture.
    EXPECT_EQ(lines.back().rfind("bestmove e2", 0), 0u) << lines.back();
}

// The clock read that stops the root ordering falls partway through it (the node counter is
// preset so that it lands on node 4096): the moves scored by then lead in their order, and a move
// the ordering never reached cannot come first on a score it was never given.
TEST_F(TimeUpAtTheStart, OrderingStoppedPartwayLeadsWithTheBestScoredMove) {
    const struct {
        const char* fen;
        uint64_t presetNodes;
        const char* bestMove;
    } cases[] = {
        {"r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1", 3000, "bestmove g2h3 ponder b4c3"},
        {"1k6/8/8/3q4/8/8/8/R3K3 w - - 0 1", 3900, "bestmove a1a4"},
    };
    for (const auto& c : cases) {
        search = std::make_unique<Search>();
        SetUp();
        Position pos;
        pos.setFromFen(c.fen);
        search->maxDepth = MAX_SEARCH_DEPTH;
        search->startMs = search->nowMs();
        search->nodes = c.presetNodes;
        search->timeCheckMask = 4095;
        testing::internal::CaptureStdout();
        search->think(pos);
        const auto lines = splitLines(testing::internal::GetCapturedStdout());
        ASSERT_FALSE(lines.empty()) << c.fen;
        EXPECT_EQ(lines.back(), c.bestMove) << c.fen;
        EXPECT_EQ(search->nodes, uint64_t{4096}) << c.fen;  // stopped at that read
    }
}

}  // namespace
