// Quiescence search: stand pat, the material margin, mates in check, bound cutoffs and the
// table entries it leaves.
#include <gtest/gtest.h>

#include <memory>

#include "board/position.h"
#include "search/engine.h"
#include "search/search.h"
#include "search/tt.h"

namespace {

// Kings and blocked pawns: no side has a capture, a promotion or a quiet check.
const char* const Blocked = "4k3/8/8/3p4/3P4/8/8/4K3 w - - 0 1";

class QsearchTest : public ::testing::Test {
protected:
    void SetUp() override {
        search = std::make_unique<Search>();
        engine = &EngineThread::instance();
        search->engine = engine;
        search->depthLimited = true;  // no clock: only a stop request ends these searches
        engine->table->clear();
    }

    int run(const char* fen, int alpha, int beta, int qdepth, bool isPv, int ply = 2) {
        pos.setFromFen(fen);
        pos.inCheck = pos.isAttacked(pos.sideToMove, pos.kingSquare[pos.sideToMove]);
        const NodeContext context = {true, NoMove, false};
        return search->qsearch(pos, context, alpha, beta, qdepth, ply, isPv);
    }

    int staticEval(const char* fen, int alpha, int beta) {
        Position p;
        p.setFromFen(fen);
        return search->evaluator.evaluate(p, alpha, beta);
    }

    bool probe(const char* fen, TTEntry& entry) {
        Position p;
        p.setFromFen(fen);
        return engine->table->probe(p.key, entry, 0);
    }

    void store(const char* fen, int value, int eval, int depth, int flags, Move move = NoMove) {
        Position p;
        p.setFromFen(fen);
        engine->table->store(p.key, value, eval, depth, 0, flags, move);
    }

