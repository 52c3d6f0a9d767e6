// The command thread and the worker: hand-over, stop, ponder hit, shutdown and many quick
// go/stop cycles, in-process so that the thread sanitizer sees every access.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "board/console.h"
#include "search/engine.h"
#include "search/search.h"
#include "search/tt.h"
#include "support/test_scale.h"

namespace {

// Standard output redirected into a temporary file, so the worker's lines can be counted.
class StdoutCapture {
public:
    // Points descriptor 1 at a temporary file, so everything the process prints to standard output
    // lands there, whichever thread writes it. OutputMutex is held across the switch so that no
    // line written under it is split between the two targets.
    StdoutCapture() {
        file_ = std::tmpfile();
        std::lock_guard<std::mutex> lock(OutputMutex);
        // Text still buffered by stdio belongs to the old target. Without this flush it would come
        // out after dup2 and be read as captured output.
        std::fflush(stdout);
        // The duplicate keeps the real standard output open while descriptor 1 refers to the file;
        // finish() needs it to switch back.
        saved_ = dup(STDOUT_FILENO);
        dup2(fileno(file_), STDOUT_FILENO);
    }
    ~StdoutCapture() {
        // Restoring comes before closing the file. After an explicit finish() the call does
        // nothing, so a test may end the capture early and still leave scope normally.
        finish();
        std::fclose(file_);
    }
    StdoutCapture(const StdoutCapture&) = delete;
    StdoutCapture& operator=(const StdoutCapture&) = delete;

    // The lines written so far; never a partial one, since each is written under the lock.
    std::vector<std::string> lines() {
        std::string text;
        {
            std::lock_guard<std::mutex> lock(OutputMutex);
            // Lines may still sit in the stdio buffer, where reading the file would miss them.
            std::fflush(stdout);
            char buffer[65536];
            off_t offset = 0;
            ssize_t got;
            // Descriptor 1 was made with dup2 and shares its file position with file_. pread takes
            // its own offset and leaves that position alone, so reading in the middle of a search
            // does not move the place where the next line is written.
            while ((got = pread(fileno(file_), buffer, sizeof(buffer), offset)) > 0) {
                text.append(buffer, static_cast<size_t>(got));
                offset += got;
            }
        }
        std::vector<std::string> result;
        std::istringstream stream(text);
        // getline strips the newline, so callers compare bare text such as "readyok".
        for (std::string line; std::getline(stream, line);) result.push_back(line);
        return result;
    }

    // Puts the real standard output back. The file stays open until destruction, and saved_ at -1
    // marks the capture as ended, which makes repeated calls harmless.
    void finish() {
        if (saved_ < 0) return;
        std::lock_guard<std::mutex> lock(OutputMutex);
        // Flushed while descriptor 1 is still the file; after dup2 the remaining captured text
        // would appear on the real output.
        std::fflush(stdout);
        dup2(saved_, STDOUT_FILENO);
        close(saved_);
        saved_ = -1;
    }

private:
    std::FILE* file_ = nullptr;
    int saved_ = -1;
};

// rfind with position 0 can match only at the start of the line, which makes it a prefix test.
// "bestmove (none)" passes too, so tests that need a real move count that line separately.
bool isBestMoveLine(const std::string& line) { return line.rfind("bestmove ", 0) == 0; }

int countBestMoves(const std::vector<std::string>& lines) {
    int count = 0;
    for (const std::string& line : lines) count += isBestMoveLine(line) ? 1 : 0;
    return count;
}

// Compares whole lines, so "readyok" inside a longer line does not count.
int countLine(const std::vector<std::string>& lines, const std::string& wanted) {
    int count = 0;
    for (const std::string& line : lines) count += line == wanted ? 1 : 0;
    return count;
}

// Safety net only: a hung protocol aborts the test binary with a message instead of stalling
// the whole run. It measures nothing.
class Watchdog {
public:
    explicit Watchdog(int seconds) {
        // Started in the constructor body, when the mutex, the condition and done_ already exist.
        // The predicate is checked before the first wait as well, so a destructor that runs before
        // this thread gets going is not missed. wait_for returns false only if the time has run
        // out with done_ still false.
        thread_ = std::thread([this, seconds] {
            std::unique_lock<std::mutex> lock(mutex_);
            if (!condition_.wait_for(lock, std::chrono::seconds(seconds), [this] { return done_; })) {
                std::fprintf(stderr, "engine protocol test hung\n");
                std::abort();
            }
        });
    }
    ~Watchdog() {
        {
            // The lock must be released before join(): the thread has to take the mutex again to
            // leave its wait, and joining while holding it would deadlock.
            std::lock_guard<std::mutex> lock(mutex_);
            done_ = true;
        }
        condition_.notify_all();
        thread_.join();
    }

private:
    std::mutex mutex_;
    std::condition_variable condition_;
    bool done_ = false;
    std::thread thread_;
};

constexpr int kWatchdogSeconds = 300;
const char* const BareKingsFen = "8/8/8/4k3/8/8/8/K7 w - - 0 1";

// The defaults describe a search to fixed depth 1. The table in HandOverSetsTheLimitsOfEachMode
// fills this struct by position, so new or moved fields must keep that table in step.
struct Request {
    int mode = MODE_DEPTH;
    int depth = 1;
    int64_t whiteTime = 0;
    int64_t blackTime = 0;
    int movesToGo = 0;
    int64_t moveTime = 0;
    bool ponder = false;
};

class ThreadProtocol : public ::testing::Test {
protected:
    // The engine is a single instance shared by all tests of the process, so its state outlives
    // each fixture; SetUp and TearDown both reset it for that reason.
    EngineThread& engine = EngineThread::instance();
    // GoogleTest builds a new fixture for each test, so the limit applies per test. It also covers
    // TearDown, which runs before the fixture is destroyed.
    Watchdog watchdog{kWatchdogSeconds};

