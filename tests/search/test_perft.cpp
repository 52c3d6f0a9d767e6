// Move-tree counts through the main staged picker against the published perft numbers.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <random>
#include <string>

#include "board/position.h"
#include "board/tables.h"
#include "search/search.h"
#include "support/test_scale.h"

namespace {

struct PerftCase {
    const char* name;
    const char* fen;
    int depth;
    uint64_t nodes;
};

// Published counts of the six standard perft positions.
const char* const StartFenText = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";
const char* const Kiwipete = "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1";
const char* const RookEndgame = "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1";
const char* const Promotions = "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1";
const char* const Talkchess = "rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8";
const char* const Middlegame = "r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - - 0 10";

const PerftCase PerftCases[] = {
    {"start", StartFenText, 1, 20},
    {"start", StartFenText, 2, 400},
    {"start", StartFenText, 3, 8902},
    {"start", StartFenText, 4, 197281},
    {"start", StartFenText, 5, 4865609},
    {"kiwipete", Kiwipete, 1, 48},
    {"kiwipete", Kiwipete, 2, 2039},
    {"kiwipete", Kiwipete, 3, 97862},
    {"kiwipete", Kiwipete, 4, 4085603},
    {"rook endgame", RookEndgame, 1, 14},
    {"rook endgame", RookEndgame, 2, 191},
    {"rook endgame", RookEndgame, 3, 2812},
    {"rook endgame", RookEndgame, 4, 43238},
    {"rook endgame", RookEndgame, 5, 674624},
    {"promotions", Promotions, 1, 6},
    {"promotions", Promotions, 2, 264},
    {"promotions", Promotions, 3, 9467},
    {"promotions", Promotions, 4, 422333},
    {"talkchess", Talkchess, 1, 44},
    {"talkchess", Talkchess, 2, 1486},
    {"talkchess", Talkchess, 3, 62379},
    {"talkchess", Talkchess, 4, 2103487},
    {"middlegame", Middlegame, 1, 46},
    {"middlegame", Middlegame, 2, 2079},
    {"middlegame", Middlegame, 3, 89890},
    {"middlegame", Middlegame, 4, 3894594},
};

// Deepest case run per position: the full table in Release, a ply less under the sanitizers.
constexpr uint64_t MaxNodes = scaled<uint64_t>(5000000, 100000);

class PerftTest : public ::testing::Test {
protected:
    void SetUp() override {
        search = std::make_unique<Search>();
        search->printOutput = false;
    }

    // What a search could leave behind: quiet-looking killers on random squares (some of them
    // legal here, some the same as another killer) and large history values.
    void fillWithJunk(uint32_t seed) {
        std::mt19937 rng(seed);
        for (auto& plyKillers : search->killers) {
            for (int k = 0; k < 2; ++k) {
                const int from = static_cast<int>(rng() % 64);
                const int to = static_cast<int>(rng() % 64);
                plyKillers[k] = Move{from, to, NO_PIECE, static_cast<int>(rng() % 2000), MC_KILLER_1 + k};
            }
        }
        for (auto& row : search->history)
            for (int& h : row) h = static_cast<int>(rng() % (1u << 20));
    }

