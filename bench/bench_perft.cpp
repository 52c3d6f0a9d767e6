// Leaf nodes per second of perft through the main staged picker, on the start position and
// on a middle-game position with every kind of move.
#include <benchmark/benchmark.h>

#include <memory>

#include "board/position.h"
#include "board/startup.h"
#include "search/search.h"

namespace {

struct Setup {
    std::unique_ptr<Search> search{new Search()};
    Setup() {
        initStartupTables();
        search->printOutput = false;
    }
};

Setup& setup() {
    static Setup instance;
    return instance;
}

void runPerft(benchmark::State& state, const char* fen) {
    Search& search = *setup().search;
    Position pos;
    pos.setFromFen(fen);
    const int depth = static_cast<int>(state.range(0));
    uint64_t leaves = 0;
    for (auto _ : state) leaves += search.perft(pos, depth, 2);
    state.counters["leaves/s"] = benchmark::Counter(static_cast<double>(leaves), benchmark::Counter::kIsRate);
}

void BM_PerftStart(benchmark::State& state) {
    runPerft(state, "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
}

void BM_PerftKiwipete(benchmark::State& state) {
    runPerft(state, "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1");
}

}  // namespace

BENCHMARK(BM_PerftStart)->Arg(4)->Arg(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PerftKiwipete)->Arg(3)->Arg(4)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
