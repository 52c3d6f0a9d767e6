// Move list: capacity, the stable root sorts with their paired counts, and the selection step.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "board/movelist.h"

namespace {

// Each move's from-square doubles as its identity, so the tests can follow moves through a sort.
MoveList listWithScores(const std::vector<int>& scores) {
    MoveList list;
    for (size_t i = 0; i < scores.size(); ++i) {
        list.append(static_cast<int>(i), static_cast<int>(i) + 8, NO_PIECE, MC_QUIET);
        list.moves[i].score = scores[i];
    }
    return list;
}

std::vector<int> identities(const MoveList& list) {
    std::vector<int> out;
    for (uint64_t i = 0; i < list.count; ++i) out.push_back(list.moves[i].from);
    return out;
}

TEST(MoveListBasics, NewListIsEmptyAndAppendFillsRecords) {
    MoveList list;
    EXPECT_EQ(list.count, 0u);
    EXPECT_EQ(list.current, 0u);
    EXPECT_EQ(list.savedCurrent, 0u);
    list.append(E2, E4, NO_PIECE, MC_UNSCORED);
    list.append(E7, E8, WHITE_QUEEN, MC_PROMOTION);
    ASSERT_EQ(list.count, 2u);
    const Move& m = list.moves[1];
    EXPECT_EQ(m.from, E7);
    EXPECT_EQ(m.to, E8);
    EXPECT_EQ(m.promotion, WHITE_QUEEN);
    EXPECT_EQ(m.score, 0);
    EXPECT_EQ(m.moveClass, MC_PROMOTION);
}

TEST(MoveListBasics, AppendStopsAtCapacity) {
    MoveList list;
    for (int i = 0; i < MAX_MOVES; ++i) list.append(i & 63, (i + 1) & 63, NO_PIECE, MC_UNSCORED);
    ASSERT_EQ(list.count, static_cast<uint64_t>(MAX_MOVES));
    const Move last = list.moves[MAX_MOVES - 1];
    for (int i = 0; i < 10; ++i) list.append(A1, H8, WHITE_QUEEN, MC_PROMOTION);
    EXPECT_EQ(list.count, static_cast<uint64_t>(MAX_MOVES));
    EXPECT_EQ(list.moves[MAX_MOVES - 1].to, last.to);
    EXPECT_EQ(list.moves[MAX_MOVES - 1].promotion, NO_PIECE);
}

TEST(MoveListSort, ByScoreIsStableAndDescending) {
    struct Case {
        std::vector<int> scores;
        std::vector<int> expectedOrder;
    };
    const Case cases[] = {
        {{}, {}},
        {{4}, {0}},
        {{5, 7, 7, 3}, {1, 2, 0, 3}},
        // Fully reversed input needs the most passes.
        {{1, 2, 3, 4, 5, 6, 7, 8}, {7, 6, 5, 4, 3, 2, 1, 0}},
        {{0, 0, 0}, {0, 1, 2}},
        {{-5, 3, -5, 3, -100000}, {1, 3, 0, 2, 4}},
    };
    for (const Case& c : cases) {
        MoveList list = listWithScores(c.scores);
        list.current = 1;
        list.savedCurrent = 2;
        list.sortByScore();
        EXPECT_EQ(identities(list), c.expectedOrder);
        EXPECT_EQ(list.current, 1u);
        EXPECT_EQ(list.savedCurrent, 2u);
    }
}

TEST(MoveListSort, ExchangesWholeRecords) {
    MoveList list;
    list.append(A2, A3, NO_PIECE, MC_QUIET);
    list.append(B7, B8, WHITE_KNIGHT, MC_PROMOTION);
    list.moves[1].score = 9;
    list.sortByScore();
    EXPECT_EQ(list.moves[0].from, B7);
    EXPECT_EQ(list.moves[0].to, B8);
    EXPECT_EQ(list.moves[0].promotion, WHITE_KNIGHT);
    EXPECT_EQ(list.moves[0].score, 9);
    EXPECT_EQ(list.moves[0].moveClass, MC_PROMOTION);
    EXPECT_EQ(list.moves[1].from, A2);
    EXPECT_EQ(list.moves[1].moveClass, MC_QUIET);
}

TEST(MoveListSort, EntriesBeyondCountAreUntouched) {
    MoveList list = listWithScores({1, 50, 2, 99});
    list.count = 2;
    uint64_t counts[4] = {1, 2, 3, 400};
    list.sortByCountsThenScore(counts);
    list.sortByScore();
    EXPECT_EQ(list.moves[2].from, 2);
    EXPECT_EQ(list.moves[3].from, 3);
    EXPECT_EQ(list.moves[3].score, 99);
    EXPECT_EQ(counts[2], 3u);
    EXPECT_EQ(counts[3], 400u);
}

TEST(MoveListSort, ScoreSortCarriesCounts) {
    MoveList list = listWithScores({1, 3, 2});
    uint64_t counts[3] = {100, 300, 200};
    list.sortByScoreWithCounts(counts);
    EXPECT_EQ(identities(list), (std::vector<int>{1, 2, 0}));
    EXPECT_EQ(counts[0], 300u);
    EXPECT_EQ(counts[1], 200u);
    EXPECT_EQ(counts[2], 100u);
}

TEST(MoveListSort, CountsThenScoreOrdersByScoreThenCountThenPriorOrder) {
    struct Case {
        std::vector<int> scores;
        std::vector<uint64_t> counts;
        std::vector<int> expectedOrder;
    };
    const Case cases[] = {
        {{0, 0}, {10, 40}, {1, 0}},
        {{1, 2}, {40, 10}, {1, 0}},
        {{5}, {7}, {0}},
        // Equal score and count keep their order; counts break ties of score only.
        {{3, 3, 3, 1, 3}, {5, 9, 5, 100, 9}, {1, 4, 0, 2, 3}},
        // Counts compare as signed values: the top bit set sorts below zero.
        {{0, 0}, {0, 0x8000000000000000ULL}, {0, 1}},
    };
    for (const Case& c : cases) {
        MoveList list = listWithScores(c.scores);
        std::vector<uint64_t> counts = c.counts;
        list.sortByCountsThenScore(counts.data());
        ASSERT_EQ(identities(list), c.expectedOrder);
        // Each count must still sit beside the move it belonged to.
        for (size_t i = 0; i < counts.size(); ++i) EXPECT_EQ(counts[i], c.counts[list.moves[i].from]);
    }
}

TEST(MoveListPick, HandsOutBestWithEarliestTieAndSwapsWholeRecords) {
    MoveList list = listWithScores({5, 9, 9, 3});
    Move* m = list.pickBest();
    EXPECT_EQ(m, &list.moves[0]);
    EXPECT_EQ(m->from, 1);
    EXPECT_EQ(m->score, 9);
    EXPECT_EQ(list.current, 1u);
    EXPECT_EQ(identities(list), (std::vector<int>{1, 0, 2, 3}));
}

TEST(MoveListPick, SelectionOrderFollowsTheSwaps) {
    // The swap moves the first 5 behind the second, so the second 5 comes out first.
    MoveList list = listWithScores({5, 5, 9});
    std::vector<int> handed;
    while (list.current < list.count) handed.push_back(list.pickBest()->from);
    EXPECT_EQ(handed, (std::vector<int>{2, 1, 0}));
    EXPECT_EQ(list.current, 3u);
}

TEST(MoveListPick, LastEntryIsHandedOutAsItIs) {
    MoveList list = listWithScores({1, 7});
    list.current = 1;
    Move* m = list.pickBest();
    EXPECT_EQ(m, &list.moves[1]);
    EXPECT_EQ(m->from, 1);
    EXPECT_EQ(list.current, 2u);
}

// The selection step as the list's contract states it, kept naive on purpose.
void referencePick(std::vector<Move>& moves, size_t& current) {
    size_t best = current;
    for (size_t j = current + 1; j < moves.size(); ++j)
        if (moves[j].score > moves[best].score) best = j;
    std::swap(moves[current], moves[best]);
    ++current;
}

// Both selection steps must hand out the same entries as the plain selection sort, swap for swap,
// however many entries tie: the settled one skips scans over runs of equal scores (also runs
// longer than the 32 entries it notes at once).
TEST(MoveListPick, BothStepsFollowThePlainSelectionSwapForSwap) {
    std::mt19937 rng(777);
    for (int round = 0; round < 3000; ++round) {
        const int n = 1 + static_cast<int>(rng() % 120);
        // Few distinct scores make long runs of ties; a wide range makes almost none.
        const int spread = round % 3 == 0 ? 1 : round % 3 == 1 ? 4 : 100000;
        std::vector<int> scores(n);
        for (int& v : scores) v = static_cast<int>(rng() % spread) - spread / 2;
        MoveList plain = listWithScores(scores);
        MoveList settled = listWithScores(scores);
        TieCache ties;
        std::vector<Move> reference(plain.moves, plain.moves + n);
        size_t current = rng() % n;
        plain.current = settled.current = current;
        while (current < reference.size()) {
            referencePick(reference, current);
            Move* a = plain.pickBest();
            Move* b = settled.pickBestSettled(ties);
            ASSERT_EQ(a, &plain.moves[current - 1]);
            ASSERT_EQ(b, &settled.moves[current - 1]);
            for (int k = 0; k < n; ++k) {
                ASSERT_EQ(plain.moves[k].from, reference[k].from) << "round " << round << " entry " << k;
                ASSERT_EQ(settled.moves[k].from, reference[k].from) << "round " << round << " entry " << k;
            }
        }
        EXPECT_EQ(plain.current, current);
        EXPECT_EQ(settled.current, current);
        EXPECT_EQ(settled.pickBestSettled(ties), nullptr);
    }
}

// The ties noted by one settled pick hold only for the list as that pick left it: after an entry
// is appended, or one is handed out by the plain step, the next settled pick must scan again,
// or it would hand out a stale tie (a better entry waiting, or an entry handed out already).
TEST(MoveListPick, SettledTiesRetireWhenTheListChanges) {
    for (const bool append : {true, false}) {
        MoveList plain = listWithScores({5, 5, 5, 1, 5});
        MoveList settled = plain;
        TieCache ties;
        EXPECT_EQ(plain.pickBest()->from, settled.pickBestSettled(ties)->from);
        if (append) {
            for (MoveList* list : {&plain, &settled}) {
                list->append(9, 17, NO_PIECE, MC_QUIET);
                list->moves[5].score = 8;
            }
        } else {
            EXPECT_EQ(plain.pickBest()->from, settled.pickBest()->from);
        }
        while (plain.current < plain.count) {
            ASSERT_EQ(plain.pickBest()->from, settled.pickBestSettled(ties)->from) << append << " " << plain.current;
            ASSERT_EQ(identities(plain), identities(settled)) << append;
        }
    }
}

}  // namespace