    std::unique_ptr<Search> search;
};

TEST_F(PerftTest, PublishedCountsWithFreshTables) {
    for (const PerftCase& c : PerftCases) {
        if (c.nodes > MaxNodes) continue;
        Position pos;
        pos.setFromFen(c.fen);
        EXPECT_EQ(search->perft(pos, c.depth, 1), c.nodes) << c.name << " depth " << c.depth;
    }
}

TEST_F(PerftTest, PublishedCountsWhateverKillersAndHistoryWereLeft) {
    uint32_t seed = 1;
    for (const PerftCase& c : PerftCases) {
        if (c.nodes > MaxNodes / 4) continue;
        fillWithJunk(seed++);
        Position pos;
        pos.setFromFen(c.fen);
        EXPECT_EQ(search->perft(pos, c.depth, 1), c.nodes) << c.name << " depth " << c.depth;
    }
}

// Killers that are real quiet moves of the start position at every ply, the second the
// reply to the first, so the killer stages hand moves out at many nodes.
TEST_F(PerftTest, KillersThatAreLegalMovesAreNotCountedTwice) {
    for (auto& plyKillers : search->killers) {
        plyKillers[0] = Move{G1, F3, NO_PIECE, 0, MC_KILLER_1};
        plyKillers[1] = Move{G8, F6, NO_PIECE, 0, MC_KILLER_2};
    }
    search->killers[2][0] = Move{G8, F6, NO_PIECE, 0, MC_KILLER_1};
    search->killers[2][1] = Move{B8, C6, NO_PIECE, 0, MC_KILLER_2};
    search->killers[3][1] = Move{E1, G1, NO_PIECE, 0, MC_KILLER_2};
    Position pos;
    pos.setFromFen(StartFenText);
    EXPECT_EQ(search->perft(pos, scaled(4, 3), 1), scaled<uint64_t>(197281, 8902));
    pos.setFromFen(Kiwipete);
    search->killers[1][0] = Move{E1, G1, NO_PIECE, 0, MC_KILLER_1};
    search->killers[1][1] = Move{E1, C1, NO_PIECE, 0, MC_KILLER_2};
    search->killers[2][0] = Move{E8, C8, NO_PIECE, 0, MC_KILLER_1};
    EXPECT_EQ(search->perft(pos, 3, 1), 97862u);
}

TEST_F(PerftTest, LeavesThePositionAsItWas) {
    Position pos;
    pos.setFromFen(Kiwipete);
    const Position before(pos);
    search->perft(pos, 3, 1);
    EXPECT_EQ(pos.key, before.key);
    EXPECT_EQ(pos.ply, before.ply);
    EXPECT_EQ(pos.sideToMove, before.sideToMove);
    EXPECT_EQ(pos.castleRights[WHITE], before.castleRights[WHITE]);
    for (int s = 0; s < 64; ++s) EXPECT_EQ(pos.board[s], before.board[s]) << s;
}

TEST_F(PerftTest, DepthZeroOrNegativeCountsOne) {
    Position pos;
    for (int depth : {0, -1, -1000}) EXPECT_EQ(search->perft(pos, depth, 1), 1u) << depth;
}

TEST_F(PerftTest, MatedAndStalematedPositionsCountNothing) {
    const char* const fens[] = {
        "rnb1kbnr/pppp1ppp/8/4p3/6Pq/5P2/PPPPP2P/RNBQKBNR w KQkq - 1 3",  // fool's mate
        "7k/5Q2/6K1/8/8/8/8/8 b - - 0 1",                                  // stalemate
    };
    for (const char* fen : fens) {
        for (int depth = 1; depth <= 3; ++depth) {
            Position pos;
            pos.setFromFen(fen);
            EXPECT_EQ(search->perft(pos, depth, 1), 0u) << fen << " depth " << depth;
        }
    }
}

// Levels beyond the last killer slot share it; the count does not change.
TEST_F(PerftTest, PliesBeyondTheKillerTableStillCount) {
    Position pos;
    EXPECT_EQ(search->perft(pos, 3, MAX_PLY - 1), 8902u);
    EXPECT_EQ(search->perft(pos, 2, 150), 400u);
}

// Every position on this line has one legal move: the kings step to and fro beside their
// walled-in bishops for ever, so a count of any depth is 1 and only the recursion grows with it.
TEST_F(PerftTest, DepthsFarBeyondTheIterationCapCountWithoutRunningOutOfStack) {
    Position pos;
    pos.setFromFen("k1b5/1p1p1p1p/1P1P1P1P/8/8/p1p1p1p1/P1P1P1P1/5B1K w - - 0 1");
    for (int depth : {1, 7, MAX_ITERATIONS, MAX_ITERATIONS + 1, 2500, 1 << 30})
        EXPECT_EQ(search->perft(pos, depth, 1), 1u) << depth;
}

TEST_F(PerftTest, PrintsTheCountAtTheFirstPly) {
    search->printOutput = true;
    Position pos;
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(search->perft(pos, 2, 1), 400u);
    const std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(out.rfind("Node count: 400\nTime: ", 0), 0u) << out;
    EXPECT_EQ(out.back(), '\n');

    ::testing::internal::CaptureStdout();
    search->perft(pos, 2, 2);
    search->perft(pos, 0, 1);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
}

}  // namespace
