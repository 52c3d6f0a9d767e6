// Transposition table: sizing, empty entries, mate adjustment, replacement, the kept move and
// the fill estimate.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <memory>
#include <utility>

#include "board/position.h"
#include "search/engine.h"
#include "search/search.h"
#include "search/tt.h"
#include "support/test_scale.h"

namespace {

// Keys that share one cluster of a 1 MB table (8192 clusters) but carry different locks.
Key keyInCluster(uint32_t cluster, uint32_t variant) {
    // The cluster index is the low 13 bits of the upper half, and the whole upper half is the
    // lock. Cluster 17 with variant 2 gives 17 + 3 * 8192 = 24593, and 24593 & 8191 is 17 again.
    // Adding 1 to the variant keeps the lock from being zero, which would match an empty slot. The
    // cluster must stay below 8192.
    const uint64_t upper = cluster + static_cast<uint64_t>(variant + 1) * 8192u;
    return (upper << 32) | 0x9e3779b9u;
}

// Score 77 and the quiet class are markers: a move handed back by the table must carry score 0 and
// the hash-move class instead.
Move makeMove(int from, int to, int promotion = NO_PIECE) { return Move{from, to, promotion, 77, MC_QUIET}; }

// These values must come out unshifted at any ply, unlike the stored mate scores further down. The
// lock is left to the callers, since it depends on whether the probe hit.
void expectEmptyValues(const TTEntry& entry) {
    EXPECT_EQ(entry.value, -15000);
    EXPECT_EQ(entry.eval, -15000);
    EXPECT_EQ(entry.depth, -80);
    EXPECT_EQ(entry.flags, 0);
    EXPECT_EQ(entry.from, NO_SQUARE);
    EXPECT_EQ(entry.to, NO_SQUARE);
    EXPECT_EQ(entry.promotion, NO_PIECE);
    EXPECT_EQ(entry.generation, 0);
}

// Each test gets a table of its own, so store counts and generations start at zero. The size of 1
// MB matters: keyInCluster relies on its 8192 clusters.
class SmallTable : public ::testing::Test {
protected:
    std::unique_ptr<TranspositionTable> table = std::make_unique<TranspositionTable>(1);
};

}  // namespace

// Each megabyte holds 8192 clusters of 128 bytes, and the size is rounded down to a power of two:
// 100 MB counts as 64, so 64 * 8192 = 524288. Requests below 1 are raised to 1 and those above
// 4096 are cut to 4096.
TEST(TranspositionTableSize, ClusterCountsForRequestedSizes) {
    const struct {
        int64_t mb;
        uint64_t clusters;
    } cases[] = {
        {0, 8192},          {1, 8192},          {2, 16384},
        {3, 16384},         {100, 524288},      {128, 1048576},
        {4096, 33554432},   {4097, 33554432},   {-1, 8192},
        {std::numeric_limits<int64_t>::min(), 8192},
        {std::numeric_limits<int64_t>::max(), 33554432},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TranspositionTable::clusterCountFor(c.mb), c.clusters) << "size " << c.mb;
    }
}

TEST(TranspositionTableSize, BuiltTableKeepsTheAskedSizeAndIsAligned) {
    TranspositionTable table(100);
    // sizeMb keeps the request of 100 although only 64 MB of clusters are in use, so it cannot
    // serve to work out the cluster count.
    EXPECT_EQ(table.sizeMb, 100u);
    EXPECT_EQ(table.clusterCount, 524288u);
    // Count minus one works as an index mask because the count is a power of two.
    EXPECT_EQ(table.mask, 524287u);
    EXPECT_EQ(table.name, "DefaultHashTable");
    EXPECT_EQ(reinterpret_cast<uintptr_t>(table.clusters) % 128, 0u);
    EXPECT_EQ(table.stores, 0u);
    EXPECT_EQ(table.generation, 0);

    TranspositionTable negative(-7);
    EXPECT_EQ(negative.sizeMb, 1u);
    EXPECT_EQ(negative.clusterCount, 8192u);
}

