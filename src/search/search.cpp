// The search object: its one instance, killers and history with their updates, and the
// late-move reduction tables.
#include "search/search.h"

#include <atomic>
#include <cmath>
#include <cstring>

#include "search/searchnode.h"

// The main thread changes these while the worker reads them; on 32-bit x86 they must still be
// single instructions, not library calls behind a lock.
static_assert(std::atomic<int64_t>::is_always_lock_free, "64-bit atomics must be lock-free");
static_assert(std::atomic<bool>::is_always_lock_free, "flag atomics must be lock-free");

Search GlobalSearch;

int ReductionPv[81][64];
int ReductionNonPv[81][64];

Search::Search() {
    for (auto& plyKillers : killers) {
        plyKillers[0] = NoMove;
        plyKillers[1] = NoMove;
    }
}

void Search::updateKillers(const Position& pos, const Move& move, int ply) {
    if (ply < 0 || ply > MAX_PLY) return;
    if (!isQuietMove(pos, move)) return;
    Move* plyKillers = killers[ply];
    if (sameSquares(move, plyKillers[0])) return;
    // The move may be plyKillers[1] itself: read it before either entry is written.
    const int from = move.from;
    const int to = move.to;
    const int promotion = move.promotion;
    const int score = move.score;
    plyKillers[1] = plyKillers[0];
    plyKillers[1].moveClass = MC_KILLER_2;
    plyKillers[0] = Move{from, to, promotion, score, MC_KILLER_1};
}

void Search::addHistory(const Position& pos, const Move& move, int depth) {
    if (!isQuietMove(pos, move)) return;
    int& entry = history[pos.board[move.from]][move.to];
    const int64_t raised = static_cast<int64_t>(entry) + static_cast<int64_t>(depth) * depth;
    entry = raised > HISTORY_LIMIT ? HISTORY_LIMIT : static_cast<int>(raised);
}

void Search::clearHistoryAndKillers() {
    std::memset(history, 0, sizeof(history));
    // Plies 0..99 only: the last ply's killers keep their value.
    std::memset(killers, 0, sizeof(Move) * 2 * MAX_PLY);
}

void initReductionTables() {
    for (int depth = 0; depth <= 80; ++depth) {
        for (int moveNumber = 0; moveNumber < 64; ++moveNumber) {
            if (depth == 0 || moveNumber == 0) {
                ReductionPv[depth][moveNumber] = 0;
                ReductionNonPv[depth][moveNumber] = 0;
                continue;
            }
            // Integer thirds and halves of k: the same values as the floating products, with
            // nothing left for a target's rounding to change.
            const int k = static_cast<int>(std::floor(std::log(static_cast<double>(depth)) *
                                                      std::log(static_cast<double>(moveNumber))));
            ReductionPv[depth][moveNumber] = k / 3;
            ReductionNonPv[depth][moveNumber] = k / 2;
        }
    }
}
