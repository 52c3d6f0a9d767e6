// Piece terms: mobility, outposts, rook files, the seventh rank and king tropism, each on a
// hand-computed position.
#include <gtest/gtest.h>

#include "eval_test_util.h"

using namespace evaltest;

namespace {

// Loads small positions from FEN, evaluates them through evalTerms and compares one term of one
// side with a fixed packed score. Three tests share this row type and differ in the term they
// read: mobility, the sum from placementBonus, or kingThreats. The last test looks at the attack
// sets themselves on a single board. Each test keeps one evaluator for all its rows but builds a
// new Position per row, so a result must not depend on the rows before it.
struct TermCase {
    const char* fen;
    int side;
    int expected;
    const char* what;
};

// A square counts unless an own piece stands on it or an enemy pawn guards it. The knight on a1
// shows the steps: with own pawns on b3 and c2, or with black pawns on c4 and d3 guarding both, it
// has no square and scores packScore(-32, -16). With enemy knights on both it has two and scores
// 0, and from d4 it has eight and scores packScore(48, 24).
TEST(EvalPieces, MobilityByReachableSquares) {
    const TermCase cases[] = {
        {"4k3/8/8/8/8/1P6/2P5/N3K3 w - - 0 1", WHITE, packScore(-32, -16), "knight boxed in by own pawns"},
        {"4k3/8/8/8/8/8/1P6/B3K3 w - - 0 1", WHITE, packScore(-42, -28), "bishop boxed in"},
        {"4k3/8/8/8/8/8/P7/RK6 w - - 0 1", WHITE, packScore(-40, -24), "rook boxed in"},
        {"4k3/8/8/8/8/8/PP6/QK6 w - - 0 1", WHITE, packScore(-10, -10), "queen boxed in"},
        {"4k3/8/8/8/2p5/3p4/8/N3K3 w - - 0 1", WHITE, packScore(-32, -16), "both squares guarded by pawns"},
        {"4k3/8/8/8/8/1n6/2n5/N3K3 w - - 0 1", WHITE, 0, "enemy pieces count: two squares"},
        {"4k3/8/8/8/3N4/8/8/4K3 w - - 0 1", WHITE, packScore(48, 24), "central knight, eight squares"},
        {"4k3/8/8/8/8/8/8/R3K3 w - - 0 1", WHITE, packScore(35, 21), "rook a1: 7 + 3 squares"},
        {"4k3/8/8/8/3Q4/8/8/4K3 w - - 0 1", WHITE, packScore(17, 17), "queen d4, 27 squares"},
        {"4k3/8/8/8/8/8/8/2B1K3 w - - 0 1", WHITE, packScore(24, 16), "bishop c1, 7 squares"},
        {"4k3/8/8/8/8/8/8/Q3K3 b - - 0 1", BLACK, 0, "a side without pieces"},
    };
    auto ev = makeEvaluator();
    for (const TermCase& c : cases) {
        Position pos;
        pos.setFromFen(c.fen);
        EXPECT_EQ(evalTerms(*ev, pos).mobility[c.side], c.expected) << c.what;
    }
}

// The rows expect sums, since one piece can earn several bonuses. A rook on a7 with the enemy king
// on e8 gets packScore(17, 17) for the open file and packScore(15, 25) for the seventh rank,
// together packScore(32, 42); with the king on e7 only the file part remains. A knight needs an
// own pawn defending it and no enemy pawn attacking it.
TEST(EvalPieces, PlacementBonuses) {
    const TermCase cases[] = {
        {"4k3/8/8/8/3N4/2P5/8/4K3 w - - 0 1", WHITE, packScore(12, 10), "outpost d4 defended by c3"},
        {"4k3/8/8/4p3/3N4/2P5/8/4K3 w - - 0 1", WHITE, 0, "outpost d4 attacked by e5"},
        {"4k3/8/8/8/3N4/8/8/4K3 w - - 0 1", WHITE, 0, "outpost d4 undefended"},
        {"4k3/8/8/8/8/2N5/1P6/4K3 w - - 0 1", WHITE, packScore(5, 3), "outpost c3"},
        {"4k3/8/8/8/8/N7/1P6/4K3 w - - 0 1", WHITE, 0, "a3 is no outpost square"},
        {"4k3/8/2p5/3n4/8/8/8/4K3 b - - 0 1", BLACK, packScore(12, 10), "black outpost d5"},
        {"4k3/8/8/8/8/8/8/R3K3 w - - 0 1", WHITE, packScore(17, 17), "rook on an open file"},
        {"4k3/8/p7/8/8/8/8/R3K3 w - - 0 1", WHITE, packScore(10, 10), "rook on a half-open file"},
        {"4k3/8/p7/8/8/8/P7/R3K3 w - - 0 1", WHITE, 0, "own pawn on the rook's file"},
        {"4k3/8/8/8/8/8/R7/R3K3 w - - 0 1", WHITE, packScore(34, 34), "two rooks on one open file"},
        {"4k3/R7/8/8/8/8/8/4K3 w - - 0 1", WHITE, packScore(32, 42), "rook on the seventh, king on the eighth"},
        {"8/R3k3/8/8/8/8/8/4K3 w - - 0 1", WHITE, packScore(17, 17), "rook on the seventh, king beside it"},
        {"4k3/Q7/8/8/8/8/8/4K3 w - - 0 1", WHITE, packScore(10, 15), "queen on the seventh"},
        {"4k3/8/8/8/8/8/r7/4K3 b - - 0 1", BLACK, packScore(32, 42), "black rook on the second"},
    };
    auto ev = makeEvaluator();
    for (const TermCase& c : cases) {
        Position pos;
        pos.setFromFen(c.fen);
        EXPECT_EQ(placementBonus(evalTerms(*ev, pos), c.side), c.expected) << c.what;
    }
}

// Distance is the larger of the file and rank differences to the enemy king: from d6 to e8 that is
// max(1, 2) = 2. Black has at most a king in these rows, so the zone attacks that lower the same
// kingThreats field in other positions stay out of it.
TEST(EvalPieces, KingTropism) {
    const TermCase cases[] = {
        {"4k3/8/3N4/8/8/8/8/4K3 w - - 0 1", WHITE, packScore(12, 24), "knight at distance 2"},
        {"4k3/8/8/8/8/8/8/N3K3 w - - 0 1", WHITE, 0, "knight at distance 7"},
        {"4k3/4Q3/8/8/8/8/8/4K3 b - - 0 1", WHITE, packScore(30, 42), "queen at distance 1"},
        {"4k3/8/8/8/4B3/8/8/4K3 w - - 0 1", WHITE, packScore(6, 12), "bishop at distance 4"},
        {"4k3/8/8/8/8/8/8/4KR2 w - - 0 1", WHITE, 0, "rook at distance 7"},
        {"4k3/8/8/8/8/8/5R2/4K3 w - - 0 1", WHITE, packScore(4, 6), "rook at distance 6"},
        // A side without a king: NO_SQUARE lies 8 steps from a1, the neutral entry.
        {"8/8/8/8/8/8/8/R3K3 w - - 0 1", WHITE, 0, "enemy king absent"},
        {"8/8/8/8/8/8/8/QNBRK3 w - - 0 1", WHITE, 0, "all four kinds, enemy king absent"},
    };
    auto ev = makeEvaluator();
    for (const TermCase& c : cases) {
        Position pos;
        pos.setFromFen(c.fen);
        EXPECT_EQ(evalTerms(*ev, pos).kingThreats[c.side], c.expected) << c.what;
    }
}

TEST(EvalPieces, AttackSetsStopAtTheFirstPiece) {
    auto ev = makeEvaluator();
    Position pos;
    // The rook's file ends at the own pawn a4; the queen's rank ends at the enemy knight d8.
    pos.setFromFen("Q2nk3/8/8/8/P7/8/8/R3K3 w - - 0 1");
    const EvalTerms t = evalTerms(*ev, pos);
    // The first piece met is part of the set even when it is an own one, here the pawn on a4 and
    // the king on e1. Mobility, in contrast, leaves such squares out.
    const Bitboard rook = SquareBB[A2] | SquareBB[A3] | SquareBB[A4] | SquareBB[B1] | SquareBB[C1] | SquareBB[D1] |
                          SquareBB[E1];
    EXPECT_EQ(t.attacks[WHITE_ROOK], rook);
    EXPECT_TRUE(t.attacks[WHITE_QUEEN] & SquareBB[D8]);
    EXPECT_FALSE(t.attacks[WHITE_QUEEN] & SquareBB[E8]);
    // The king's own attacks stay out of the side's attack set.
    EXPECT_EQ(t.attackedBy[WHITE], t.attacks[WHITE_PAWN] | t.attacks[WHITE_ROOK] | t.attacks[WHITE_QUEEN]);
    // f2 touches the king on e1 and is out of reach of the pawn, the rook and the queen, so it
    // could enter the set only through the king.
    EXPECT_FALSE(t.attackedBy[WHITE] & SquareBB[F2]);
}

}  // namespace
