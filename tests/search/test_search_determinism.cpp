// Fixed-depth searches are deterministic: the same position and depth give the same nodes,
// score and best move on every run and on both targets. The recorded counts below are checked
// by the 64-bit and the 32-bit build alike, so the two can never drift apart unnoticed; a
// deliberate change of the search, the ordering or the evaluation records them anew.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "board/position.h"
#include "search/engine.h"
#include "search/search.h"
#include "search/tt.h"
#include "support/test_scale.h"

namespace {

struct Outcome {
    uint64_t nodes;
    int score;
    std::string best;
};

// One search from a clean state: empty tables, no history, printing off unless asked for.
Outcome searchToDepth(Search& search, const std::string& fen, int depth, bool print = false) {
    initReductionTables();
    EngineThread& engine = EngineThread::instance();
    engine.waitUntilIdle();
    engine.table->clear();
    search.engine = &engine;
    search.evaluator.clearPawnTable();
    search.printOutput = print;
    search.depthLimited = true;
    search.noTimeLimit = false;
    search.maxDepth = depth;
    search.startMs = search.nowMs();
    Position pos;
    pos.setFromFen(fen);
    search.startSearch(pos);
    search.printOutput = false;
    return Outcome{search.nodes, search.lastScore, moveToString(search.rootMoves.moves[0])};
}

struct Recorded {
    const char* name;
    const char* fen;
    int depth;
    bool light;  // also run under the sanitizers
    uint64_t nodes;
    int score;
    const char* best;
};

// clang-format off
const Recorded RecordedSearches[] = {
    {"start", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", 5, true, 2096, 66, "b1c3"},
    {"start", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", 9, false, 55127, 44, "b1c3"},
    {"kiwipete", "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1", 4, true, 128336, 15, "e2a6"},
    {"kiwipete", "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1", 8, false, 512351, -62, "e2a6"},
    {"middlegame", "r1r2bk1/pp1n1p1p/2pqb1p1/3p4/1P1P4/1QN1PN2/P3BPPP/2RR2K1 w - - 0 1", 5, true, 21959, 39, "a2a3"},
    {"middlegame", "r1r2bk1/pp1n1p1p/2pqb1p1/3p4/1P1P4/1QN1PN2/P3BPPP/2RR2K1 w - - 0 1", 9, false, 237389, 31, "a2a3"},
    {"rook ending", "8/7p/5k2/5p2/p1p2P2/Pr1pPK2/1P1R3P/8 b - - 0 1", 8, true, 17065, 85, "b3b7"},
    {"rook ending", "8/7p/5k2/5p2/p1p2P2/Pr1pPK2/1P1R3P/8 b - - 0 1", 14, false, 832382, 104, "c4c3"},
};
// clang-format on

TEST(SearchDeterminism, RepeatedSearchesAgree) {
    auto search = std::make_unique<Search>();
    const int depth = scaled(8, 5);
    for (const char* fen : {"r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
                            "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1"}) {
        const Outcome first = searchToDepth(*search, fen, depth);
        const Outcome second = searchToDepth(*search, fen, depth);
        EXPECT_EQ(first.nodes, second.nodes) << fen;
        EXPECT_EQ(first.score, second.score) << fen;
        EXPECT_EQ(first.best, second.best) << fen;
        EXPECT_GT(first.nodes, 0u);
    }
}

TEST(SearchDeterminism, RecordedNodeCounts) {
    auto search = std::make_unique<Search>();
    for (const Recorded& r : RecordedSearches) {
        if (kLightTests && !r.light) continue;
        const Outcome o = searchToDepth(*search, r.fen, r.depth);
        EXPECT_EQ(o.nodes, r.nodes) << r.name << " depth " << r.depth;
        EXPECT_EQ(o.score, r.score) << r.name << " depth " << r.depth;
        EXPECT_EQ(o.best, r.best) << r.name << " depth " << r.depth;
    }
}

// The move played is the head of the line, not the first root move: a3c4 fails high at depth
// 10, its re-search refutes it, and the line must go back to f7e8q, which raised alpha before.
TEST(SearchDeterminism, RefutedFailHighIsNotPlayed) {
    if (kLightTests) GTEST_SKIP() << "a depth-10 search; the Release builds of both targets run it";
    auto search = std::make_unique<Search>();
    ::testing::internal::CaptureStdout();
    const Outcome o = searchToDepth(*search, "rnb1r3/1p1pkP1N/pbB4p/q3p3/8/N1P3P1/P2PP2P/R1BQKR2 w Q - 0 20", 10, true);
    const std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(o.nodes, 914528u);
    EXPECT_EQ(o.score, 1871);
    const size_t at = out.rfind("bestmove ");
    ASSERT_NE(at, std::string::npos) << out;
    EXPECT_EQ(out.substr(at, out.find('\n', at) - at), "bestmove f7e8q ponder e7e8");
    // The refuted move's lower bound was reported, so the case does reach the re-search.
    EXPECT_NE(out.find("info depth 10 score cp 1893 lowerbound"), std::string::npos) << out;
}

}  // namespace
