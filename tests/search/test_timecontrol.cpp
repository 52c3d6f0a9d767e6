// Time control: the budget from the request, the deadline, the stop test and the ponder hit.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>
#include <mutex>

#include "search/engine.h"
#include "search/search.h"
#include "search/timecontrol.h"

namespace {

// Checks how a search request becomes a time limit, with numbers worked out by hand. The request
// fields give a budget in milliseconds, the budget gives a deadline in microseconds of the
// processor clock, and the stop test compares that clock with the deadline. A ponder hit runs the
// same chain late, after taking off the time already pondered. The fixture tests share one engine
// object and GlobalSearch, so their fields are set before each call and put back afterwards. The
// two extreme values probe the places where plain 64-bit arithmetic would overflow.
constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
constexpr int64_t kMin = std::numeric_limits<int64_t>::min();

// Works on the engine object while it is idle and leaves it as a new game left it.
class EngineRequest : public ::testing::Test {
protected:
    EngineThread& engine = EngineThread::instance();

    void SetUp() override { engine.newGame(); }
    // The engine and GlobalSearch outlive each test, so what a test wrote here would leak into the
    // next one. The request position is copied after newGame, so that it takes the reset position
    // and not the side to move a test has set.
    void TearDown() override {
        engine.newGame();
        engine.requestPosition = engine.position;
        GlobalSearch.allocatedMs = 0;
        GlobalSearch.deadline = 0;
        GlobalSearch.startMs = 0;
        GlobalSearch.depthLimited = false;
        GlobalSearch.noTimeLimit = false;
    }

    // The request fields that the clock rules read.
    void setRequest(int mode, int64_t wtime, int64_t winc, int64_t btime, int64_t binc, int movesToGo,
                    int64_t moveTime) {
        // All seven fields are written on each call, so a table row inherits nothing from the row
        // before it. Side to move and phase are not part of this and must be set by the caller.
        engine.mode = mode;
        engine.whiteTime = wtime;
        engine.whiteIncrement = winc;
        engine.blackTime = btime;
        engine.blackIncrement = binc;
        engine.movesToGo = movesToGo;
        engine.moveTime = moveTime;
    }

    int64_t budget() {
        // The tests hold this mutex around allocateTime, prepareRequest and firstIterationFloorMs,
        // but call ponderHit without it. The lock ends with the return, so budget() must not be
        // called while the same thread already holds the mutex.
        std::lock_guard<std::mutex> lock(EngineMutex);
        return engine.allocateTime();
    }
};

}  // namespace

