/*
 * Carries out the perft, evaluation trace and benchmark commands. The two handlers choose a driver
 * from the text in line, and each driver calls requestStop and then waitUntilIdle before touching
 * the position or GlobalSearch, which it shares with the worker. Perft and the evaluation then run
 * directly on the calling thread, while the benchmark hands its positions to the worker one at a
 * time and waits for each result.
 */
#include <mutex>

#include "board/console.h"
#include "board/text.h"
#include "eval/evaluator.h"
#include "search/engine.h"
#include "search/search.h"
#include "uci/frontend.h"

// Keep the list as long as BENCH_POSITION_COUNT: a shorter one still compiles but leaves null
// pointers, which runBenchmark would append to a string.
const char* const BenchFens[BENCH_POSITION_COUNT] = {
    "8/7p/5k2/5p2/p1p2P2/Pr1pPK2/1P1R3P/8 b - - 0 1",
    "1q2r1k1/5pb1/2bppnp1/p1p5/Nr2PPP1/1BBP4/1PP4Q/2KR3R w - - 0 1",
    "1k1r3q/1ppn3p/p4b2/4p3/8/P2N2P1/1PP1R1BP/2K1Q3 w - - 0 1",
    "rn3rk1/pbppq1pp/1p2pb2/4N2Q/3PN3/3B4/PPP2PPP/R3K2R w KQ - 6 11",
    "1Q6/5kpp/2p4r/b4p2/P2R4/1N4P1/5PKP/4q3 b - - 0 1",
    "r1r2bk1/pp1n1p1p/2pqb1p1/3p4/1P1P4/1QN1PN2/P3BPPP/2RR2K1 w - - 0 1",
    "6k1/8/8/8/8/1p6/6K1/8 w - - 0 1",
    "8/1B3k2/4Rbp1/3Pp1p1/5p2/5P1P/3r2PK/8 b - - 0 1",
    "1r6/r7/2bkp3/1p1p1p1p/p1pP1PpP/P1P1P1B1/1PK4P/1N1B4 b - - 0 150",
    "8/8/8/8/3k4/1r6/6K1/8 w - - 0 1",
    "2n5/2P5/1Pk5/2B5/8/p7/8/1K6 b - - 2 86",
    "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
};

void UciFrontEnd::handlePerft() {
    EngineThread& engine = EngineThread::instance();
    if (contains(line, "perft")) {
        const int depth = parseInt(extractAfter(line, "perft "));
        std::lock_guard<std::mutex> lock(EngineMutex);
        engine.mode = MODE_DEPTH;
        engine.depth = depth;
    }
    runPerft(engine);
}

void UciFrontEnd::handleTest() {
    if (contains(line, "test bench")) {
        runBenchmark(EngineThread::instance());
    } else if (contains(line, "test eval")) {
        runEvalTest(EngineThread::instance());
    }
}

void runPerft(EngineThread& engine) {
    engine.requestStop();
    engine.waitUntilIdle();
    writeLine("info Executing perft...");
    // The worker is idle and only this thread starts it, so the game position is ours here.
    const uint64_t count = GlobalSearch.perft(engine.position, engine.depth, 1);
    writeLine("info Finished perft: " + std::to_string(count));
}

void runEvalTest(EngineThread& engine) {
    engine.requestStop();
    engine.waitUntilIdle();
    Evaluator& evaluator = GlobalSearch.evaluator;
    // The evaluator belongs to the shared GlobalSearch, so the flag is raised for this one call
    // only; the returned score is dropped.
    evaluator.trace = true;
    evaluator.evaluate(engine.position, -MATE_SCORE, MATE_SCORE);
    evaluator.trace = false;
}

void runBenchmark(EngineThread& engine) {
    // A search still running reads printOutput: end it (it prints its bestmove) before the
    // switch is turned off.
    engine.requestStop();
    engine.waitUntilIdle();
    writeLine("Executing benchmark...");
    GlobalSearch.printOutput = false;
    int64_t totalMs = 0;
    int64_t totalNodes = 0;
    for (int i = 0; i < BENCH_POSITION_COUNT; ++i) {
        writeLine("Position[" + formatInt(i + 1) + "]: " + BenchFens[i]);
        engine.newGame();
        engine.setPositionFen(BenchFens[i], "");
        {
            // The inner block frees EngineMutex before the wait below: the worker needs it to
            // publish its results, so holding it would hang both threads.
            std::lock_guard<std::mutex> lock(EngineMutex);
            engine.mode = MODE_DEPTH;
            engine.depth = BENCH_DEPTH;
        }
        engine.signalGo();
        engine.waitUntilIdle();
        // Published by the worker under EngineMutex before waitUntilIdle returned.
        totalMs += GlobalSearch.elapsedMs;
        totalNodes += static_cast<int64_t>(GlobalSearch.nodes);
    }
    // Later searches use the same GlobalSearch and would stay silent without this.
    GlobalSearch.printOutput = true;

    // Whole seconds, rounded down: 2900 ms counts as 2, so 5800000 nodes give 2900000 per second.
    // Under one second the divisor is 1, which avoids dividing by zero.
    const int64_t seconds = totalMs / 1000;
    writeLine("");
    writeLine("Finished benchmark:  ");
    writeLine("Total time(seconds): " + formatInt(seconds));
    writeLine("Total nodes:         " + formatInt(totalNodes));
    writeLine("Nodes/Seconds:       " + formatInt(totalNodes / (seconds > 1 ? seconds : 1)));
}
