// Constant square, piece and bitboard tables. Every square-indexed table has 65 entries and
// every piece-indexed table 13, so that NO_SQUARE and NO_PIECE are valid, empty indexes; code
// relies on that instead of testing for a missing square or piece first.
#pragma once

#include "board/types.h"

// Square and piece codes.
extern const char* const SquareNames[65];
extern const int RankOf[65];
extern const int FileOf[65];
extern const Bitboard SquareBB[65];
extern const int FlipSquare[65];
extern const int ColorOf[13];
extern const int PieceTypeOf[13];
extern const int PieceOf[3][7];
extern const int PieceValue[13];
extern const int PhaseWeight[7];
extern const char PieceLetters[];  // "PNBRQKpnbrqk "
extern const char* const StartFen;

// King distance; filled by initSquareDistance at start-up.
extern int SquareDistance[65][65];
void initSquareDistance();
inline int getSquareDistance(int a, int b) { return SquareDistance[a][b]; }

// Diagnostic: eight lines of "0"/"1", a1..h1 first, then an empty line.
void printBitboard(Bitboard b);

// Lines through a square, without the square itself.
extern const Bitboard RankWithoutSquare[65];
extern const Bitboard FileWithoutSquare[65];
extern const Bitboard DiagonalWithoutSquare[65];
extern const Bitboard AntiDiagonalWithoutSquare[65];

// Applied to pawns before the diagonal shifts of the pawn attack sets.
constexpr Bitboard NotFileAMask = 0x01fefefefefefe01ULL;
constexpr Bitboard NotFileHMask = 0x807f7f7f7f7f7f80ULL;

// The ranks a pawn reaches with a single step from its start rank: rank 3 for White, 6 for Black.
constexpr Bitboard Rank3Mask = 0x0000000000ff0000ULL;
constexpr Bitboard Rank6Mask = 0x0000ff0000000000ULL;

extern const Bitboard FileMask[8];
extern const Bitboard AdjacentFiles[65];
extern const Bitboard RelativeRank7Mask[3];
extern const Bitboard RelativeRank8Mask[3];

// Step attacks.
extern const Bitboard KingAttacks[65];
extern const Bitboard KnightAttacks[65];
extern const Bitboard WhitePawnAttacks[65];
extern const Bitboard BlackPawnAttacks[65];
extern const Bitboard WhitePawnPushes[65];
extern const Bitboard BlackPawnPushes[65];

// Castling geometry by colour and wing (CASTLE_KING_SIDE, CASTLE_QUEEN_SIDE): the king's and the
// rook's steps, the squares between them that must be empty, and the squares the king crosses
// and lands on, which must not be attacked. Wing 0 and the NO_COLOR row are no castling.
struct Castling {
    int kingFrom, kingTo, rookFrom, rookTo;
    Bitboard between;
    Bitboard kingPath;
};
constexpr Castling NoCastling = {NO_SQUARE, NO_SQUARE, NO_SQUARE, NO_SQUARE, 0, 0};
constexpr Bitboard squaresBB(int first, int last) {
    Bitboard b = 0;
    for (int s = first; s <= last; ++s) b |= 1ULL << s;
    return b;
}
constexpr Castling Castlings[3][3] = {
    {NoCastling, {E1, G1, H1, F1, squaresBB(F1, G1), squaresBB(F1, G1)},
     {E1, C1, A1, D1, squaresBB(B1, D1), squaresBB(C1, D1)}},
    {NoCastling, {E8, G8, H8, F8, squaresBB(F8, G8), squaresBB(F8, G8)},
     {E8, C8, A8, D8, squaresBB(B8, D8), squaresBB(C8, D8)}},
    {NoCastling, NoCastling, NoCastling},
};

// Squares that must be empty, by (colour, rights): the wings' between-squares; hash index by
// (white, black) rights.
extern const Bitboard CastlePath[3][4];
extern const int CastleIndex[4][4];

// Pawn-structure masks by (colour, square).
extern const Bitboard PassedPawnMask[3][65];
extern const Bitboard AdjacentFilesAtOrBehind[3][65];
extern const Bitboard ForwardFile[3][65];
