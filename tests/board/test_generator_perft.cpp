// Leaf counts of the move tree built from the generators and the legality test alone, against
// the published counts of the standard test positions.
#include <gtest/gtest.h>

#include <cstdint>

#include "board/movelist.h"
#include "board/position.h"
#include "board/tables.h"
#include "support/test_scale.h"

namespace {

// Walks the move tree for one root position. largestList is a running maximum over each node
// visited, so it belongs to the whole walk and a new count needs a new Counter.
struct Counter {
    uint64_t largestList = 0;

    // Relies on pos.inCheck being current, since that flag alone picks the generators; a stale
    // value would build the wrong list.
    void generate(const Position& pos, MoveList& list) {
        const int side = pos.sideToMove;
        if (pos.inCheck) {
            pos.generateEvasions(list, side);
        } else {
            pos.generateCaptures(list, side);
            pos.generateQuiets(list, side);
        }
        // Measured before the legality test, because illegal candidates take up room in the array
        // too.
        if (list.count > largestList) largestList = list.count;
    }

    // Returns the number of legal lines of exactly depth moves. The caller sets pos.inCheck for
    // the root; deeper nodes get it from the loop below.
    uint64_t perft(Position& pos, int depth) {
        if (depth == 0) return 1;
        MoveList list;
        generate(pos, list);
        uint64_t nodes = 0;
        for (uint64_t i = 0; i < list.count; ++i) {
            const Move& m = list.moves[i];
            if (!pos.isLegal(m)) continue;
            // At the last ply a legal move is a leaf, so it is counted without being made. The
            // count therefore rests on isLegal being exact, with no later check to catch a
            // mistake.
            if (depth == 1) {
                ++nodes;
                continue;
            }
            UndoRecord undo;
            pos.doMove(m, undo);
            // doMove has already passed the turn, so this asks about the side that moves next, and
            // must come before the recursive call generates its list.
            pos.inCheck = pos.isAttacked(pos.sideToMove, pos.kingSquare[pos.sideToMove]);
            nodes += perft(pos, depth - 1);
            pos.undoMove(undo);
        }
        return nodes;
    }
};

uint64_t runPerft(const char* fen, int depth, uint64_t* largestList = nullptr) {
    Position pos;
    pos.setFromFen(fen);
    pos.inCheck = pos.isAttacked(pos.sideToMove, pos.kingSquare[pos.sideToMove]);
    Counter counter;
    const uint64_t nodes = counter.perft(pos, depth);
    if (largestList) *largestList = counter.largestList;
    return nodes;
}

struct PerftCase {
    const char* name;
    const char* fen;
    // Depth d sits at index d - 1: "start" at depth 5 is compared with counts[4], 4865609. Neither
    // depth limit may reach a 0 entry, which would be compared as a real count.
    uint64_t counts[6];  // depths 1..6, 0 where not used
    int fullDepth;
    int lightDepth;
};

const PerftCase Cases[] = {
    {"start", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
     {20, 400, 8902, 197281, 4865609, 119060324}, 5, 4},
    {"kiwipete", "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq -",
     {48, 2039, 97862, 4085603, 193690690, 0}, 4, 3},
    {"position3", "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - -", {14, 191, 2812, 43238, 674624, 11030083}, 6, 4},
    {"position4", "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1",
     {6, 264, 9467, 422333, 15833292, 706045033}, 5, 3},
    // The same position with colours exchanged: the black side of every rule.
    {"position4mirrored", "r2q1rk1/pP1p2pp/Q4n2/bbp1p3/Np6/1B3NBn/pPPP1PPP/R3K2R b KQ - 0 1",
     {6, 264, 9467, 422333, 15833292, 706045033}, 5, 3},
    {"position5", "rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8",
     {44, 1486, 62379, 2103487, 89941194, 0}, 4, 3},
    {"position6", "r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - - 0 10",
     {46, 2079, 89890, 3894594, 164075551, 0}, 4, 3},
};

TEST(GeneratorPerft, StandardPositionsMatchPublishedCounts) {
    for (const PerftCase& c : Cases) {
        const int maxDepth = scaled(c.fullDepth, c.lightDepth);
        for (int depth = 1; depth <= maxDepth; ++depth) {
            EXPECT_EQ(runPerft(c.fen, depth), c.counts[depth - 1]) << c.name << " depth " << depth;
        }
    }
}

// The expected 218 counts legal moves, while largest also includes rejected candidates, hence GE.
// At depth 1 only the root's list is built.
TEST(GeneratorPerft, MostMovesPositionFitsTheList) {
    uint64_t largest = 0;
    EXPECT_EQ(runPerft("R6R/3Q4/1Q4Q1/4Q3/2Q4Q/Q4Q2/pp1Q4/kBNN1KB1 w - - 0 1", 1, &largest), 218u);
    EXPECT_GE(largest, 218u);
    EXPECT_LT(largest, static_cast<uint64_t>(MAX_MOVES));
}

}  // namespace
