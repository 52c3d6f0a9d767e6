// Pawn structure and passed pawns on hand-computed positions, and the pawn table's hit path.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "eval_test_util.h"
#include "support/test_scale.h"

using namespace evaltest;

namespace {

struct StructureCase {
    const char* fen;
    int white;  // stored structure score of each side
    int black;
    Bitboard whitePassed;
    const char* what;
};

TEST(EvalPawnStructure, HandComputedStructures) {
    const StructureCase cases[] = {
        // Both doubled and isolated; both passed, only the front one (e3) is kept as passed.
        {"4k3/8/8/8/8/4P3/4P3/4K3 w - - 0 1", packScore(-60, -72), 0, SquareBB[E3], "doubled isolated pair"},
        // d3 is backward (e5 guards d4), has a neighbour and is a candidate; c4 is a supported
        // passed pawn; e5 is an isolated candidate.
        {"4k3/8/8/4p3/2P5/3P4/8/4K3 w - - 0 1", packScore(2, -3), packScore(-5, -3), SquareBB[C4],
         "backward pawn"},
        // The same with the black pawn on e4, which d3 attacks: not backward.
        {"4k3/8/8/8/2P1p3/3P4/8/4K3 w - - 0 1", packScore(19, 10), packScore(-2, 5), SquareBB[C4],
         "pawn attacking an enemy pawn"},
        // Isolated pawns facing each other on one file.
        {"4k3/8/3p4/8/3P4/8/8/4K3 w - - 0 1", packScore(-20, -10), packScore(-20, -10), 0, "isolated, file shared"},
        // Two neighbours, both passed.
        {"4k3/8/8/8/3PP3/8/8/4K3 w - - 0 1", packScore(10, -2), 0, SquareBB[D4] | SquareBB[E4], "neighbours"},
        // b2 is backward on a file with an enemy pawn (a4 guards b3), c3 a supported candidate;
        // b6 is backward towards c3, a4 a candidate with b6 behind it.
        {"4k3/8/1p6/8/p7/2P5/1P6/4K3 w - - 0 1", packScore(6, 0), packScore(5, 15), 0,
         "backward pawns on shared files"},
        // No pawns at all.
        {"4k3/8/8/8/8/8/8/4K3 w - - 0 1", 0, 0, 0, "no pawns"},
    };
    for (const StructureCase& c : cases) {
        auto ev = makeEvaluator();
        Position pos;
        pos.setFromFen(c.fen);
        evalTerms(*ev, pos);
        const PawnEntry& slot = ev->pawnTable[pos.getPawnKey() & (PAWN_TABLE_SIZE - 1)];
        EXPECT_EQ(slot.key, pos.getPawnKey()) << c.what;
        EXPECT_EQ(slot.score[WHITE], c.white) << c.what;
        EXPECT_EQ(slot.score[BLACK], c.black) << c.what;
        EXPECT_EQ(slot.passed[WHITE], c.whitePassed) << c.what;
    }
}

struct PawnsCase {
    const char* fen;
    int side;
    int expected;  // pawns[side]: structure plus passed pawns
    const char* what;
};

TEST(EvalPassedPawns, HandComputedScores) {
    const PawnsCase cases[] = {
        {"4k3/8/8/8/8/4P3/4P3/4K3 w - - 0 1", WHITE, packScore(-45, -42), "front pawn of a doubled pair"},
        {"4k3/8/8/4p3/2P5/3P4/8/4K3 w - - 0 1", WHITE, packScore(72, 82), "supported and free"},
        // Unstoppable: a5 is 3 steps from a8, the king on h8 is 7 (6 with Black to move).
        {"7k/8/8/P7/8/8/8/4K3 w - - 0 1", WHITE, packScore(15, 220), "unstoppable, White to move"},
        {"7k/8/8/P7/8/8/8/4K3 b - - 0 1", WHITE, packScore(15, 220), "unstoppable, Black to move"},
        {"8/2k5/8/P7/8/8/8/4K3 w - - 0 1", WHITE, packScore(65, 65), "king c7 catches it"},
        // a2 is 6 steps away but counts as 5; the king on g8 is 6 away (5 with Black to move).
        {"6k1/8/8/8/8/8/P7/4K3 w - - 0 1", WHITE, packScore(-15, 190), "second rank, capped distance"},
        {"6k1/8/8/8/8/8/P7/4K3 b - - 0 1", WHITE, packScore(5, 25), "second rank, Black to move"},
        // Not a pawn ending: an own rook behind the pawn defends it.
        {"7k/8/8/P7/8/8/8/R3K3 w - - 0 1", WHITE, packScore(66, 94), "free path, rook behind"},
        {"7k/1r6/8/P7/8/8/8/R3K3 w - - 0 1", WHITE, packScore(17, 37), "path attacked, no enemy on it"},
        {"r6k/8/8/P7/8/8/8/R3K3 w - - 0 1", WHITE, packScore(16, 34), "enemy rook on the path"},
        {"7k/8/n7/P7/8/8/8/R3K3 w - - 0 1", WHITE, packScore(15, 30), "stop square occupied"},
        {"7k/8/8/P7/8/8/8/Q3K3 w - - 0 1", WHITE, packScore(66, 93), "free path, queen behind"},
        // A pawn left on its last rank: base score only, after the pawn-ending test.
        {"4P2k/8/8/8/8/8/8/4K3 w - - 0 1", WHITE, packScore(-20, 180), "last rank, unstoppable"},
        {"3kP3/8/8/8/8/8/8/4K3 b - - 0 1", WHITE, packScore(-20, -20), "last rank, caught"},
        {"4P2k/8/8/8/8/8/8/N3K3 w - - 0 1", WHITE, packScore(-20, -20), "last rank, not a pawn ending"},
        {"4k3/8/8/8/8/8/8/n3p2K b - - 0 1", BLACK, packScore(-20, -20), "black pawn on the first rank"},
        {"8/8/8/8/8/8/8/4p3 b - - 0 1", BLACK, packScore(-20, 180), "no kings at all"},
    };
    auto ev = makeEvaluator();
    for (const PawnsCase& c : cases) {
        Position pos;
        pos.setFromFen(c.fen);
        EXPECT_EQ(evalTerms(*ev, pos).pawns[c.side], c.expected) << c.what;
    }
}

TEST(EvalPassedPawns, PawnMovedToTheLastRankWithoutPromotion) {
    auto ev = makeEvaluator();
    Position pos;
    pos.setFromFen("7k/4P3/8/8/8/8/8/4K3 w - - 0 1");
    pos.playMoves("e7e8");
    ASSERT_EQ(pos.board[E8], WHITE_PAWN);
    // Black to move: the king needs 3 - 1 steps, the pawn none.
    EXPECT_EQ(evalTerms(*ev, pos).pawns[WHITE], packScore(-20, 180));
}

TEST(EvalPawnTable, HitScoresLikeTheMiss) {
    auto warm = makeEvaluator();
    auto cold = makeEvaluator();
    std::mt19937 rng(777u);
    const int structures = scaled(400, 60);
    int hits = 0;
    for (int i = 0; i < structures; ++i) {
        int pawns[64];
        randomPawns(rng, pawns);
        for (int j = 0; j < 6; ++j) {
            const std::string fen = randomFen(rng, pawns, static_cast<int>(rng() % 10));
            Position pos;
            pos.setFromFen(fen);
            const Key key = pos.getPawnKey();
            PawnEntry& coldSlot = cold->pawnTable[key & (PAWN_TABLE_SIZE - 1)];
            coldSlot.key = ~key;  // force the computation
            if (warm->pawnTable[key & (PAWN_TABLE_SIZE - 1)].key == key) ++hits;
            const EvalTerms a = evalTerms(*warm, pos);
            const EvalTerms b = evalTerms(*cold, pos);
            ASSERT_EQ(a.pawns[WHITE], b.pawns[WHITE]) << fen;
            ASSERT_EQ(a.pawns[BLACK], b.pawns[BLACK]) << fen;
            ASSERT_EQ(a.score, b.score) << fen;
        }
    }
    // Every structure but its first placement hits.
    EXPECT_GE(hits, structures * 5);
}

TEST(EvalPawnTable, ClearedTableServesPawnlessPositions) {
    auto ev = makeEvaluator();
    Position pos;
    pos.setFromFen("4k3/8/8/8/8/8/8/R3K3 w - - 0 1");
    ASSERT_EQ(pos.getPawnKey(), 0u);
    const EvalTerms t = evalTerms(*ev, pos);
    EXPECT_EQ(t.pawns[WHITE], 0);
    EXPECT_EQ(t.pawns[BLACK], 0);
}

}  // namespace