    void SetUp() override {
        engine.newGame();
        // The tests count printed "bestmove" lines, so the search must not be silent.
        GlobalSearch.printOutput = true;
    }
    void TearDown() override {
        // A failed ASSERT returns from the test body with a search possibly still running, so it
        // is ended here before the reset.
        engine.requestStop();
        engine.waitUntilIdle();
        engine.newGame();
        // A stopped search leaves the flag set until the next hand-over; tests that run
        // searches directly after these expect it clear.
        engine.stopRequested = false;
    }

    // What the "go" handler does: the request under the mutex, then the hand-over without it.
    void go(const Request& request) {
        {
            std::lock_guard<std::mutex> lock(EngineMutex);
            // Each field of the request is written, defaults included, so no value of the previous
            // "go" remains in them.
            engine.mode = request.mode;
            engine.depth = request.depth;
            engine.whiteTime = request.whiteTime;
            engine.blackTime = request.blackTime;
            engine.movesToGo = request.movesToGo;
            engine.moveTime = request.moveTime;
            engine.ponder = request.ponder;
        }
        engine.signalGo();
    }

    void goInfinite() {
        Request request;
        request.mode = MODE_INFINITE;
        go(request);
    }

    void stopAndWait() {
        // requestStop() returns without waiting. Only after waitUntilIdle() may a test expect the
        // answer among the captured lines.
        engine.requestStop();
        engine.waitUntilIdle();
    }

    // Lets a search that holds its result run on for a while; the checks after it hold at any
    // speed, the pause only gives a faulty early answer the chance to show.
    static void pause() { std::this_thread::sleep_for(std::chrono::milliseconds(scaled(150, 400))); }
};

}  // namespace

// The stop may arrive before the worker has begun to search. There must still be one answer, and
// it must name a move.
TEST_F(ThreadProtocol, GoThenStopAtOnce) {
    StdoutCapture capture;
    goInfinite();
    stopAndWait();
    const auto lines = capture.lines();
    // GoogleTest reports failures on standard output, so the capture ends before the checks;
    // otherwise their messages would go into the temporary file.
    capture.finish();
    EXPECT_EQ(countBestMoves(lines), 1);
    EXPECT_EQ(countLine(lines, "bestmove (none)"), 0);
    EXPECT_FALSE(engine.searching.load());
}

// A stop sent with no search running must not carry over and cut short the next one.
TEST_F(ThreadProtocol, StopWhileIdleIsIgnored) {
    engine.requestStop();
    StdoutCapture capture;
    Request request;
    request.depth = 2;
    go(request);
    engine.waitUntilIdle();
    const auto lines = capture.lines();
    capture.finish();
    EXPECT_EQ(countBestMoves(lines), 1);
    EXPECT_FALSE(engine.stopRequested.load());  // the search ran to its depth, unstopped
}