// Each expected value is a share of the mover's clock plus the increment, held back to 95 % of the
// clock when the sum goes beyond that. With 2 moves to go, 1000 / 2 + 500 = 1000 is cut to 950,
// while 1000 / 2 + 449 = 949 stays as it is.
TEST_F(EngineRequest, BudgetFromTheRequest) {
    const struct {
        const char* what;
        int side;
        // Without moves to go, the phase helps to pick the divisor. For 120000 ms, phase 0 divides
        // by 39, giving 3076 + 1000 = 4076, and phases 31 and 32 both divide by 23, giving 5217 +
        // 1000 = 6217.
        int phase;
        int mode;
        // Times that no row covers are divided by 30: 45000 gives 1500 and 59999 gives 1999, while
        // 60000 is back in a row and gives 60000 / 39 = 1538.
        int64_t wtime, winc, btime, binc;
        // Zero means that no count was given. With one move to go the share is 95 % of the clock
        // before the increment is added, which the negative increment shows: 2850 - 5000 = -2150,
        // not 3000 - 5000.
        int movesToGo;
        // In move-time mode this value is the budget unchanged, with no reserve taken off and no
        // clamp at zero: -5 stays -5.
        int64_t moveTime;
        // The 95 % is taken in two parts so that huge clocks do not overflow. For 12345 that is
        // 123 * 95 = 11685 plus 45 * 95 / 100 = 42, together 11727; for kMax, which ends in 07,
        // the second part is 7 * 95 / 100 = 6.
        int64_t expected;
    } cases[] = {
        {"row 1 at phase 0", WHITE, 0, MODE_CLOCK, 120000, 1000, 0, 0, 0, 0, 4076},
        {"row 1 at phase 32", WHITE, 32, MODE_CLOCK, 120000, 1000, 0, 0, 0, 0, 6217},
        {"row 1 at phase 31", WHITE, 31, MODE_CLOCK, 120000, 1000, 0, 0, 0, 0, 6217},
        {"gap below row 1", WHITE, 0, MODE_CLOCK, 45000, 0, 0, 0, 0, 0, 1500},
        {"gap starts at 30000", WHITE, 0, MODE_CLOCK, 30000, 0, 0, 0, 0, 0, 1000},
        {"gap ends at 59999", WHITE, 0, MODE_CLOCK, 59999, 0, 0, 0, 0, 0, 1999},
        {"row 1 starts at 60000", WHITE, 0, MODE_CLOCK, 60000, 0, 0, 0, 0, 0, 1538},
        {"row 2 ends at 29999", WHITE, 0, MODE_CLOCK, 29999, 0, 0, 0, 0, 0, 810},
        {"row 0 ends at 899999", WHITE, 0, MODE_CLOCK, 899999, 0, 0, 0, 0, 0, 21951},
        {"900000 and more: no row", WHITE, 0, MODE_CLOCK, 900000, 0, 0, 0, 0, 0, 30000},
        // An empty or negative clock has nothing to spend, whatever the increment.
        {"row 5 holds 0", WHITE, 0, MODE_CLOCK, 0, 250, 0, 0, 0, 0, 0},
        {"negative time: no row", WHITE, 0, MODE_CLOCK, -30000, 0, 0, 0, 0, 0, 0},
        {"negative time with increment", BLACK, 0, MODE_CLOCK, 0, 0, -50, 1000, 0, 0, 0},
        // The increment comes only after the move: a budget beyond the clock keeps 5 % of it.
        {"1 min + 1 s at 1 s left", WHITE, 0, MODE_CLOCK, 1000, 1000, 1000, 1000, 0, 0, 950},
        {"increment above the clock", WHITE, 0, MODE_CLOCK, 3000, 5000, 3000, 5000, 0, 0, 2850},
        {"black capped by its own clock", BLACK, 32, MODE_CLOCK, 90000, 0, 200, 300, 0, 0, 190},
        {"one to go with increment", WHITE, 0, MODE_CLOCK, 10000, 1000, 0, 0, 1, 0, 9500},
        {"twenty to go, increment above", WHITE, 0, MODE_CLOCK, 2000, 3000, 0, 0, 20, 0, 1900},
        {"a budget equal to the clock keeps the reserve", WHITE, 0, MODE_CLOCK, 2000, 100, 0, 0, 1, 0, 1900},
        // Between the reserve and the whole clock: any delay in the GUI's pipe would lose on time.
        {"two to go with the increment, 1 s", WHITE, 0, MODE_CLOCK, 1000, 500, 1000, 500, 2, 0, 950},
        {"two to go with the increment, 200 ms", WHITE, 0, MODE_CLOCK, 200, 100, 200, 100, 2, 0, 190},
        {"just below the reserve stays", WHITE, 0, MODE_CLOCK, 1000, 449, 0, 0, 2, 0, 949},
        {"one millisecond left", WHITE, 0, MODE_CLOCK, 1, 100, 0, 0, 0, 0, 0},
        {"one move to go", WHITE, 0, MODE_CLOCK, 10000, 0, 0, 0, 1, 0, 9500},
        {"one move to go, truncated", WHITE, 0, MODE_CLOCK, 12345, 200, 0, 0, 1, 0, 11727},
        {"twenty moves to go", WHITE, 0, MODE_CLOCK, 60000, 1000, 0, 0, 20, 0, 4000},
        {"black reads its own clock", BLACK, 0, MODE_CLOCK, 100000, 5000, 20000, 300, 0, 0, 840},
        {"other modes use the clock too", WHITE, 0, MODE_INFINITE, 45000, 0, 0, 0, 0, 0, 1500},
        {"move time", WHITE, 0, MODE_MOVE_TIME, 120000, 1000, 0, 0, 0, 1000, 1000},
        {"negative move time", BLACK, 0, MODE_MOVE_TIME, 0, 0, 0, 0, 0, -5, -5},
        {"huge time and increment", WHITE, 0, MODE_CLOCK, kMax, kMax, 0, 0, 1, 0, kMax / 100 * 95 + 6},
        {"huge time, no moves to go", WHITE, 0, MODE_CLOCK, kMax, 0, 0, 0, 0, 0, kMax / 30},
        {"hugely negative", BLACK, 0, MODE_CLOCK, 0, 0, kMin, kMin, 0, 0, 0},
        {"hugely negative, one to go", WHITE, 0, MODE_CLOCK, kMin, kMin, 0, 0, 1, 0, 0},
        {"negative increment", WHITE, 0, MODE_CLOCK, 3000, -5000, 0, 0, 1, 0, -2150},
    };
    for (const auto& c : cases) {
        // The side goes into engine.position here, because allocateTime without arguments takes
        // the mover and the phase from there. The floor test below sets requestPosition instead.
        engine.position.sideToMove = c.side;
        engine.position.phase = c.phase;
        setRequest(c.mode, c.wtime, c.winc, c.btime, c.binc, c.movesToGo, c.moveTime);
        EXPECT_EQ(budget(), c.expected) << c.what;
    }
}

