/*
 * Drives Position through its public entry points and compares the outcome with values written out
 * by hand. A test starts from the default position or from fromFen, may change it with playMoves,
 * doMove, putPiece or a second setFromFen, and then reads the fields back. The local placement
 * helper turns the board into FEN text again, so a whole board is compared as one string.
 * Table-driven tests pass the input to the failure message, since many cases share one loop. Each
 * test builds its own positions, so none depends on another having run.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "board/position.h"
#include "position_check.h"

namespace {

using board_test::fromFen;
using board_test::isConsistent;
using board_test::sameState;

// The placement field of the position, as a FEN writer would give it.
std::string placement(const Position& pos) {
    std::string text;
    // FEN lists the eighth rank first while index 0 is a1, so ranks run downward and files upward.
    // The run of empty squares restarts with each rank, because a FEN digit cannot span two ranks.
    for (int rank = 7; rank >= 0; --rank) {
        int empty = 0;
        for (int file = 0; file < 8; ++file) {
            const int p = pos.board[rank * 8 + file];
            if (p == NO_PIECE) {
                ++empty;
                continue;
            }
            // A run is written out only when a piece ends it; without the test for zero,
            // neighbouring pieces would get a "0" between them.
            if (empty) text += static_cast<char>('0' + empty);
            empty = 0;
            text += PieceLetters[p];
        }
        // Squares left over after the last piece of the rank still need their digit; a wholly
        // empty rank gets its "8" here.
        if (empty) text += static_cast<char>('0' + empty);
        if (rank) text += '/';
    }
    return text;
}

// Pins what the default constructor sets up. The exact numbers are tied to the piece values, the
// square tables and the generated keys, so a deliberate change to any of those has to be followed
// here.
TEST(StartPosition, FieldsAndKeys) {
    const Position pos;
    EXPECT_EQ(placement(pos), "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR");
    for (int c = WHITE; c <= BLACK; ++c) {
        EXPECT_EQ(pos.material[c], 20030);
        // Two values share one int, -164 in the upper half and -131 in the lower. The negative
        // lower half borrows from the upper, so a bare shift right by 16 would give -165. Both
        // colours expect the same number, as each is scored from its own side of the board.
        EXPECT_EQ(pos.psqScore[c], -164 * 65536 - 131);
        // Rights are two bits per colour, 1 for the king's side and 2 for the queen's side, so 3
        // means both.
        EXPECT_EQ(pos.castleRights[c], 3);
        EXPECT_FALSE(pos.castled[c]);
        EXPECT_EQ(pos.colorCount[c], 16);
    }
    EXPECT_EQ(pos.kingSquare[WHITE], E1);
    EXPECT_EQ(pos.kingSquare[BLACK], E8);
    EXPECT_EQ(pos.kingSquare[NO_COLOR], NO_SQUARE);
    EXPECT_EQ(pos.phase, 0);
    EXPECT_EQ(pos.ply, 1);
    EXPECT_EQ(pos.fiftyMoveCounter, 0);
    EXPECT_EQ(pos.epSquare, NO_SQUARE);
    EXPECT_EQ(pos.sideToMove, WHITE);
    EXPECT_FALSE(pos.inCheck);
    EXPECT_EQ(pos.colorBB[NO_COLOR], ~Bitboard{0});
    // Fixed by the draw order of the keys; checked once against the from-scratch sums.
    EXPECT_EQ(pos.getKey(), 0x575c6c86fadb6238ULL);
    EXPECT_EQ(pos.getPawnKey(), 0xc8ad8a7761b0e23bULL);
    EXPECT_EQ(pos.keyHistory[1], pos.key);
    EXPECT_EQ(pos.keyHistory[0], 0u);
    EXPECT_EQ(pos.getExclusionKey(), pos.key ^ ExclusionKey);
    EXPECT_EQ(pos.pieces(WHITE, KNIGHT), SquareBB[B1] | SquareBB[G1]);
    EXPECT_EQ(pos.pieces(BLACK, PAWN), 0x00ff000000000000ULL);
    EXPECT_EQ(pos.occupied(), 0xffff00000000ffffULL);
    EXPECT_TRUE(isConsistent(pos));
}

// Rebuilds both keys from the tables alone. The parts are joined by XOR, so their order does not
// matter, and index 15 stands for all four castling rights together. No en passant part is needed,
// as the start position has no such square.
TEST(StartPosition, KeyIsTheSumOfItsParts) {
    const Position pos;
    Key key = CastleKeys[15] ^ SideKeys[WHITE], pawns = 0;
    for (int s = 0; s < 64; ++s) {
        if (pos.board[s] == NO_PIECE) continue;
        key ^= PieceSquareKeys[pos.board[s]][s];
        // In the start position the second and seventh ranks hold nothing but pawns, so a range
        // test on the square is enough. It would not do for an arbitrary position.
        if (s >= A2 && s <= H2) pawns ^= PieceSquareKeys[WHITE_PAWN][s];
        if (s >= A7 && s <= H7) pawns ^= PieceSquareKeys[BLACK_PAWN][s];
    }
    EXPECT_EQ(pos.key, key);
    EXPECT_EQ(pos.pawnKey, pawns);
}

// One FEN string with the fields expected from it. The rights use the same two bits per side as
// castleRights, and ply is the number in the last FEN field as stored.
struct FenCase {
    const char* fen;
    int side, whiteRights, blackRights, epSquare, fifty, ply;
};

TEST(FenReader, FieldsAndTheirFaults) {
    // The two counters treat large numbers differently. 4294967297 is 2^32 + 1: as a half-move
    // clock its low 32 bits leave 1, but as a move number it is out of range and gives 0. The
    // clock's cap comes after that cut: 99999999999 leaves 1215752191 and is capped to 1048576,
    // while 2147483648 turns negative and passes below the cap.
    const FenCase cases[] = {
        // En passant: the stored square is the pawn's own, and only a pawn that can be taken counts.
        {"4k3/8/8/8/4P3/8/8/4K3 b - e3 0 1", BLACK, 0, 0, E4, 0, 1},
        {"4k3/8/8/3p4/8/8/8/4K3 w - d6 0 1", WHITE, 0, 0, D5, 0, 1},
        {"4k3/8/8/8/8/8/8/4K3 b - e3 0 1", BLACK, 0, 0, NO_SQUARE, 0, 1},
        {"4k3/8/8/8/4p3/8/8/4K3 b - e3 0 1", BLACK, 0, 0, NO_SQUARE, 0, 1},
        {"4k3/8/8/8/1P6/8/8/4K3 b - b9 0 1", BLACK, 0, 0, NO_SQUARE, 0, 1},
        {"4k3/8/8/8/8/8/P7/4K3 b - a0 0 1", BLACK, 0, 0, NO_SQUARE, 0, 1},
        {"4k3/8/8/8/4P3/8/8/4K3 b - E3 0 1", BLACK, 0, 0, NO_SQUARE, 0, 1},
        {"4k3/8/8/8/4P3/8/8/4K3 b - e 0 1", BLACK, 0, 0, NO_SQUARE, 0, 1},
        {"4k3/8/8/8/8/8/8/P3K3 w - a2 0 1", WHITE, 0, 0, NO_SQUARE, 0, 1},
        {"4k3/8/8/8/8/8/8/4K3 w - i3 0 1", WHITE, 0, 0, NO_SQUARE, 0, 1},
        // Castling text: "KQ" before "K" before "Q", each side on its own.
        {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", WHITE, 3, 3, NO_SQUARE, 0, 1},
        {"r3k2r/8/8/8/8/8/8/R3K2R w Qk - 0 1", WHITE, 2, 1, NO_SQUARE, 0, 1},
        {"r3k2r/8/8/8/8/8/8/R3K2R w QK - 0 1", WHITE, 1, 0, NO_SQUARE, 0, 1},
        {"r3k2r/8/8/8/8/8/8/R3K2R w qX - 0 1", WHITE, 0, 2, NO_SQUARE, 0, 1},
        {"r3k2r/8/8/8/8/8/8/R3K2R w - - 0 1", WHITE, 0, 0, NO_SQUARE, 0, 1},
        // A right needs its king and rook at home.
        {"4k3/8/8/8/8/8/8/4K2N w K - 0 1", WHITE, 0, 0, NO_SQUARE, 0, 1},
        {"r3k2r/8/8/8/8/8/8/R2K3R w KQkq - 0 1", WHITE, 0, 3, NO_SQUARE, 0, 1},
        {"r3k3/8/8/8/8/8/8/4K2R w KQkq - 0 1", WHITE, 1, 2, NO_SQUARE, 0, 1},
        {"R3k2r/8/8/8/8/8/8/r3K2R w KQkq - 0 1", WHITE, 1, 1, NO_SQUARE, 0, 1},
        {"r3K2r/8/8/8/8/8/8/R3k2R w KQkq - 0 1", WHITE, 0, 0, NO_SQUARE, 0, 1},
        // Counters.
        {"4k3/8/8/8/8/8/8/4K3 b - - 0 150", BLACK, 0, 0, NO_SQUARE, 0, 150},
        {"4k3/8/8/8/8/8/8/4K3 w - - 37 1023", WHITE, 0, 0, NO_SQUARE, 37, 1023},
        {"4k3/8/8/8/8/8/8/4K3 w - - 5 1024", WHITE, 0, 0, NO_SQUARE, 5, 0},
        {"4k3/8/8/8/8/8/8/4K3 w - - 5 -1", WHITE, 0, 0, NO_SQUARE, 5, 0},
        {"4k3/8/8/8/8/8/8/4K3 w - - 5 4294967297", WHITE, 0, 0, NO_SQUARE, 5, 0},
        {"4k3/8/8/8/8/8/8/4K3 w - - 7 12 extra words", WHITE, 0, 0, NO_SQUARE, 7, 12},
        // The half-move clock as its low 32 bits, sign included; only the top is capped.
        {"4k3/8/8/8/8/8/8/4K3 w - - -9 3", WHITE, 0, 0, NO_SQUARE, -9, 3},
        {"4k3/8/8/8/8/8/8/4K3 w - - -4 3", WHITE, 0, 0, NO_SQUARE, -4, 3},
        {"4k3/8/8/8/8/8/8/4K3 w - - 4294967297 3", WHITE, 0, 0, NO_SQUARE, 1, 3},
        {"4k3/8/8/8/8/8/8/4K3 w - - 2147483648 3", WHITE, 0, 0, NO_SQUARE, INT32_MIN, 3},
        {"4k3/8/8/8/8/8/8/4K3 w - - 99999999999999999999 3", WHITE, 0, 0, NO_SQUARE, -1, 3},
        {"4k3/8/8/8/8/8/8/4K3 w - - 1048576 3", WHITE, 0, 0, NO_SQUARE, 1 << 20, 3},
        {"4k3/8/8/8/8/8/8/4K3 w - - 1048577 3", WHITE, 0, 0, NO_SQUARE, 1 << 20, 3},
        {"4k3/8/8/8/8/8/8/4K3 w - - 99999999999 3", WHITE, 0, 0, NO_SQUARE, 1 << 20, 3},
        // Missing fields.
        {"r3k2r/8/8/8/8/8/8/R3K2R w KQ", WHITE, 3, 0, NO_SQUARE, 0, 0},
        {"4k3/8/8/8/8/8/8/4K3", BLACK, 0, 0, NO_SQUARE, 0, 0},
        {"4k3/8/8/8/8/8/8/4K3 x", BLACK, 0, 0, NO_SQUARE, 0, 0},
        {"", BLACK, 0, 0, NO_SQUARE, 0, 0},
    };
    for (const FenCase& c : cases) {
        const Position pos = fromFen(c.fen);
        EXPECT_EQ(pos.sideToMove, c.side) << c.fen;
        EXPECT_EQ(pos.castleRights[WHITE], c.whiteRights) << c.fen;
        EXPECT_EQ(pos.castleRights[BLACK], c.blackRights) << c.fen;
        EXPECT_EQ(pos.epSquare, c.epSquare) << c.fen;
        EXPECT_EQ(pos.fiftyMoveCounter, c.fifty) << c.fen;
        EXPECT_EQ(pos.ply, c.ply) << c.fen;
        // The stored number doubles as the index into keyHistory, so the reader has to file the
        // key under it even when it is 0. This is why 1024 and -1 must not come through unchanged.
        EXPECT_EQ(pos.keyHistory[c.ply], pos.key) << c.fen;
        EXPECT_TRUE(isConsistent(pos)) << c.fen;
    }
}

TEST(FenReader, PlacementQuirks) {
    struct Case { const char* fen; const char* placement; };
    // The expected boards follow from squares being filled from h8 down to a1, with each rank's
    // text taken from its last character to its first. In "4k3X" the X uses up h8, the 3 covers g8
    // to e8, and the king lands on d8; everything later slides by one, which pushes the K of "K7"
    // past a1. A missing square works the other way: after the "7" rank, the final king arrives on
    // f1 instead of e1.
    const Case cases[] = {
        // An unknown letter is an empty square; as an extra one it shifts the rest of the rank.
        {"4k3/8/8/8/8/8/8/RXNBQKBN w - - 0 1", "4k3/8/8/8/8/8/8/R1NBQKBN"},
        {"4k3X/8/8/8/8/8/8/K7 w - - 0 1", "3k4/8/8/8/8/8/8/8"},
        // Other characters are ignored; a digit skips its value.
        {"4k3/8/8/8/8/8/8/R#2?K w - - 0 1", "4k3/8/8/8/8/8/8/4R2K"},
        {"4k3/8/8/8/8/8/8/\xe9K\xff w - - 0 1", "4k3/8/8/8/8/8/8/7K"},
        // No reset between ranks: a short rank pulls the next ones up.
        {"4k3/7/8/8/8/8/8/4K3 w - - 0 1", "4k3/8/8/8/8/8/8/5K2"},
        // Pieces that would fall below a1 are dropped, with all that follows.
        {"8/8/8/8/8/8/8/8/KQ w - - 0 1", "8/8/8/8/8/8/8/8"},
        {"8/8/8/8/8/8/8/6k1/QQQ w - - 0 1", "8/8/8/8/8/8/8/6k1"},
        {"9/9/9/9/9/9/9/9/K w - - 0 1", "8/8/8/8/8/8/8/8"},
        {"k7/8/8/8/8/8/8/K8 w - - 0 1", "k7/8/8/8/8/8/8/8"},
    };
    for (const Case& c : cases) {
        const Position pos = fromFen(c.fen);
        EXPECT_EQ(placement(pos), c.placement) << c.fen;
        EXPECT_TRUE(isConsistent(pos)) << c.fen;
    }
}

TEST(FenReader, PhaseIsClampedOnlyWhenStored) {
    struct Case { const char* fen; int computed, stored; };
    // The computed phase starts at 48 and drops by 8 for a queen, 4 for a rook and 2 for a bishop.
    // The last case has one queen, two rooks and one bishop: 48 - 8 - 8 - 2 = 30. The stored phase
    // is held to 0..32, so 44 becomes 32 and eight queens, at -16, become 0.
    const Case cases[] = {
        {"4k3/8/8/8/8/8/8/R3K3 w - - 0 1", 44, 32},
        {"4k3/8/8/8/8/8/8/4K3 w - - 0 1", 48, 32},
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", 0, 0},
        {"qqqqk3/8/8/8/8/8/8/QQQQK3 w - - 0 1", -16, 0},
        {"r2qk2r/8/8/8/8/8/8/R2QK2R w - - 0 1", 16, 16},
        {"3qk3/8/8/8/8/8/8/2RRK1B1 w - - 0 1", 30, 30},
    };
    for (const Case& c : cases) {
        const Position pos = fromFen(c.fen);
        EXPECT_EQ(pos.computePhase(), c.computed) << c.fen;
        EXPECT_EQ(pos.phase, c.stored) << c.fen;
    }
}

TEST(FenReader, ReplacesEveryPreviousField) {
    Position pos;
    // The moves end with White castling, and the check flag is set by hand, so that both hold a
    // value the new FEN has to clear.
    pos.playMoves("e2e4 e7e5 g1f3 b8c6 f1c4 g8f6 e1g1");
    pos.inCheck = true;
    pos.setFromFen("4k3/8/8/8/8/8/8/4K2R w K - 3 40");
    const Position fresh = fromFen("4k3/8/8/8/8/8/8/4K2R w K - 3 40");
    EXPECT_TRUE(sameState(pos, fresh, KEY_HISTORY_SIZE - 1));
    EXPECT_FALSE(pos.castled[WHITE]);
    EXPECT_FALSE(pos.inCheck);
}

// The rook on h1 attacks the king on e1 along an open rank, yet the flag remains false. Reading a
// FEN does not work out checks, so code that relies on inCheck must set it itself.
TEST(FenReader, InCheckStaysFalse) {
    const Position pos = fromFen("4k3/8/8/8/8/8/8/4K2r w - - 0 1");
    EXPECT_FALSE(pos.inCheck);
}

TEST(MoveText, TokensAndTheirFaults) {
    struct Case { const char* start; const char* moves; const char* placement; int side; };
    const char* const start = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";
    const Case cases[] = {
        {start, "", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR", WHITE},
        {start, "   ", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR", WHITE},
        {start, "e2e4  x   e7e5", "rnbqkbnr/pppp1ppp/8/4p3/4P3/8/PPPP1PPP/RNBQKBNR", WHITE},
        // Squares off the board, a move that stays put and a move from an empty square: skipped.
        {start, "e2e9 e2e0 z2e4 e2e2 e3e4 g1f3", "rnbqkbnr/pppppppp/8/8/8/5N2/PPPPPPPP/RNBQKB1R", BLACK},
        {start, "e2\xe5\xe4 g1f3", "rnbqkbnr/pppppppp/8/8/8/5N2/PPPPPPPP/RNBQKB1R", BLACK},
        // Promotions take the side to move's piece; an unknown fifth letter promotes nothing.
        {"4k3/P7/8/8/8/8/8/4K3 w - - 0 1", "a7a8q", "Q3k3/8/8/8/8/8/8/4K3", BLACK},
        {"4k3/P7/8/8/8/8/8/4K3 w - - 0 1", "a7a8n", "N3k3/8/8/8/8/8/8/4K3", BLACK},
        {"4k3/P7/8/8/8/8/8/4K3 w - - 0 1", "a7a8k", "P3k3/8/8/8/8/8/8/4K3", BLACK},
        {"4k3/8/8/8/8/8/p7/4K3 b - - 0 1", "a2a1r", "4k3/8/8/8/8/8/8/r3K3", WHITE},
        {"4k3/8/8/8/8/8/p7/4K3 b - - 0 1", "a2a1b", "4k3/8/8/8/8/8/8/b3K3", WHITE},
        // Castling is written as the king's move.
        {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", "e1g1 e8c8", "2kr3r/8/8/8/8/8/8/R4RK1", WHITE},
    };
    // The side to move is checked along with the board because a skipped token must not pass the
    // turn. In the case with five bad tokens, only g1f3 counts, so Black is to move.
    for (const Case& c : cases) {
        Position pos = fromFen(c.start);
        pos.playMoves(c.moves);
        EXPECT_EQ(placement(pos), c.placement) << c.moves;
        EXPECT_EQ(pos.sideToMove, c.side) << c.moves;
        EXPECT_TRUE(isConsistent(pos)) << c.moves;
    }
}

TEST(MoveText, StartPositionAndMovesEqualsPlayingThem) {
    Position a, b;
    // Starting from an unrelated position proves that the call resets the board before it plays
    // the moves.
    a.setFromFen("8/8/8/8/8/8/8/K6k w - - 0 1");
    a.setStartPositionAndMoves("d2d4 d7d5 c1f4");
    b.playMoves("d2d4 d7d5 c1f4");
    EXPECT_TRUE(sameState(a, b, KEY_HISTORY_SIZE - 1));
    // Three moves from a starting ply of 1 give 4. Both pawn moves reset the fifty-move counter
    // and the bishop move then raises it to 1.
    EXPECT_EQ(a.ply, 4);
    EXPECT_EQ(a.fiftyMoveCounter, 1);
}

TEST(PositionCopy, IsIndependentAndComplete) {
    Position original;
    original.playMoves("e2e4 c7c5 g1f3 d7d6 d2d4 c5d4 f3d4 g8f6 b1c3 a7a6");
    // False is the default, so a copy that forgot this flag would go unnoticed unless it were set.
    original.inCheck = true;
    const Position copy(original);
    EXPECT_TRUE(sameState(copy, original, KEY_HISTORY_SIZE - 1));

    Position assigned;
    assigned = original;
    EXPECT_TRUE(sameState(assigned, original, KEY_HISTORY_SIZE - 1));

    Position changed(original);
    changed.playMoves("c1g5");
    EXPECT_TRUE(sameState(copy, original, KEY_HISTORY_SIZE - 1));
    EXPECT_NE(changed.key, original.key);
    // Comparing copy with original would also succeed if all of them shared one board, so the
    // bishop still standing on c1 is what shows that the storage is separate.
    EXPECT_EQ(original.board[C1], WHITE_BISHOP);
}

TEST(PositionSetup, PutAndRemoveKeepSums) {
    Position pos = fromFen("4k3/8/8/8/8/8/8/4K3 w - - 0 1");
    const Key key = pos.key;
    pos.putPiece(WHITE_QUEEN, D4);
    EXPECT_EQ(pos.board[D4], WHITE_QUEEN);
    // The bare king counts 15000 and the queen adds 1280.
    EXPECT_EQ(pos.material[WHITE], 15000 + 1280);
    EXPECT_EQ(pos.psqScore[WHITE], PsqPacked[WHITE_KING][E1] + PsqPacked[WHITE_QUEEN][D4]);
    EXPECT_EQ(pos.key, key);  // keys are the caller's business
    pos.removePiece(WHITE_QUEEN, D4);
    // Taking off Black's last piece must bring every sum back to exactly zero and leave no king
    // square behind; putting a king on g7 afterwards has to record it afresh.
    pos.removePiece(BLACK_KING, E8);
    EXPECT_EQ(pos.kingSquare[BLACK], NO_SQUARE);
    EXPECT_EQ(pos.colorBB[BLACK], 0u);
    EXPECT_EQ(pos.colorCount[BLACK], 0);
    EXPECT_EQ(pos.material[BLACK], 0);
    EXPECT_EQ(pos.psqScore[BLACK], 0);
    pos.putPiece(BLACK_KING, G7);
    EXPECT_EQ(pos.kingSquare[BLACK], G7);
}

TEST(PositionSetup, TwoKingsOfAColourNameTheLowest) {
    Position pos = fromFen("4k3/8/8/8/8/8/8/K3K3 b - - 0 1");
    EXPECT_EQ(pos.pieceCount[WHITE_KING], 2);
    EXPECT_EQ(pos.kingSquare[WHITE], A1);
    UndoRecord undo;
    // With kings on a1 and e1 the lower square, a1, is named. Once that king stands on a2 (index
    // 8), e1 (index 4) is the lowest, so the move cannot simply write its target into kingSquare.
    // Black is to move here, and doMove still carries out the white king's move.
    pos.doMove(Move{A1, A2, NO_PIECE, 0, 0}, undo);
    EXPECT_EQ(pos.kingSquare[WHITE], E1);
    EXPECT_TRUE(isConsistent(pos));
    pos.undoMove(undo);
    EXPECT_EQ(pos.kingSquare[WHITE], A1);
    pos.setFromFen("4k3/8/8/8/8/8/8/K3Kr2 b - - 0 1");
    // The rook captures the king on e1 while another remains on a1, so losing one king must not
    // clear the square of the other.
    pos.playMoves("f1e1");
    EXPECT_EQ(pos.kingSquare[WHITE], A1);
    EXPECT_TRUE(isConsistent(pos));
}

TEST(PositionSetup, PsqValueReadsTheTable) {
    const Position pos;
    EXPECT_EQ(pos.getPsqValue(WHITE_KNIGHT, A1, 16), -38);
    // a8 is a1 mirrored across the middle of the board, so a black knight there is worth the same
    // as a white one on a1, with no change of sign.
    EXPECT_EQ(pos.getPsqValue(BLACK_KNIGHT, A8, 16), -38);
    EXPECT_EQ(pos.getPsqValue(NO_PIECE, E4, 7), 0);
}

}  // namespace
