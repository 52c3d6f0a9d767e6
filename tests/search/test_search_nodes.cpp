// Single nodes of the principal-variation and zero-window searches: the early exits and the
// table rules that decide whether a node is searched at all.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "board/position.h"
#include "search/engine.h"
#include "search/search.h"
#include "search/tt.h"

namespace {

class SearchNode : public ::testing::Test {
protected:
    void SetUp() override {
        initReductionTables();
        EngineThread& engine = EngineThread::instance();
        engine.waitUntilIdle();
        engine.table->clear();
        search->engine = &engine;
        search->depthLimited = true;
        search->noTimeLimit = false;
        search->clearHistoryAndKillers();
    }
    void TearDown() override { EngineThread::instance().table->clear(); }

    Position at(const char* fen) {
        Position pos;
        pos.setFromFen(fen);
        pos.inCheck = pos.isAttacked(pos.sideToMove, pos.kingSquare[pos.sideToMove]);
        return pos;
    }

    bool stored(const Position& pos) {
        TTEntry entry;
        return ttProbe(EngineThread::instance(), pos.getKey(), entry, 0);
    }

    std::unique_ptr<Search> search = std::make_unique<Search>();
    const NodeContext afterMove{true, Move{E2, E4, NO_PIECE, 0, MC_QUIET}, false};
    const NodeContext afterNull{false, NoMove, false};
};

const char* const Middlegame = "r1bqkb1r/pppp1ppp/2n2n2/4p3/2B1P3/5N2/PPPP1PPP/RNBQK2R w KQkq - 4 4";

TEST_F(SearchNode, MateDistanceBoundsComeFirst) {
    Position pos = at(Middlegame);
    const int ply = 6;
    EXPECT_EQ(search->searchNonPv(pos, afterMove, ply - 15000, 5, ply), ply - 15000);
    EXPECT_EQ(search->searchNonPv(pos, afterMove, 15000 - ply, 5, ply), 15000 - ply - 1);
    // PV node at ply 10: the clamped beta 14989 lies below alpha 14990.
    EXPECT_EQ(search->searchPv(pos, afterMove, 14990, 14995, 5, 10), 14990);
    EXPECT_FALSE(stored(pos));
    EXPECT_EQ(search->nodes, 0u);
}

TEST_F(SearchNode, MateAndStalemateScoreWithoutStoring) {
    const char* const mated = "rnb1kbnr/pppp1ppp/8/4p3/6Pq/5P2/PPPPP2P/RNBQKBNR w KQkq - 1 3";
    const char* const stalemated = "7k/5Q2/6K1/8/8/8/8/8 b - - 0 1";
    for (int depth : {1, 3, 9}) {
        Position pos = at(mated);
        EXPECT_EQ(search->searchNonPv(pos, afterMove, 0, depth, 4), 4 - 15000) << depth;
        EXPECT_EQ(search->searchPv(pos, afterMove, -100, 100, depth, 4), 4 - 15000) << depth;
        EXPECT_FALSE(stored(pos));
        // Reached without a real move, so that no razoring settles the lost ending first.
        pos = at(stalemated);
        EXPECT_EQ(search->searchNonPv(pos, afterNull, 1, depth, 3), 0) << depth;
        EXPECT_EQ(search->searchPv(pos, afterMove, -100, 100, depth, 3), 0) << depth;
        EXPECT_FALSE(stored(pos));
    }
}

TEST_F(SearchNode, PlyLimitReturnsTheEvaluation) {
    Position pos = at(Middlegame);
    const int eval = search->evaluator.evaluate(pos, -15000, 15000);
    EXPECT_EQ(search->searchPv(pos, afterMove, -15000, 15000, 5, 99), eval);
    EXPECT_EQ(search->nodes, 0u);
    // At ply 98 the node is searched.
    search->searchPv(pos, afterMove, -15000, 15000, 1, 98);
    EXPECT_GT(search->nodes, 0u);
}

// A null-move bound is trusted only in a node that a real move led to.
TEST_F(SearchNode, NullMoveBoundsCutOnlyAfterARealMove) {
    Position pos = at(Middlegame);
    Move none = NoMove;
    ttStore(EngineThread::instance(), pos.getKey(), 777, 20, 10, 2, TT_LOWER | TT_NULL_MOVE | TT_EVAL, none);
    EXPECT_EQ(search->searchNonPv(pos, afterMove, 100, 3, 2), 777);
    EXPECT_NE(search->searchNonPv(pos, afterNull, 100, 3, 2), 777);
}

TEST_F(SearchNode, OnlyBoundsDeepEnoughCut) {
    const struct {
        int flags, depth, value, beta;
        bool cuts;
    } cases[] = {
        {TT_LOWER, 3, 700, 100, true},
        {TT_LOWER, 2, 700, 100, false},   // too shallow
        {TT_LOWER, 3, 99, 100, false},    // a lower bound below beta says nothing
        {TT_UPPER, 3, -700, 100, true},
        {TT_UPPER, 3, 100, 100, false},   // an upper bound at beta says nothing
        {TT_EXACT, 40, 700, 100, false},  // exact alone never cuts
    };
    for (const auto& c : cases) {
        EngineThread::instance().table->clear();
        Position pos = at(Middlegame);
        Move none = NoMove;
        ttStore(EngineThread::instance(), pos.getKey(), c.value, 20, c.depth, 2, c.flags, none);
        const int s = search->searchNonPv(pos, afterMove, c.beta, 3, 2);
        EXPECT_EQ(s == c.value, c.cuts) << c.flags << " depth " << c.depth << " value " << c.value;
    }
}

// A PV node takes the move from the table, never its bound.
TEST_F(SearchNode, PvNodesTakeNoCutoff) {
    Position pos = at(Middlegame);
    Move none = NoMove;
    ttStore(EngineThread::instance(), pos.getKey(), 777, 20, 30, 2, TT_LOWER | TT_EVAL, none);
    EXPECT_NE(search->searchPv(pos, afterMove, -100, 100, 3, 2), 777);
    EXPECT_GT(search->nodes, 0u);
}

// A repeated position is a draw, in check as well.
TEST_F(SearchNode, RepetitionIsADrawInCheck) {
    Position pos;
    pos.setFromFen("4k3/8/8/8/8/8/3Q4/4K3 w - - 0 1");
    pos.playMoves("d2e2 e8d8 e2d2 d8e8 d2e2");
    pos.inCheck = pos.isAttacked(pos.sideToMove, pos.kingSquare[pos.sideToMove]);
    ASSERT_TRUE(pos.inCheck);
    EXPECT_EQ(search->searchPv(pos, afterMove, -100, 100, 4, 5), 0);
    EXPECT_EQ(search->searchNonPv(pos, afterMove, 1, 4, 5), 0);
}

// The search leaves the position as it found it, check flag included.
TEST_F(SearchNode, PositionIsRestored) {
    Position pos = at("r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1");
    const Key key = pos.getKey();
    search->searchPv(pos, afterMove, -15000, 15000, 5, 1);
    search->searchNonPv(pos, afterMove, 0, 5, 1);
    EXPECT_EQ(pos.getKey(), key);
    EXPECT_FALSE(pos.inCheck);
    EXPECT_EQ(pos.ply, at("r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1").ply);
}

// Root passes on a root list of the test's own choosing.
class RootPass : public SearchNode {
protected:
    void setRoot(Position& pos, const std::vector<Move>& moves) {
        pos.inCheck = pos.isAttacked(pos.sideToMove, pos.kingSquare[pos.sideToMove]);
        search->rootMoves.count = 0;
        for (const Move& m : moves) search->rootMoves.moves[search->rootMoves.count++] = m;
        for (uint64_t& c : search->rootNodeCounts) c = 0;
        search->printOutput = false;
        for (Move& m : line.moves) m = NoMove;
        line.length = 0;
    }
    PvLine line;
};

// The knight move leaves a capture as the reply in the table; when the king move takes the
// line over and the table has no reply to it, the capture must not stay behind as the
// expected reply: it is no move at all after the king move.
TEST_F(RootPass, ANewBestMoveDropsTheOldReply) {
    Position pos = at("4k3/8/8/8/1p6/8/8/1N2K3 w - - 0 1");
    const Move knight{B1, C3, NO_PIECE, 100, MC_QUIET};
    const Move king{E1, F2, NO_PIECE, 50, MC_QUIET};
    setRoot(pos, {knight, king});
    int alpha = -15000, beta = 15000;
    search->searchRoot(pos, search->rootContext, alpha, beta, 1, 0, line);
    ASSERT_TRUE(sameSquares(line.moves[0], king)) << moveToString(line.moves[0]);
    EXPECT_FALSE(hasSquares(line.moves[1])) << moveToString(line.moves[1]);
    EXPECT_EQ(line.length, 1);
    EXPECT_TRUE(sameSquares(search->rootMoves.moves[0], king));
}

// A bound that cannot move any further ends the pass with what it found instead of
// repeating it for ever (a zero widening step stands for a bound already at the limit).
TEST_F(RootPass, ABoundThatCannotWidenEndsThePass) {
    for (const auto& window : {std::pair<int, int>{5000, 5001}, std::pair<int, int>{-5001, -5000}}) {
        Position pos = at("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
        setRoot(pos, {Move{E2, E4, NO_PIECE, 0, MC_QUIET}, Move{D2, D4, NO_PIECE, 0, MC_QUIET},
                      Move{G1, F3, NO_PIECE, 0, MC_QUIET}});
        search->aspirationDelta = 0;
        int alpha = window.first, beta = window.second;
        search->searchRoot(pos, search->rootContext, alpha, beta, 2, 0, line);
        EXPECT_EQ(alpha, window.first);
        EXPECT_EQ(beta, window.second);
        EXPECT_TRUE(hasSquares(line.moves[0]));
    }
}

// Failing high widens beta by the step, then twice the step, never beyond the limit.
TEST_F(RootPass, FailHighWidensBetaStepByStep) {
    Position pos = at("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
    setRoot(pos, {Move{E2, E4, NO_PIECE, 0, MC_QUIET}});
    search->aspirationDelta = 9000;
    int alpha = -15000, beta = -9100;
    const int score = search->searchRoot(pos, search->rootContext, alpha, beta, 2, 0, line);
    // -9100 + 9000 = -100 still fails high; + 18000 saturates at 15000.
    EXPECT_EQ(beta, 15000);
    EXPECT_EQ(alpha, -15000);
    EXPECT_GT(score, -100);
    EXPECT_EQ(search->rootMoves.moves[0].score, score);
}

// Once the search has been stopped every child answers 0 at once: the pass runs out without
// claiming those zeros as scores ("info ... score cp 0" lines before the final report).
TEST_F(RootPass, AStoppedPassReportsNothing) {
    Position pos = at("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
    setRoot(pos, {Move{E2, E4, NO_PIECE, 0, MC_QUIET}, Move{D2, D4, NO_PIECE, 0, MC_QUIET}});
    search->printOutput = true;
    search->startMs = search->nowMs();
    EngineThread& engine = EngineThread::instance();
    engine.stopRequested = true;
    int alpha = -15000, beta = 15000;
    ::testing::internal::CaptureStdout();
    search->searchRoot(pos, search->rootContext, alpha, beta, 3, 0, line);
    const std::string printed = ::testing::internal::GetCapturedStdout();
    engine.stopRequested = false;
    EXPECT_EQ(printed, "");
}

}  // namespace
