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
    // Groups first, each won by its earlier entry on a tie, then against the best so far: the
    // same earliest maximum with a much shorter chain of dependent comparisons.
    for (; m + 3 < end; m += 4) {
        const int a = m[0].score;
        const int b = m[1].score;
        const int c = m[2].score;
        const int d = m[3].score;
        const bool second = b > a;
        const bool fourth = d > c;
        Move* const lowBest = second ? m + 1 : m;
        const int lowScore = second ? b : a;
        Move* const highBest = fourth ? m + 3 : m + 2;
        const int highScore = fourth ? d : c;
        const bool high = highScore > lowScore;
        Move* const groupBest = high ? highBest : lowBest;
        const int groupScore = high ? highScore : lowScore;
        const bool better = groupScore > bestScore;
        best = better ? groupBest : best;
        bestScore = better ? groupScore : bestScore;
    }
    for (; m + 1 < end; m += 2) {
        const int a = m[0].score;
        const int b = m[1].score;
        const bool second = b > a;
        Move* const pairBest = second ? m + 1 : m;
        const int pairScore = second ? b : a;
        const bool better = pairScore > bestScore;
        best = better ? pairBest : best;
        bestScore = better ? pairScore : bestScore;
    }
    if (m < end && m->score > bestScore) best = m;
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
