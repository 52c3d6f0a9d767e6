// Fixed-capacity move container built on the stack of every search node and perft level.
#pragma once

#include <cassert>
#include <cstddef>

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
    for (Move* m = first + 1; m < end; ++m) {
        const int score = m->score;
        const bool better = score > bestScore;
        best = better ? m : best;
        bestScore = better ? score : bestScore;
    }
    if (best != first) {
        const Move t = *first;
        *first = *best;
        *best = t;
    }
    ++current;
    return first;
}