// The first iteration may take this long however small the budget, but never the whole clock
// nor the whole move time.
TEST_F(EngineRequest, FirstIterationFloorNeverExceedsTheTimeAllowed) {
    const struct {
        const char* what;
        int side;
        int mode;
        int64_t wtime, btime, moveTime;
        // The result is the smaller of the constant and 95 % of the time allowed, rounded down,
        // and 0 when that time is zero or negative. A clock of 10 gives 9, a move time of 5 gives
        // 4 and one of 22 gives 20.
        int64_t expected;
    } cases[] = {
        {"ample clock", WHITE, MODE_CLOCK, 300, 5, 0, FIRST_ITERATION_FLOOR_MS},
        {"black reads its own clock", BLACK, MODE_CLOCK, 300, 10, 0, 9},
        {"empty clock", WHITE, MODE_CLOCK, 0, 300, 0, 0},
        {"negative clock", BLACK, MODE_CLOCK, 300, -40, 0, 0},
        {"the clock ignores the move time", WHITE, MODE_CLOCK, 300, 300, 5, FIRST_ITERATION_FLOOR_MS},
        {"short move time", WHITE, MODE_MOVE_TIME, 300, 300, 5, 4},
        {"no move time", BLACK, MODE_MOVE_TIME, 300, 300, 0, 0},
        {"negative move time", WHITE, MODE_MOVE_TIME, 300, 300, -7, 0},
        {"move time whose reserve is the floor", WHITE, MODE_MOVE_TIME, 0, 0, 22, 20},
        {"move time of a second", WHITE, MODE_MOVE_TIME, 0, 0, 1000, FIRST_ITERATION_FLOOR_MS},
    };
    for (const auto& c : cases) {
        engine.requestPosition.sideToMove = c.side;
        setRequest(c.mode, c.wtime, 0, c.btime, 0, 0, c.moveTime);
        std::lock_guard<std::mutex> lock(EngineMutex);
        EXPECT_EQ(engine.firstIterationFloorMs(), c.expected) << c.what;
    }
}

// The root moves are ordered before the root search sets the interval, so the hand-over sets it
// for the new budget: the ordering must not run on what the last search left.
TEST_F(EngineRequest, HandOverSetsTheClockCheckIntervalBeforeTheFirstNode) {
    const struct {
        const char* what;
        int mode;
        int64_t wtime, winc;
        int movesToGo;
        int64_t moveTime;
        // The value left before is the opposite of the expected one, so a hand-over that does not
        // touch the mask fails in each row. Budgets up to 1000 ms expect 255, larger ones 4095;
        // the clock rows come to 1000 / 2 + 500, capped at 950, and 60000 / 39 = 1538.
        uint64_t leftBefore, expected;
    } cases[] = {
        {"move time 1000", MODE_MOVE_TIME, 0, 0, 0, 1000, 4095, 255},
        {"move time 1001", MODE_MOVE_TIME, 0, 0, 0, 1001, 255, 4095},
        {"clock budget 950", MODE_CLOCK, 1000, 500, 2, 0, 4095, 255},
        {"clock budget 1538", MODE_CLOCK, 60000, 0, 0, 0, 255, 4095},
    };
    for (const auto& c : cases) {
        GlobalSearch.timeCheckMask = c.leftBefore;
        setRequest(c.mode, c.wtime, c.winc, 0, 0, c.movesToGo, c.moveTime);
        {
            std::lock_guard<std::mutex> lock(EngineMutex);
            engine.prepareRequest();
        }
        EXPECT_EQ(GlobalSearch.timeCheckMask, c.expected) << c.what;
    }
    // TearDown does not reset the mask, so it is put back here for the tests that follow.
    GlobalSearch.timeCheckMask = 4095;
}

