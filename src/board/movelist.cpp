// Root-list sorts; the selection step of the pickers is inline in the header.
#include "board/movelist.h"

namespace {

inline void swapMoves(Move& a, Move& b) {
    Move t = a;
    a = b;
    b = t;
}

inline void swapCounts(uint64_t& a, uint64_t& b) {
    uint64_t t = a;
    a = b;
    b = t;
}

// Counts are node totals; ordering treats them as signed so that the two targets agree on any
// value a caller might store.
inline bool countGreater(uint64_t a, uint64_t b) { return static_cast<int64_t>(a) > static_cast<int64_t>(b); }

}  // namespace

// Bubble passes rather than a library sort: the exact pass structure and the strict comparison
// decide the root order among equal keys, and that order must be the same on every build.
void MoveList::sortByScore() {
    const int n = static_cast<int>(count);
    if (n <= 0) return;
    for (int pass = 1;; ++pass) {
        bool exchanged = false;
        for (int j = 0; j + 1 < n; ++j) {
            if (moves[j + 1].score > moves[j].score) {
                swapMoves(moves[j], moves[j + 1]);
                exchanged = true;
            }
        }
        if (pass >= n || !exchanged) break;
    }
}

void MoveList::sortByScoreWithCounts(uint64_t* counts) {
    const int n = static_cast<int>(count);
    if (n <= 0) return;
    for (int pass = 1;; ++pass) {
        bool exchanged = false;
        for (int j = 0; j + 1 < n; ++j) {
            if (moves[j + 1].score > moves[j].score) {
                swapMoves(moves[j], moves[j + 1]);
                swapCounts(counts[j], counts[j + 1]);
                exchanged = true;
            }
        }
        if (pass >= n || !exchanged) break;
    }
}

void MoveList::sortByCountsThenScore(uint64_t* counts) {
    const int n = static_cast<int>(count);
    if (n > 1) {
        for (int pass = 1;; ++pass) {
            bool exchanged = false;
            for (int j = 0; j + 1 < n; ++j) {
                if (countGreater(counts[j + 1], counts[j])) {
                    swapMoves(moves[j], moves[j + 1]);
                    swapCounts(counts[j], counts[j + 1]);
                    exchanged = true;
                }
            }
            if (pass >= n || !exchanged) break;
        }
    }
    // Stable, so equal scores stay ordered by count.
    sortByScoreWithCounts(counts);
}
