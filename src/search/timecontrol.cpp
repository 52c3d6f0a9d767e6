#include "search/timecontrol.h"

#include <time.h>

#include <algorithm>
#include <cstdint>

#include "search/engine.h"
#include "search/search.h"

namespace {

// Request values reach the clock unchecked ("go wtime" may be anything a 64-bit number holds),
// so every step that combines them saturates at the 64-bit limits instead of wrapping.
int64_t saturatingAdd(int64_t a, int64_t b) {
    int64_t result;
    if (__builtin_add_overflow(a, b, &result)) return b > 0 ? INT64_MAX : INT64_MIN;
    return result;
}

int64_t saturatingSub(int64_t a, int64_t b) {
    int64_t result;
    if (__builtin_sub_overflow(a, b, &result)) return b < 0 ? INT64_MAX : INT64_MIN;
    return result;
}

int64_t saturatingMul(int64_t a, int64_t b) {
    int64_t result;
    if (__builtin_mul_overflow(a, b, &result)) return (a < 0) != (b < 0) ? INT64_MIN : INT64_MAX;
    return result;
}

struct MovesToGoRow {
    int64_t base;
    int64_t upperMs;  // exclusive
    int64_t lowerMs;  // inclusive
};

// The gaps (30000..59999 ms, 900000 ms and more, negative times) are deliberate: those times
// fall through to the default divisor.
const MovesToGoRow MovesToGoTable[7] = {
    {25, 900000, 180000}, {23, 180000, 60000}, {21, 30000, 10000}, {19, 10000, 5000},
    {17, 5000, 1000},     {15, 1000, 0},       {0, 0, 0},
};
constexpr int64_t DEFAULT_DIVISOR = 30;

// time × 95 / 100 with truncation, without forming the product.
int64_t ninetyFivePercent(int64_t time) { return time / 100 * 95 + time % 100 * 95 / 100; }

// What a search may spend of the clock at most.
int64_t clockWithReserve(int64_t time) { return time > 0 ? ninetyFivePercent(time) : 0; }

}  // namespace

int64_t processorMicros() {
    timespec now;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<int64_t>(now.tv_sec) * 1000000 + static_cast<int64_t>(now.tv_nsec) / 1000;
}

int64_t deadlineFrom(int64_t nowMicros, int64_t allocatedMs) {
    return saturatingAdd(nowMicros, saturatingMul(saturatingSub(allocatedMs, 10), 1000));
}

int64_t Search::nowMs() const { return processorMicros() / 1000; }

bool Search::shouldStop() {
    const EngineThread* owner = engine;
    if (depthLimited || noTimeLimit) return owner != nullptr && owner->stopRequested;
    if ((nodes & timeCheckMask) != 0) return owner != nullptr && owner->stopRequested;
    const int64_t now = processorMicros();
    if (now >= deadline && now >= floorDeadline) return true;
    return owner != nullptr && owner->stopRequested;
}

int64_t budgetFor(const EngineThread& request, const Position& pos) {
    if (request.mode == MODE_MOVE_TIME) return request.moveTime;
    const bool black = pos.sideToMove == BLACK;
    const int64_t time = black ? request.blackTime : request.whiteTime;
    const int64_t increment = black ? request.blackIncrement : request.whiteIncrement;
    int64_t budget;
    if (request.movesToGo == 1) {
        budget = saturatingAdd(increment, ninetyFivePercent(time));
    } else if (request.movesToGo > 1) {
        budget = saturatingAdd(increment, time / request.movesToGo);
    } else {
        int64_t divisor = DEFAULT_DIVISOR;
        for (const MovesToGoRow& row : MovesToGoTable) {
            if (row.lowerMs <= time && time < row.upperMs) {
                divisor = row.base + (32 - pos.phase) / 2;
                break;
            }
        }
        // A phase far outside 0..32 must not turn the divisor into zero or less.
        if (divisor < 1) divisor = 1;
        budget = saturatingAdd(increment, time / divisor);
    }
    // The increment is credited only after the move, and the move still has to reach the GUI:
    // whatever the share, the clock keeps its reserve.
    if (time <= 0) return 0;
    return std::min(budget, clockWithReserve(time));
}

int64_t firstIterationFloorFor(const EngineThread& request, const Position& pos) {
    // A match manager that enforces a move time forfeits a move that takes longer, so the floor
    // keeps within it as it keeps within the clock.
    const int64_t allowed = request.mode == MODE_MOVE_TIME ? request.moveTime
                            : pos.sideToMove == BLACK      ? request.blackTime
                                                           : request.whiteTime;
    return std::min(FIRST_ITERATION_FLOOR_MS, clockWithReserve(allowed));
}

int64_t budgetAfterPonder(int64_t moveBudget, int64_t nowMs, int64_t ponderStartMs) {
    const int64_t elapsed = saturatingSub(nowMs, ponderStartMs);
    return saturatingSub(moveBudget, std::max<int64_t>(elapsed, 10));
}
