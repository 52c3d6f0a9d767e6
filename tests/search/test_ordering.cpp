// Exchange evaluation and the scoring passes of move ordering.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "board/movelist.h"
#include "board/position.h"
#include "board/tables.h"
#include "search/search.h"
#include "support/moves.h"

namespace {

// Checks how the search values captures and orders moves, without running a search. Each test sets
// up a position from a FEN, builds moves from coordinate text or squares, and calls
// staticExchange, scoreQuiets or scoreEvasions directly. The scoring passes work in place on a
// MoveList, writing score and class into its entries, so the tests read the results back from the
// list. SetUp gives each test a new Search, so history written by one test cannot reach another.
class OrderingTest : public ::testing::Test {
protected:
    void SetUp() override { search = std::make_unique<Search>(); }
    std::unique_ptr<Search> search;
};

struct ExchangeCase {
    const char* what;
    const char* fen;
    const char* move;
    // Net material for the side making the move, negative when it loses.
    int value;
};

TEST_F(OrderingTest, StaticExchange) {
    // The values follow from pawn 100, knight 415, rook 640 and queen 1280: a rook taking a
    // defended pawn nets 100 - 640 = -540. Either side may stop when going on would cost more, so
    // e4d5 stays at 415 - 100 = 315 because a rook retaking on d5 would be lost to the rook on d8.
    // Taking a king counts 12800, but a king captured in return costs 15000, hence 100 - 15000 =
    // -14900.
    const ExchangeCase cases[] = {
        {"rook takes a pawn defended by a knight", "7k/8/5n2/3p4/8/8/8/3RK3 w - - 0 1", "d1d5", -540},
        {"undefended knight", "7k/8/8/3n4/8/8/8/3RK3 w - - 0 1", "d1d5", 415},
        {"king on the target square", "3k4/8/8/8/8/8/8/3RK3 w - - 0 1", "d1d8", 12800},
        {"black takes the white king", "3k4/8/8/8/8/8/8/r3K3 b - - 0 1", "a1e1", 12800},
        {"en passant, nothing recaptures", "7k/8/8/3Pp3/8/8/8/K7 w - e6 0 1", "d5e6", 100},
        {"en passant opens the file for a rook behind", "7k/8/8/3Pp3/8/8/4r3/K7 w - e6 0 1", "d5e6", 0},
        {"second rook joins through the vacated square", "3r3k/8/8/3p4/8/8/3R4/3RK3 w - - 0 1", "d2d5", 100},
        {"bishop behind a rook stays out, pawns count",
         "3r3k/8/4p3/3n4/4P3/8/3R4/3B3K w - - 0 1", "e4d5", 315},
        {"queen steps onto a pawn-guarded square", "7k/8/8/3p4/8/3Q4/8/4K3 w - - 0 1", "d3e4", -1280},
        {"queen behind a bishop joins on the diagonal", "3r3k/8/8/3r4/2B5/1Q6/8/4K3 w - - 0 1", "c4d5", 640},
        {"black pawn for pawn, the king recaptures", "4k3/8/8/8/3p4/4P3/5K2/8 b - - 0 1", "d4e3", 0},
        {"defended queen taken by a pawn", "4k3/8/2p5/1q6/P7/8/8/4K3 w - - 0 1", "a4b5", 1180},
        {"a king may not take into a defended square", "4k3/8/8/8/8/2p5/1p6/1K6 w - - 0 1", "b1b2", -14900},
    };
    for (const ExchangeCase& c : cases) {
        Position pos;
        pos.setFromFen(c.fen);
        EXPECT_EQ(search->staticExchange(pos, moveFrom(pos, c.move)), c.value) << c.what;
    }
}

// A board packed with pieces on every line to one square must not run the gain list past
// its end however long the sequence gets.
TEST_F(OrderingTest, StaticExchangeOnAFullBoardEnds) {
    Position pos;
    pos.setFromFen("qqqqqqqq/qqnqnqqq/qnqqqnqq/qqqrqqqq/QNQQQNQQ/QQNQNQQQ/QQQQQQQQ/QQQQQQQQ w - - 0 1");
    const int value = search->staticExchange(pos, moveFrom(pos, "d4d5"));
    // Only bounds are checked: the capture can win at most the rook on d5, 640, and cannot lose
    // more than the queen that makes it, 1280.
    EXPECT_GE(value, -1280);
    EXPECT_LE(value, 640);
}

enum Scorer { QUIETS, EVASIONS };

struct ScoreCase {
    const char* what;
    Scorer scorer;
    const char* fen;
    const char* move;
    // The class before the pass. Rows that start as MC_UNSCORED expect the pass to assign one,
    // while castling and promotions expect theirs to be kept.
    int classIn;
    int score;
    int classOut;
};

// Captures score a base plus victim minus attacker: pawn takes knight is 60000 + 415 - 100 =
// 60315, knight takes pawn 50000 + 100 - 415 = 49685. As an evasion, a queen taking a defended
// pawn starts from 40000 instead, giving 40000 + 100 - 1280 = 38820. The quiet queen step onto a
// guarded square gets -9000 - 1280 = -10280.
TEST_F(OrderingTest, ScoringPasses) {
    // Scores of quiet moves depend on piece-square values; these cases pin everything else.
    const ScoreCase cases[] = {
        {"pawn takes knight", QUIETS, "4k3/8/8/3n4/4P3/8/8/4K3 w - - 0 1", "e4d5", MC_UNSCORED, 60315,
         MC_GOOD_CAPTURE},
        {"knight takes pawn", QUIETS, "4k3/8/8/3p4/8/4N3/8/4K3 w - - 0 1", "e3d5", MC_UNSCORED, 49685,
         MC_UNSAFE_CAPTURE},
        {"queen takes queen", QUIETS, "4k3/8/8/3q4/8/8/8/3QK3 w - - 0 1", "d1d5", MC_UNSCORED, 60000,
         MC_GOOD_CAPTURE},
        {"en passant", QUIETS, "4k3/8/8/3Pp3/8/8/8/4K3 w - e6 0 1", "d5e6", MC_UNSCORED, 60000, MC_GOOD_CAPTURE},
        {"castling", QUIETS, "4k3/8/8/8/8/8/8/4K2R w K - 0 1", "e1g1", MC_CASTLING, 50050, MC_CASTLING},
        {"promotion", QUIETS, "4k3/P7/8/8/8/8/8/4K3 w - - 0 1", "a7a8q", MC_PROMOTION, 90000, MC_PROMOTION},
        {"capture-promotion", QUIETS, "1r2k3/P7/8/8/8/8/8/4K3 w - - 0 1", "a7b8n", MC_CAPTURE_PROMOTION, 95000,
         MC_CAPTURE_PROMOTION},
        {"queen takes a defended pawn", EVASIONS, "4k3/2p5/3p4/8/8/8/8/3QK3 w - - 0 1", "d1d6", MC_UNSCORED,
         38820, MC_UNSAFE_CAPTURE},
        {"rook takes an undefended knight", EVASIONS, "4k3/8/8/3n4/8/8/8/3RK3 w - - 0 1", "d1d5", MC_UNSCORED,
         49775, MC_UNSAFE_CAPTURE},
        {"knight takes bishop", EVASIONS, "4k3/8/8/3b4/8/4N3/8/4K3 w - - 0 1", "e3d5", MC_UNSCORED, 60005,
         MC_GOOD_CAPTURE},
        {"en passant evasion", EVASIONS, "4k3/8/8/3Pp3/8/8/8/4K3 w - e6 0 1", "d5e6", MC_UNSCORED, 60000,
         MC_GOOD_CAPTURE},
        {"queen steps onto a pawn-guarded square", EVASIONS, "7k/8/8/3p4/8/3Q4/8/4K3 w - - 0 1", "d3e4",
         MC_UNSCORED, -10280, MC_QUIET},
        {"promotion evasion", EVASIONS, "4k3/P7/8/8/8/8/8/4K3 w - - 0 1", "a7a8q", MC_PROMOTION, 90000,
         MC_PROMOTION},
    };
    for (const ScoreCase& c : cases) {
        Position pos;
        pos.setFromFen(c.fen);
        // A new list per case keeps the scored move at index 0.
        MoveList list;
        const Move m = moveFrom(pos, c.move, c.classIn);
        list.append(m.from, m.to, m.promotion, m.moveClass);
        if (c.scorer == QUIETS)
            search->scoreQuiets(pos, list);
        else
            search->scoreEvasions(pos, list);
        EXPECT_EQ(list.moves[0].score, c.score) << c.what;
        EXPECT_EQ(list.moves[0].moveClass, c.classOut) << c.what;
    }
}

// Quiet moves score 1000 plus history plus the piece-square gain of the phase; a safe quiet
// evasion scores the same, one onto a lost square sinks below every other kind.
TEST_F(OrderingTest, QuietMovesUseHistoryAndPieceSquareGain) {
    Position pos;
    pos.setFromFen("4k3/8/8/8/8/8/8/1N2K3 w - - 0 1");
    // History is indexed by the moving piece and its target square.
    search->history[WHITE_KNIGHT][C3] = 777;
    const int expected = 1000 + 777 + pos.getPsqValue(WHITE_KNIGHT, C3, pos.phase) -
                         pos.getPsqValue(WHITE_KNIGHT, B1, pos.phase);
    // Nothing attacks c3, so the evasion pass has no loss to subtract and both passes must agree.
    for (Scorer scorer : {QUIETS, EVASIONS}) {
        MoveList list;
        list.append(B1, C3, NO_PIECE, MC_UNSCORED);
        if (scorer == QUIETS)
            search->scoreQuiets(pos, list);
        else
            search->scoreEvasions(pos, list);
        EXPECT_EQ(list.moves[0].score, expected);
        EXPECT_EQ(list.moves[0].moveClass, MC_QUIET);
    }
}

// Only the entries from current on are scored, current comes back unchanged, and a losing
// capture scored before gets the bonus once more.
TEST_F(OrderingTest, ScoringStartsAtCurrentAndKeepsIt) {
    Position pos;
    pos.setFromFen("4k3/8/8/3p4/8/8/8/3RK3 w - - 0 1");
    MoveList list;
    list.append(E1, E2, NO_PIECE, MC_UNSCORED);
    list.append(D1, D5, NO_PIECE, MC_UNSCORED);
    list.moves[1].moveClass = MC_LOSING_CAPTURE;
    // This is the score such a capture already carries: -12000 plus the exchange value 100 - 640 =
    // -540.
    list.moves[1].score = -12540;
    list.append(E1, F2, NO_PIECE, MC_UNSCORED);
    // Entry 0 now lies before the starting point and has to keep its score and class.
    list.current = 1;
    search->scoreQuiets(pos, list);
    EXPECT_EQ(list.current, 1u);
    EXPECT_EQ(list.count, 3u);
    EXPECT_EQ(list.moves[0].score, 0);
    EXPECT_EQ(list.moves[0].moveClass, MC_UNSCORED);
    // The -12000 is added again: -12540 - 12000 = -24540. A second pass over the same entry
    // therefore changes its score.
    EXPECT_EQ(list.moves[1].score, -24540);
    EXPECT_EQ(list.moves[1].moveClass, MC_LOSING_CAPTURE);
    // Only the class is checked, since the score of this king move depends on piece-square values.
    EXPECT_EQ(list.moves[2].moveClass, MC_QUIET);
}

}  // namespace
