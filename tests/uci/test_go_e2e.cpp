// "go" end to end: the built engine as a child process, driven as a GUI drives it. Every
// "bestmove", ponder move and "pv" move it prints is replayed on the position it was given and
// checked with the engine's own legality test. The ThreadGo cases race commands against a
// running search and also run under ThreadSanitizer.
#include <gtest/gtest.h>

#include <chrono>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "board/position.h"
#include "board/tables.h"
#include "support/child_process.h"
#include "support/moves.h"

namespace {

const char* const StartFenText = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";

std::vector<std::string> words(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> out;
    std::string w;
    while (in >> w) out.push_back(w);
    return out;
}

// Makes the moves one by one, each only after the legality test accepted it.
::testing::AssertionResult playLegally(Position& pos, const std::vector<std::string>& moves) {
    for (const std::string& text : moves) {
        if (text.size() < 4 || text.size() > 5) return ::testing::AssertionFailure() << "bad move text " << text;
        Move m{squareOf(text, 0), squareOf(text, 2), NO_PIECE, 0, MC_HASH_MOVE};
        if (text.size() == 5) {
            const std::string letters = "pnbrqk";
            const size_t type = letters.find(text[4]);
            if (type == std::string::npos) return ::testing::AssertionFailure() << "bad promotion " << text;
            m.promotion = PieceOf[pos.sideToMove][type];
        }
        pos.inCheck = pos.isAttacked(pos.sideToMove, pos.kingSquare[pos.sideToMove]);
        if (!pos.isValidMove(m)) return ::testing::AssertionFailure() << "illegal move " << text;
        UndoRecord undo;
        pos.doMove(m, undo);
    }
    return ::testing::AssertionSuccess();
}

// A session on one position: the "position" line it was given and what it printed.
class Session {
public:
    Session(const std::string& fen, const std::string& moves = "") : fen_(fen), moves_(moves) {
        EXPECT_TRUE(engine.started());
        std::string line = "position fen " + fen;
        if (!moves.empty()) line += " moves " + moves;
        engine.writeLine(line);
    }

    // Sends the line and reads until the "bestmove" line, which it returns.
    std::string go(const std::string& command) {
        engine.writeLine(command);
        return awaitBestMove();
    }

    std::string awaitBestMove() {
        std::vector<std::string> seen;
        EXPECT_TRUE(engine.expectLine([](const std::string& l) { return l.rfind("bestmove", 0) == 0; }, &seen));
        lines.insert(lines.end(), seen.begin(), seen.end());
        return seen.empty() ? std::string() : seen.back();
    }

    // Lines until "readyok": the engine answers at once, whatever it is doing.
    std::vector<std::string> ping() {
        engine.writeLine("isready");
        std::vector<std::string> seen;
        EXPECT_TRUE(engine.expectLine([](const std::string& l) { return l == "readyok"; }, &seen));
        lines.insert(lines.end(), seen.begin(), seen.end());
        return seen;
    }

    // Replays every pv and the best and ponder moves of the lines read so far.
    void expectLegalOutput() {
        for (const std::string& l : lines) {
            const auto w = words(l);
            std::vector<std::string> played;
            if (l.rfind("info depth ", 0) == 0) {
                size_t pv = 0;
                while (pv < w.size() && w[pv] != "pv") ++pv;
                if (pv == w.size()) continue;
                played.assign(w.begin() + static_cast<long>(pv) + 1, w.end());
            } else if (l.rfind("bestmove ", 0) == 0) {
                if (w[1] == "(none)") continue;
                played.push_back(w[1]);
                if (w.size() == 4 && w[2] == "ponder") played.push_back(w[3]);
                EXPECT_TRUE(w.size() == 2 || (w.size() == 4 && w[2] == "ponder")) << l;
            } else {
                continue;
            }
            Position pos;
            pos.setFromFen(fen_);
            pos.playMoves(moves_);
            EXPECT_TRUE(playLegally(pos, played)) << l;
        }
    }