TEST_F(ThreadProtocol, SecondGoEndsTheRunningSearchFirst) {
    StdoutCapture capture;
    goInfinite();
    Request depthOne;
    go(depthOne);  // must stop the infinite search, which would never end by itself
    engine.waitUntilIdle();
    const auto lines = capture.lines();
    capture.finish();
    // One answer from the interrupted infinite search and one from the depth 1 search.
    EXPECT_EQ(countBestMoves(lines), 2);
}

TEST_F(ThreadProtocol, CommandThreadStaysResponsiveDuringASearch) {
    StdoutCapture capture;
    goInfinite();
    // None of these may wait for the search: it never ends on its own.
    writeLine("readyok");
    engine.setPositionMoves("e2e4 e7e5");
    // Replaces the position set just above, while the search is still running on the one it was
    // handed.
    engine.setPositionFen(BareKingsFen, "a1a2");
    const Position seen = engine.getPosition();
    engine.requestStop();  // also does not wait
    engine.waitUntilIdle();
    const auto lines = capture.lines();
    capture.finish();

    // White is to move in the FEN, so after a1a2 it is Black's turn and the white king stands on
    // a2.
    EXPECT_EQ(seen.sideToMove, BLACK);
    EXPECT_EQ(seen.board[A2], WHITE_KING);
    ASSERT_EQ(countBestMoves(lines), 1);
    ASSERT_FALSE(lines.empty());
    // Nothing may follow the answer, not even late search output.
    EXPECT_TRUE(isBestMoveLine(lines.back()));
    EXPECT_EQ(countLine(lines, "readyok"), 1);
}

TEST_F(ThreadProtocol, InfiniteSearchHoldsItsAnswerUntilStop) {
    engine.setPositionFen(BareKingsFen, "");  // the iterations reach their ceiling at once
    StdoutCapture capture;
    goInfinite();
    pause();
    EXPECT_EQ(countBestMoves(capture.lines()), 0);
    // Still searching although the iterations are done: the worker is holding the result back.
    EXPECT_TRUE(engine.searching.load());
    stopAndWait();
    const auto lines = capture.lines();
    capture.finish();
    EXPECT_EQ(countBestMoves(lines), 1);
}

// Depth 1 is finished long before the pause ends, so a missing answer shows that pondering holds
// it. Each round has its own capture and therefore expects exactly one answer.
TEST_F(ThreadProtocol, PonderSearchAnswersAfterPonderHitOrStop) {
    for (bool hit : {true, false}) {
        StdoutCapture capture;
        Request request;
        request.depth = 1;
        request.ponder = true;
        request.whiteTime = 1000;
        request.blackTime = 1000;
        go(request);
        pause();
        EXPECT_EQ(countBestMoves(capture.lines()), 0) << (hit ? "ponderhit" : "stop");
        EXPECT_TRUE(engine.searching.load());
        if (hit) {
            engine.ponderHit();  // a timed search now, far past its small budget
        } else {
            engine.requestStop();
        }
        engine.waitUntilIdle();
        const auto lines = capture.lines();
        capture.finish();
        EXPECT_EQ(countBestMoves(lines), 1) << (hit ? "ponderhit" : "stop");
    }
}

TEST_F(ThreadProtocol, PonderHitRightAfterTheHandOverKeepsItsBudget) {
    StdoutCapture capture;
    Request request;
    request.mode = MODE_CLOCK;
    request.ponder = true;
    request.whiteTime = 600000;
    request.blackTime = 600000;
    go(request);
    // Sent without a pause, so the worker may not have started yet. The budget set here has to
    // survive that start.
    engine.ponderHit();
    const int64_t budget = GlobalSearch.allocatedMs;
    EXPECT_FALSE(GlobalSearch.noTimeLimit.load());
    // The upper bound is 14624 ms for a clock of 600000 ms.
    EXPECT_LE(budget, 14634 - 10);
    EXPECT_GT(budget, 0);
    engine.requestStop();
    engine.waitUntilIdle();
    capture.finish();
    EXPECT_EQ(GlobalSearch.allocatedMs.load(), budget);  // the worker's start did not replace it
    EXPECT_FALSE(GlobalSearch.noTimeLimit.load());
}

