// Attack, castling and legality tests on hand-built positions.
#include <gtest/gtest.h>

#include <string>

#include "board/position.h"
#include "board/tables.h"
#include "support/moves.h"

namespace {

Move mv(const char* text, int promotion = NO_PIECE, int moveClass = MC_UNSCORED) {
    return Move{squareOf(text), squareOf(text + 2), promotion, 0, moveClass};
}

Position fromFen(const char* fen) {
    Position pos;
    pos.setFromFen(fen);
    return pos;
}

TEST(AttackTest, AttackersOfEachKind) {
    struct Case {
        const char* fen;
        int side;
        const char* square;
        bool attacked;
    };
    const Case cases[] = {
        // Pawns attack diagonally forward only, and only the opponent's count.
        {"4k3/8/8/8/8/8/3P4/4K3 w - - 0 1", WHITE, "e3", false},
        {"4k3/8/8/8/8/8/3P4/4K3 w - - 0 1", BLACK, "e3", true},
        {"4k3/8/8/8/8/8/3P4/4K3 w - - 0 1", BLACK, "d3", false},
        {"4k3/8/8/3p4/8/8/8/4K3 w - - 0 1", WHITE, "e4", true},
        {"4k3/8/8/3p4/8/8/8/4K3 w - - 0 1", WHITE, "e6", false},
        // Sliders stop at the first piece, whoever owns it.
        {"4k3/8/8/8/r3P2K/8/8/8 w - - 0 1", WHITE, "d4", true},
        {"4k3/8/8/8/r3P2K/8/8/8 w - - 0 1", WHITE, "g4", false},
        {"4k3/8/8/8/8/8/1b6/4K3 w - - 0 1", WHITE, "e5", true},
        {"4k3/8/8/8/8/2P5/1b6/4K3 w - - 0 1", WHITE, "e5", false},
        {"4k3/8/8/8/8/8/8/q3K3 w - - 0 1", WHITE, "d4", true},
        {"4k3/8/8/8/8/8/8/q3K3 w - - 0 1", WHITE, "a8", true},
        {"4k3/8/8/8/8/8/8/q3K3 w - - 0 1", WHITE, "b2", true},
        {"4k3/8/8/8/8/8/8/q3K3 w - - 0 1", WHITE, "b3", false},
        {"4k3/8/8/8/8/8/8/q3K3 w - - 0 1", WHITE, "b4", false},
        // A bishop does not attack along a file, a rook not along a diagonal.
        {"4k3/8/8/8/8/8/8/b3K3 w - - 0 1", WHITE, "a4", false},
        {"4k3/8/8/8/8/8/8/r3K3 w - - 0 1", WHITE, "c3", false},
        {"4k3/8/8/8/8/8/8/1n2K3 w - - 0 1", WHITE, "c3", true},
        {"4k3/8/8/8/8/8/8/1n2K3 w - - 0 1", WHITE, "b3", false},
        {"8/8/8/8/8/3k4/8/4K3 w - - 0 1", WHITE, "e2", true},
        {"8/8/8/8/8/3k4/8/4K3 w - - 0 1", WHITE, "e1", false},
        {"8/8/8/8/8/3k4/8/4K3 w - - 0 1", BLACK, "d2", true},
        {"8/8/8/8/8/3k4/8/4K3 w - - 0 1", WHITE, "h8", false},
    };
    for (const Case& c : cases) {
        const Position pos = fromFen(c.fen);
        EXPECT_EQ(pos.isAttacked(c.side, squareOf(c.square)), c.attacked) << c.fen << " " << c.square;
    }
}

TEST(AttackTest, NoSquareIsNeverAttacked) {
    const Position pos = fromFen("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
    EXPECT_FALSE(pos.isAttacked(WHITE, NO_SQUARE));
    EXPECT_FALSE(pos.isAttacked(BLACK, NO_SQUARE));
    // A side without a king is never in check.
    const Position kingless = fromFen("4k3/8/8/8/8/8/8/r7 w - - 0 1");
    EXPECT_EQ(kingless.kingSquare[WHITE], NO_SQUARE);
    EXPECT_FALSE(kingless.isAttacked(WHITE, kingless.kingSquare[WHITE]));
}

TEST(CastleTest, ConditionsInOrder) {
    struct Case {
        const char* fen;
        int side;
        int wing;
        bool inCheck;
        bool castled;
        bool allowed;
    };
    const Case cases[] = {
        {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", WHITE, CASTLE_KING_SIDE, false, false, true},
        {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", WHITE, CASTLE_QUEEN_SIDE, false, false, true},
        {"r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1", BLACK, CASTLE_KING_SIDE, false, false, true},
        {"r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1", BLACK, CASTLE_QUEEN_SIDE, false, false, true},
        // b1 only has to be empty; c1 and d1 must not be attacked.
        {"1r2k3/8/8/8/8/8/8/R3K3 w Q - 0 1", WHITE, CASTLE_QUEEN_SIDE, false, false, true},
        {"2r1k3/8/8/8/8/8/8/R3K3 w Q - 0 1", WHITE, CASTLE_QUEEN_SIDE, false, false, false},
        {"3rk3/8/8/8/8/8/8/R3K3 w Q - 0 1", WHITE, CASTLE_QUEEN_SIDE, false, false, false},
        {"4k3/8/8/8/8/8/8/RN2K3 w Q - 0 1", WHITE, CASTLE_QUEEN_SIDE, false, false, false},
        {"r3k2r/8/8/8/8/8/8/1R2K3 b k - 0 1", BLACK, CASTLE_QUEEN_SIDE, false, false, false},
        {"r3k2r/8/8/8/8/8/8/1R2K3 b kq - 0 1", BLACK, CASTLE_QUEEN_SIDE, false, false, true},
        // King side: f1 and g1 must be empty and unattacked.
        {"4kr2/8/8/8/8/8/8/4K2R w K - 0 1", WHITE, CASTLE_KING_SIDE, false, false, false},
        {"4k1r1/8/8/8/8/8/8/4K2R w K - 0 1", WHITE, CASTLE_KING_SIDE, false, false, false},
        {"4k2r/8/8/8/8/8/8/4K2R w K - 0 1", WHITE, CASTLE_KING_SIDE, false, false, true},
        {"4k3/8/8/8/8/8/8/4K1NR w K - 0 1", WHITE, CASTLE_KING_SIDE, false, false, false},
        {"4k2r/8/8/8/8/8/8/4K1N1 b k - 0 1", BLACK, CASTLE_KING_SIDE, false, false, true},
        {"4k2r/8/7N/8/8/8/8/4K3 b k - 0 1", BLACK, CASTLE_KING_SIDE, false, false, false},
        // Rights of one wing refuse the other.
        {"4k3/8/8/8/8/8/8/R3K2R w Q - 0 1", WHITE, CASTLE_KING_SIDE, false, false, false},
        {"4k3/8/8/8/8/8/8/R3K2R w K - 0 1", WHITE, CASTLE_QUEEN_SIDE, false, false, false},
        {"4k3/8/8/8/8/8/8/R3K2R w - - 0 1", WHITE, CASTLE_KING_SIDE, false, false, false},
        // The check flag is read, not computed; a side that castled never castles again.
        {"4k3/8/8/8/8/8/8/R3K2R w KQ - 0 1", WHITE, CASTLE_KING_SIDE, true, false, false},
        {"4k3/8/8/8/8/8/8/R3K2R w KQ - 0 1", WHITE, CASTLE_QUEEN_SIDE, false, true, false},
        {"4r1k1/8/8/8/8/8/8/R3K2R w KQ - 0 1", WHITE, CASTLE_KING_SIDE, false, false, true},
    };
    for (const Case& c : cases) {
        Position pos = fromFen(c.fen);
        pos.inCheck = c.inCheck;
        pos.castled[c.side] = c.castled;
        EXPECT_EQ(pos.canCastle(c.side, c.wing), c.allowed) << c.fen << " wing " << c.wing;
    }
}

TEST(LegalityTest, MovesAgainstPinsChecksAndAttacks) {
    struct Case {
        const char* fen;
        const char* move;
        bool legal;
    };
    const Case cases[] = {
        // En passant that takes both pawns off the king's rank.
        {"8/8/8/K2pP2r/8/8/8/7k w - d6 0 1", "e5d6", false},
        {"8/8/8/K2pP3/8/8/8/7k w - d6 0 1", "e5d6", true},
        {"8/8/8/8/k2Pp2Q/8/8/7K b - d3 0 1", "e4d3", false},
        // En passant that removes the checking pawn.
        {"8/8/8/2k5/3Pp3/8/8/7K b - d3 0 1", "e4d3", true},
        // King captures: protected piece, unprotected piece.
        {"4k3/8/8/8/8/3p4/4p3/4K3 w - - 0 1", "e1e2", false},
        {"4k3/8/8/8/8/8/4p3/4K3 w - - 0 1", "e1e2", true},
        // Pins along a file and a diagonal.
        {"4k3/4r3/8/8/8/8/4R3/4K3 w - - 0 1", "e2e5", true},
        {"4k3/4r3/8/8/8/8/4R3/4K3 w - - 0 1", "e2e7", true},
        {"4k3/4r3/8/8/8/8/4R3/4K3 w - - 0 1", "e2a2", false},
        {"4k3/8/8/8/7b/8/5B2/4K3 w - - 0 1", "f2g3", true},
        {"4k3/8/8/8/7b/8/5B2/4K3 w - - 0 1", "f2e3", false},
        {"4k3/8/8/8/7b/8/5N2/4K3 w - - 0 1", "f2d3", false},
        // A piece of another kind on the line does not pin.
        {"4k3/8/8/8/7r/8/5N2/4K3 w - - 0 1", "f2d3", true},
        // Stepping back along the checking line stays in check.
        {"4k3/4r3/8/8/8/8/4K3/8 w - - 0 1", "e2e1", false},
        {"4k3/4r3/8/8/8/8/4K3/8 w - - 0 1", "e2d1", true},
        // Check by a knight: capture or leave, never ignore.
        {"4k3/8/8/8/8/3n4/8/4KB2 w - - 0 1", "f1d3", true},
        {"4k3/8/8/8/8/3n4/8/4KB2 w - - 0 1", "f1e2", false},
        {"4k3/8/8/8/8/3n4/8/4KB2 w - - 0 1", "e1e2", true},
        // Pawn, king and knight attacks on the king's destination.
        {"4k3/8/8/8/8/8/3p4/4K3 w - - 0 1", "e1f1", true},
        {"4k3/8/8/8/8/8/4p3/6K1 w - - 0 1", "g1f1", false},
        {"8/8/8/8/8/4k3/8/4K3 w - - 0 1", "e1e2", false},
        {"8/8/8/8/8/8/4n3/4K3 w - - 0 1", "e1f1", true},
        {"8/8/8/8/8/8/4n3/4K3 w - - 0 1", "e1d1", true},
        {"8/8/8/8/8/5n2/8/4K3 w - - 0 1", "e1d2", false},
        // The colour of the moving piece decides, not the side to move.
        {"4k3/4r3/8/8/8/8/4R3/4K3 b - - 0 1", "e2a2", false},
        // Black pieces, black pin.
        {"4k3/4n3/8/8/8/8/8/4R1K1 b - - 0 1", "e7c6", false},
        {"4k3/4n3/8/8/8/8/8/4R1K1 b - - 0 1", "e8f7", true},
    };
    for (const Case& c : cases) {
        const Position pos = fromFen(c.fen);
        EXPECT_EQ(pos.isLegal(mv(c.move)), c.legal) << c.fen << " " << c.move;
    }
}

TEST(LegalityTest, CastlingClassIsTrustedAndNoKingMeansNoCheck) {
    // The castling generator has already tested the path; the flag here is ignored on purpose.
    const Position attacked = fromFen("4kr2/8/8/8/8/8/8/4K2R w K - 0 1");
    EXPECT_TRUE(attacked.isLegal(mv("e1g1", NO_PIECE, MC_CASTLING)));
    EXPECT_FALSE(attacked.isLegal(mv("e1f1")));

    const Position kingless = fromFen("4k3/4r3/8/8/8/8/4R3/8 w - - 0 1");
    EXPECT_TRUE(kingless.isLegal(mv("e2a2")));
    EXPECT_TRUE(kingless.isLegal(mv("e2e7")));
    const Position kinglessDiagonal = fromFen("4k3/8/8/8/7b/8/5B2/8 w - - 0 1");
    EXPECT_TRUE(kinglessDiagonal.isLegal(mv("f2e3")));
}

TEST(ValidMoveTest, RejectionsAndAcceptances) {
    struct Case {
        const char* fen;
        Move move;
        bool valid;
    };
    const char* start = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";
    const char* promo = "4k3/1P6/8/8/8/8/1P6/4K3 w - - 0 1";
    const Case cases[] = {
        {start, NoMove, false},
        {start, mv("e2e4"), true},
        {start, mv("e2e3"), true},
        {start, mv("g1f3"), true},
        // Wrong side, empty from-square, own piece on to-square, missing squares.
        {start, mv("e7e5"), false},
        {start, mv("e4e5"), false},
        {start, mv("d1d2"), false},
        {start, Move{NO_SQUARE, E4, NO_PIECE, 0, 0}, false},
        {start, Move{E2, NO_SQUARE, NO_PIECE, 0, 0}, false},
        // Promotions only from the seventh rank, only for pawns.
        {promo, mv("b7b8"), false},
        {promo, mv("b7b8", WHITE_QUEEN), true},
        {promo, mv("b7b8", WHITE_KNIGHT), true},
        {promo, mv("b2b3", WHITE_QUEEN), false},
        {promo, mv("b2b4"), true},
        {start, mv("g1f3", WHITE_QUEEN), false},
        // Pawn steps: blocked one step, blocked two step, occupied target.
        {"4k3/8/8/8/8/4n3/4P3/4K3 w - - 0 1", mv("e2e4"), false},
        {"4k3/8/8/8/8/4n3/4P3/4K3 w - - 0 1", mv("e2e3"), false},
        {"4k3/8/8/8/4n3/8/4P3/4K3 w - - 0 1", mv("e2e4"), false},
        {"4k3/8/8/8/4n3/8/4P3/4K3 w - - 0 1", mv("e2e3"), true},
        {"4k3/8/8/8/8/4P3/8/4K3 w - - 0 1", mv("e3e5"), false},
        {"4k3/4p3/4N3/8/8/8/8/4K3 b - - 0 1", mv("e7e5"), false},
        {"4k3/4p3/8/4N3/8/8/8/4K3 b - - 0 1", mv("e7e6"), true},
        // Pawn diagonals: capture, empty square, en-passant target.
        {"4k3/8/8/3Pp3/8/8/8/4K3 w - e6 0 1", mv("d5e6"), true},
        {"4k3/8/8/3Pp3/8/8/8/4K3 w - e6 0 1", mv("d5c6"), false},
        {"4k3/8/8/3Pp3/8/8/8/4K3 w - - 0 1", mv("d5e6"), false},
        {"4k3/8/2n5/3P4/8/8/8/4K3 w - - 0 1", mv("d5c6"), true},
        {"4k3/8/8/8/3pP3/8/8/4K3 b - e3 0 1", mv("d4e3"), true},
        {"4k3/8/8/8/3pP3/8/8/4K3 b - e3 0 1", mv("d4c3"), false},
        // Pawns never move backwards or sideways.
        {"4k3/8/8/3P4/8/8/8/4K3 w - - 0 1", mv("d5d4"), false},
        // Piece geometry with the current occupancy.
        {start, mv("f1c4"), false},
        {"4k3/8/8/8/8/8/8/R3K3 w - - 0 1", mv("a1a8"), true},
        {"4k3/8/8/8/8/8/P7/R3K3 w - - 0 1", mv("a1a8"), false},
        {"4k3/8/8/8/8/8/8/R3K3 w - - 0 1", mv("a1b2"), false},
        {"4k3/8/8/8/8/8/8/3QK3 w - - 0 1", mv("d1h5"), true},
        {"4k3/8/8/8/8/8/8/3QK3 w - - 0 1", mv("d1e3"), false},
        {"4k3/8/8/8/8/8/8/4K3 w - - 0 1", mv("e1e3"), false},
        {"4k3/8/8/8/8/8/8/3K4 w - - 0 1", mv("d1f1"), false},
        // Legal geometry, illegal for the king.
        {"4k3/4r3/8/8/8/8/4R3/4K3 w - - 0 1", mv("e2a2"), false},
        {"4k3/4r3/8/8/8/8/8/3K4 w - - 0 1", mv("d1e1"), false},
    };
    for (const Case& c : cases) {
        const Position pos = fromFen(c.fen);
        EXPECT_EQ(pos.isValidMove(c.move), c.valid) << c.fen << " " << c.move.from << "-" << c.move.to;
    }
}

TEST(ValidMoveTest, KingTwoStepsAnswersAsCastleTest) {
    const char* fens[] = {
        "r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1",
        "r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1",
        "4k3/8/8/8/8/8/8/4K3 w - - 0 1",
        "r3k2r/8/8/8/8/8/8/4K3 b q - 0 1",
        "2r1k1r1/8/8/8/8/8/8/R3K2R w KQ - 0 1",
        "4k3/8/8/8/8/8/8/R3KB1R w KQ - 0 1",
        "1r2k3/8/8/8/8/8/8/R3K3 w Q - 0 1",
    };
    struct KingMove {
        int side;
        const char* move;
        int wing;
    };
    const KingMove kingMoves[] = {
        {WHITE, "e1g1", CASTLE_KING_SIDE},
        {WHITE, "e1c1", CASTLE_QUEEN_SIDE},
        {BLACK, "e8g8", CASTLE_KING_SIDE},
        {BLACK, "e8c8", CASTLE_QUEEN_SIDE},
    };
    for (const char* fen : fens) {
        const Position pos = fromFen(fen);
        for (const KingMove& k : kingMoves) {
            if (k.side != pos.sideToMove) continue;
            for (int moveClass : {MC_UNSCORED, MC_CASTLING, MC_QUIET}) {
                EXPECT_EQ(pos.isValidMove(mv(k.move, NO_PIECE, moveClass)), pos.canCastle(k.side, k.wing))
                    << fen << " " << k.move;
            }
        }
    }
    // The check flag reaches the answer through the castle test.
    Position checked = fromFen("r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1");
    EXPECT_TRUE(checked.isValidMove(mv("e1g1")));
    checked.inCheck = true;
    EXPECT_FALSE(checked.isValidMove(mv("e1g1")));
}

}  // namespace
