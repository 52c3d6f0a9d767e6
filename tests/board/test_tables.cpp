/*
 * Checks the lookup tables and small bitboard helpers of the board code against hand-written
 * constants, against each other and against slider attacks walked square by square. Squares count
 * from a1 as bit 0 to h8 as bit 63, so one byte of a mask is one rank. The local helpers build the
 * expected masks independently of the tables under test. Many tests also read the rows for "no
 * square", "no piece" and "no color", since the tables can be indexed with those codes and must
 * then give neutral values. No test changes a table, so they can run in any order.
 */
#include <gtest/gtest.h>

#include <string>

#include "board/magic.h"
#include "board/tables.h"

namespace {

// ORs one bit per listed square, so duplicates do no harm and an empty list gives 0. Each value
// must lie in 0 to 63, because a shift by 64 or more is undefined.
Bitboard squares(std::initializer_list<int> list) {
    Bitboard b = 0;
    for (int s : list) b |= Bitboard{1} << s;
    return b;
}

// Takes the rank as written on a board, 1 to 8, whereas File below counts from 0. Rank(7) is 0xff
// shifted by 48, while File(7) is the h-file.
constexpr Bitboard Rank(int r) { return Bitboard{0xff} << (8 * (r - 1)); }
constexpr Bitboard File(int f) { return 0x0101010101010101ULL << f; }

// The rank and file stored for NO_SQUARE are 8, one past the real range of 0 to 7. The
// KingDistance test depends on this: h8 is then one step away from NO_SQUARE and a1 is eight.
TEST(SquareTables, NoneEntriesAreNeutral) {
    EXPECT_EQ(RankOf[NO_SQUARE], 8);
    EXPECT_EQ(FileOf[NO_SQUARE], 8);
    EXPECT_EQ(FlipSquare[NO_SQUARE], NO_SQUARE);
    EXPECT_EQ(SquareBB[NO_SQUARE], 0u);
    EXPECT_STREQ(SquareNames[NO_SQUARE], "");
    EXPECT_EQ(ColorOf[NO_PIECE], NO_COLOR);
    EXPECT_EQ(PieceTypeOf[NO_PIECE], NO_PIECE_TYPE);
    EXPECT_EQ(PieceValue[NO_PIECE], 0);
    EXPECT_EQ(PieceLetters[NO_PIECE], ' ');
    for (int t = 0; t < 7; ++t) EXPECT_EQ(PieceOf[NO_COLOR][t], NO_PIECE);
    EXPECT_EQ(PieceOf[WHITE][NO_PIECE_TYPE], NO_PIECE);
    EXPECT_EQ(PieceOf[BLACK][NO_PIECE_TYPE], NO_PIECE);
    EXPECT_EQ(PhaseWeight[NO_PIECE_TYPE], 0);
}

// Ties the tables to one numbering, so a change to one of them alone fails here. Flipping keeps
// the file and reverses the rank: a2 is square 8 and flips to a7, square 48.
TEST(SquareTables, CodesAgreeWithEachOther) {
    for (int s = 0; s < 64; ++s) {
        const std::string name = SquareNames[s];
        ASSERT_EQ(name.size(), 2u);
        EXPECT_EQ(name[0] - 'a', FileOf[s]);
        EXPECT_EQ(name[1] - '1', RankOf[s]);
        EXPECT_EQ(SquareBB[s], Bitboard{1} << s);
        EXPECT_EQ(FileOf[FlipSquare[s]], FileOf[s]);
        EXPECT_EQ(RankOf[FlipSquare[s]], 7 - RankOf[s]);
    }
    for (int p = 0; p < 12; ++p) {
        // PieceOf must undo ColorOf and PieceTypeOf for all twelve piece codes.
        EXPECT_EQ(PieceOf[ColorOf[p]][PieceTypeOf[p]], p);
        // Values carry no sign for color: a black piece is worth the same positive amount as its
        // white twin.
        EXPECT_EQ(PieceValue[p], PieceValue[PieceOf[WHITE][PieceTypeOf[p]]]);
    }
    EXPECT_EQ(PieceOf[BLACK][QUEEN], 10);
    // The position of a letter is its piece code: 'q' stands at index 10, matching the check
    // above, and the blank at index 12 belongs to NO_PIECE. Building a std::string from the table
    // also needs its terminating zero.
    EXPECT_EQ(std::string(PieceLetters), "PNBRQKpnbrqk ");
    EXPECT_EQ(PieceValue[WHITE_KING], 15000);
    EXPECT_EQ(std::string(StartFen), "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
}

// The distance is the larger of the file and rank differences, so b1 to c3 is max(1, 2) = 2. Both
// argument orders are tried because the result must be symmetric.
TEST(SquareTables, KingDistance) {
    struct Case { int a, b, distance; };
    const Case cases[] = {{A1, H8, 7}, {E4, E4, 0}, {A1, NO_SQUARE, 8}, {H8, NO_SQUARE, 1},
                          {NO_SQUARE, NO_SQUARE, 0}, {B1, C3, 2}, {H1, A2, 7}};
    for (const Case& c : cases) {
        EXPECT_EQ(getSquareDistance(c.a, c.b), c.distance) << c.a << " " << c.b;
        EXPECT_EQ(getSquareDistance(c.b, c.a), c.distance);
    }
    // One king step is exactly the king's attack set.
    for (int a = 0; a < 64; ++a)
        for (int b = 0; b < 64; ++b)
            EXPECT_EQ(getSquareDistance(a, b) == 1, (KingAttacks[a] & SquareBB[b]) != 0);
}

// Compares three squares per table: two opposite corners, where masks are cut off by the edge, and
// e4, where they are mostly whole. For example, the king on a1 reaches b1, a2 and b2, which are
// bits 1, 8 and 9, or 0x302.
TEST(BitboardTables, TellingEntries) {
    struct Case { const char* name; const Bitboard* table; Bitboard a1, e4, h8; };
    const Case cases[] = {
        {"RankWithoutSquare", RankWithoutSquare, 0xfe, 0xef000000, 0x7f00000000000000},
        {"FileWithoutSquare", FileWithoutSquare, 0x101010101010100, 0x1010101000101010, 0x80808080808080},
        {"DiagonalWithoutSquare", DiagonalWithoutSquare, 0x8040201008040200, 0x80402000080402, 0x40201008040201},
        {"AntiDiagonalWithoutSquare", AntiDiagonalWithoutSquare, 0, 0x102040800204080, 0},
        {"KingAttacks", KingAttacks, 0x302, 0x3828380000, 0x40c0000000000000},
        {"KnightAttacks", KnightAttacks, 0x20400, 0x284400442800, 0x20400000000000},
        {"WhitePawnAttacks", WhitePawnAttacks, 0x200, 0x2800000000, 0},
        {"BlackPawnAttacks", BlackPawnAttacks, 0, 0x280000, 0x40000000000000},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.table[A1], c.a1) << c.name;
        EXPECT_EQ(c.table[E4], c.e4) << c.name;
        EXPECT_EQ(c.table[H8], c.h8) << c.name;
        EXPECT_EQ(c.table[NO_SQUARE], 0u) << c.name;
    }
    // A diagonal here runs in the a1-h8 direction, so the corners a8 and h1 have no other square
    // on theirs.
    EXPECT_EQ(DiagonalWithoutSquare[A8], 0u);
    EXPECT_EQ(DiagonalWithoutSquare[H1], 0u);
}

// With no occupied squares a slider runs to the edge of the board, so its attacks must equal the
// two line masks through its square joined together.
TEST(BitboardTables, LinesMatchSliderAttacksOnEmptyBoard) {
    for (int s = 0; s < 64; ++s) {
        EXPECT_EQ(RankWithoutSquare[s] | FileWithoutSquare[s], walkRookAttacks(s, 0));
        EXPECT_EQ(DiagonalWithoutSquare[s] | AntiDiagonalWithoutSquare[s], walkBishopAttacks(s, 0));
        // A rank and a file meet only in the square itself, and both masks leave it out, so
        // nothing may overlap.
        EXPECT_EQ(RankWithoutSquare[s] & FileWithoutSquare[s], 0u);
        EXPECT_EQ((DiagonalWithoutSquare[s] | AntiDiagonalWithoutSquare[s]) & SquareBB[s], 0u);
        // Every diagonal member keeps file - rank (or file + rank) of the square.
        for (Bitboard d = DiagonalWithoutSquare[s]; d;) {
            // Works on the loop's own copy of the mask and takes one square off it per pass, which
            // is what ends the loop.
            const int t = popLowestSquare(d);
            EXPECT_EQ(FileOf[t] - RankOf[t], FileOf[s] - RankOf[s]);
        }
    }
}

TEST(BitboardTables, PawnMasksFilesAndRanks) {
    // The a-file is cleared on ranks 2 to 7, whose bytes are 0xfe. The bytes of ranks 1 and 8 are
    // 0x01, so a1 and a8 stay set and the other squares of those two ranks do not.
    EXPECT_EQ(NotFileAMask, 0x01fefefefefefe01ULL);
    EXPECT_NE(NotFileAMask & SquareBB[A1], 0u);
    EXPECT_NE(NotFileAMask & SquareBB[A8], 0u);
    EXPECT_NE(NotFileHMask & SquareBB[H1], 0u);
    EXPECT_NE(NotFileHMask & SquareBB[H8], 0u);
    EXPECT_EQ(NotFileHMask & File(7) & ~(Rank(1) | Rank(8)), 0u);
    for (int f = 0; f < 8; ++f) EXPECT_EQ(FileMask[f], File(f));
    // The index is a square, not a file. Edge files have a single neighbor, and nothing may wrap
    // from the a-file round to the h-file.
    EXPECT_EQ(AdjacentFiles[A5], File(1));
    EXPECT_EQ(AdjacentFiles[E4], File(3) | File(5));
    EXPECT_EQ(AdjacentFiles[H2], File(6));
    EXPECT_EQ(AdjacentFiles[NO_SQUARE], 0u);
    // Ranks are seen from the side that moves, so Black's seventh is rank 2 and its eighth is rank
    // 1.
    EXPECT_EQ(RelativeRank7Mask[WHITE], Rank(7));
    EXPECT_EQ(RelativeRank7Mask[BLACK], Rank(2));
    EXPECT_EQ(RelativeRank8Mask[WHITE], Rank(8));
    EXPECT_EQ(RelativeRank8Mask[BLACK], Rank(1));
    EXPECT_EQ(RelativeRank7Mask[NO_COLOR] | RelativeRank8Mask[NO_COLOR], 0u);
}

// The double step exists only from the pawn's home rank. The tables are also filled for a pawn's
// own first rank, with a single step, and are empty on its last rank.
TEST(BitboardTables, PawnPushes) {
    EXPECT_EQ(WhitePawnPushes[E2], squares({E3, E4}));
    EXPECT_EQ(WhitePawnPushes[E1], squares({E2}));
    EXPECT_EQ(WhitePawnPushes[E3], squares({E4}));
    EXPECT_EQ(WhitePawnPushes[E8], 0u);
    EXPECT_EQ(BlackPawnPushes[E7], squares({E6, E5}));
    EXPECT_EQ(BlackPawnPushes[E8], squares({E7}));
    EXPECT_EQ(BlackPawnPushes[E6], squares({E5}));
    EXPECT_EQ(BlackPawnPushes[E1], 0u);
    EXPECT_EQ(WhitePawnPushes[NO_SQUARE] | BlackPawnPushes[NO_SQUARE], 0u);
    // A pawn attacks a square exactly when an enemy pawn there would attack the pawn.
    for (int a = 0; a < 64; ++a)
        for (int b = 0; b < 64; ++b)
            EXPECT_EQ((WhitePawnAttacks[a] >> b) & 1, (BlackPawnAttacks[b] >> a) & 1);
}

// The second index holds the castling rights as two bits, so 3 means both sides. The path lists
// the squares between king and rook, including b1, which only the rook crosses; 0x6e is bits 1, 2,
// 3, 5 and 6, leaving out the king on e1.
TEST(BitboardTables, Castling) {
    EXPECT_EQ(CastlePath[WHITE][0], 0u);
    EXPECT_EQ(CastlePath[BLACK][0], 0u);
    EXPECT_EQ(CastlePath[WHITE][CASTLE_KING_SIDE], squares({F1, G1}));
    EXPECT_EQ(CastlePath[WHITE][CASTLE_QUEEN_SIDE], squares({B1, C1, D1}));
    EXPECT_EQ(CastlePath[WHITE][3], 0x6eu);
    EXPECT_EQ(CastlePath[BLACK][3], 0x6e00000000000000ULL);
    EXPECT_EQ(CastlePath[BLACK][CASTLE_KING_SIDE], squares({F8, G8}));
    for (int r = 0; r < 4; ++r) EXPECT_EQ(CastlePath[NO_COLOR][r], 0u);
    // The four samples fit 4 * first + second: [1][2] gives 6 and [3][3] gives 15.
    EXPECT_EQ(CastleIndex[3][0], 12);
    EXPECT_EQ(CastleIndex[0][3], 3);
    EXPECT_EQ(CastleIndex[3][3], 15);
    EXPECT_EQ(CastleIndex[1][2], 6);
}

// Covers three masks per color and square: the squares ahead on the pawn's own and neighboring
// files, the neighboring files from its own rank backwards, and its own file ahead. The pawn's own
// rank belongs to the second mask and not to the first.
TEST(BitboardTables, PawnStructureMasks) {
    const Bitboard d = File(3), e = File(4), f = File(5), g = File(6);
    struct Case { int color, square; Bitboard passed, behind, forward; };
    const Case cases[] = {
        {WHITE, E2, (d | e | f) & ~(Rank(1) | Rank(2)), squares({D1, F1, D2, F2}), e & ~(Rank(1) | Rank(2))},
        {WHITE, E4, (d | e | f) & (Rank(5) | Rank(6) | Rank(7) | Rank(8)),
         (d | f) & (Rank(1) | Rank(2) | Rank(3) | Rank(4)), squares({E5, E6, E7, E8})},
        {WHITE, E7, squares({D8, E8, F8}), (d | f) & ~Rank(8), squares({E8})},
        {WHITE, A1, (File(0) | File(1)) & ~Rank(1), squares({B1}), File(0) & ~Rank(1)},
        {WHITE, H8, 0, g, 0},
        {BLACK, E7, (d | e | f) & ~(Rank(7) | Rank(8)), squares({D7, F7, D8, F8}), e & ~(Rank(7) | Rank(8))},
        {BLACK, E4, (d | e | f) & (Rank(1) | Rank(2) | Rank(3)),
         (d | f) & (Rank(4) | Rank(5) | Rank(6) | Rank(7) | Rank(8)), squares({E1, E2, E3})},
        {BLACK, A1, 0, File(1), 0},
        {BLACK, H8, (g | File(7)) & ~Rank(8), squares({G8}), File(7) & ~Rank(8)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PassedPawnMask[c.color][c.square], c.passed) << c.color << " " << c.square;
        EXPECT_EQ(AdjacentFilesAtOrBehind[c.color][c.square], c.behind) << c.color << " " << c.square;
        EXPECT_EQ(ForwardFile[c.color][c.square], c.forward) << c.color << " " << c.square;
    }
    // Runs up to and including NO_SQUARE, so the NO_COLOR row is checked in its last entry as
    // well.
    for (int s = 0; s <= NO_SQUARE; ++s) {
        EXPECT_EQ(PassedPawnMask[NO_COLOR][s] | AdjacentFilesAtOrBehind[NO_COLOR][s] | ForwardFile[NO_COLOR][s], 0u);
    }
    for (int c = 0; c < 2; ++c)
        EXPECT_EQ(PassedPawnMask[c][NO_SQUARE] | AdjacentFilesAtOrBehind[c][NO_SQUARE] | ForwardFile[c][NO_SQUARE],
                  0u);
}

// The capture has to start before the print, and reading it ends the capture. Rank 1 comes out
// first with the a-file on the left, so a1 and c1 give "10100000" and h8 is the last digit before
// the closing blank line.
TEST(BitboardTables, PrintBitboardWritesA1First) {
    testing::internal::CaptureStdout();
    printBitboard(squares({A1, C1, H8}));
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "10100000\n00000000\n00000000\n00000000\n00000000\n00000000\n00000000\n00000001\n\n");
}

}  // namespace
