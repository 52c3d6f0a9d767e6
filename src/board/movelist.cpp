// Root-list sorts; the selection step of the pickers is inline in the header.
#include <utility>

#include "board/movelist.h"

namespace {

// Counts are node totals; ordering treats them as signed so that the two targets agree on any
// value a caller might store.
inline bool countGreater(uint64_t a, uint64_t b) { return static_cast<int64_t>(a) > static_cast<int64_t>(b); }

// Bubble passes rather than a library sort: the exact pass structure and the strict comparison
// decide the root order among equal keys, and that order must be the same on every build. An
// entry moves ahead of its neighbour only when `ahead(j + 1, j)` holds; counts, when given, move
// with their entries.
template <class Ahead>
void bubbleSort(Move* moves, uint64_t* counts, int n, Ahead ahead) {
    if (n <= 0) return;
    for (int pass = 1;; ++pass) {
        bool exchanged = false;
        for (int j = 0; j + 1 < n; ++j) {
            if (ahead(j + 1, j)) {
                std::swap(moves[j], moves[j + 1]);
                if (counts) std::swap(counts[j], counts[j + 1]);
                exchanged = true;
            }
        }
        if (pass >= n || !exchanged) break;
    }
}

}  // namespace

void MoveList::sortByScore() {
    bubbleSort(moves, nullptr, static_cast<int>(count), [this](int a, int b) { return moves[a].score > moves[b].score; });
}

void MoveList::sortByScoreWithCounts(uint64_t* counts) {
    bubbleSort(moves, counts, static_cast<int>(count), [this](int a, int b) { return moves[a].score > moves[b].score; });
}

void MoveList::sortByCountsThenScore(uint64_t* counts) {
    bubbleSort(moves, counts, static_cast<int>(count),
               [counts](int a, int b) { return countGreater(counts[a], counts[b]); });
    // Stable, so equal scores stay ordered by count.
    sortByScoreWithCounts(counts);
}
