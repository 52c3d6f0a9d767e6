// Evaluations per second over a fixed set of positions: with the pawn table warm, with every
// pawn probe missing, and with the lazy exit taken.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "board/position.h"
#include "board/startup.h"
#include "eval/evaluator.h"

namespace {

// Times one shared evaluator on ten positions given as FEN strings. The first benchmark to run
// builds the evaluator and parses the positions, and the later ones reuse both, including whatever
// the pawn table then holds. Each benchmark differs only in its search window and in whether pawn
// entries are spoiled before each call.
const char* const Fens[] = {
    "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
    "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
    "r1bqkb1r/pppp1ppp/2n2n2/4p3/2B1P3/5N2/PPPP1PPP/RNBQK2R w KQkq - 4 4",
    "r2q1rk1/pp2bppp/2n1bn2/3p4/3P4/2NBBN2/PP3PPP/R2Q1RK1 w - - 0 11",
    "2r3k1/pp3ppp/4p3/3n4/3P4/P4N2/1P3PPP/2R3K1 b - - 0 25",
    "8/5pk1/6p1/3R4/8/6P1/r4PK1/8 w - - 0 40",
    "4r1k1/1q3ppp/p7/1p1Pp3/1P2Q3/P5P1/5P1P/4R1K1 b - - 1 30",
    "8/3k4/2p5/1pP1p3/1P2P3/3K4/8/4B3 w - - 0 50",
    "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1",
    "6k1/5p2/4pQp1/7p/3q3P/6P1/5PK1/8 b - - 0 45",
};

struct Setup {
    std::unique_ptr<Evaluator> evaluator{new Evaluator()};
    std::vector<Position> positions;
    Setup() {
        // Filled before any FEN is parsed, but after the evaluator is built, since member
        // initialisers run ahead of this body.
        initStartupTables();
        positions.resize(sizeof(Fens) / sizeof(Fens[0]));
        for (size_t i = 0; i < positions.size(); ++i) positions[i].setFromFen(Fens[i]);
    }
};

Setup& setup() {
    static Setup s;
    return s;
}

void runEvaluations(benchmark::State& state, int alpha, int beta, bool missPawns) {
    Setup& s = setup();
    Evaluator& ev = *s.evaluator;
    int64_t count = 0;
    for (auto _ : state) {
        for (const Position& pos : s.positions) {
            // A key never equals its own complement, so the stored entry cannot match this
            // position. The mask works as an index only while PAWN_TABLE_SIZE is a power of two.
            if (missPawns) ev.pawnTable[pos.getPawnKey() & (PAWN_TABLE_SIZE - 1)].key = ~pos.getPawnKey();
            benchmark::DoNotOptimize(ev.evaluate(pos, alpha, beta));
        }
        // Counts positions rather than passes, so the reported rate is evaluations per second.
        count += static_cast<int64_t>(s.positions.size());
    }
    state.SetItemsProcessed(count);
}

void BM_EvaluatePawnTableHit(benchmark::State& state) { runEvaluations(state, -MATE_SCORE, MATE_SCORE, false); }
void BM_EvaluatePawnTableMiss(benchmark::State& state) { runEvaluations(state, -MATE_SCORE, MATE_SCORE, true); }
void BM_EvaluateLazyExit(benchmark::State& state) { runEvaluations(state, 5000, 5001, false); }

BENCHMARK(BM_EvaluatePawnTableHit);
BENCHMARK(BM_EvaluatePawnTableMiss);
BENCHMARK(BM_EvaluateLazyExit);

}  // namespace

BENCHMARK_MAIN();