// The deadline is now + (budget - 10) * 1000, saturating at both ends: 5000 + 500 * 1000 = 505000.
// A budget below 10 ms gives a deadline already past. In the last row the product still fits, at
// kMax - 807, and it is adding now = 1000 that would overflow.
TEST(Deadline, BudgetLessTenMillisecondsInMicroseconds) {
    const struct {
        int64_t now;
        int64_t budgetMs;
        int64_t deadline;
    } cases[] = {
        {0, 1000, 990000},   {5000, 510, 505000},   {7, 10, 7},        {0, 0, -10000},
        {0, -500, -510000},  {100, kMax, kMax},      {0, kMin, kMin},   {kMax - 5, 1000, kMax},
        {1000, kMax / 1000 + 10, kMax},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(deadlineFrom(c.now, c.budgetMs), c.deadline) << c.now << " + " << c.budgetMs;
    }
}

TEST(ProcessorClock, NeverRunsBackwards) {
    int64_t previous = processorMicros();
    EXPECT_GE(previous, 0);
    for (int i = 0; i < 10000; ++i) {
        const int64_t now = processorMicros();
        ASSERT_GE(now, previous);
        previous = now;
    }
    // nowMs is read between two microsecond readings, so it must lie between their whole
    // milliseconds. This ties both functions to the same clock, which the ponder-hit tests below
    // rely on.
    const int64_t before = processorMicros();
    const int64_t ms = GlobalSearch.nowMs();
    const int64_t after = processorMicros();
    EXPECT_GE(ms, before / 1000);
    EXPECT_LE(ms, after / 1000);
}

TEST_F(EngineRequest, StopTestReadsTheClockOnlyWhenTimedAndOnTheMask) {
    auto search = std::make_unique<Search>();
    search->engine = &engine;
    // With mask 255 the clock is due when the low eight bits of the node count are zero: at 0, 256
    // and 512, but not at 257. The fixed-depth rows use 256, so that the flag alone keeps the
    // deadline from counting.
    search->timeCheckMask = 255;
    // One microsecond behind a clock that never runs backwards, so this deadline has passed at
    // whatever moment shouldStop reads the time.
    const int64_t past = processorMicros() - 1;
    const int64_t future = kMax;
    const struct {
        const char* what;
        bool depthLimited, noTimeLimit;
        uint64_t nodes;
        int64_t deadline;
        bool stopRequested;
        bool expected;
    } cases[] = {
        {"fixed depth ignores the deadline", true, false, 256, past, false, false},
        {"fixed depth still stops on request", true, false, 256, past, true, true},
        {"infinite ignores the deadline", false, true, 0, past, false, false},
        {"infinite stops on request", false, true, 1, future, true, true},
        {"off the mask: no clock", false, false, 257, past, false, false},
        {"off the mask: request", false, false, 257, future, true, true},
        {"on the mask, past the deadline", false, false, 512, past, false, true},
        {"on the mask, before the deadline", false, false, 0, future, false, false},
        {"on the mask, request", false, false, 0, future, true, true},
    };
    for (const auto& c : cases) {
        search->depthLimited = c.depthLimited;
        search->noTimeLimit = c.noTimeLimit;
        search->nodes = c.nodes;
        search->deadline = c.deadline;
        engine.stopRequested = c.stopRequested;
        EXPECT_EQ(search->shouldStop(), c.expected) << c.what;
    }
    // The flag belongs to the shared engine, not to the local search object, and the last row
    // leaves it set.
    engine.stopRequested = false;

    search->engine = nullptr;  // a search object without engine stops on time only
    search->depthLimited = false;
    search->noTimeLimit = false;
    search->nodes = 0;
    search->deadline = future;
    EXPECT_FALSE(search->shouldStop());
    search->deadline = past;
    EXPECT_TRUE(search->shouldStop());
}

