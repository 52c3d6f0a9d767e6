// Generation order and contents by kind: the order breaks ordering ties, so it is checked exactly.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "board/magic.h"
#include "board/movelist.h"
#include "board/position.h"
#include "board/tables.h"
#include "support/moves.h"
#include "support/test_scale.h"

namespace {

// An empty list gives the empty set, and a name given twice sets its bit once.
Bitboard squares(std::initializer_list<const char*> names) {
    Bitboard b = 0;
    for (const char* n : names) b |= 1ULL << squareOf(n);
    return b;
}

// Classes are copied out as plain ints so that a whole list can be compared, and printed on
// failure, in one step.
std::vector<int> classes(const MoveList& list) {
    std::vector<int> out;
    for (uint64_t i = 0; i < list.count; ++i) out.push_back(list.moves[i].moveClass);
    return out;
}

Position fromFen(const char* fen) {
    Position pos;
    pos.setFromFen(fen);
    return pos;
}

const char* const Start = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";

// Pawns are taken by rising square, and so are the targets of each pawn. For white that puts the
// single step first; for black it puts the double step first, as a5 has a lower number than a6.
TEST(GenerateQuiets, StartPositionOrderForBothColours) {
    const Position pos = fromFen(Start);
    MoveList white;
    pos.generateQuiets(white, WHITE);
    const std::vector<std::string> whiteExpected = {
        "a2a3", "a2a4", "b2b3", "b2b4", "c2c3", "c2c4", "d2d3", "d2d4", "e2e3", "e2e4",
        "f2f3", "f2f4", "g2g3", "g2g4", "h2h3", "h2h4", "b1a3", "b1c3", "g1f3", "g1h3"};
    EXPECT_EQ(moveTexts(white), whiteExpected);
    for (uint64_t i = 0; i < white.count; ++i) {
        EXPECT_EQ(white.moves[i].score, 0);
        EXPECT_EQ(white.moves[i].moveClass, MC_UNSCORED);
        EXPECT_EQ(white.moves[i].promotion, NO_PIECE);
    }

    MoveList black;
    // The side is an argument and need not be the side to move: here black's moves are generated
    // with white to move.
    pos.generateQuiets(black, BLACK);
    const std::vector<std::string> blackExpected = {
        "a7a5", "a7a6", "b7b5", "b7b6", "c7c5", "c7c6", "d7d5", "d7d6", "e7e5", "e7e6",
        "f7f5", "f7f6", "g7g5", "g7g6", "h7h5", "h7h6", "b8a6", "b8c6", "g8f6", "g8h6"};
    EXPECT_EQ(moveTexts(black), blackExpected);
}

// The quiet generator forms the pawn pushes of all pawns at once; it must still append exactly
// what the kind generators append when called one after another, pawn by pawn.
TEST(GenerateQuiets, EqualsTheKindGeneratorsInTheirOrder) {
    const char* const fens[] = {
        Start,
        "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1",
        // Promotions and two-step pushes for both colours at once.
        "4k3/PP1P1PP1/8/8/8/8/pp1p1pp1/4K3 b - - 0 1",
        "4k3/pPpPpPp1/8/8/8/8/PpPpPpP1/4K3 w - - 0 1",
    };
    // A fixed seed replays the same games on each run, so a failure can be repeated.
    std::mt19937 rng(4242);
    for (const char* fen : fens) {
        for (int game = 0; game < scaled(20, 4); ++game) {
            Position pos = fromFen(fen);
            for (int ply = 0; ply < 40; ++ply) {
                const int side = pos.sideToMove;
                // Every kind in order, less what takes a piece: the quiet moves by kind.
                MoveList everyKind;
                pos.generateEveryKind(everyKind, side);
                // Filtering keeps the relative order, so this list is also the order expected of
                // the quiet generator.
                MoveList byKind;
                for (uint64_t i = 0; i < everyKind.count; ++i)
                    if (!pos.isCapture(everyKind.moves[i])) byKind.moves[byKind.count++] = everyKind.moves[i];
                MoveList quiets;
                pos.generateQuiets(quiets, side);
                ASSERT_EQ(moveTexts(quiets), moveTexts(byKind)) << fen << " ply " << ply;
                // Move texts alone would not do: castling and a king step are written alike and
                // differ in their class.
                ASSERT_EQ(classes(quiets), classes(byKind)) << fen << " ply " << ply;

                // The comparison is over, so the list can be reused to choose the next move. Pawn
                // captures are added so that the games open files and lose pieces.
                pos.generatePawnCaptures(quiets, side, pos.colorBB[side ^ 1]);
                // An empty list has to end the game here, because the choice below takes a
                // remainder by count.
                if (quiets.count == 0) break;
                UndoRecord undo;
                // The chosen move is not tested for legality, so a king may be left in check. The
                // comparison needs varied boards, not proper games, and the undo record is
                // dropped.
                pos.doMove(quiets.moves[rng() % quiets.count], undo);
            }
        }
    }
}

TEST(GenerateQuiets, KindsInOrderThenCastling) {
    const Position pos = fromFen("4k3/8/8/p7/8/8/3P4/RNBQK2R w K - 0 1");
    MoveList list;
    // Within a kind the pieces go by rising square and each piece's targets do too, so the a1 rook
    // is finished before the h1 rook begins and the queen's two diagonals are interleaved.
    pos.generateQuiets(list, WHITE);
    const std::vector<std::string> expected = {
        "d2d3", "d2d4",                                                          // pawns
        "b1a3", "b1c3",                                                          // knights
        "c1b2", "c1a3",                                                          // bishops
        "a1a2", "a1a3", "a1a4",                                                  // a1 rook: a5 is a capture
        "h1f1", "h1g1", "h1h2", "h1h3", "h1h4", "h1h5", "h1h6", "h1h7", "h1h8",  // h1 rook
        "d1c2", "d1e2", "d1b3", "d1f3", "d1a4", "d1g4", "d1h5",                  // queen
        "e1f1", "e1e2", "e1f2",                                                  // king
        "e1g1"};                                                                 // castling
    EXPECT_EQ(moveTexts(list), expected);
    // The text e1g1 could also be a king move; the class is what marks it as castling.
    EXPECT_EQ(list.moves[list.count - 1].moveClass, MC_CASTLING);
}

TEST(GeneratePromotions, QueenKnightRookBishopWithTheirClasses) {
    // The list for each from and to pair is a block of four, queen first, and two captures by one
    // pawn give two blocks, the lower target square first. firstPiece is the coloured queen from
    // which the other three codes are worked out.
    struct Case {
        const char* fen;
        int side;
        bool captures;
        std::vector<std::string> expected;
        int moveClass;
        int firstPiece;
    };
    const Case cases[] = {
        {"2r5/3P4/8/8/8/8/8/K6k w - - 0 1", WHITE, false, {"d7d8q", "d7d8n", "d7d8r", "d7d8b"}, MC_PROMOTION,
         WHITE_QUEEN},
        {"2r1r3/3P4/8/8/8/8/8/K6k w - - 0 1", WHITE, true,
         {"d7c8q", "d7c8n", "d7c8r", "d7c8b", "d7e8q", "d7e8n", "d7e8r", "d7e8b"}, MC_CAPTURE_PROMOTION,
         WHITE_QUEEN},
        {"K6k/8/8/8/8/8/4p3/3R4 b - - 0 1", BLACK, false, {"e2e1q", "e2e1n", "e2e1r", "e2e1b"}, MC_PROMOTION,
         BLACK_QUEEN},
        {"K6k/8/8/8/8/8/4p3/3R4 b - - 0 1", BLACK, true, {"e2d1q", "e2d1n", "e2d1r", "e2d1b"},
         MC_CAPTURE_PROMOTION, BLACK_QUEEN},
    };
    for (const Case& c : cases) {
        const Position pos = fromFen(c.fen);
        MoveList list;
        if (c.captures) {
            pos.generatePawnCaptures(list, c.side, pos.colorBB[c.side ^ 1]);
        } else {
            // With the empty squares as targets the pawn set alone decides who moves. The same
            // board with captures on is handled by the other generator, so the two never give the
            // same move.
            pos.generatePawnPushes(list, c.side, ~pos.occupied(), pos.pieceBB[PieceOf[c.side][PAWN]]);
        }
        EXPECT_EQ(moveTexts(list), c.expected) << c.fen;
        EXPECT_EQ(classes(list), std::vector<int>(c.expected.size(), c.moveClass)) << c.fen;
        // The checks below read four fixed entries, so a short list has to stop the test here.
        ASSERT_GE(list.count, 4u);
        EXPECT_EQ(list.moves[0].promotion, c.firstPiece);
        // Taking QUEEN from a coloured queen leaves the colour's offset, and adding a piece type
        // gives that piece in the same colour.
        EXPECT_EQ(list.moves[1].promotion, c.firstPiece - QUEEN + KNIGHT);
        EXPECT_EQ(list.moves[2].promotion, c.firstPiece - QUEEN + ROOK);
        EXPECT_EQ(list.moves[3].promotion, c.firstPiece - QUEEN + BISHOP);
    }
    // The quiet generator appends the same quadruple before the other pieces' moves.
    const Position pos = fromFen("3k4/4P3/8/8/8/8/8/K7 w - - 0 1");
    MoveList quiets;
    pos.generateQuiets(quiets, WHITE);
    // The extra parentheses keep the commas inside the braces from being read as separators of the
    // macro's arguments.
    EXPECT_EQ(moveTexts(quiets), (std::vector<std::string>{"e7e8q", "e7e8n", "e7e8r", "e7e8b", "a1b1", "a1a2", "a1b2"}));
    EXPECT_EQ(classes(quiets), (std::vector<int>{MC_PROMOTION, MC_PROMOTION, MC_PROMOTION, MC_PROMOTION, 0, 0, 0}));
}

TEST(GeneratePawnPushes, BlockingAndPushTargets) {
    struct Case {
        const char* fen;
        const char* pawn;
        Bitboard targets;
    };
    // A double step needs both squares free: a knight on e3 stops both pushes, while one on e4
    // stops only the second. Any piece in front blocks, whichever side owns it.
    const Case cases[] = {
        {"4k3/8/8/8/8/8/4P3/4K3 w - - 0 1", "e2", squares({"e3", "e4"})},
        {"4k3/8/8/8/8/4n3/4P3/4K3 w - - 0 1", "e2", 0},
        {"4k3/8/8/8/4n3/8/4P3/4K3 w - - 0 1", "e2", squares({"e3"})},
        {"4k3/8/8/8/8/4P3/8/4K3 w - - 0 1", "e3", squares({"e4"})},
        {"4k3/8/8/8/4p3/4P3/8/4K3 w - - 0 1", "e3", 0},
        {"4k3/4p3/8/8/8/8/8/4K3 b - - 0 1", "e7", squares({"e6", "e5"})},
        {"4k3/4p3/4N3/8/8/8/8/4K3 b - - 0 1", "e7", 0},
        {"4k3/4p3/8/4N3/8/8/8/4K3 b - - 0 1", "e7", squares({"e6"})},
        {"4k3/8/8/8/8/8/4p3/4K3 b - - 0 1", "e2", 0},
        {"4k3/8/8/8/8/8/4p3/3K4 b - - 0 1", "e2", squares({"e1"})},
        // Pawns on the edge ranks: the push tables give one step or nothing.
        {"4k3/8/8/8/8/8/8/P3K3 w - - 0 1", "a1", squares({"a2"})},
        {"P3k3/8/8/8/8/8/8/4K3 w - - 0 1", "a8", 0},
    };
    for (const Case& c : cases) {
        const Position pos = fromFen(c.fen);
        EXPECT_EQ(pos.getPawnPushTargets(squareOf(c.pawn)), c.targets) << c.fen;
        MoveList list;
        // All squares are allowed as targets here, so whatever limits the result is the
        // generator's own test for blocked squares.
        pos.generatePawnPushes(list, pos.sideToMove, ~0ULL, squares({c.pawn}));
        // The targets are joined into a set so that the four promotions from e2 to e1 count as the
        // single target e1.
        Bitboard generated = 0;
        for (uint64_t i = 0; i < list.count; ++i) generated |= 1ULL << list.moves[i].to;
        EXPECT_EQ(generated, c.targets) << c.fen;
    }
    // A target set holding only the two-step square gives the two-step alone.
    const Position pos = fromFen("4k3/8/8/8/8/8/4P3/4K3 w - - 0 1");
    MoveList list;
    // The target set limits where a pawn may land, not what it may pass: e3 is not in the set, yet
    // the push to e4 goes through it.
    pos.generatePawnPushes(list, WHITE, squares({"e4"}), pos.pieceBB[WHITE_PAWN]);
    EXPECT_EQ(moveTexts(list), std::vector<std::string>{"e2e4"});
}

TEST(GeneratePawnCaptures, EnPassantJoinsAnyTargetSet) {
    struct Case {
        const char* fen;
        int side;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"4k3/8/8/3Pp3/8/8/8/4K3 w - e6 0 1", WHITE, {"d5e6"}},
        {"4k3/8/8/3PpP2/8/8/8/4K3 w - e6 0 1", WHITE, {"d5e6", "f5e6"}},
        {"4k3/8/8/8/3pP3/8/8/4K3 b - e3 0 1", BLACK, {"d4e3"}},
        {"4k3/8/8/3Pp3/8/8/8/4K3 w - - 0 1", WHITE, {}},
    };
    for (const Case& c : cases) {
        const Position pos = fromFen(c.fen);
        // The en passant square is empty and so belongs to no set of enemy pieces. Each case is
        // run with the enemy pieces and with an empty set, and the capture has to appear both
        // times.
        for (Bitboard targets : {pos.colorBB[c.side ^ 1], Bitboard(0)}) {
            MoveList list;
            pos.generatePawnCaptures(list, c.side, targets);
            EXPECT_EQ(moveTexts(list), c.expected) << c.fen;
            // En passant carries no class of its own; it is left unscored like the other captures
            // made by this generator.
            EXPECT_EQ(classes(list), std::vector<int>(c.expected.size(), MC_UNSCORED)) << c.fen;
        }
    }
    // Captures walk pawns upward, each pawn's targets upward.
    const Position pos = fromFen("4k3/8/8/1n1n4/2P1P3/8/8/4K3 w - - 0 1");
    MoveList list;
    pos.generatePawnCaptures(list, WHITE, pos.colorBB[BLACK]);
    EXPECT_EQ(moveTexts(list), (std::vector<std::string>{"c4b5", "c4d5", "e4d5"}));
}

