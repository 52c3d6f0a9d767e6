// "setoption" inside the process: what each option changes in the engine.
#include <gtest/gtest.h>

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "search/engine.h"
#include "search/tt.h"
#include "uci/frontend.h"

namespace {

// Feeds setoption lines to the process-wide front end and checks both the text each option stores
// and the state the process-wide engine ends up in. Since both objects outlive a test, the fixture
// swaps in a fresh option list beforehand and puts the old one back afterwards. Engine fields are
// read under EngineMutex, and each lock is released before the next line is handled.
constexpr uint64_t kClustersPerMb = 8192;

class OptionEffects : public ::testing::Test {
protected:
    void SetUp() override {
        saved = frontEnd.options;
        frontEnd.options = createEngineOptions(4);
    }
    // The order matters: the Hash line needs the test's options still installed, and clearOptions
    // must run before the saved list returns, or it would act on that list instead.
    void TearDown() override {
        set("setoption name Hash value 1");  // keep later tests' table small
        frontEnd.clearOptions();
        frontEnd.options = saved;
    }

    void set(const std::string& text) {
        frontEnd.setLine(text);
        frontEnd.handleSetOption();
    }
    std::string value(const std::string& name) { return frontEnd.getOption(name).getValue(); }

    UciFrontEnd& frontEnd = UciFrontEnd::instance();
    EngineThread& engine = EngineThread::instance();
    // Holds the pointers only, so the same Option objects go back into place after the test.
    std::vector<Option*> saved;
};

TEST_F(OptionEffects, HashRebuildsTheTableWithinItsRange) {
    const struct {
        const char* line;
        const char* value;
        uint64_t hashMb;
        uint64_t tableMb;  // the largest power of two not above the size
    } cases[] = {
        {"setoption name Hash value 64", "64", 64, 64},
        {"setoption name Hash value 100", "100", 100, 64},
        {"setoption name Hash", "", 1, 1},  // no value reads as 0: the smallest table
        {"setoption name Hash value 64 extra", "64 extra", 64, 64},
        {"setoption name Hash value -5", "-5", 1, 1},
        {"setoption name Hash value 4294967298", "4294967298", 2, 2},  // an int: the low 32 bits
        {"setoption name Hash value 3", "3", 3, 2},
    };
    for (const auto& c : cases) {
        set(c.line);
        // The option keeps the raw text, even "64 extra" or "-5"; only the engine's number is
        // parsed and limited.
        EXPECT_EQ(value("Hash"), c.value) << c.line;
        std::lock_guard<std::mutex> lock(EngineMutex);
        EXPECT_EQ(engine.hashMb, c.hashMb) << c.line;
        // Stops the test here on null, because the next checks dereference the table.
        ASSERT_NE(engine.table, nullptr) << c.line;
        // For 100 the table rounds down to 64, so 64 * 8192 = 524288 clusters are expected, while
        // hashMb stays 100.
        EXPECT_EQ(engine.table->clusterCount, c.tableMb * kClustersPerMb) << c.line;
        EXPECT_EQ(engine.table->name, "DefaultHashTable") << c.line;
    }
    // The announcement keeps the default.
    EXPECT_EQ(frontEnd.options[0]->formatUciLine(), "option name Hash type spin default 128 min 1 max 4096");
}

TEST_F(OptionEffects, ClearHashEmptiesTheTable) {
    set("setoption name Hash value 1");
    Move move = {12, 28, NO_PIECE, 0, 0};
    {
        std::lock_guard<std::mutex> lock(EngineMutex);
        engine.table->store(UINT64_C(0x123456789abcdef0), 10, 5, 3, 0, TT_EXACT, move);
        TTEntry entry;
        // Proves the entry was there, so the later miss can only come from the clearing.
        ASSERT_TRUE(engine.table->probe(UINT64_C(0x123456789abcdef0), entry, 0));
    }
    set("setoption name Clear Hash");
    std::lock_guard<std::mutex> lock(EngineMutex);
    TTEntry entry;
    EXPECT_FALSE(engine.table->probe(UINT64_C(0x123456789abcdef0), entry, 0));
}

TEST_F(OptionEffects, OtherOptionsOnlyStoreTheirValues) {
    set("setoption name Threads value 3");
    EXPECT_EQ(value("Threads"), "3");
    {
        std::lock_guard<std::mutex> lock(EngineMutex);
        EXPECT_EQ(engine.threads, 3);
    }
    set("setoption name Ponder value false");
    EXPECT_EQ(value("Ponder"), "false");

    // Unknown, misspelt or nameless lines change nothing.
    for (const char* line : {"setoption name threads value 5", "setoption name Thread value 5",
                             "setoption value 5", "setoption name  value 5", "setoption"}) {
        set(line);
        // 3 is neither the default 4 nor the 5 in these lines, so both a reset and a wrongly
        // accepted value would show.
        EXPECT_EQ(value("Threads"), "3") << line;
        std::lock_guard<std::mutex> lock(EngineMutex);
        EXPECT_EQ(engine.threads, 3) << line;
    }
    EXPECT_EQ(frontEnd.options[1]->formatUciLine(), "option name Threads type spin default 4 min 1 max 8");
}

}  // namespace
