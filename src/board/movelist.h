// Fixed-capacity move container built on the stack of every search node and perft level.
#pragma once

#include <cassert>
#include <cstddef>
#include <cstring>

#include "board/types.h"

// Holds every move any position can generate (the legal maximum is 218, and the evasion
// generator appends a superset of the legal replies).
constexpr int MAX_MOVES = 256;

// What a settled pick found about the entries tying with the one it handed out, and for which
// state of the list: the marks are used only while the list still has the count and the next
// entry it had right after that hand-out, so an append, or a hand-out by another step, retires
// them. (Scores change only where entries are appended or a hand-out is put back.) The list's
// counters never exceed its capacity, so 32 bits hold them on both targets.
struct TieCache {
    uint32_t current = 0;
    uint32_t count = 0;
    uint32_t base = 0;  // bit k of mask stands for the entry at base + k
    uint32_t mask = 0;
};

class MoveList {
public:
    Move moves[MAX_MOVES];
    uint64_t count;
    uint64_t current;
    uint64_t savedCurrent;

    // Only the counters are reset: entries at or beyond count are never read as moves, and
    // writing every slot would cost each node several kilobytes of stores.
    MoveList() : count(0), current(0), savedCurrent(0) {}
    virtual ~MoveList() {}

    // Refuses further moves at the capacity instead of writing past the end.
    void append(int from, int to, int promotion, int moveClass) {
        if (count < static_cast<uint64_t>(MAX_MOVES)) moves[count++] = Move{from, to, promotion, 0, moveClass};
    }

    void sortByScore();
    void sortByScoreWithCounts(uint64_t* counts);
    void sortByCountsThenScore(uint64_t* counts);

    // Hands out the best-scored remaining entry (the earliest on ties); precondition current < count.
    Move* pickBest();
    // pickBest for a list whose waiting entries keep their scores from one call to the next, as in
    // the quiet stage: entries that tie with the one a scan finds are noted in `ties` and handed
    // out after it without scanning again. nullptr when no entry waits.
    Move* pickBestSettled(TieCache& ties);

private:
    // The earliest entry with the highest score in [first, end).
    static Move* findBest(Move* first, Move* end);
    // Puts the chosen entry at current and hands it out.
    Move* handOut(Move* best);
};

// Every node hands out its moves through this scan, so it is inline and reads only the scores.
inline Move* MoveList::findBest(Move* first, Move* end) {
    Move* best = first;
    int bestScore = first->score;
    Move* m = first + 1;
    // Only the highest score of each group of four is compared with the best so far, and only
    // a strictly higher one takes over, so the earliest group that holds the maximum keeps it;
    // within that group the earliest entry with the maximum is the one handed out.
    Move* bestGroup = nullptr;
    for (; m + 3 < end; m += 4) {
        const int a = m[0].score;
        const int b = m[1].score;
        const int c = m[2].score;
        const int d = m[3].score;
        const int low = a > b ? a : b;
        const int high = c > d ? c : d;
        const int top = low > high ? low : high;
        const bool better = top > bestScore;
        bestGroup = better ? m : bestGroup;
        bestScore = better ? top : bestScore;
    }
    Move* tailBest = nullptr;
    for (; m < end; ++m) {
        const int score = m->score;
        const bool better = score > bestScore;
        tailBest = better ? m : tailBest;
        bestScore = better ? score : bestScore;
    }
    if (tailBest) {
        best = tailBest;
    } else if (bestGroup) {
        best = bestGroup[0].score == bestScore   ? bestGroup
               : bestGroup[1].score == bestScore ? bestGroup + 1
               : bestGroup[2].score == bestScore ? bestGroup + 2
                                                 : bestGroup + 3;
    }
    return best;
}

inline Move* MoveList::handOut(Move* best) {
    Move* const first = &moves[current];
    if (best != first) {
        // Whole records, copied as bytes: the compiler then moves them in two wide pieces.
        Move t;
        std::memcpy(&t, first, sizeof(Move));
        std::memcpy(first, best, sizeof(Move));
        std::memcpy(best, &t, sizeof(Move));
    }
    ++current;
    return first;
}

inline Move* MoveList::pickBest() {
    assert(current < count);
    return handOut(findBest(&moves[current], &moves[count]));
}

// Once a scan has found the best entry, every later entry with the same score is best in turn:
// the entries before it score less, and each entry moved out of the way when one is handed out
// is the front entry, which does not tie (it would have been found first). So the ties are
// handed out in their order without another scan. Only the 32 entries after the one found are
// noted; ties beyond them are found by the next scan.
inline Move* MoveList::pickBestSettled(TieCache& ties) {
    Move* best;
    if (ties.mask && ties.current == static_cast<uint32_t>(current) && ties.count == static_cast<uint32_t>(count)) {
        best = &moves[ties.base + __builtin_ctz(ties.mask)];
        ties.mask &= ties.mask - 1;
        assert(current < count);
    } else {
        if (current >= count) return nullptr;
        Move* const end = &moves[count];
        best = findBest(&moves[current], end);
        const int top = best->score;
        const Move* const stop = end - best > 32 ? best + 33 : end;
        uint32_t marks = 0;
        uint32_t bit = 1;
        for (const Move* m = best + 1; m < stop; ++m, bit <<= 1) marks |= m->score == top ? bit : 0;
        ties.mask = marks;
        ties.base = static_cast<uint32_t>(best + 1 - moves);
        ties.count = static_cast<uint32_t>(count);
    }
    ties.current = static_cast<uint32_t>(current + 1);
    return handOut(best);
}