TEST_F(ThreadProtocol, HandOverSetsTheLimitsOfEachMode) {
    const struct {
        const char* what;
        Request request;
        bool depthLimited;
        bool noTimeLimit;
        int maxDepth;
        int64_t allocatedMs;
        int64_t floorMs;
    } steps[] = {
        {"fixed depth 3", {MODE_DEPTH, 3, 0, 0, 0, 0, false}, true, false, 3, 0, 20},
        {"clock after fixed depth", {MODE_CLOCK, 3, 60000, 60000, 0, 0, false}, false, false, 80, 1538, 20},
        {"moves to go keeps the limits", {MODE_MOVES_TO_GO, 3, 60000, 60000, 5, 0, false}, false, false, 80, 1538, 20},
        {"infinite keeps the budget", {MODE_INFINITE, 3, 60000, 60000, 5, 0, false}, false, true, 80, 1538, 20},
        {"search moves clears no-time-limit", {MODE_SEARCH_MOVES, 3, 60000, 60000, 5, 0, false}, false, false, 80, 1538,
         20},
        {"ponder on a fixed depth", {MODE_DEPTH, 2, 0, 0, 0, 0, true}, true, true, 2, 1538, 20},
        {"move time", {MODE_MOVE_TIME, 2, 0, 0, 0, 700, false}, false, false, 80, 700, 20},
        {"fixed depth 4", {MODE_DEPTH, 4, 0, 0, 0, 700, false}, true, false, 4, 700, 20},
        {"moves to go after fixed depth", {MODE_MOVES_TO_GO, 9, 0, 0, 5, 700, false}, true, false, 4, 700, 20},
        // The floor keeps within what the request allows.
        {"clock of 5 ms", {MODE_CLOCK, 9, 5, 5, 0, 0, false}, false, false, 80, 0, 4},
        {"empty clock", {MODE_CLOCK, 9, 0, 0, 0, 0, false}, false, false, 80, 0, 0},
        {"move time of 5 ms", {MODE_MOVE_TIME, 9, 0, 0, 0, 5, false}, false, false, 80, 5, 4},
        {"moves to go keeps the floor", {MODE_MOVES_TO_GO, 9, 0, 0, 5, 0, false}, false, false, 80, 5, 4},
    };
    // The rows run in order on shared limits, and a row may expect what an earlier one left. The
    // clock row sets 1538 ms, and the ponder row, whose own clocks are 0, still expects 1538.
    // These two resets give the first row its known start, a budget of 0 and a floor of 20;
    // reordering the rows changes the expected values.
    GlobalSearch.allocatedMs = 0;
    GlobalSearch.firstIterationFloorMs = FIRST_ITERATION_FLOOR_MS;
    StdoutCapture capture;
    int handOvers = 0;
    for (const auto& step : steps) {
        go(step.request);
        ++handOvers;
        // Checked before the search is stopped, so the limits must be in place when signalGo()
        // returns rather than set later by the worker.
        EXPECT_EQ(GlobalSearch.depthLimited.load(), step.depthLimited) << step.what;
        EXPECT_EQ(GlobalSearch.noTimeLimit.load(), step.noTimeLimit) << step.what;
        EXPECT_EQ(GlobalSearch.maxDepth, step.maxDepth) << step.what;
        EXPECT_EQ(GlobalSearch.allocatedMs.load(), step.allocatedMs) << step.what;
        EXPECT_EQ(GlobalSearch.firstIterationFloorMs, step.floorMs) << step.what;
        stopAndWait();
        // SetUp's newGame() leaves the generation at 0 and each hand-over adds one, so the
        // thirteen rows see 1 to 13.
        EXPECT_EQ(engine.table->generation, handOvers) << step.what;
    }
    const auto lines = capture.lines();
    capture.finish();
    EXPECT_EQ(countBestMoves(lines), handOvers);
}

TEST_F(ThreadProtocol, NewGameDuringASearchStopsItFirst) {
    engine.setPositionMoves("d2d4");
    StdoutCapture capture;
    goInfinite();
    // No stop or wait follows, so newGame() itself must return only after the search has answered
    // and the worker is idle.
    engine.newGame();
    const auto lines = capture.lines();
    capture.finish();
    EXPECT_EQ(countBestMoves(lines), 1);
    EXPECT_FALSE(engine.searching.load());
    const Position pos = engine.getPosition();
    // The pawn is back on d2, so the d2d4 played above is gone.
    EXPECT_EQ(pos.board[D2], WHITE_PAWN);
    EXPECT_EQ(engine.mode, MODE_CLOCK);
    EXPECT_EQ(engine.depth, 5);
    EXPECT_EQ(engine.table->generation, 0);
    for (const auto& row : GlobalSearch.history) {
        for (int value : row) ASSERT_EQ(value, 0);
    }
}