// Builds the largest table under an address-space limit a few hundred MB above the process's
// size, and exits 0 when a smaller but complete table came out.
[[noreturn]] void buildTableWithShortAddressSpace() {
    // This runs in the child of the death test, so the limit never reaches the test process
    // itself. Exit code 3 means the process size could not be read, 4 that the limit was refused,
    // and 5 that the table was wrong.
    long pages = 0;
    long resident = 0;
    FILE* statm = std::fopen("/proc/self/statm", "r");
    if (statm == nullptr || std::fscanf(statm, "%ld %ld", &pages, &resident) != 2) std::_Exit(3);
    std::fclose(statm);
    // The file counts in pages, taken as 4096 bytes here. With 300 MB to spare the 4096 MB table
    // cannot be mapped, while a smaller one still can.
    const rlim_t limit = static_cast<rlim_t>(pages) * 4096u + 300u * 1024u * 1024u;
    const rlimit bound = {limit, limit};
    if (setrlimit(RLIMIT_AS, &bound) != 0) std::_Exit(4);
    TranspositionTable table(4096);
    const bool smaller = table.clusterCount < 33554432u && table.clusterCount >= 8192u;
    TTEntry entry{};
    // The mask is the index of the last cluster, so this probe touches the far end of the table
    // and shows that the cluster count matches the memory obtained. The lock is not zero, so an
    // empty slot must miss.
    const bool cleared = !table.probe((Key{table.mask} << 32) | 1u, entry, 0) && entry.depth == -80;
    // _Exit leaves at once, without running destructors or exit handlers under the tight limit.
    std::_Exit(smaller && cleared && table.sizeMb == 4096u ? 0 : 5);
}

TEST(TranspositionTableSize, FallsBackToSmallerTableWhenMemoryIsShort) {
    if (kLightTests) GTEST_SKIP() << "sanitizers reserve address space of their own";
    ::testing::FLAGS_gtest_death_test_style = "threadsafe";
    // The threadsafe style starts the test binary afresh for the child and runs only this test in
    // it, so memory used by earlier tests does not count towards the measured size.
    EXPECT_EXIT(buildTableWithShortAddressSpace(), ::testing::ExitedWithCode(0), "");
}

TEST_F(SmallTable, EveryProbeMissesAfterClear) {
    Move move = makeMove(E2, E4);
    // Steps of 97 put the 64 entries into different clusters, the last being 63 * 97 = 6111, still
    // below 8192.
    for (uint32_t i = 0; i < 64; ++i) table->store(keyInCluster(i * 97, 0), 33, 12, 5, 0, TT_EXACT, move);
    table->clear();
    EXPECT_EQ(table->generation, 0);
    for (uint32_t i = 0; i < 64; ++i) {
        TTEntry entry{};
        entry.lock = 0xABCDu;
        EXPECT_FALSE(table->probe(keyInCluster(i * 97, 0), entry, 3));
        expectEmptyValues(entry);
        EXPECT_EQ(entry.lock, 0xABCDu);  // a miss leaves the lock alone
    }
}

TEST_F(SmallTable, KeyWithZeroUpperHalfMatchesAnEmptySlot) {
    TTEntry entry{};
    // An empty slot has lock 0, and this key's upper half is 0 as well, so the probe reports a
    // hit. A true result therefore does not by itself promise a usable score: flags are 0 and
    // there is no move.
    EXPECT_TRUE(table->probe(0x12345678u, entry, 0));
    expectEmptyValues(entry);
}

TEST_F(SmallTable, ProbeReturnsWhatWasStored) {
    const Key key = keyInCluster(17, 2);
    Move move = makeMove(G1, F3);
    table->generation = 7;
    // The four numbers are value, eval, depth and ply. The ply matters only for mate scores, so
    // -123 comes back as it went in.
    table->store(key, -123, 45, 9, 4, TT_LOWER | TT_EVAL, move);
    TTEntry entry{};
    ASSERT_TRUE(table->probe(key, entry, 4));
    EXPECT_EQ(entry.lock, static_cast<uint32_t>(key >> 32));
    EXPECT_EQ(entry.value, -123);
    EXPECT_EQ(entry.eval, 45);
    EXPECT_EQ(entry.depth, 9);
    EXPECT_EQ(entry.flags, TT_LOWER | TT_EVAL);
    EXPECT_EQ(entry.from, G1);
    EXPECT_EQ(entry.to, F3);
    EXPECT_EQ(entry.promotion, NO_PIECE);
    EXPECT_EQ(entry.generation, 7);
    EXPECT_EQ(table->stores, 1u);
    // The key falls into the same cluster but has another lock, so the lock alone must tell the
    // two apart.
    EXPECT_FALSE(table->probe(keyInCluster(17, 3), entry, 4));
}

