// Packed weights of the evaluation terms. Tables by colour carry an empty NO_COLOR row and
// tables by square an empty NO_SQUARE entry, like the board's tables.
#pragma once

#include "board/types.h"

constexpr int CASTLED_BONUS = packScore(20, -1);
constexpr int BISHOP_PAIR_BONUS = packScore(25, 25);
constexpr Bitboard LIGHT_SQUARES = 0x55AA55AA55AA55AAULL;
constexpr Bitboard DARK_SQUARES = 0xAA55AA55AA55AA55ULL;
constexpr int LAZY_MARGIN = 199;

// Piece placement.
constexpr int ROOK_ON_SEVENTH = packScore(15, 25);
constexpr int QUEEN_ON_SEVENTH = packScore(10, 15);
constexpr int ROOK_OPEN_FILE = packScore(17, 17);
constexpr int ROOK_HALF_OPEN_FILE = packScore(10, 10);

// Mobility by number of reachable squares; slots past the largest count stay unread.
extern const int KnightMobility[16];
extern const int BishopMobility[16];
extern const int RookMobility[16];

// King tropism by distance to the enemy king. Distance 8 is reached only from an absent king
// (NO_SQUARE) and scores nothing.
extern const int KnightTropism[9];
extern const int BishopTropism[9];
extern const int RookTropism[9];
extern const int QueenTropism[9];

extern const int KnightOutpost[3][65];

// Pawn structure.
constexpr int DOUBLED_PAWN = packScore(10, 16);
constexpr int ISOLATED_PAWN_OPEN = packScore(20, 20);
constexpr int ISOLATED_PAWN = packScore(20, 10);
constexpr int PAWN_NEIGHBOUR = packScore(5, -1);
constexpr int BACKWARD_PAWN_OPEN = packScore(17, 13);
constexpr int BACKWARD_PAWN = packScore(13, 10);

// Passed pawns; the king-distance and unstoppable terms are end-game only.
constexpr int KING_DISTANCE_FACTOR = 5;
constexpr int UNSTOPPABLE_PAWN = 200;
constexpr int PROMOTION_DISTANCE_CAP = 5;
constexpr int PASSED_PATH_ATTACKED = packScore(1, 3);
constexpr int PASSED_QUEEN_ON_FILE = packScore(1, 3);
constexpr int PASSED_ROOK_ON_FILE = packScore(1, 4);

// By (colour, rank index).
extern const int PassedPawnBonus[3][8];
extern const int SupportedPassedPawnBonus[3][8];
extern const int FreePassedPawnBonus[3][8];
extern const int CandidatePawnBonus[3][8];

// Threats: [attacker type pawn..queen][victim type pawn..king, none].
extern const int ThreatWeight[5][7];
// King-zone attacks: [attacker type][attacked zone squares 0..9].
extern const int KingAttackWeight[7][10];