    std::unique_ptr<Search> search;
    EngineThread* engine = nullptr;
    Position pos;
};

// A table is built on zeroed memory without a clearing pass. A key whose lock is 0 matches a
// slot not yet written, which must read as the empty entry, without a table move: the margin
// then prunes here as it does on a cleared table.
TEST_F(QsearchTest, LockZeroKeyOnAFreshTableReadsTheEmptyEntry) {
    const uint64_t savedMb = engine->hashMb;
    engine->hashMb = 1;
    createTranspositionTable(*engine);
    // The start position without White's queen: far below alpha, with the middle game's phase.
    pos.setFromFen("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNB1KBNR w KQkq - 0 1");
    pos.inCheck = false;
    pos.key &= 0xFFFFFFFFu;  // lock 0, cluster 0: its first slot has never been written
    const NodeContext context = {true, NoMove, false};
    EXPECT_EQ(search->qsearch(pos, context, 0, 1, 0, 2, false), 0);
    EXPECT_EQ(search->nodes, 0u);
    engine->hashMb = savedMb;
    createTranspositionTable(*engine);
}

TEST_F(QsearchTest, StandPatAtOrAboveBetaReturnsTheEvaluationAndStoresIt) {
    for (bool isPv : {false, true}) {
        engine->table->clear();
        const int e = staticEval(Blocked, -2001, -2000);
        ASSERT_GE(e, -2000);
        EXPECT_EQ(run(Blocked, -2001, -2000, 0, isPv), e) << isPv;
        TTEntry entry;
        ASSERT_TRUE(probe(Blocked, entry));
        EXPECT_EQ(entry.depth, -100);
        EXPECT_EQ(entry.flags, TT_EVAL);
        EXPECT_EQ(entry.eval, e);
        EXPECT_EQ(entry.value, e);
    }
}

// An entry that exists already is left alone, and an exact value gives no cutoff however deep.
TEST_F(QsearchTest, StandPatKeepsAnExistingEntry) {
    store(Blocked, 33, 0, 9, TT_EXACT);
    const int e = staticEval(Blocked, -2001, -2000);
    EXPECT_EQ(run(Blocked, -2001, -2000, 0, false), e);
    TTEntry entry;
    ASSERT_TRUE(probe(Blocked, entry));
    EXPECT_EQ(entry.depth, 9);
    EXPECT_EQ(entry.value, 33);
    EXPECT_EQ(entry.flags, TT_EXACT);
}

TEST_F(QsearchTest, StaticEvaluationComesFromTheTableWhenStored) {
    store(Blocked, 0, 4321, -100, TT_EVAL);
    EXPECT_EQ(run(Blocked, 100, 200, 0, false), 4321);
}

struct BoundCase {
    const char* what;
    int flags;
    int depth;
    int value;
    int qdepth;
    bool isPv;
    bool cuts;
};

TEST_F(QsearchTest, BoundEntriesCutOnlyWhenDeepEnoughOutsideThePv) {
    const BoundCase cases[] = {
        {"lower bound at beta", TT_LOWER, 0, 300, 0, false, true},
        {"lower bound too shallow", TT_LOWER, -1, 300, 0, false, false},
        {"lower bound deep enough below", TT_LOWER, -1, 300, -1, false, true},
        {"lower bound below beta", TT_LOWER, 5, 100, 0, false, false},
        {"upper bound at alpha", TT_UPPER, 0, -300, 0, false, true},
        {"exact value", TT_EXACT, 20, 300, 0, false, false},
        {"null-move flag", TT_NULL_MOVE, 20, 300, 0, false, false},
        {"principal variation", TT_LOWER, 5, 300, 0, true, false},
    };
    for (const BoundCase& c : cases) {
        engine->table->clear();
        store(Blocked, c.value, 0, c.depth, c.flags);
        const int expected = c.cuts ? c.value : staticEval(Blocked, -200, 200);
        EXPECT_EQ(run(Blocked, -200, 200, c.qdepth, c.isPv), expected) << c.what;
    }
}

// Two queens and two rooks (phase 24) with no capture for the side to move; a knight for one
// of the rooks (phase 26); and phase-18 positions with a blocked pawn one step from promotion.
const char* const Phase24 = "3qk3/pppppppp/8/8/8/8/PPPPPPPP/R2QK2R w - - 0 1";
const char* const Phase26 = "3qk3/pppppppp/8/8/8/8/PPPPPPPP/RN1QK3 w - - 0 1";
const char* const WhitePawnOnSeventh = "r2qk2b/pppppppP/8/8/8/8/PPPPPPP1/R2QK2R b - - 0 1";
const char* const WhitePawnAtHome = "r2qk2b/ppppppp1/8/8/8/8/PPPPPPPP/R2QK2R b - - 0 1";
const char* const BlackPawnOnSecond = "r2qk2r/ppppppp1/8/8/8/8/PPPPPPPp/R2QK2B w - - 0 1";
const char* const BlackPawnAtHome = "r2qk2r/pppppppp/8/8/8/8/PPPPPPP1/R2QK2B w - - 0 1";

struct MarginCase {
    const char* what;
    const char* fen;
    int alphaAboveEval;  // alpha = evaluation + this
    bool isPv;
    bool tableMove;
    bool cuts;
};

TEST_F(QsearchTest, MaterialMargin) {
    const MarginCase cases[] = {
        {"far below alpha", Phase24, 1000, false, false, true},
        {"within the margin", Phase24, 900, false, false, false},
        {"principal variation", Phase24, 1000, true, false, false},
        {"with a table move", Phase24, 1000, false, true, false},
        {"phase 26", Phase26, 1000, false, false, false},
        {"white pawn on the seventh, black to move", WhitePawnOnSeventh, 1000, false, false, false},
        {"white pawns at home", WhitePawnAtHome, 1000, false, false, true},
        {"white pawn on the seventh, far below", WhitePawnOnSeventh, 2000, false, false, true},
        {"black pawn on the second, white to move", BlackPawnOnSecond, 1000, false, false, false},
        {"black pawns at home", BlackPawnAtHome, 1000, false, false, true},
    };
    for (const MarginCase& c : cases) {
        engine->table->clear();
        const int e0 = staticEval(c.fen, -MATE_SCORE, MATE_SCORE);
        const int alpha = e0 + c.alphaAboveEval;
        const int e = staticEval(c.fen, alpha, alpha + 1);
        if (c.tableMove) store(c.fen, 0, 0, -100, 0, Move{A3, A4, NO_PIECE, 0, 0});  // not a move here
        const int expected = c.cuts ? alpha : e;
        EXPECT_EQ(run(c.fen, alpha, alpha + 1, -1, c.isPv), expected) << c.what;
        if (c.cuts) {
            TTEntry entry;
            ASSERT_TRUE(probe(c.fen, entry)) << c.what;
            EXPECT_EQ(entry.depth, -100) << c.what;
            EXPECT_EQ(entry.value, alpha) << c.what;
            EXPECT_EQ(entry.eval, e) << c.what;
            EXPECT_EQ(entry.flags, TT_EVAL) << c.what;
        }
    }
}

// Beta beyond the ordinary scores disables the margin.
TEST_F(QsearchTest, NoMarginNearMateScores) {
    const int e = staticEval(Phase24, 14905, 14906);
    ASSERT_LT(e, 14905 - 950);
    EXPECT_EQ(run(Phase24, 14905, 14906, -1, false), e);
}

TEST_F(QsearchTest, MatedInCheckScoresByPlyAndStoresNothing) {
    const char* const foolsMate = "rnb1kbnr/pppp1ppp/8/4p3/6Pq/5P2/PPPPP2P/RNBQKBNR w KQkq - 1 3";
    EXPECT_EQ(run(foolsMate, -100, 100, 0, false, 7), 7 - MATE_SCORE);
    TTEntry entry;
    EXPECT_FALSE(probe(foolsMate, entry));

    // Deep in the quiescence search a check that only king steps answer counts as mate too.
    const char* const rookCheck = "4k3/8/8/8/8/8/8/r3K3 w - - 0 1";
    EXPECT_EQ(run(rookCheck, -100, 100, -2, false, 5), 5 - MATE_SCORE);
    EXPECT_GT(run(rookCheck, -20000, 20000, -1, true, 5), 5 - MATE_SCORE);
}

struct EndCase {
    const char* what;
    int alphaAboveEval;
    int qdepth;
    int flags;
    int depth;
};

TEST_F(QsearchTest, EndOfMovesStoresTheBestScore) {
    const EndCase cases[] = {
        {"above alpha at the first level", -100, 0, TT_EXACT | TT_EVAL, 0},
        {"above alpha deeper", -100, -3, TT_EXACT | TT_EVAL, -1},
        {"at or below alpha", 100, -1, TT_UPPER | TT_EVAL, -1},
    };
    for (const EndCase& c : cases) {
        engine->table->clear();
        const int alpha = staticEval(Blocked, -MATE_SCORE, MATE_SCORE) + c.alphaAboveEval;
        const int e = staticEval(Blocked, alpha, alpha + 150);
        EXPECT_EQ(run(Blocked, alpha, alpha + 150, c.qdepth, false), e) << c.what;
        TTEntry entry;
        ASSERT_TRUE(probe(Blocked, entry)) << c.what;
        EXPECT_EQ(entry.flags, c.flags) << c.what;
        EXPECT_EQ(entry.depth, c.depth) << c.what;
        EXPECT_EQ(entry.value, e) << c.what;
        EXPECT_EQ(entry.eval, e) << c.what;
    }
}

TEST_F(QsearchTest, CutoffStoresALowerBoundWithTheMove) {
    const char* const freeQueen = "4k3/8/8/3q4/8/8/8/3RK3 w - - 0 1";
    const int s = run(freeQueen, -200, 200, 0, false);
    EXPECT_GE(s, 200);
    TTEntry entry;
    ASSERT_TRUE(probe(freeQueen, entry));
    EXPECT_EQ(entry.flags, TT_LOWER | TT_EVAL);
    EXPECT_EQ(entry.depth, 0);
    EXPECT_EQ(entry.value, s);
    EXPECT_EQ(entry.from, D1);
    EXPECT_EQ(entry.to, D5);
}

TEST_F(QsearchTest, StopRequestReturnsZeroAndStoresNothing) {
    engine->stopRequested = true;
    const char* const freeQueen = "4k3/8/8/3q4/8/8/8/3RK3 w - - 0 1";
    EXPECT_EQ(run(freeQueen, -200, 200, 0, false), 0);
    engine->stopRequested = false;
    TTEntry entry;
    EXPECT_FALSE(probe(freeQueen, entry));
}

}  // namespace
