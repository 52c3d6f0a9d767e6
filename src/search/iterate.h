// The decisions of iterative deepening between two iterations: the aspiration window of the
// next one and whether another iteration is worth its time.
#pragma once

#include <cstdint>

#include "board/types.h"
#include "search/search.h"

// value * percent / 100, truncated toward zero, without forming the product.
int64_t percentOf(int64_t value, int percent);
uint64_t percentOf(uint64_t value, int percent);

// Aspiration window of iteration `depth` from the scores of the three iterations before it.
// Returns false when the window is left as it was (too early, or a score too large to trust).
bool aspirationWindowFor(int depth, int score1, int score2, int score3, int& alpha, int& beta, int& delta);

// Whether the next iteration is predicted to end beyond the budget. Elapsed times since the
// start of the search: t for the iteration just accepted, t1 and t2 for the two before it.
bool predictedBeyondBudget(int64_t t, int64_t t1, int64_t t2, int64_t budget);

// What the stop rules look at across iterations.
struct DeepeningRecords {
    int scores[MAX_ITERATIONS + 1] = {};
    int64_t times[MAX_ITERATIONS + 1] = {};
    int easyFrom = NO_SQUARE;
    int easyTo = NO_SQUARE;
};

// The stop rules of a timed search after iteration `depth` was accepted with `best` as its best
// move; may drop the easy move. firstRootNodes: nodes spent below the first root move.
bool stopAfterIteration(DeepeningRecords& records, int depth, const Move& best, uint64_t rootMoveCount,
                        uint64_t firstRootNodes, uint64_t nodes, int64_t budget);