    int lastInfoDepth() const {
        int depth = -1;
        for (const std::string& l : lines)
            if (l.rfind("info depth ", 0) == 0) depth = std::stoi(l.substr(11));
        return depth;
    }

    bool printed(const std::string& pattern) const {
        const std::regex re(pattern);
        for (const std::string& l : lines)
            if (std::regex_search(l, re)) return true;
        return false;
    }

    ~Session() {
        engine.writeLine("quit");
        EXPECT_EQ(engine.waitForExit(), 0);
    }

    ChildProcess engine;
    std::vector<std::string> lines;

private:
    std::string fen_;
    std::string moves_;
};

TEST(GoCommand, DepthOnePrintsItsInfoLinesAndABestMove) {
    Session s(StartFenText);
    const std::string best = s.go("go depth 1");
    EXPECT_TRUE(std::regex_match(best, std::regex("bestmove [a-h][1-8][a-h][1-8]( ponder [a-h][1-8][a-h][1-8])?")))
        << best;
    // The final report: the three lines of depth 1 right before the best move.
    ASSERT_GE(s.lines.size(), 4u);
    const size_t n = s.lines.size();
    EXPECT_TRUE(std::regex_match(s.lines[n - 4], std::regex("info depth 1 seldepth [0-9]+"))) << s.lines[n - 4];
    EXPECT_TRUE(std::regex_match(
        s.lines[n - 3],
        std::regex("info depth 1 score cp -?[0-9]+ time [0-9]+ nodes [0-9]+ nps [0-9]+ pv( [a-h][1-8][a-h][1-8])+")))
        << s.lines[n - 3];
    EXPECT_TRUE(std::regex_match(s.lines[n - 2], std::regex("info nodes [0-9]+ time [0-9]+ nps [0-9]+ hashfull [0-9]+")))
        << s.lines[n - 2];
    EXPECT_EQ(s.lastInfoDepth(), 1);
    s.expectLegalOutput();
}

TEST(ThreadGo, InfiniteRunsUntilStop) {
    Session s(StartFenText);
    s.engine.writeLine("go infinite");
    std::vector<std::string> seen;
    ASSERT_TRUE(s.engine.expectLineMatching("info depth 3 .*", &seen));
    s.lines = seen;
    for (const std::string& l : s.ping()) EXPECT_NE(l.rfind("bestmove", 0), 0u) << l;
    s.engine.writeLine("stop");
    s.awaitBestMove();
    s.expectLegalOutput();
}

// A search without time limit that runs out of depths holds its best move until "stop".
TEST(ThreadGo, InfiniteHoldsItsResultUntilStop) {
    Session s("4k3/8/8/8/8/8/8/4K3 w - - 0 1");
    s.engine.writeLine("go infinite");
    // Time for the shallow tree of bare kings to reach its last depth.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    for (const std::string& l : s.ping()) EXPECT_NE(l.rfind("bestmove", 0), 0u) << l;
    s.engine.writeLine("stop");
    EXPECT_EQ(s.awaitBestMove().rfind("bestmove e1", 0), 0u);
    s.expectLegalOutput();
}

TEST(ThreadGo, PonderUntilPonderHit) {
    Session s(StartFenText, "e2e4 e7e5");
    s.engine.writeLine("go ponder wtime 2000 btime 2000");
    std::vector<std::string> seen;
    ASSERT_TRUE(s.engine.expectLineMatching("info depth 2 .*", &seen));
    s.lines = seen;
    for (const std::string& l : s.ping()) EXPECT_NE(l.rfind("bestmove", 0), 0u) << l;
    // From here on the search is timed: it ends by itself within the move's budget.
    s.engine.writeLine("ponderhit");
    s.awaitBestMove();
    s.expectLegalOutput();
}

TEST(ThreadGo, PonderOnAFinishedTreeWaitsForPonderHit) {
    Session s("4k3/8/8/8/8/8/8/4K3 b - - 0 1");
    s.engine.writeLine("go ponder");
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    for (const std::string& l : s.ping()) EXPECT_NE(l.rfind("bestmove", 0), 0u) << l;
    s.engine.writeLine("ponderhit");
    EXPECT_EQ(s.awaitBestMove().rfind("bestmove e8", 0), 0u);
    s.expectLegalOutput();
}

TEST(GoCommand, MoveTime) {
    Session s(StartFenText, "d2d4");
    const std::string best = s.go("go movetime 500");
    EXPECT_NE(best, "bestmove (none)");
    EXPECT_GE(s.lastInfoDepth(), 1);
    s.expectLegalOutput();
}

// A clock after a fixed-depth request is not held to the earlier depth.
TEST(GoCommand, ClockAfterDepthDeepensFurther) {
    Session s(StartFenText);
    s.go("go depth 3");
    EXPECT_EQ(s.lastInfoDepth(), 3);
    s.lines.clear();
    s.go("go wtime 60000 btime 60000");
    EXPECT_GT(s.lastInfoDepth(), 3);
    s.expectLegalOutput();
}

// Right after start-up "movestogo" alone keeps a budget of 0 ms: a move at its first time test.
TEST(GoCommand, MovesToGoAloneAfterStartUp) {
    Session s(StartFenText);
    const std::string best = s.go("go movestogo 5");
    EXPECT_NE(best, "bestmove (none)");
    s.expectLegalOutput();
}

// A budget that is spent before the search starts (10 ms are kept back) still gets one searched
// iteration: the queen attacked by two pawns is saved, instead of the first generated move (a2a3)
// being played.
TEST(GoCommand, SpentBudgetStillSearchesDepthOne) {
    for (const char* go : {"go movetime 10", "go wtime 300 btime 300"}) {
        Session s("7k/8/8/8/8/3p1p2/P3Q3/4K3 w - - 0 1");
        const std::string best = s.go(go);
        EXPECT_EQ(best.rfind("bestmove e2", 0), 0u) << go << ": " << best;
        EXPECT_GE(s.lastInfoDepth(), 1) << go;
        s.expectLegalOutput();
    }
}

TEST(GoCommand, DepthZeroPrintsOnlyABestMove) {
    Session s(StartFenText);
    const std::string best = s.go("go depth 0");
    EXPECT_TRUE(std::regex_match(best, std::regex("bestmove [a-h][1-8][a-h][1-8]"))) << best;
    EXPECT_EQ(s.lastInfoDepth(), -1);
    s.expectLegalOutput();
}

// Unknown limits are ignored: a node limit searches to depth 1.
TEST(GoCommand, NodesSearchesDepthOne) {
    Session s(StartFenText);
    s.go("go nodes 5000");
    EXPECT_EQ(s.lastInfoDepth(), 1);
    s.expectLegalOutput();
}

TEST(GoCommand, NoLegalMove) {
    const struct {
        const char* name;
        const char* fen;
    } cases[] = {
        {"checkmate", "rnb1kbnr/pppp1ppp/8/4p3/6Pq/5P2/PPPPP2P/RNBQKBNR w KQkq - 1 3"},
        {"stalemate", "7k/5Q2/6K1/8/8/8/8/8 b - - 0 1"},
    };
    for (const auto& c : cases) {
        Session s(c.fen);
        EXPECT_EQ(s.go("go depth 3"), "bestmove (none)") << c.name;
        EXPECT_EQ(s.lastInfoDepth(), -1) << c.name;
    }
}

TEST(GoCommand, MateDistances) {
    const struct {
        const char* fen;
        const char* score;
        const char* best;
    } cases[] = {
        {"6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1", "score mate 1 ", "bestmove a1a8"},
        {"6k1/8/8/8/8/8/1R6/R1K5 w - - 0 1", "score mate 2 ", nullptr},
        {"r5k1/8/8/8/8/8/5PPP/6K1 b - - 0 1", "score mate 1 ", "bestmove a8a1"},
    };
    for (const auto& c : cases) {
        Session s(c.fen);
        const std::string best = s.go("go depth 6");
        EXPECT_TRUE(s.printed(c.score)) << c.fen;
        if (c.best) {
            EXPECT_EQ(best.substr(0, 13), c.best) << c.fen;
        }
        s.expectLegalOutput();
    }
}

// A "position" right after "go" belongs to the next request: the running one searches the
// position of its own "go", and the next "go" the new one.
TEST(ThreadGo, PositionAfterGoWaitsForTheNextGo) {
    ChildProcess engine;
    ASSERT_TRUE(engine.started());
    const auto bestMoveOf = [&engine]() {
        std::vector<std::string> seen;
        EXPECT_TRUE(engine.expectLine([](const std::string& l) { return l.rfind("bestmove ", 0) == 0; }, &seen));
        const auto w = words(seen.empty() ? std::string() : seen.back());
        return w.size() >= 2 ? w[1] : std::string();
    };
    for (int round = 0; round < scaled(20, 5); ++round) {
        engine.writeLine("position startpos");
        engine.writeLine("go depth 5");
        engine.writeLine("position startpos moves e2e4");
        Position white;
        white.setFromFen(StartFenText);
        EXPECT_TRUE(playLegally(white, {bestMoveOf()})) << "round " << round;

        engine.writeLine("go depth 1");
        Position black;
        black.setFromFen(StartFenText);
        black.playMoves("e2e4");
        EXPECT_TRUE(playLegally(black, {bestMoveOf()})) << "round " << round;
    }
    engine.writeLine("quit");
    EXPECT_EQ(engine.waitForExit(), 0);
}

// A root move that mates at the evaluation's limit ends the pass: the mate is played, not the
// last root move (here a stalemate).
TEST(GoCommand, MateAtTheEvaluationLimitEndsThePass) {
    Session s("7k/7p/7P/8/8/QQ1QQQ2/Q1QQQQ2/1QQQQQ1K w - - 0 1");
    const std::string best = s.go("go depth 3");
    EXPECT_EQ(best.substr(0, 13), "bestmove a2a1") << best;
    int lowerbounds[4] = {};
    for (const std::string& l : s.lines) {
        if (l.rfind("info depth ", 0) == 0 && l.find(" lowerbound") != std::string::npos) {
            const int depth = std::stoi(l.substr(11));
            if (depth >= 1 && depth <= 3) ++lowerbounds[depth];
        }
    }
    EXPECT_LE(lowerbounds[1], 1);
    EXPECT_LE(lowerbounds[2], 1);
    EXPECT_LE(lowerbounds[3], 1);
    s.expectLegalOutput();
}

// The clock holds from the first node: a short move time or clock in a position whose root
// ordering alone takes millions of nodes still answers with a legal move, also on a fresh table
// whose pages the first nodes fault in.
TEST(GoCommand, ShortMoveTimeInAHeavyRootOrdering) {
    for (const char* go : {"go movetime 20", "go wtime 300 btime 300", "go wtime 100000 btime 5", "go movetime 1",
                           "go movetime 5"}) {
        Session s("2kr1q1r/p1pp1pb1/bn2pnp1/3P2B1/2N1PQ2/1pN4p/PPP1BPPP/R3KR2 b Q - 1 4");
        const std::string best = s.go(go);
        EXPECT_NE(best, "bestmove (none)") << go;
        s.expectLegalOutput();
    }
}

// A "stop" that follows "go" at once still ends the search with a legal move.
TEST(ThreadGo, StopRightAfterGo) {
    Session s(StartFenText);
    s.engine.writeLine("go infinite");
    s.engine.writeLine("stop");
    EXPECT_NE(s.awaitBestMove(), "bestmove (none)");
    s.expectLegalOutput();
}

}  // namespace