// From 14900 upwards in size, store and probe each move the score towards zero by the ply: 14950
// at ply 10 is kept as 14940 and read as 14930. The test is made anew at each step, so 14900 at
// ply 1 is kept as 14899 and then no longer shifted.
TEST_F(SmallTable, MateScoresAreAdjustedOnStoreAndAgainOnProbe) {
    const struct {
        int value;
        int ply;
        int kept;
        int probed;
    } cases[] = {
        {14950, 10, 14940, 14930}, {-14950, 10, -14940, -14930}, {14899, 10, 14899, 14899},
        {-14899, 10, -14899, -14899}, {14900, 1, 14899, 14899},   {14990, 0, 14990, 14990},
        {250, 40, 250, 250},
    };
    uint32_t variant = 0;
    for (const auto& c : cases) {
        // Every row gets a cluster of its own, so its entry lands in slot 0, where the check below
        // looks for it.
        const Key key = keyInCluster(300 + variant, variant);
        ++variant;
        // store may write a move into its argument, so it is given a copy and not NoMove itself.
        Move move = NoMove;
        table->store(key, c.value, 0, 3, c.ply, TT_EXACT, move);
        EXPECT_EQ(table->clusterOf(key).entries[0].value, c.kept) << "value " << c.value;
        TTEntry entry{};
        ASSERT_TRUE(table->probe(key, entry, c.ply));
        EXPECT_EQ(entry.value, c.probed) << "value " << c.value;
    }
}

// Entries of another generation go first, then the shallowest, then the lowest slot. In the second
// row slot 3 goes at depth 9 although slot 2 has depth 1, because only slot 3 is from an earlier
// search. The incoming depth of 2 does not protect deeper entries.
TEST_F(SmallTable, StoreChoosesItsVictim) {
    const uint16_t current = 5;
    const struct {
        const char* what;
        bool currentGeneration[5];
        int depths[5];
        int victim;
    } cases[] = {
        {"shallowest, earliest of equals", {true, true, true, true, true}, {5, 3, 7, 3, 9}, 1},
        {"earlier search beats shallower", {true, true, true, false, true}, {9, 9, 1, 9, 9}, 3},
        {"shallowest of the earlier ones", {true, false, true, false, true}, {1, 8, 1, 5, 1}, 3},
        {"all earlier: shallowest", {false, false, false, false, false}, {4, 2, 2, 6, 1}, 4},
        {"all equal: slot 0", {true, true, true, true, true}, {6, 6, 6, 6, 6}, 0},
        {"negative depths compare too", {true, true, true, true, true}, {0, -2, 3, -1, 4}, 1},
    };
    for (const auto& c : cases) {
        table->clear();
        table->generation = current;
        const uint32_t cluster = 4242;
        for (uint32_t slot = 0; slot < 5; ++slot) {
            Move move = makeMove(A2, A3);
            // Stores into a cleared cluster fill the slots in order, so variant and slot number
            // agree.
            table->store(keyInCluster(cluster, slot), 10, 0, c.depths[slot], 0, TT_EXACT, move);
            // store stamps the table's current generation, so an older one has to be written in
            // afterwards.
            if (!c.currentGeneration[slot]) table->clusterOf(keyInCluster(cluster, slot)).entries[slot].generation = 4;
        }
        Move move = makeMove(B1, C3);
        const Key incoming = keyInCluster(cluster, 9);
        table->store(incoming, 20, 0, 2, 0, TT_LOWER, move);
        const TTEntry* entries = table->clusterOf(incoming).entries;
        // All five slots are checked, so a second copy of the entry would be noticed as well.
        for (int slot = 0; slot < 5; ++slot) {
            const bool replaced = entries[slot].lock == static_cast<uint32_t>(incoming >> 32);
            EXPECT_EQ(replaced, slot == c.victim) << c.what << ", slot " << slot;
        }
        EXPECT_EQ(entries[c.victim].generation, current) << c.what;
        EXPECT_EQ(entries[c.victim].from, B1) << c.what;
    }
}

