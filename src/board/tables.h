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

// Castling: squares that must be empty, by (colour, rights); hash index by (white, black) rights.
extern const Bitboard CastlePath[3][4];
extern const int CastleIndex[4][4];

// Pawn-structure masks by (colour, square).
extern const Bitboard PassedPawnMask[3][65];
extern const Bitboard AdjacentFilesAtOrBehind[3][65];
extern const Bitboard ForwardFile[3][65];