TEST_F(ThreadProtocol, ManyGoStopCyclesEachAnswerOnce) {
    const int cycles = scaled(10000, 1000);
    const char* const fens[] = {
        "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
        "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
        "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1",
        BareKingsFen,
    };
    // The fixed seed repeats the same requests and delays on each run; the interleaving of the
    // threads still varies.
    std::mt19937 random(20240611u);
    StdoutCapture capture;
    int goes = 0;
    for (int cycle = 0; cycle < cycles; ++cycle) {
        if (random() % 8 == 0) engine.setPositionFen(fens[random() % 4], "");  // also while searching
        Request request;
        switch (random() % 6) {
            case 0: request.mode = MODE_INFINITE; break;
            case 1: request.mode = MODE_DEPTH; request.depth = 1 + static_cast<int>(random() % 3); break;
            case 2: request.mode = MODE_MOVE_TIME; request.moveTime = static_cast<int64_t>(random() % 20); break;
            case 3: request.mode = MODE_CLOCK; request.whiteTime = request.blackTime = random() % 3000; break;
            case 4: request.mode = MODE_INFINITE; request.ponder = true; break;
            // Carries no clock of its own, so it runs under limits left by earlier cycles.
            default: request.mode = MODE_MOVES_TO_GO; request.movesToGo = 3; break;
        }
        go(request);
        ++goes;
        // Half the cycles sleep up to 299 microseconds, the others yield or go straight on. The
        // stop therefore lands before the worker picks up the request, during the search or after
        // a short one has finished.
        switch (random() % 4) {
            case 0: break;
            case 1: std::this_thread::yield(); break;
            default: std::this_thread::sleep_for(std::chrono::microseconds(random() % 300)); break;
        }
        const unsigned action = random() % 5;
        if (action == 0) continue;  // the next "go" has to end it
        // Sent whatever the mode is, so searches that are not pondering get it too; it must not
        // produce an extra answer.
        if (action == 1) engine.ponderHit();
        engine.requestStop();
        // Waiting is rare on purpose: usually the next "go" may meet a worker that is still
        // finishing.
        if (random() % 16 == 0) engine.waitUntilIdle();
    }
    stopAndWait();
    const auto lines = capture.lines();
    capture.finish();
    EXPECT_EQ(countBestMoves(lines), goes);
    // Each of the four positions has a legal move, so an empty answer is never right.
    EXPECT_EQ(countLine(lines, "bestmove (none)"), 0);
}

// "quit" during a search: the search answers, the worker ends and the table is released.
// Runs in a fresh process, since the engine cannot be used after its shutdown.
[[noreturn]] static void quitDuringInfiniteSearch() {
    // This function runs outside the fixture and needs its own watchdog.
    Watchdog watchdog(kWatchdogSeconds);
    EngineThread& engine = EngineThread::instance();
    int bestMoves = -1;
    {
        StdoutCapture capture;
        {
            std::lock_guard<std::mutex> lock(EngineMutex);
            engine.mode = MODE_INFINITE;
            engine.ponder = false;
        }
        engine.signalGo();
        engine.shutdown();
        // Counted with no further wait, so shutdown() must return only after the answer has been
        // printed.
        bestMoves = countBestMoves(capture.lines());
    }
    const bool released = engine.table == nullptr && !engine.searching.load();
    engine.shutdown();  // a second shutdown is harmless
    // EXPECT_EXIT matches its pattern against the child's standard error, so the result is
    // reported there.
    std::fprintf(stderr, "bestmoves %d released %d\n", bestMoves, released ? 1 : 0);
    // std::exit does not destroy locals, so the watchdog thread is never joined and simply ends
    // with the process.
    std::exit(bestMoves == 1 && released ? 0 : 2);
}

// The threadsafe style runs the test binary again for the child. A plain fork would copy only the
// calling thread, leaving an engine without its worker.
TEST(ThreadShutdown, QuitDuringASearchAnswersAndEnds) {
    ::testing::FLAGS_gtest_death_test_style = "threadsafe";
    // Both the exit code and the text must match.
    EXPECT_EXIT(quitDuringInfiniteSearch(), ::testing::ExitedWithCode(0), "bestmoves 1 released 1");
}