TEST_F(SmallTable, SameKeyIsOverwrittenInPlaceWhateverItsDepth) {
    const Key first = keyInCluster(9, 0);
    const Key second = keyInCluster(9, 1);
    Move move = makeMove(D2, D4);
    table->store(first, 1, 0, 20, 0, TT_EXACT, move);
    table->store(second, 2, 0, 20, 0, TT_EXACT, move);
    Move other = makeMove(C2, C4);
    // Depth 1 replaces depth 20 here: for the same key the depth plays no part.
    table->store(second, 3, 0, 1, 0, TT_UPPER, other);
    const TTEntry* entries = table->clusterOf(second).entries;
    EXPECT_EQ(entries[1].lock, static_cast<uint32_t>(second >> 32));
    EXPECT_EQ(entries[1].value, 3);
    EXPECT_EQ(entries[1].depth, 1);
    EXPECT_EQ(entries[1].from, C2);
    // Slot 2 is still unused, so the third store made no duplicate. The counter below counts
    // overwrites too.
    EXPECT_EQ(entries[2].lock, 0u);
    EXPECT_EQ(table->stores, 3u);
}

TEST_F(SmallTable, StoringNoMoveKeepsTheSlotsMoveAndHandsItBack) {
    const Key key = keyInCluster(55, 0);
    Move promotion = makeMove(B7, B8, WHITE_QUEEN);
    table->store(key, 5, 0, 4, 0, TT_LOWER, promotion);

    // The argument works both ways: given no move, store keeps the one already held for this key
    // and writes it back to the caller as a hash move.
    Move none = NoMove;
    table->store(key, 6, 0, 6, 0, TT_UPPER, none);
    EXPECT_EQ(none.from, B7);
    EXPECT_EQ(none.to, B8);
    EXPECT_EQ(none.promotion, WHITE_QUEEN);
    EXPECT_EQ(none.score, 0);
    EXPECT_EQ(none.moveClass, MC_HASH_MOVE);

    TTEntry entry{};
    ASSERT_TRUE(table->probe(key, entry, 0));
    EXPECT_EQ(entry.value, 6);
    EXPECT_EQ(entry.from, B7);
    EXPECT_EQ(entry.to, B8);
    EXPECT_EQ(entry.promotion, WHITE_QUEEN);
}

// The table is built on zeroed memory without a clearing pass: a free slot not yet written hands
// back no move, as an emptied one does, and the entry then holds none.
TEST_F(SmallTable, StoringNoMoveIntoASlotNotYetWrittenKeepsNoMove) {
    const Key key = keyInCluster(300, 0);
    Move none = NoMove;
    table->store(key, 7, 0, 2, 0, TT_UPPER, none);
    EXPECT_EQ(none.from, NO_SQUARE);
    EXPECT_EQ(none.to, NO_SQUARE);
    EXPECT_EQ(none.promotion, NO_PIECE);
    TTEntry entry{};
    ASSERT_TRUE(table->probe(key, entry, 0));
    EXPECT_EQ(entry.value, 7);
    EXPECT_EQ(entry.from, NO_SQUARE);
    EXPECT_EQ(entry.to, NO_SQUARE);
    EXPECT_EQ(entry.promotion, NO_PIECE);
}

TEST_F(SmallTable, StoringNoMoveIntoAVictimLeavesItWithoutMove) {
    const uint32_t cluster = 77;
    for (uint32_t slot = 0; slot < 5; ++slot) {
        Move move = makeMove(H2, H3);
        table->store(keyInCluster(cluster, slot), 0, 0, 3, 0, TT_EXACT, move);
    }
    // The victim's move belongs to a different position, so it must be neither kept nor handed
    // back. Only a slot with the same key passes its move on.
    Move none = NoMove;
    const Key incoming = keyInCluster(cluster, 8);
    table->store(incoming, 0, 0, 1, 0, TT_EXACT, none);
    EXPECT_EQ(none.from, NO_SQUARE);
    EXPECT_EQ(none.to, NO_SQUARE);
    TTEntry entry{};
    ASSERT_TRUE(table->probe(incoming, entry, 0));
    EXPECT_EQ(entry.from, NO_SQUARE);
    EXPECT_EQ(entry.to, NO_SQUARE);
    EXPECT_EQ(entry.promotion, NO_PIECE);
}

