// The engine's only clock: processor time of the whole process, in 64-bit microseconds on
// both targets.
#pragma once

#include <cstdint>

int64_t processorMicros();

// Start + (budget - 10 ms), in integers and saturated, so huge or negative budgets from "go"
// never overflow.
int64_t deadlineFrom(int64_t nowMicros, int64_t allocatedMs);

// The least time a timed search may take to score its root moves and search depth 1, however
// small its budget (never more than the clock holds): enough for any position a GUI sends.
constexpr int64_t FIRST_ITERATION_FLOOR_MS = 20;
