// Fixed-capacity move container built on the stack of every search node and perft level.
#pragma once

#include <cassert>
#include <cstddef>
#include <cstring>

#include "board/types.h"

// Holds every move any position can generate (the legal maximum is 218, and the evasion
// generator appends a superset of the legal replies).
constexpr int MAX_MOVES = 256;

class MoveList {
public:
    Move moves[MAX_MOVES];
    uint64_t count;
    uint64_t current;
    uint64_t savedCurrent;
    int stage;
    // Which of the table move (bit 0) and the killers (bits 1, 2) the staged picker has already
    // handed out at this node, so that its later stages skip list entries with their squares.
    int handedOut;
    // The pieces whose moves the staged picker may hand out without the legality test
    // (Position::freeMovers, taken when it generates captures).
    Bitboard freeMovers;

    // Only the counters are reset: entries at or beyond count are never read as moves, and
    // writing every slot would cost each node several kilobytes of stores.
    MoveList() : count(0), current(0), savedCurrent(0), stage(0), handedOut(0), freeMovers(0) {}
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
};

// Every node hands out its moves through this scan, so it is inline and reads only the scores.
inline Move* MoveList::pickBest() {
    assert(current < count);
    Move* const first = &moves[current];
    Move* const end = &moves[count];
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