// The estimate is 1 - exp(-stores / clusters) in thousandths. This table has 1048576 clusters, so
// as many stores give 1 - 1/e, or 632, and 100000 give 90.
TEST(TranspositionTableFill, EstimateFollowsTheStoreCount) {
    TranspositionTable table(128);
    const struct {
        uint64_t stores;
        int permille;
    } cases[] = {{0, 0}, {100000, 90}, {1048576, 632}, {100000000, 1000}};
    for (const auto& c : cases) {
        // No entry is written, which shows that the estimate comes from the counter and not from
        // looking at slots.
        table.stores = c.stores;
        EXPECT_EQ(table.hashFullPermille(), c.permille) << c.stores << " stores";
    }
}

// A table just built holds memory as the system handed it over, never cleared; a search on it
// must go exactly as on a cleared table.
TEST(TranspositionTableEngine, AFreshTableSearchesLikeAClearedOne) {
    initReductionTables();
    EngineThread& engine = EngineThread::instance();
    // The table is about to be replaced, so no search may still be using it.
    engine.waitUntilIdle();
    auto search = std::make_unique<Search>();
    search->engine = &engine;
    search->printOutput = false;
    // A depth limit keeps the clock out of the stop test. With a time limit the node counts would
    // vary from run to run.
    search->depthLimited = true;
    search->noTimeLimit = false;
    search->maxDepth = scaled(8, 5);
    const auto run = [&search]() {
        // Pawn entries left by the first run would otherwise make the second start from a
        // different state.
        search->evaluator.clearPawnTable();
        search->startMs = search->nowMs();
        Position pos;
        pos.setFromFen("r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1");
        search->startSearch(pos);
        return std::make_pair(search->nodes, search->lastScore);
    };
    const uint64_t savedMb = engine.hashMb;
    engine.hashMb = 1;  // small, so that the search also replaces entries
    createTranspositionTable(engine);
    // This run must come before clear, as it is the one that sees memory no one has written.
    const auto fresh = run();
    engine.table->clear();
    const auto cleared = run();
    EXPECT_EQ(fresh.first, cleared.first);
    EXPECT_EQ(fresh.second, cleared.second);
    engine.hashMb = savedMb;
    createTranspositionTable(engine);
}

TEST(TranspositionTableEngine, CreateReplacesTheTableAndReadsTheSizeAsSigned) {
    EngineThread& engine = EngineThread::instance();
    engine.waitUntilIdle();
    const uint64_t savedMb = engine.hashMb;
    // As an unsigned number this is enormous and would ask for the largest table; read as signed
    // it is below 1 and gives the smallest.
    engine.hashMb = static_cast<uint64_t>(int64_t{-5});
    createTranspositionTable(engine);
    ASSERT_NE(engine.table, nullptr);
    EXPECT_EQ(engine.table->clusterCount, 8192u);

    Move move = makeMove(E2, E4);
    const Key key = keyInCluster(3, 0);
    ttStore(engine, key, 14950, 0, 2, 10, TT_EXACT, move);
    TTEntry entry{};
    EXPECT_TRUE(ttProbe(engine, key, entry, 10));
    // The mate score passes both adjustments through the engine functions too: 14950 - 10 - 10 =
    // 14930.
    EXPECT_EQ(entry.value, 14930);
    EXPECT_EQ(hashFullPermille(engine), 0);  // one store in 8192 clusters

    engine.hashMb = savedMb;
    createTranspositionTable(engine);
    EXPECT_EQ(engine.table->clusterCount, TranspositionTable::clusterCountFor(static_cast<int64_t>(savedMb)));
    // The new table starts empty, so the entry stored above is gone.
    EXPECT_FALSE(ttProbe(engine, key, entry, 10));
}
