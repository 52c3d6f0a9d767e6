#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "board/movelist.h"
#include "board/position.h"
#include "position_check.h"
#include "support/test_scale.h"

namespace {

using board_test::fromFen;

// Every move the engine's generators append for the side to move.
std::vector<Move> generated(const Position& pos) {
    MoveList list;
    const int side = pos.sideToMove;
    pos.generateCaptures(list, side);
    pos.generateQuiets(list, side);
    pos.generateEvasions(list, side);
    return std::vector<Move>(list.moves, list.moves + list.count);
}

// A free piece's generated moves must all be legal by the tests' own move maker, and the
// shortcut must answer as the full test does for every generated move.
void expectShortcutAgrees(Position& pos, const std::string& where) {
    const Bitboard free = pos.freeMovers();
    std::vector<std::string> legal;
    for (const Move& m : legalMoves(pos)) legal.push_back(moveText(m));
    for (const Move& m : generated(pos)) {
        const bool full = pos.isLegal(m);
        ASSERT_EQ(pos.isLegalGiven(m, free), full) << where << " " << moveText(m);
        if (free & SquareBB[m.from]) {
            bool found = false;
            for (const std::string& t : legal) found |= t == moveText(m);
            ASSERT_TRUE(found) << where << " " << moveText(m) << " handed out as free but illegal";
        }
    }
}

TEST(FreeMovers, LeavesOutTheKingPinnedPiecesAndEnPassantTakers) {
    struct Case {
        const char* fen;
        std::vector<int> free;
        std::vector<int> notFree;
    };
    const Case cases[] = {
        // The knight on e2 shields the king from the rook; the one on b1 is free.
        {"4r1k1/8/8/8/8/8/4N3/1N2K3 w - - 0 1", {B1}, {E2, E1}},
        // With a second white piece between, neither is pinned.
        {"4r1k1/8/8/8/4B3/8/4N3/4K3 w - - 0 1", {E2, E4}, {E1}},
        // A black piece on the line ends it: the white bishop behind it is free.
        {"6k1/8/8/8/q7/1n6/2B5/3K4 w - - 0 1", {C2}, {}},
        // Diagonal pin of a pawn by a bishop.
        {"6k1/8/8/8/7b/8/5P2/4K3 w - - 0 1", {}, {F2}},
        // Both pawns next to the passed pawn may take en passant; the far one is free.
        {"7k/8/8/K2pP2r/8/8/1P6/8 w - d6 0 1", {B2}, {E5}},
        // Black to move: its own pin.
        {"4k3/4q3/8/8/8/8/8/4RK2 b - - 0 1", {}, {E7}},
    };
    for (const Case& c : cases) {
        const Position pos = fromFen(c.fen);
        const Bitboard free = pos.freeMovers();
        for (int s : c.free) EXPECT_TRUE(free & SquareBB[s]) << c.fen << " " << SquareNames[s];
        for (int s : c.notFree) EXPECT_FALSE(free & SquareBB[s]) << c.fen << " " << SquareNames[s];
        EXPECT_EQ(free & ~pos.colorBB[pos.sideToMove], 0u) << c.fen;
    }
}

TEST(FreeMovers, NoneWhileTheKingIsAttackedOrMissing) {
    const char* const fens[] = {
        "4k3/8/8/8/8/3n4/8/R3K3 w - - 0 1",     // knight check
        "4k3/8/8/8/8/8/3p4/R3K3 w - - 0 1",     // pawn check
        "4k3/8/8/8/8/8/8/R2qK3 w - - 0 1",      // queen check along the rank
        "4k3/8/8/8/1b6/8/8/R3K3 w - - 0 1",     // bishop check
        "8/8/8/8/8/8/3k4/R3K3 w - - 0 1",       // the other king next to ours
        "4k3/8/8/8/8/8/8/R7 w - - 0 1",         // no white king
    };
    for (const char* fen : fens) EXPECT_EQ(fromFen(fen).freeMovers(), 0u) << fen;
}

TEST(FreeMovers, ShortcutAgreesWithTheFullTestOverRandomGames) {
    const char* const fens[] = {
        "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
        "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
        "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1",
        "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1",
        "rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8",
    };
    std::mt19937 rng(20240607);
    const int games = scaled(40, 6);
    for (const char* fen : fens) {
        for (int g = 0; g < games; ++g) {
            Position pos = fromFen(fen);
            for (int ply = 0; ply < 80; ++ply) {
                pos.inCheck = sideInCheck(pos, pos.sideToMove);
                expectShortcutAgrees(pos, std::string(fen) + " game " + std::to_string(g) + " ply " +
                                              std::to_string(ply));
                if (::testing::Test::HasFatalFailure()) return;
                const std::vector<Move> legal = legalMoves(pos);
                if (legal.empty()) break;
                UndoRecord undo;
                pos.doMove(legal[rng() % legal.size()], undo);
            }
        }
    }
}

}  // namespace
