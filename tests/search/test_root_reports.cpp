// What the root search reports and sets while it runs: the clock-check interval, the progress
// lines a GUI shows after a while, and the passes it repeats when the window fails low.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "board/position.h"
#include "search/engine.h"
#include "search/search.h"
#include "search/tt.h"
#include "support/text_lines.h"

namespace {

const char* const StartFenText = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";

class RootReports : public ::testing::Test {
protected:
    void SetUp() override {
        initReductionTables();
        EngineThread& engine = EngineThread::instance();
        engine.waitUntilIdle();
        engine.table->clear();
        search->engine = &engine;
        search->evaluator.clearPawnTable();
        search->printOutput = false;
        search->depthLimited = true;
        search->noTimeLimit = false;
    }
    void TearDown() override { EngineThread::instance().table->clear(); }

    // A fixed-depth search whose clock reads as though it had begun `startedAgoMs` ago; what
    // it printed is returned line by line.
    std::vector<std::string> searchPrinting(Position& pos, int depth, bool print, int64_t startedAgoMs) {
        search->maxDepth = depth;
        search->printOutput = print;
        search->startMs = search->nowMs() - startedAgoMs;
        ::testing::internal::CaptureStdout();
        search->startSearch(pos);
        const std::string out = ::testing::internal::GetCapturedStdout();
        search->printOutput = false;
        return splitLines(out);
    }

