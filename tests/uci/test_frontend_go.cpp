// "go" inside the process: the request fields each form of the line leaves for the worker.
#include <gtest/gtest.h>

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "search/engine.h"
#include "search/search.h"
#include "uci/frontend.h"

namespace {

// Plain aggregate that the braced lists fill by position, so a change of member order has to be
// repeated in kReset, in the cases spelled out in full and in request().
struct Request {
    int mode;
    int64_t whiteTime, whiteIncrement, blackTime, blackIncrement;
    int movesToGo, depth;
    int64_t moveTime;
    bool ponder;
};

// What "ucinewgame" leaves: every field the tests expect unchanged starts from here.
constexpr Request kReset = {MODE_CLOCK, 0, 0, 0, 0, 0, 5, 0, false};

// Works on a by-value copy, so kReset itself is never altered and each case names only the fields
// that differ from it.
Request with(Request r, int mode) {
    r.mode = mode;
    return r;
}

class ThreadGoCommand : public ::testing::Test {
protected:
    // Runs once, before the first test of this fixture, because go() starts real searches.
    static void SetUpTestSuite() { initReductionTables(); }

    void SetUp() override { GlobalSearch.printOutput = false; }
    void TearDown() override {
        // The search is stopped and idle before printing is switched back on, so none of its
        // output reaches the test log.
        engine.requestStop();
        engine.waitUntilIdle();
        GlobalSearch.printOutput = true;
    }

    // handleGo() takes no argument and works on the line stored by setLine(), so the order of
    // these two calls matters. The stop has to precede the wait: a request such as "go infinite"
    // would otherwise keep waitUntilIdle() from returning.
    void go(const std::string& text) {
        frontEnd.setLine(text);
        frontEnd.handleGo();
        // Whatever the request, end its search before the next one.
        engine.requestStop();
        engine.waitUntilIdle();
    }

    Request request() {
        // All fields are copied under one lock, so the result is a single consistent request.
        std::lock_guard<std::mutex> lock(EngineMutex);
        return {engine.mode,      engine.whiteTime, engine.whiteIncrement, engine.blackTime, engine.blackIncrement,
                engine.movesToGo, engine.depth,     engine.moveTime,       engine.ponder};
    }

    // Both objects are process-wide singletons, so whatever one case leaves in them is still there
    // for the next.
    UciFrontEnd& frontEnd = UciFrontEnd::instance();
    EngineThread& engine = EngineThread::instance();
};

TEST_F(ThreadGoCommand, FirstMatchingKeywordDecidesTheRequest) {
    // Also the result for lines without a usable limit, such as "go" or "go nodes 5000".
    Request depth1 = with(kReset, MODE_DEPTH);
    depth1.depth = 1;
    Request depth7 = depth1;
    depth7.depth = 7;
    Request depth0 = depth1;
    depth0.depth = 0;
    Request full = {MODE_CLOCK, 60000, 1000, 50000, 500, 20, 5, 0, false};
    Request swapped = {MODE_CLOCK, 60000, 0, 50000, 0, 0, 5, 0, false};
    Request ponderClock = {MODE_CLOCK, 60000, 0, 60000, 0, 0, 5, 0, true};
    // Pondering without a clock becomes an infinite request with the flag set, while "go ponder
    // wtime ..." stays in clock mode.
    Request ponderInfinite = with(kReset, MODE_INFINITE);
    ponderInfinite.ponder = true;
    Request clockOnly = with(kReset, MODE_CLOCK);
    clockOnly.whiteTime = 60000;
    Request moveTime = with(kReset, MODE_MOVE_TIME);
    moveTime.moveTime = 500;
    // A negative time is stored as given, not clamped to 0.
    Request negativeMoveTime = moveTime;
    negativeMoveTime.moveTime = -5;
    Request movesToGo = with(kReset, MODE_MOVES_TO_GO);
    movesToGo.movesToGo = 5;
    Request kept = with(kReset, MODE_DEPTH);  // fields the second line does not name stay
    kept.whiteTime = 100;
    kept.blackTime = 200;
    kept.depth = 3;
    Request wide = with(kReset, MODE_CLOCK);
    // Above the 32-bit maximum of 2147483647, so it survives only if the time is parsed and stored
    // in 64 bits.
    wide.whiteTime = INT64_C(99999999999);
    Request lowBits = depth1;
    lowBits.depth = 3;  // 2^32 + 3 keeps its low 32 bits

    const struct {
        std::vector<std::string> lines;
        Request expected;
    } cases[] = {
        {{"go"}, depth1},
        {{"go nodes 5000"}, depth1},
        {{"go depth 7"}, depth7},
        {{"go depth"}, depth0},
        {{"go wtime 60000 btime 50000 winc 1000 binc 500 movestogo 20"}, full},
        {{"go btime 50000 wtime 60000"}, swapped},
        {{"go btime 50000 binc 500"}, depth1},  // no "wtime": no clock key is read
        {{"go ponder wtime 60000 btime 60000"}, ponderClock},
        {{"go ponder"}, ponderInfinite},
        {{"go infinite"}, with(kReset, MODE_INFINITE)},
        {{"go wtime 60000 infinite"}, clockOnly},
        {{"go movetime 500 depth 3"}, moveTime},
        {{"go movetime -5"}, negativeMoveTime},
        {{"go searchmoves e2e4"}, with(kReset, MODE_SEARCH_MOVES)},
        {{"go movestogo 5"}, movesToGo},
        {{"go wtime 100 btime 200", "go depth 3"}, kept},
        {{"go wtime 99999999999"}, wide},
        {{"go depth 4294967299"}, lowBits},
    };
    for (const auto& c : cases) {
        // Resets the fields before each case but not between the lines of one case; that is how
        // "go depth 3" can still show the times 100 and 200 from the line before it.
        engine.newGame();
        for (const std::string& line : c.lines) go(line);
        const Request r = request();
        const Request& e = c.expected;
        const std::string label = c.lines.back();
        EXPECT_EQ(r.mode, e.mode) << label;
        EXPECT_EQ(r.whiteTime, e.whiteTime) << label;
        EXPECT_EQ(r.whiteIncrement, e.whiteIncrement) << label;
        EXPECT_EQ(r.blackTime, e.blackTime) << label;
        EXPECT_EQ(r.blackIncrement, e.blackIncrement) << label;
        EXPECT_EQ(r.movesToGo, e.movesToGo) << label;
        EXPECT_EQ(r.depth, e.depth) << label;
        EXPECT_EQ(r.moveTime, e.moveTime) << label;
        EXPECT_EQ(r.ponder, e.ponder) << label;
    }
}

}  // namespace
