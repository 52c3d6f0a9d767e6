/*
 * Fills the run-time tables, seeding the generator before keys are drawn.
 */
#include "board/startup.h"

#include "board/keys.h"
#include "board/magic.h"
#include "board/tables.h"

void initStartupTables() {
    initMagicAttacks();
    seedRandom();
    initSquareDistance();
    initHashKeysAndPsq();
}