TEST(GenerateCastling, KingSideFirstAndOnlyWhenAllowed) {
    struct Case {
        const char* fen;
        std::vector<std::string> expected;
    };
    // Only the king's path has to be free from attack. A rook on b8 looks at b1, which the king
    // does not cross, so both castlings remain; a rook on d8 looks at d1 and rules out the queen
    // side. The last two cases take rights away, and black's rights do not help white.
    const Case cases[] = {
        {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", {"e1g1", "e1c1"}},
        {"r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1", {"e8g8", "e8c8"}},
        {"1r2k3/8/8/8/8/8/8/R3K2R w KQ - 0 1", {"e1g1", "e1c1"}},
        {"3rk3/8/8/8/8/8/8/R3K2R w KQ - 0 1", {"e1g1"}},
        {"r3k2r/8/8/8/8/8/8/R3K2R w Qkq - 0 1", {"e1c1"}},
        {"r3k2r/8/8/8/8/8/8/R3K2R w kq - 0 1", {}},
    };
    for (const Case& c : cases) {
        const Position pos = fromFen(c.fen);
        MoveList list;
        pos.generateCastling(list, pos.sideToMove);
        EXPECT_EQ(moveTexts(list), c.expected) << c.fen;
        EXPECT_EQ(classes(list), std::vector<int>(c.expected.size(), MC_CASTLING)) << c.fen;
        // The quiet generator ends with the same moves.
        MoveList quiets;
        pos.generateQuiets(quiets, pos.sideToMove);
        std::vector<std::string> all = moveTexts(quiets);
        // Stops a list shorter than the expected tail, for which the iterator below would start
        // before the beginning.
        ASSERT_GE(all.size(), c.expected.size());
        EXPECT_EQ(std::vector<std::string>(all.end() - c.expected.size(), all.end()), c.expected) << c.fen;
    }
}

TEST(GenerateEvasions, SupersetInFixedOrder) {
    Position pos = fromFen("4r2k/8/8/8/8/8/2B5/4K3 w - - 0 1");
    // The check flag is written by hand before evasions are asked for, as it is in the other
    // evasion tests.
    pos.inCheck = true;
    MoveList list;
    pos.generateEvasions(list, WHITE);
    EXPECT_EQ(moveTexts(list), (std::vector<std::string>{"c2e4", "e1d1", "e1f1", "e1d2", "e1e2", "e1f2"}));
    EXPECT_EQ(classes(list), std::vector<int>(6, MC_UNSCORED));
    // The king step along the rook's file is in the list for the legality test to reject.
    EXPECT_FALSE(pos.isLegal(list.moves[4]));
    // Entry 0 puts the bishop on e4 between rook and king, and entry 1 steps off the file.
    EXPECT_TRUE(pos.isLegal(list.moves[0]));
    EXPECT_TRUE(pos.isLegal(list.moves[1]));
}

// Evasions may hold moves that do not help, as long as their order is fixed. In the first case
// a2e2 lands on the checker's line but behind the king, and in the double check the rook moves
// along the first rank do nothing about the knight. In the diagonal case b2b4 blocks, while b2b3
// misses the line and must be absent.
TEST(GenerateEvasions, CheckMaskCoversCheckersAndTheirLines) {
    struct Case {
        const char* fen;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        // Blocks on the line both sides of the king, the capture of the checker, then the king.
        {"4k3/4r3/8/8/4K3/8/R7/8 w - - 0 1", {"a2e2", "e4d3", "e4e3", "e4f3", "e4d4", "e4f4", "e4d5", "e4e5",
                                             "e4f5"}},
        // A knight checker: only its square enters the mask.
        {"4k3/8/8/8/8/3n4/1N6/4K3 w - - 0 1", {"b2d3", "e1d1", "e1f1", "e1d2", "e1e2", "e1f2"}},
        // A pawn checker taken by a pawn and by en passant.
        {"4k3/8/8/2Pp4/4K3/8/8/8 w - d6 0 1", {"c5d6", "e4d3", "e4e3", "e4f3", "e4d4", "e4f4", "e4d5", "e4e5",
                                               "e4f5"}},
        // Double check: moves against either checker are kept.
        {"4k3/8/8/8/8/5n2/8/R3K2r w - - 0 1", {"a1b1", "a1c1", "a1d1", "e1d1", "e1f1", "e1d2", "e1e2", "e1f2"}},
        // Pushes block a diagonal check; a two-step may block where the one-step does not.
        {"7k/8/8/b7/8/8/1PP5/4K3 w - - 0 1", {"b2b4", "c2c3", "e1d1", "e1f1", "e1d2", "e1e2", "e1f2"}},
        // Taking the checker with a promotion gives the capture quadruple.
        {"r3k3/1P6/8/8/8/8/8/K7 w - - 0 1", {"b7a8q", "b7a8n", "b7a8r", "b7a8b", "a1b1", "a1a2", "a1b2"}},
    };
    for (const Case& c : cases) {
        Position pos = fromFen(c.fen);
        pos.inCheck = true;
        MoveList list;
        pos.generateEvasions(list, WHITE);
        EXPECT_EQ(moveTexts(list), c.expected) << c.fen;
    }
}

TEST(GenerateEvasions, EveryLegalReplyIsAmongThem) {
    // The checks come from sliders, knights, pawns and two pieces at once. In the fourth position
    // the pawn on d4 gives check and can be taken by e4d3, so the capture removes the checker
    // without landing on its square.
    const char* fens[] = {
        "rnbqkbnr/ppp2ppp/3p4/1B2p3/4P3/8/PPPP1PPP/RNBQK1NR b KQkq - 1 3",
        "4k3/8/8/8/1b6/8/8/4K2R w K - 0 1",
        "4k3/8/8/8/8/5n2/3B4/R3K2r w Q - 0 1",
        "8/8/8/2k5/3Pp3/8/8/7K b - d3 0 1",
        "4k3/8/5N2/8/8/8/8/4K3 b - - 0 1",
        "4k3/3P4/8/8/8/8/8/4K3 b - - 0 1",
        "rnb1kbnr/pppp1ppp/8/4p3/6Pq/5P2/PPPPP2P/RNBQKBNR w KQkq - 1 3",
    };
    for (const char* fen : fens) {
        Position pos = fromFen(fen);
        const int side = pos.sideToMove;
        pos.inCheck = pos.isAttacked(side, pos.kingSquare[side]);
        // Without a check the test would compare lists that say nothing about evasions, so a
        // wrongly written FEN has to stop it.
        ASSERT_TRUE(pos.inCheck) << fen;
        MoveList all;
        // The calls append to one list: captures from the generators given the enemy's pieces as
        // targets, everything else from the quiet generator. Together they form the full set from
        // which the legal replies are picked.
        pos.generatePawnCaptures(all, side, pos.colorBB[side ^ 1]);
        pos.generateQuiets(all, side);
        pos.generateKnightMoves(all, side, pos.colorBB[side ^ 1], pos.pieceBB[PieceOf[side][KNIGHT]]);
        pos.generateBishopMoves(all, side, pos.colorBB[side ^ 1], pos.pieceBB[PieceOf[side][BISHOP]]);
        pos.generateRookMoves(all, side, pos.colorBB[side ^ 1], pos.pieceBB[PieceOf[side][ROOK]]);
        pos.generateQueenMoves(all, side, pos.colorBB[side ^ 1]);
        pos.generateKingMoves(all, side, pos.colorBB[side ^ 1]);
        MoveList evasions;
        pos.generateEvasions(evasions, side);
        for (uint64_t i = 0; i < all.count; ++i) {
            const Move& m = all.moves[i];
            // The comparison runs one way: a legal move must be among the evasions, but an evasion
            // need not be legal.
            if (!pos.isLegal(m)) continue;
            bool found = false;
            for (uint64_t j = 0; j < evasions.count && !found; ++j) {
                // The promotion piece is compared as well, since four different moves share the
                // same two squares. Score and class are left out.
                found = sameSquares(evasions.moves[j], m) && evasions.moves[j].promotion == m.promotion;
            }
            EXPECT_TRUE(found) << fen << " " << moveText(m);
        }
    }
}

TEST(GenerateByKind, PieceSetsAndTargetsAreRespected) {
    const Position pos = fromFen("4k3/8/8/8/3q4/8/1N3N2/R3K2R w - - 0 1");
    MoveList list;
    // Only the f2 knight, only onto the given squares: b2 also reaches d3 but is not passed.
    pos.generateKnightMoves(list, WHITE, pos.colorBB[BLACK] | squares({"e4", "d3"}), squares({"f2"}));
    EXPECT_EQ(moveTexts(list), (std::vector<std::string>{"f2d3", "f2e4"}));
    MoveList queen;
    const Position queens = fromFen("4k3/8/8/8/3Q4/8/8/4K3 w - - 0 1");
    // The targets lie on files, ranks and diagonals, and still come out by rising square: a1, a4,
    // e5, g7, d8, h8. The target squares do not block one another, so g7 and h8 are both reached
    // past e5.
    queens.generateQueenMoves(queen, WHITE, squares({"d8", "a1", "h8", "a4", "g7", "e5"}));
    EXPECT_EQ(moveTexts(queen), (std::vector<std::string>{"d4a1", "d4a4", "d4e5", "d4g7", "d4d8", "d4h8"}));
    MoveList king;
    const Position kingless = fromFen("4k3/8/8/8/8/8/8/8 w - - 0 1");
    // The target set is full, so the empty result comes from the missing king alone.
    kingless.generateKingMoves(king, WHITE, ~0ULL);
    EXPECT_EQ(king.count, 0u);
    // Without a king there is no check to answer, and no line is looked up from a missing square.
    const Position noKing = fromFen("q3k3/8/8/8/8/8/1N6/r6b w - - 0 1");
    MoveList evasions;
    noKing.generateEvasions(evasions, WHITE);
    EXPECT_EQ(evasions.count, 0u);
}

TEST(GenerateByKind, OverfullPositionStopsAtCapacity) {
    // Far more pseudo-legal moves than any reachable position has: the list must stop cleanly.
    const Position pos = fromFen("QQQQQQQQ/Q6Q/Q6Q/Q6Q/Q6Q/Q6Q/Q6Q/KQQQQQQk w - - 0 1");
    const Bitboard empty = ~pos.occupied();
    int expected = 0;
    // Counts the queens' moves independently of the list, so the total is not cut off at its
    // capacity. popLowestSquare removes the square it returns, which ends the loop.
    for (Bitboard q = pos.pieceBB[WHITE_QUEEN]; q;) {
        const int s = popLowestSquare(q);
        expected += popCount(queenAttacks(s, pos.occupied()) & empty);
    }
    // If the board offered no more moves than the list can hold, the test below would say nothing
    // about the limit.
    ASSERT_GT(expected, MAX_MOVES);
    MoveList list;
    pos.generateQuiets(list, WHITE);
    // A full list drops further moves and count stays at the capacity, so loops that run up to
    // count stay inside the array.
    EXPECT_EQ(list.count, static_cast<uint64_t>(MAX_MOVES));
}

}  // namespace
