// The search's UCI text: move and score text, the "info" lines and the line read back from the
// transposition table.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "board/position.h"
#include "board/tables.h"
#include "search/engine.h"
#include "search/search.h"
#include "search/tt.h"
#include "support/text_lines.h"

namespace {

Move move(int from, int to, int promotion = NO_PIECE) { return Move{from, to, promotion, 0, MC_QUIET}; }

PvLine lineOf(const std::vector<Move>& moves) {
    PvLine line;
    line.length = static_cast<int>(moves.size());
    for (Move& m : line.moves) m = NoMove;
    for (size_t i = 0; i < moves.size(); ++i) line.moves[i] = moves[i];
    return line;
}

// A search object of the test's own, on the engine's table.
std::unique_ptr<Search> newSearch() {
    auto search = std::make_unique<Search>();
    search->engine = &EngineThread::instance();
    return search;
}

TEST(MoveText, CoordinatesAndPromotionLetter) {
    const struct {
        Move m;
        const char* text;
    } cases[] = {
        {move(E2, E4), "e2e4"},
        {move(E1, G1), "e1g1"},
        {move(A1, H8), "a1h8"},
        {move(E7, E8, WHITE_QUEEN), "e7e8q"},
        {move(B7, A8, WHITE_KNIGHT), "b7a8n"},
        {move(B2, B1, BLACK_KNIGHT), "b2b1n"},
        {move(G2, G1, BLACK_ROOK), "g2g1r"},
        {move(C2, C1, BLACK_BISHOP), "c2c1b"},
        {NoMove, ""},
        {move(E2, NO_SQUARE), ""},
        {move(NO_SQUARE, E4), ""},
    };
    for (const auto& c : cases) EXPECT_EQ(moveToString(c.m), c.text) << c.text;
}

TEST(ScoreText, CentipawnsAndMateDistances) {
    const struct {
        int score;
        const char* text;
    } cases[] = {
        {0, "cp 0"},          {35, "cp 35"},         {-120, "cp -120"},     {14700, "cp 14700"},
        {-14700, "cp -14700"}, {14701, "mate 150"},  {-14701, "mate -149"}, {14999, "mate 1"},
        {14997, "mate 2"},    {14998, "mate 1"},     {-14998, "mate -1"},   {-14996, "mate -2"},
    };
    for (const auto& c : cases) EXPECT_EQ(scoreToString(c.score), c.text) << c.score;
}

class InfoLines : public ::testing::Test {
protected:
    std::vector<std::string> print(const PvLine& line, int score, int64_t elapsed, uint64_t nodes, int alpha = -15000,
                                   int beta = 15000, int hashfull = 12, int depth = 5, int seldepth = 9) {
        search->nodes = nodes;
        testing::internal::CaptureStdout();
        search->printInfo(line, score, elapsed, hashfull, depth, seldepth, alpha, beta);
        return splitLines(testing::internal::GetCapturedStdout());
    }
    std::unique_ptr<Search> search = newSearch();
};

TEST_F(InfoLines, ThreeLinesOfALine) {
    const auto lines = print(lineOf({move(E2, E4), move(E7, E5)}), 35, 1500, 900);
    const std::vector<std::string> expected = {
        "info depth 5 seldepth 9",
        "info depth 5 score cp 35 time 1500 nodes 900 nps 900 pv e2e4 e7e5",
        "info nodes 900 time 1500 nps 900 hashfull 12",
    };
    EXPECT_EQ(lines, expected);
}

TEST_F(InfoLines, RatePerWholeSecondElapsed) {
    const struct {
        int64_t elapsed;
        uint64_t nodes;
        const char* nps;
    } cases[] = {
        {0, 777, "777"},     {999, 5000, "5000"},   {1000, 5000, "5000"},
        {1001, 5000, "5000"}, {2500, 5000, "2500"}, {2000, 10000000000ULL, "5000000000"},
    };
    for (const auto& c : cases) {
        const auto lines = print(lineOf({move(D2, D4)}), 0, c.elapsed, c.nodes);
        ASSERT_EQ(lines.size(), 3u);
        const std::string tail = " nps " + std::string(c.nps) + " hashfull 12";
        EXPECT_EQ(lines[2], "info nodes " + std::to_string(c.nodes) + " time " + std::to_string(c.elapsed) + tail)
            << c.elapsed;
    }
}

TEST_F(InfoLines, BoundWords) {
    const struct {
        int score, alpha, beta;
        const char* scoreText;
    } cases[] = {
        {10, 0, 20, "score cp 10 time"},
        {20, 0, 20, "score cp 20 lowerbound time"},
        {25, 0, 20, "score cp 25 lowerbound time"},
        {0, 0, 20, "score cp 0 upperbound time"},
        {-5, 0, 20, "score cp -5 upperbound time"},
        {7, 7, 7, "score cp 7 lowerbound time"},
        {14999, 0, 20, "score mate 1 lowerbound time"},
    };
    for (const auto& c : cases) {
        const auto lines = print(lineOf({move(G1, F3)}), c.score, 10, 1, c.alpha, c.beta);
        ASSERT_EQ(lines.size(), 3u);
        EXPECT_NE(lines[1].find(c.scoreText), std::string::npos) << lines[1];
    }
}

TEST_F(InfoLines, ShortLinesAndSilence) {
    EXPECT_EQ(print(lineOf({move(G1, F3)}), 0, 10, 1)[1], "info depth 5 score cp 0 time 10 nodes 1 nps 1 pv g1f3");
    PvLine rootOnlyUnwalked = lineOf({move(G1, F3)});
    rootOnlyUnwalked.length = 0;
    EXPECT_EQ(print(rootOnlyUnwalked, 0, 10, 1)[1], "info depth 5 score cp 0 time 10 nodes 1 nps 1 pv");

    EXPECT_TRUE(print(lineOf({}), 0, 10, 1).empty());  // no root move
    search->printOutput = false;
    EXPECT_TRUE(print(lineOf({move(G1, F3)}), 0, 10, 1).empty());
}

// The line walk reads the table behind the root move; each case stores the moves it expects
// to be followed.
class LineFromTable : public ::testing::Test {
protected:
    void SetUp() override { EngineThread::instance().table->clear(); }
    void TearDown() override { EngineThread::instance().table->clear(); }

