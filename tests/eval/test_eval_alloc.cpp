// The evaluation allocates nothing: every global operator new of this test binary is counted.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <random>
#include <string>
#include <vector>

#include "eval_test_util.h"
#include "support/test_scale.h"

namespace {
// Atomic because operator new may be called from more than one thread.
std::atomic<long> NewCalls{0};

void* countedAlloc(std::size_t size) {
    NewCalls.fetch_add(1, std::memory_order_relaxed);
    // malloc may return null for a size of 0, so at least one byte is requested and null can only
    // mean failure.
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
}  // namespace

// The replacements must stand outside any namespace to take effect for the whole program. Memory
// comes from malloc, so each delete form has to use free.
void* operator new(std::size_t size) { return countedAlloc(size); }
void* operator new[](std::size_t size) { return countedAlloc(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

using namespace evaltest;

namespace {

TEST(EvalAllocation, EvaluateAllocatesNothing) {
    auto ev = makeEvaluator();
    std::mt19937 rng(4242u);
    std::vector<Position> positions(scaled(200, 40));
    for (Position& pos : positions) pos.setFromFen(randomFen(rng, nullptr, static_cast<int>(rng() % 14)));
    positions[0].setStartPosition();

    // Sanity: the counter sees allocations.
    const long probe = NewCalls.load();
    // A hundred characters do not fit a string's internal buffer, so this must reach the heap.
    // Without this proof an unchanged counter would mean nothing.
    std::string grown(100, 'x');
    grown += grown;
    ASSERT_GT(NewCalls.load(), probe);

    // Read only after all setup, which allocates itself.
    const long before = NewCalls.load();
    long sum = 0;
    for (int round = 0; round < 2; ++round)  // first misses, then hits the pawn table
        for (Position& pos : positions) {
            sum += ev->evaluate(pos, -FULL, FULL);
            sum += ev->evaluate(pos, -30, 30);
            // The second round starts with the flag flipped and flips it back.
            pos.inCheck = !pos.inCheck;
            sum += ev->evaluate(pos, 100, 101);
        }
    EXPECT_EQ(NewCalls.load(), before) << sum;
}

}  // namespace
