// The evaluation frame: blending, castling and bishop pair, lazy exit, clamp, point of view and
// colour symmetry.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "eval_test_util.h"
#include "support/test_scale.h"

using namespace evaltest;

namespace {

// The two halves of a packed score, the phase from 0 to 32 that weighs them, and the blended
// result.
struct BlendCase {
    int mg, eg, phase, expected;
};

// The blend is mg * (32 - phase) / 32 plus eg * phase / 32, with each division truncated before
// the sum. For 300 and -200 at phase 8 that is 225 - 50 = 175.
TEST(EvalBlend, HalvesTruncateTowardZero) {
    const BlendCase cases[] = {
        {20, -1, 16, 10},    // -16/32 truncates to 0, not -1
        {-20, 1, 0, -20},    //
        {7, -13, 32, -13},   // phase 32 is the end-game half
        {-21, -5, 1, -20},   // a flooring division would give -22
        {-21, -5, 31, -4},   // ... and -6 here
        {-3, -7, 16, -4},    // each half truncated on its own: -1 + -3
        {300, -200, 8, 175}, // 225 + -50
    };
    for (const BlendCase& c : cases)
        EXPECT_EQ(interpolatePacked(packScore(c.mg, c.eg), c.phase), c.expected)
            << c.mg << "," << c.eg << " at " << c.phase;
}

// A position, whether White counts as having castled, and the packed score expected for White.
struct CastleCase {
    const char* fen;
    bool whiteCastled;
    int white;  // what the term adds for White
};

// The pair bonus asks for bishops on both square colors, not just for two bishops. Bonuses add up:
// castled with the pair is (20, -1) + (25, 25) = (45, 24).
TEST(EvalCastlingAndBishopPair, CastlingStateAndBishopColours) {
    const CastleCase cases[] = {
        {"4k3/8/8/8/8/8/8/4K3 w - - 0 1", false, packScore(-20, 1)},        // no right, not castled
        {"4k3/8/8/8/8/8/8/4K2R w K - 0 1", false, 0},                      // a right left
        {"4k3/8/8/8/8/8/8/5RK1 w - - 0 1", true, packScore(20, -1)},        // castled, no right left
        {"4k3/8/8/8/8/8/8/R1B1KB1R w KQ - 0 1", false, packScore(25, 25)},    // dark c1, light f1
        {"4k3/8/8/8/8/4B3/8/R1B1K2R w KQ - 0 1", false, 0},                   // c1 and e3 both dark
        {"4k3/8/8/8/8/3BB3/8/R1B1K2R w KQ - 0 1", false, packScore(25, 25)},  // three, both colours
        {"4k3/8/8/8/8/8/8/2B1KB2 w - - 0 1", true, packScore(45, 24)},      // castled with the pair
    };
    for (const CastleCase& c : cases) {
        Position pos;
        pos.setFromFen(c.fen);
        // A FEN records the remaining castling rights but not whether a side has castled, so the
        // flag is set by hand.
        pos.castled[WHITE] = c.whiteCastled;
        // The term adds to pieces, so starting from zero leaves its contribution alone in the
        // result.
        EvalTerms t{};
        t.position = &pos;
        evalCastlingAndBishopPair(WHITE, t);
        evalCastlingAndBishopPair(BLACK, t);
        EXPECT_EQ(t.pieces[WHITE], c.white) << c.fen;
        // Black has a bare king without castling rights in each case, so its penalty stays the
        // same.
        EXPECT_EQ(t.pieces[BLACK], packScore(-20, 1)) << c.fen;
    }
}

// Here the flag comes from playing the move instead of being set by hand. Black still holds its
// rights and gets neither bonus nor penalty.
TEST(EvalCastlingAndBishopPair, CastlingMoveEarnsTheBonus) {
    auto ev = makeEvaluator();
    Position pos;
    pos.setFromFen("r3k2r/pppppppp/8/8/8/8/PPPPPPPP/R3K2R w KQkq - 0 1");
    pos.playMoves("e1g1");
    EXPECT_TRUE(pos.castled[WHITE]);
    EvalTerms t{};
    t.position = &pos;
    evalCastlingAndBishopPair(WHITE, t);
    evalCastlingAndBishopPair(BLACK, t);
    EXPECT_EQ(t.pieces[WHITE], packScore(20, -1));
    EXPECT_EQ(t.pieces[BLACK], 0);
}

// Three queens up: the quick score lies far outside a narrow window.
const char* const QueensUp = "4k3/8/8/8/8/8/8/QQQ1K3 w - - 0 1";

// The quick score is the material difference plus the blended piece terms. When it lies far enough
// outside the window, evaluate returns it and leaves later terms such as mobility at 0.
TEST(EvalLazyExit, FarOutsideTheWindowReturnsTheQuickScore) {
    auto ev = makeEvaluator();
    Position pos;
    pos.setFromFen(QueensUp);
    EvalTerms t;
    const int lazy = ev->evaluate(pos, -100, 100, t);
    // Rebuilds the quick score from the position and the returned terms. The kings' values are
    // part of the material and cancel out in the difference.
    const int quick = pos.material[WHITE] - pos.material[BLACK] +
                      interpolatePacked(t.pieces[WHITE] - t.pieces[BLACK], pos.phase);
    EXPECT_EQ(lazy, quick);
    EXPECT_EQ(t.mobility[WHITE], 0);
    EXPECT_EQ(t.kingThreats[BLACK], 0);
    EXPECT_EQ(t.score, lazy);

    const int full = ev->evaluate(pos, -FULL, FULL, t);
    EXPECT_NE(t.mobility[WHITE], 0);
    EXPECT_NE(full, lazy);
    // Just inside the margin there is no exit either.
    EXPECT_EQ(ev->evaluate(pos, lazy - 199 - 100, lazy - 199), full);
    // The margin is 200 and inclusive. The quick score is 3811 here, so beta 3611 takes the exit
    // while 3612 in the check above still gets the full evaluation.
    EXPECT_EQ(ev->evaluate(pos, lazy - 200 - 100, lazy - 200), lazy);
}

TEST(EvalLazyExit, NeverInCheck) {
    auto ev = makeEvaluator();
    Position pos;
    pos.setFromFen(QueensUp);
    const int full = ev->evaluate(pos, -FULL, FULL);
    // The flag alone turns off the lazy exit; no queen actually attacks the black king here. The
    // narrow window must then give the same result as the full one.
    pos.inCheck = true;
    EXPECT_EQ(ev->evaluate(pos, -100, 100), full);
    pos.sideToMove = BLACK;
    EXPECT_EQ(ev->evaluate(pos, -100, 100), ev->evaluate(pos, -FULL, FULL));
}

// Material includes the king, so a side without one is behind by more than MATE_SCORE and the
// result is held at that bound. With Black to move the same board gives the negative bound.
TEST(EvalClamp, MissingKingClampsToTheBounds) {
    auto ev = makeEvaluator();
    Position pos;
    pos.setFromFen("8/8/8/8/8/8/8/Q3K3 w - - 0 1");
    EXPECT_EQ(ev->evaluate(pos, -FULL, FULL), MATE_SCORE);
    pos.setFromFen("8/8/8/8/8/8/8/Q3K3 b - - 0 1");
    EXPECT_EQ(ev->evaluate(pos, -FULL, FULL), -MATE_SCORE);
    // Far below alpha and clamped: the lazy exit returns the clamped value.
    EXPECT_EQ(ev->evaluate(pos, 0, 10), -MATE_SCORE);
}

TEST(EvalStartPosition, MaterialAndBalancedScore) {
    auto ev = makeEvaluator();
    Position pos;
    pos.setStartPosition();
    EvalTerms t = evalTerms(*ev, pos);
    // Takes the king's share out of the material, leaving 5030 for the other pieces.
    EXPECT_EQ(pos.material[WHITE] - MATE_SCORE, 5030);
    EXPECT_EQ(pos.material[BLACK] - MATE_SCORE, 5030);
    EXPECT_EQ(t.score, 0);
    // The packed halves add up across the terms: -139 + 40 - 174 = -273 for the middlegame and
    // -106 - 8 - 114 = -228 for the endgame.
    EXPECT_EQ(t.pieces[WHITE], packScore(-139, -106));
    EXPECT_EQ(t.pawns[WHITE], packScore(40, -8));
    EXPECT_EQ(t.mobility[WHITE], packScore(-174, -114));
    EXPECT_EQ(t.pieceThreats[WHITE], 0);
    EXPECT_EQ(t.kingThreats[WHITE], 0);
    for (int c = WHITE; c <= BLACK; ++c) {
        // c ^ 1 is the other color, so this compares White with Black in both directions.
        EXPECT_EQ(t.pieces[c], t.pieces[c ^ 1]);
        EXPECT_EQ(t.mobility[c], t.mobility[c ^ 1]);
    }
}

// Varied positions with both kings, no pawn on a first or last rank and no pawn ending.
const char* const Varied[] = {
    "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1",
    "r1bqkb1r/pppp1ppp/2n2n2/4p3/2B1P3/5N2/PPPP1PPP/RNBQK2R w KQkq - 4 4",
    "r2q1rk1/pp2bppp/2n1bn2/3p4/3P4/2NBBN2/PP3PPP/R2Q1RK1 w - - 0 11",
    "2r3k1/pp3ppp/4p3/3n4/3P4/P4N2/1P3PPP/2R3K1 b - - 0 25",
    "8/5pk1/6p1/3R4/8/6P1/r4PK1/8 w - - 0 40",
    "r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - - 0 10",
    "4r1k1/1q3ppp/p7/1p1Pp3/1P2Q3/P5P1/5P1P/4R1K1 b - - 1 30",
    "8/3k4/2p5/1pP1p3/1P2P3/3K4/8/4B3 w - - 0 50",
    "3r2k1/2R2ppp/p3p3/1p6/1P3n2/P4N2/5PPP/6K1 w - - 0 28",
    "r1b2rk1/ppq1bppp/2n1pn2/3p4/2PP4/2N1PN2/PPQ1BPPP/R1B2RK1 w - - 0 9",
    "6k1/5p2/4pQp1/7p/3q3P/6P1/5PK1/8 b - - 0 45",
    "8/8/3k4/8/2N5/4K3/1p6/8 w - - 0 60",
};

// Mirroring also swaps the side to move, so the score from the mover's view must stay equal while
// each term moves to the other color's slot. Comparing the terms as well shows which one broke the
// symmetry and catches errors that cancel out in the total.
TEST(EvalSymmetry, MirroredPositionScoresTheSame) {
    auto ev = makeEvaluator();
    for (const char* fen : Varied) {
        Position pos, mirrored;
        pos.setFromFen(fen);
        mirrored.setFromFen(mirrorFen(fen));
        const EvalTerms a = evalTerms(*ev, pos);
        const EvalTerms b = evalTerms(*ev, mirrored);
        EXPECT_EQ(a.score, b.score) << fen;
        for (int c = WHITE; c <= BLACK; ++c) {
            EXPECT_EQ(a.pieces[c], b.pieces[c ^ 1]) << fen;
            EXPECT_EQ(a.pawns[c], b.pawns[c ^ 1]) << fen;
            EXPECT_EQ(a.mobility[c], b.mobility[c ^ 1]) << fen;
            EXPECT_EQ(a.pieceThreats[c], b.pieceThreats[c ^ 1]) << fen;
            EXPECT_EQ(a.kingThreats[c], b.kingThreats[c ^ 1]) << fen;
        }
    }
}

TEST(EvalSymmetry, RandomPlacementsMirrorExactly) {
    auto ev = makeEvaluator();
    // The fixed seed repeats the same positions on each run.
    std::mt19937 rng(20240611u);
    const int rounds = scaled(3000, 400);
    for (int i = 0; i < rounds; ++i) {
        const std::string fen = randomFen(rng, nullptr, static_cast<int>(rng() % 14));
        Position pos, mirrored;
        pos.setFromFen(fen);
        mirrored.setFromFen(mirrorFen(fen));
        // Stops at the first mismatch and prints its FEN, which is enough to reproduce it.
        ASSERT_EQ(ev->evaluate(pos, -FULL, FULL), ev->evaluate(mirrored, -FULL, FULL)) << fen;
    }
}

// The score is given from the mover's side. Exact negation also means that having the move earns
// no bonus of its own.
TEST(EvalPointOfView, OtherSideToMoveNegates) {
    auto ev = makeEvaluator();
    std::vector<std::string> fens(std::begin(Varied), std::end(Varied));
    fens.push_back(StartFen);
    for (const std::string& fen : fens) {
        Position white, black;
        white.setFromFen(fen);
        black.setFromFen(fen);
        // Only the side to move differs between the two copies, so it alone can change the result.
        white.sideToMove = WHITE;
        black.sideToMove = BLACK;
        EXPECT_EQ(ev->evaluate(white, -FULL, FULL), -ev->evaluate(black, -FULL, FULL)) << fen;
    }
}

}  // namespace
