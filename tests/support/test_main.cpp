// Test entry: builds the start-up tables in the engine's start-up order before any test runs.
#include <gtest/gtest.h>

#include "board/keys.h"
#include "board/magic.h"
#include "board/tables.h"
#include "search/search.h"

int main(int argc, char** argv) {
    initMagicAttacks();
    seedRandom();
    initSquareDistance();
    initHashKeysAndPsq();
    initReductionTables();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