    // Plays the moves from the position, storing each as the table move of the position
    // before it (at the ply the walk will probe with).
    void storeLine(Position pos, const std::vector<Move>& moves) {
        UndoRecord undo;
        for (size_t i = 0; i < moves.size(); ++i) {
            if (i > 0) {
                Move stored = moves[i];
                ttStore(EngineThread::instance(), pos.getKey(), 0, 0, 5, static_cast<int>(i), TT_EXACT, stored);
            }
            pos.doMove(moves[i], undo);
        }
    }

    PvLine walk(Position& pos, const Move& root) {
        PvLine line = lineOf({root});
        line.length = 0;
        search->pvFromTable(pos, line);
        return line;
    }

    std::unique_ptr<Search> search = newSearch();
};

TEST_F(LineFromTable, FollowsTheTableAndLeavesThePositionAsItWas) {
    Position pos;
    pos.setStartPosition();
    const std::vector<Move> moves = {move(E2, E4), move(E7, E5), move(G1, F3), move(B8, C6)};
    storeLine(pos, moves);
    const Key before = pos.getKey();
    const PvLine line = walk(pos, moves[0]);
    EXPECT_EQ(pos.getKey(), before);
    // The last stored move stands behind the printed part.
    ASSERT_EQ(line.length, 3);
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(sameSquares(line.moves[i], moves[i])) << i;
    EXPECT_FALSE(hasSquares(line.moves[4]));
}

TEST_F(LineFromTable, EndsAtAMoveThatIsNotPlayable) {
    Position pos;
    pos.setStartPosition();
    storeLine(pos, {move(E2, E4), move(E7, E5), move(E4, E6)});  // e4e6 is no move
    const PvLine line = walk(pos, move(E2, E4));
    EXPECT_EQ(line.length, 1);
    EXPECT_TRUE(sameSquares(line.moves[1], move(E7, E5)));
    EXPECT_FALSE(hasSquares(line.moves[2]));
}

TEST_F(LineFromTable, RootMoveAloneWhenTheTableIsEmpty) {
    Position pos;
    pos.setStartPosition();
    const PvLine line = walk(pos, move(D2, D4));
    EXPECT_EQ(line.length, 1);
    EXPECT_FALSE(hasSquares(line.moves[1]));
}

// After the root move the king stands in check with its castling rights intact: castling is
// no reply, although the table offers it and the squares the king crosses are free and safe.
TEST_F(LineFromTable, NoCastlingOutOfCheck) {
    Position pos;
    pos.setFromFen("r3k2r/8/8/8/8/8/8/R2K2R1 w kq - 0 1");
    const Move check = move(G1, E1);
    storeLine(pos, {check, move(E8, G8)});
    const PvLine line = walk(pos, check);
    EXPECT_EQ(line.length, 1);
    EXPECT_FALSE(hasSquares(line.moves[1])) << moveToString(line.moves[1]);
}

// A repetition right after the root move does not end the walk; one after two moves does,
// before the move from that position is stored.
TEST_F(LineFromTable, RepetitionEndsTheLineFromTheSecondMoveOn) {
    Position pos;
    pos.setFromFen("4k3/8/8/8/8/8/8/R3K1N1 w - - 0 1");
    // Knight and king shuffle back: every position from here on repeats one of four plies ago.
    pos.playMoves("g1f3 e8d8 f3g1 d8e8");
    const std::vector<Move> moves = {move(G1, F3), move(E8, D8), move(F3, G1), move(D8, E8)};
    storeLine(pos, moves);
    const PvLine line = walk(pos, moves[0]);
    EXPECT_EQ(line.length, 1);
    EXPECT_TRUE(sameSquares(line.moves[1], moves[1]));
    EXPECT_FALSE(hasSquares(line.moves[2]));
}

}  // namespace
