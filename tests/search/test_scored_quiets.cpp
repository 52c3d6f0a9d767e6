// The quiet generator that scores as it appends must leave exactly what generating the quiet
// moves and then running the quiet scoring pass leaves.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <random>
#include <string>

#include "board/movelist.h"
#include "board/position.h"
#include "search/search.h"
#include "support/test_scale.h"

namespace {

::testing::AssertionResult sameLists(const MoveList& a, const MoveList& b) {
    // Checking the count first lets the loop bound of one list serve for both.
    if (a.count != b.count) return ::testing::AssertionFailure() << "count " << a.count << " vs " << b.count;
    for (uint64_t i = 0; i < a.count; ++i) {
        const Move& x = a.moves[i];
        const Move& y = b.moves[i];
        // Entries are compared by position, so the same moves in another order fail too. Move
        // order and class count as much as the scores.
        if (x.from != y.from || x.to != y.to || x.promotion != y.promotion || x.score != y.score ||
            x.moveClass != y.moveClass)
            return ::testing::AssertionFailure() << "entry " << i << ": " << x.from << "-" << x.to << " " << x.score
                                                 << "/" << x.moveClass << " vs " << y.from << "-" << y.to << " "
                                                 << y.score << "/" << y.moveClass;
    }
    if (a.current != b.current || a.savedCurrent != b.savedCurrent) return ::testing::AssertionFailure() << "counters";
    return ::testing::AssertionSuccess();
}

// A list as the capture stage may leave it: some entries handed out, losing captures waiting.
MoveList waitingList(std::mt19937& rng, int filled) {
    MoveList list;
    for (int i = 0; i < filled; ++i) {
        list.append(static_cast<int>(rng() % 64), static_cast<int>(rng() % 64), NO_PIECE, MC_LOSING_CAPTURE);
        // Scores run from 0 down to -29999, so the waiting entries can be told apart afterwards.
        list.moves[i].score = -static_cast<int>(rng() % 30000);
    }
    // The cursor may stand anywhere from the first entry to one past the last. With 3 entries it
    // is 0 to 3, and 3 means all were handed out.
    list.current = filled ? rng() % (filled + 1) : 0;
    return list;
}

class ScoredQuietsTest : public ::testing::Test {
protected:
    void SetUp() override { search = std::make_unique<Search>(); }

    void expectSame(const Position& pos, std::mt19937& rng, const std::string& where) {
        // One list in four starts with 200 to 256 entries, the others with 0 to 5, so appending is
        // tried behind long, short and empty lists.
        const int filled = rng() % 4 == 0 ? 200 + static_cast<int>(rng() % 57) : static_cast<int>(rng() % 6);
        MoveList plain = waitingList(rng, filled);
        // The copy is taken before anything is generated, so both lists start with the same
        // waiting entries and cursor.
        MoveList scored = plain;
        pos.generateQuiets(plain, pos.sideToMove);
        search->scoreQuiets(pos, plain);
        // The plain list is scored after generation, so the pass also meets the waiting entries.
        // Running it here before appending gives those entries the same treatment, and the new
        // quiets must then arrive already scored.
        search->scoreQuiets(pos, scored);
        pos.generateScoredQuiets(scored, pos.sideToMove, search->history, MoveClassBonus[MC_QUIET],
                                 MoveClassBonus[MC_PROMOTION], MoveClassBonus[MC_CASTLING]);
        // A failed ASSERT leaves only this helper, so the caller has to check for the failure
        // itself.
        ASSERT_TRUE(sameLists(plain, scored)) << where;
    }

    std::unique_ptr<Search> search;
};

TEST_F(ScoredQuietsTest, MatchesGenerationThenScoringOverRandomGames) {
    const char* const fens[] = {
        "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
        "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
        "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1",
        "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1",
        // Pawns on the edge ranks and two kings, as only text can give.
        "P3k2P/8/8/8/8/8/8/p2K1K1p b - - 0 1",
    };
    // The fixed seed makes the histories, lists and games repeat, so a reported FEN and ply can be
    // reached again.
    std::mt19937 rng(90210);
    // Filling the whole table with values from 0 to 4999 makes a lookup under the wrong piece or
    // square likely to show up as a different score.
    for (int p = 0; p < 13; ++p)
        for (int s = 0; s < 65; ++s) search->history[p][s] = static_cast<int>(rng() % 5000);
    const int games = scaled(30, 4);
    for (const char* fen : fens) {
        for (int g = 0; g < games; ++g) {
            Position pos;
            pos.setFromFen(fen);
            for (int ply = 0; ply < 60; ++ply) {
                expectSame(pos, rng, std::string(fen) + " ply " + std::to_string(ply));
                if (HasFatalFailure()) return;
                // The game continues from a fresh list, because the compared ones hold made-up
                // waiting entries that must not be played.
                MoveList moves;
                pos.generateQuiets(moves, pos.sideToMove);
                pos.generatePawnCaptures(moves, pos.sideToMove, pos.colorBB[pos.sideToMove ^ 1]);
                // Without a move the game ends here, which also keeps the modulo below from
                // dividing by zero.
                if (moves.count == 0) break;
                // Moves are never taken back, so the undo record can be dropped after each ply.
                UndoRecord undo;
                pos.doMove(moves.moves[rng() % moves.count], undo);
            }
        }
    }
}

}  // namespace