    std::unique_ptr<Search> search = std::make_unique<Search>();
};

// The progress lines of a run, in order: each pass's "currmove" lines and the line that ends it.
struct Pass {
    std::vector<std::string> moves;   // as numbered 1, 2, 3, ... (checked while reading)
    std::string depth;                // of the closing "info depth d seldepth s nodes n" line
    uint64_t nodes = 0;
};

::testing::AssertionResult readPasses(const std::vector<std::string>& lines, std::vector<Pass>& passes) {
    const std::regex currmove("info currmove ([a-h][1-8][a-h][1-8][qrbn]?) currmovenumber ([0-9]+)");
    const std::regex progress("info depth ([0-9]+) seldepth [0-9]+ nodes ([0-9]+)");
    Pass pass;
    for (const std::string& line : lines) {
        std::smatch m;
        if (std::regex_match(line, m, currmove)) {
            if (std::stoul(m[2]) != pass.moves.size() + 1)
                return ::testing::AssertionFailure() << "numbering breaks at: " << line;
            pass.moves.push_back(m[1]);
        } else if (std::regex_match(line, m, progress)) {
            pass.depth = m[1];
            pass.nodes = std::stoull(m[2]);
            passes.push_back(pass);
            pass = Pass();
        }
    }
    if (!pass.moves.empty()) return ::testing::AssertionFailure() << "a pass without its closing line";
    return ::testing::AssertionSuccess();
}

// A short budget reads the clock every 256 nodes, a longer one every 4096; the root search sets
// the interval before each root move, whatever it was before.
TEST_F(RootReports, ClockCheckIntervalFollowsTheBudget) {
    const struct {
        int64_t allocatedMs;
        uint64_t before, after;
    } cases[] = {
        {1000, 4095, 255}, {1001, 255, 4095}, {0, 4095, 255}, {-7, 4095, 255}, {INT64_MAX, 255, 4095},
    };
    for (const auto& c : cases) {
        Position pos;
        search->allocatedMs = c.allocatedMs;
        search->timeCheckMask = c.before;
        searchPrinting(pos, 2, false, 0);
        EXPECT_EQ(search->timeCheckMask, c.after) << "budget " << c.allocatedMs;
    }
}

// After 1.5 s of processor time every root move of every pass is announced, numbered from 1,
// and every pass ends with a progress line carrying the nodes so far.
TEST_F(RootReports, ProgressLinesAfterAWhile) {
    Position pos;
    pos.setFromFen(StartFenText);
    std::vector<Pass> passes;
    ASSERT_TRUE(readPasses(searchPrinting(pos, 3, true, 2000), passes));
    // No aspiration window below depth 6: one pass per depth.
    ASSERT_EQ(passes.size(), 3u);
    uint64_t nodesBefore = 0;
    for (size_t i = 0; i < passes.size(); ++i) {
        EXPECT_EQ(passes[i].depth, std::to_string(i + 1));
        EXPECT_EQ(passes[i].moves.size(), 20u) << "depth " << i + 1;
        EXPECT_EQ(std::set<std::string>(passes[i].moves.begin(), passes[i].moves.end()).size(), 20u);
        EXPECT_GE(passes[i].nodes, nodesBefore);
        nodesBefore = passes[i].nodes;
    }
    EXPECT_EQ(passes.back().nodes, search->nodes);
}

// A search just begun prints none of them (a 3-ply search takes far less than 1.5 s of
// processor time), and neither does a search whose output is off, however long it has run.
TEST_F(RootReports, NoProgressLinesEarlyOrWithOutputOff) {
    Position pos;
    pos.setFromFen(StartFenText);
    const std::vector<std::string> early = searchPrinting(pos, 3, true, 0);
    EXPECT_FALSE(early.empty());  // the search itself did report
    for (const std::string& line : early) {
        EXPECT_EQ(line.find("currmove"), std::string::npos) << line;
        EXPECT_FALSE(std::regex_match(line, std::regex("info depth [0-9]+ seldepth [0-9]+ nodes [0-9]+"))) << line;
    }

    EXPECT_TRUE(searchPrinting(pos, 3, false, 2000).empty());
}

// A window above every move's score fails low: alpha falls by the step, then twice and four
// times the step, each time after a whole new pass over the moves, until a move raises it.
TEST_F(RootReports, FailLowWidensAlphaAndRepeatsThePass) {
    Position pos;
    pos.setFromFen(StartFenText);
    searchPrinting(pos, 2, false, 0);  // the root list, ordered, and the check flag
    const int fullWindow = search->lastScore;
    ASSERT_GT(fullWindow, -200);
    ASSERT_LT(fullWindow, 200);

    search->aspirationDelta = 100;
    search->printOutput = true;
    search->startMs = search->nowMs() - 2000;
    int alpha = 500, beta = 600;
    PvLine line;
    line.length = 0;
    for (Move& m : line.moves) m = NoMove;
    ::testing::internal::CaptureStdout();
    const int score = search->searchRoot(pos, search->rootContext, alpha, beta, 3, 0, line);
    const std::vector<std::string> lines = splitLines(::testing::internal::GetCapturedStdout());
    search->printOutput = false;

    // 500 - 100 = 400, 400 - 200 = 200, 200 - 400 = -200: the fourth pass holds the score.
    EXPECT_EQ(alpha, -200);
    EXPECT_EQ(beta, 600);
    EXPECT_GT(score, -200);
    EXPECT_LT(score, 200);
    EXPECT_EQ(search->rootMoves.moves[0].score, score);
    EXPECT_TRUE(sameSquares(line.moves[0], search->rootMoves.moves[0])) << moveToString(line.moves[0]);

    std::vector<Pass> passes;
    ASSERT_TRUE(readPasses(lines, passes));
    ASSERT_EQ(passes.size(), 4u);
    for (const Pass& pass : passes) {
        EXPECT_EQ(pass.depth, "3");
        EXPECT_EQ(pass.moves.size(), 20u);
    }
    // Only the last pass raised alpha, so no score is reported before the third pass closes.
    const std::regex progress("info depth [0-9]+ seldepth [0-9]+ nodes [0-9]+");
    int closed = 0;
    bool scored = false;
    for (const std::string& l : lines) {
        if (std::regex_match(l, progress)) ++closed;
        if (l.rfind("info depth 3 score ", 0) == 0) {
            EXPECT_EQ(closed, 3) << l;
            scored = true;
        }
    }
    EXPECT_TRUE(scored);
}

}  // namespace