TEST_F(EngineRequest, PonderHitTurnsThePonderSearchIntoATimedOne) {
    const struct {
        int64_t ponderedMs;
        int64_t moveBudget;
        // This is the move budget less the pondered time, counting at least 10 ms as pondered:
        // 5000 - 3000 = 2000, but 5000 - 10 = 4990 for 4 ms. It goes negative when pondering
        // outlasted the budget: 400 - 600 = -200.
        int64_t expectedBudget;  // at no processor time spent by the test itself
    } cases[] = {{3000, 5000, 2000}, {4, 5000, 4990}, {0, 5000, 4990}, {12, 100, 88}, {600, 400, -200}};
    for (const auto& c : cases) {
        engine.mode = MODE_MOVE_TIME;
        engine.moveTime = c.moveBudget;
        // Both flags start out set because either one makes shouldStop ignore the deadline; the
        // ponder hit has to clear them for the new deadline to count.
        GlobalSearch.depthLimited = true;
        GlobalSearch.noTimeLimit = true;
        const int64_t beforeMs = GlobalSearch.nowMs();
        const int64_t beforeMicros = processorMicros();
        // Moving the start into the past simulates the pondering without waiting for it.
        GlobalSearch.startMs = beforeMs - c.ponderedMs;
        engine.ponderHit();
        const int64_t afterMicros = processorMicros();
        const int64_t spentMs = GlobalSearch.nowMs() - beforeMs;

        const int64_t budget = GlobalSearch.allocatedMs;
        // The clock runs on during the call, so the result is checked against a range. spentMs is
        // read after ponderHit has returned and so covers the largest elapsed time the call can
        // have seen.
        const int64_t lowest = c.moveBudget - std::max<int64_t>(c.ponderedMs + spentMs, 10);
        EXPECT_LE(budget, c.expectedBudget) << c.ponderedMs;
        EXPECT_GE(budget, lowest) << c.ponderedMs;
        // The readings before and after the call enclose the moment from which ponderHit counted,
        // so the deadline must lie between the two values derived from them.
        EXPECT_GE(GlobalSearch.deadline.load(), beforeMicros + (budget - 10) * 1000);
        EXPECT_LE(GlobalSearch.deadline.load(), afterMicros + (budget - 10) * 1000);
        EXPECT_FALSE(GlobalSearch.depthLimited.load());
        EXPECT_FALSE(GlobalSearch.noTimeLimit.load());
    }
}

// The ponder move's budget is capped by the clock like any other, and budgets for the position
// the ponder request searches, not one that "position" has set since.
TEST_F(EngineRequest, PonderHitBudgetsForThePonderedPositionWithinTheClock) {
    engine.mode = MODE_CLOCK;
    engine.whiteTime = 1000;
    engine.whiteIncrement = 1000;
    engine.blackTime = 100000;
    engine.blackIncrement = 0;
    // The two positions disagree on purpose. White's 1000 ms with its increment is capped at 950,
    // less the 10 ms minimum for pondering; black's 100000 ms would give more than 2500 and break
    // the upper bound.
    engine.requestPosition.sideToMove = WHITE;
    engine.position.sideToMove = BLACK;
    GlobalSearch.startMs = GlobalSearch.nowMs();
    const int64_t before = GlobalSearch.nowMs();
    engine.ponderHit();
    const int64_t spent = GlobalSearch.nowMs() - before;
    EXPECT_LE(GlobalSearch.allocatedMs.load(), 950 - 10);
    EXPECT_GE(GlobalSearch.allocatedMs.load(), 950 - 10 - spent);
}

TEST_F(EngineRequest, PonderHitSaturatesOnExtremeValues) {
    engine.mode = MODE_MOVE_TIME;
    engine.moveTime = kMax;
    GlobalSearch.startMs = GlobalSearch.nowMs();
    engine.ponderHit();
    // The elapsed time still comes off the huge budget, so the check allows 1000000 ms of leeway.
    // The deadline has to be exactly kMax, because the step to microseconds saturates.
    EXPECT_GE(GlobalSearch.allocatedMs.load(), kMax - 1000000);
    EXPECT_EQ(GlobalSearch.deadline.load(), kMax);

    engine.moveTime = kMin;
    engine.ponderHit();
    // Taking the pondered time off kMin would wrap round to a huge positive budget, so the
    // subtraction has to stop at kMin.
    EXPECT_EQ(GlobalSearch.allocatedMs.load(), kMin);
    EXPECT_LE(GlobalSearch.deadline.load(), kMin + processorMicros());

    engine.moveTime = 1000;
    GlobalSearch.startMs = kMin;  // elapsed beyond any budget
    engine.ponderHit();
    // Now minus kMin does not fit and saturates at kMax as the elapsed time; 1000 - kMax does fit
    // and is expected exactly. Its conversion to microseconds saturates again, so the deadline is
    // at most kMin plus the current clock.
    EXPECT_EQ(GlobalSearch.allocatedMs.load(), 1000 - kMax);
    EXPECT_LE(GlobalSearch.deadline.load(), kMin + processorMicros());
}
