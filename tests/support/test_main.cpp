// Test entry: builds the start-up tables in the engine's start-up order before any test runs.
#include <gtest/gtest.h>

#include "board/keys.h"
#include "board/magic.h"
#include "board/tables.h"

int main(int argc, char** argv) {
    initMagicAttacks();
    seedRandom();
    initSquareDistance();
    initHashKeysAndPsq();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
