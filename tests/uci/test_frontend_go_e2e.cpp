// Searches driven through the protocol: "go" in its forms, "stop", "ponderhit", "quit" and
// commands that arrive while a search runs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/text.h"
#include "support/child_process.h"

namespace {

// Searching backwards from index 0 can match only at the start of the line, which makes this a
// prefix test.
bool isBestMove(const std::string& line) { return line.rfind("bestmove ", 0) == 0; }

// Deepest "info depth N" seen among the lines.
int deepestInfo(const std::vector<std::string>& lines) {
    // Stays -1 when no depth line was printed, which cannot be mistaken for a real depth.
    int deepest = -1;
    for (const std::string& line : lines) {
        if (line.rfind("info depth ", 0) == 0) {
            // The prefix "info depth " has 11 characters, so the text handed over begins with the
            // number and may have more words behind it.
            const int depth = parseInt(line.substr(11));
            if (depth > deepest) deepest = depth;
        }
    }
    return deepest;
}

class ThreadGoProtocol : public ::testing::Test {
protected:
    // Each test gets its own engine process. The banner is consumed here so that a later
    // readLine() returns a reply to a command and not the greeting.
    void SetUp() override {
        ASSERT_TRUE(engine.started());
        std::string banner;
        ASSERT_TRUE(engine.readLine(banner));
    }
    // A failed assertion here leaves only send(), not the calling test, which carries on with its
    // next statement.
    void send(const std::string& line) { ASSERT_TRUE(engine.writeLine(line)) << line; }
    // Returns the lines up to and including the best move, so back() is the "bestmove" line.
    // EXPECT is used because ASSERT needs a function returning void.
    std::vector<std::string> untilBestMove() {
        std::vector<std::string> seen;
        EXPECT_TRUE(engine.expectLine(isBestMove, &seen)) << "no bestmove";
        return seen;
    }
    void quitCleanly() {
        send("quit");
        EXPECT_EQ(engine.waitForExit(), 0);
    }

    ChildProcess engine;
};

TEST_F(ThreadGoProtocol, DepthLimitsHoldAndTheLoopReadsOn) {
    const struct {
        const char* go;
        int depth;
    } cases[] = {{"go", 1}, {"go nodes 5000", 1}, {"go btime 50000 binc 500", 1}, {"go depth 3", 3}};
    send("position startpos");
    for (const auto& c : cases) {
        send(c.go);
        const std::vector<std::string> lines = untilBestMove();
        EXPECT_EQ(deepestInfo(lines), c.depth) << c.go;
        EXPECT_TRUE(contains(lines.back(), "bestmove ")) << c.go;
    }
    send("isready");
    std::string line;
    // Reads exactly one line instead of skipping ahead, so anything printed between the last best
    // move and "readyok" fails the test.
    ASSERT_TRUE(engine.readLine(line));
    EXPECT_EQ(line, "readyok");
    quitCleanly();
}

TEST_F(ThreadGoProtocol, InfiniteSearchAnswersIsReadyAndEndsOnStop) {
    send("position startpos moves e2e4");
    send("go infinite");
    send("isready");
    std::vector<std::string> seen;
    // Collects what was printed before "readyok"; a best move among those lines would mean the
    // search had ended by itself.
    ASSERT_TRUE(engine.expectLine([](const std::string& l) { return l == "readyok"; }, &seen));
    for (const std::string& line : seen) EXPECT_FALSE(isBestMove(line)) << "finished before stop";
    send("stop");
    const std::vector<std::string> lines = untilBestMove();
    // The reply is a black move: the search ran on the position after e2e4.
    const std::string& best = lines.back();
    // "bestmove " takes 9 characters and the shortest move 4, hence 13. Index 10 is the rank of
    // the from-square: in "bestmove e7e5" it is '7', and black's men start on ranks 7 and 8.
    ASSERT_GE(best.size(), 13u);
    EXPECT_TRUE(best[10] == '7' || best[10] == '8') << best;
    quitCleanly();
}

TEST_F(ThreadGoProtocol, StopRightAfterGoIsNeverLost) {
    for (const char* go : {"go infinite", "go ponder", "go ponder wtime 60000 btime 60000", "go wtime 600000 btime 600000"}) {
        send(go);
        // Sent without waiting for any output, so it can arrive before the search has properly
        // begun. Reading one best move per round keeps the replies paired with their "go".
        send("stop");
        untilBestMove();
    }
    quitCleanly();
}

TEST_F(ThreadGoProtocol, EveryRunningSearchPrintsItsBestMove) {
    // A second "go", "ucinewgame", "perft" and clearing the table each end the running search
    // first; its bestmove comes before anything of the new command.
    const struct {
        const char* interrupt;
        const char* next;  // the first line the interrupting command prints, if any
    } cases[] = {
        {"go depth 1", "bestmove "},
        {"ucinewgame", nullptr},
        {"setoption name Clear Hash", nullptr},
        {"setoption name Hash value 2", nullptr},
        {"perft 1", "info Executing perft..."},
    };
    for (const auto& c : cases) {
        send("go infinite");
        send(c.interrupt);
        // Takes the best move of the interrupted search. For "go depth 1" the next expectLine()
        // must then find a second one, belonging to the new command.
        untilBestMove();
        if (c.next) {
            std::vector<std::string> seen;
            EXPECT_TRUE(engine.expectLine([&](const std::string& l) { return l.rfind(c.next, 0) == 0; }, &seen))
                << c.interrupt;
        }
        // Shows that input is still being read, and skips what is left of the command's output
        // before the next round.
        send("isready");
        EXPECT_TRUE(engine.expectLine([](const std::string& l) { return l == "readyok"; })) << c.interrupt;
    }
    quitCleanly();
}

TEST_F(ThreadGoProtocol, PonderHitTurnsPonderIntoATimedSearch) {
    send("position startpos");
    send("go ponder wtime 2000 btime 2000");
    send("isready");
    std::vector<std::string> seen;
    // The "readyok" proves that "go ponder" was already read when "ponderhit" is sent, and that no
    // best move came before it.
    ASSERT_TRUE(engine.expectLine([](const std::string& l) { return l == "readyok"; }, &seen));
    for (const std::string& line : seen) EXPECT_FALSE(isBestMove(line));
    send("ponderhit");
    untilBestMove();  // without a stop: the clock now ends it
    quitCleanly();
}

TEST_F(ThreadGoProtocol, ZeroBudgetSearchesStillAnswer) {
    // None of these lines leaves any thinking time, and no "stop" follows, so each search has to
    // end and answer on its own.
    for (const char* go : {"go movestogo 5", "go movetime 0", "go wtime 0 btime 0"}) {
        send(go);
        untilBestMove();
    }
    quitCleanly();
}

TEST_F(ThreadGoProtocol, QuitDuringSearchPrintsBestMoveThenExits) {
    send("go infinite");
    send("quit");
    untilBestMove();
    EXPECT_EQ(engine.waitForExit(), 0);
}

TEST_F(ThreadGoProtocol, EndOfInputDuringSearchPrintsBestMoveThenExits) {
    send("go infinite");
    // Ends the input without a "quit" line; the engine must treat that the same way, with the best
    // move first and then exit status 0.
    engine.closeInput();
    untilBestMove();
    EXPECT_EQ(engine.waitForExit(), 0);
}

}  // namespace
