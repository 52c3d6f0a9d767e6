// Piece threats and king-zone attacks on hand-computed positions.
#include <gtest/gtest.h>

#include "eval_test_util.h"

using namespace evaltest;

namespace {

// Evaluates small positions and compares their pieceThreats and kingThreats with fixed packed
// scores. Threat rows carry both sides' values, so they also show that the side under attack gains
// nothing. Zone rows carry White's value alone, where Black's attacks near the white king appear
// as negative scores.
struct ThreatCase {
    const char* fen;
    int white;  // pieceThreats of each side
    int black;
    const char* what;
};

// A pawn's guard cancels a threat, a piece's guard does not: in the last row the rook on c5 covers
// the bishop on e5, yet both attacks on the bishop count. The knight's attack on the rook gives
// packScore(5, 10) as in the third row, which leaves packScore(8, 15) for the bishop.
TEST(EvalPieceThreats, WeightedByAttackerAndVictim) {
    const ThreatCase cases[] = {
        {"k7/8/8/4q3/3P4/8/8/K7 w - - 0 1", packScore(15, 20), 0, "pawn attacks an undefended queen"},
        {"k7/8/5p2/4q3/3P4/8/8/K7 w - - 0 1", 0, 0, "the queen is defended by a pawn"},
        {"k7/8/8/8/4r3/2N3N1/8/K7 w - - 0 1", packScore(5, 10), 0, "two knights on one rook count once"},
        {"k7/8/8/3B4/8/8/8/K7 w - - 0 1", packScore(15, 20), 0, "bishop gives check"},
        {"1k6/8/8/8/r6R/8/8/1K6 w - - 0 1", 0, 0, "rooks attack rooks for nothing"},
        {"1k6/8/8/8/q6Q/8/8/1K6 w - - 0 1", 0, 0, "queens attack queens for nothing"},
        {"1k6/8/8/8/8/3p4/1N6/1K6 w - - 0 1", 0, 0, "attacked pawns are worth nothing"},
        // The knight takes rook and bishop, the rook the bishop: three pairs, each once.
        {"1k6/8/8/2r1b3/8/3N4/8/1K2R3 w - - 0 1", packScore(13, 25), 0, "several pairs"},
    };
    auto ev = makeEvaluator();
    for (const ThreatCase& c : cases) {
        Position pos;
        pos.setFromFen(c.fen);
        const EvalTerms t = evalTerms(*ev, pos);
        EXPECT_EQ(t.pieceThreats[WHITE], c.white) << c.what;
        EXPECT_EQ(t.pieceThreats[BLACK], c.black) << c.what;
    }
}

struct ZoneCase {
    const char* fen;
    int white;  // kingThreats[WHITE]; White has no pieces, so no tropism enters it
    const char* what;
};

// The penalty grows with the number of zone squares hit: the queen's packScore(-18, -30) is three
// times (-6, -10), the rook's packScore(-10, -16) twice (-5, -8).
TEST(EvalKingThreats, ZoneAttacksByKind) {
    const ZoneCase cases[] = {
        {"4k3/8/8/8/8/4q3/8/4K3 w - - 0 1", packScore(-18, -30), "queen on three zone squares"},
        {"4k3/8/8/8/8/2n3n1/8/4K3 w - - 0 1", packScore(-4, -7), "two knights count once"},
        {"3rk3/8/8/8/8/8/8/4K3 w - - 0 1", packScore(-10, -16), "rook on two zone squares"},
        {"4k3/8/8/8/1b6/8/8/4K3 w - - 0 1", packScore(-4, -7), "bishop on one zone square"},
        {"4k3/8/8/8/8/4q3/8/8 w - - 0 1", 0, "a side without a king has no zone"},
        {"4k3/8/8/8/8/8/3p4/4K3 w - - 0 1", 0, "pawns do not count"},
    };
    auto ev = makeEvaluator();
    for (const ZoneCase& c : cases) {
        Position pos;
        pos.setFromFen(c.fen);
        EXPECT_EQ(evalTerms(*ev, pos).kingThreats[WHITE], c.white) << c.what;
    }
}

}  // namespace
