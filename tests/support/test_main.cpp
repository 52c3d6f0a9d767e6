// Test entry: builds the start-up tables in the engine's start-up order before any test runs.
#include <gtest/gtest.h>

#include "board/startup.h"
#include "search/search.h"

int main(int argc, char** argv) {
    initStartupTables();
    initReductionTables();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
