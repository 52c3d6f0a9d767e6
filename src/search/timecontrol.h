// The engine's only clock (processor time of the whole process, in 64-bit microseconds on both
// targets) and the budget rules of a timed request.
#pragma once

#include <cstdint>

class EngineThread;
class Position;

int64_t processorMicros();

// Start + (budget - 10 ms), in integers and saturated, so huge or negative budgets from "go"
// never overflow.
int64_t deadlineFrom(int64_t nowMicros, int64_t allocatedMs);

// The budget of a request for the position it searches: the share of the clock that the
// request's times give, never more than the clock holds less a reserve.
int64_t budgetFor(const EngineThread& request, const Position& pos);
int64_t firstIterationFloorFor(const EngineThread& request, const Position& pos);
// How often the stop test reads the clock (a mask over the node counter): short budgets more
// often.
inline uint64_t timeCheckMaskFor(int64_t allocatedMs) { return allocatedMs <= 1000 ? 255 : 4095; }
// What a ponder search that becomes a timed one may still spend: the move's budget less the
// time spent pondering, at least 10 ms.
int64_t budgetAfterPonder(int64_t moveBudget, int64_t nowMs, int64_t ponderStartMs);

// The least time a timed search may take to score its root moves and search depth 1, however
// small its budget (never more than the clock or the move time holds): enough for any position
// a GUI sends.
constexpr int64_t FIRST_ITERATION_FLOOR_MS = 20;
