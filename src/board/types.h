// Codes of the board: squares, colours, pieces, castling rights, the move record and its
// ordering classes, and the packed middle-game/end-game score. Everything here is a plain int
// so that every table can be indexed directly, with one extra "none" entry per dimension.
#pragma once

#include <cstdint>

using Bitboard = uint64_t;
using Key = uint64_t;

enum : int { WHITE = 0, BLACK = 1, NO_COLOR = 2 };

enum : int { PAWN = 0, KNIGHT = 1, BISHOP = 2, ROOK = 3, QUEEN = 4, KING = 5, NO_PIECE_TYPE = 6 };

enum : int {
    WHITE_PAWN = 0, WHITE_KNIGHT, WHITE_BISHOP, WHITE_ROOK, WHITE_QUEEN, WHITE_KING,
    BLACK_PAWN, BLACK_KNIGHT, BLACK_BISHOP, BLACK_ROOK, BLACK_QUEEN, BLACK_KING,
    NO_PIECE = 12
};

// clang-format off
enum : int {
    A1, B1, C1, D1, E1, F1, G1, H1,
    A2, B2, C2, D2, E2, F2, G2, H2,
    A3, B3, C3, D3, E3, F3, G3, H3,
    A4, B4, C4, D4, E4, F4, G4, H4,
    A5, B5, C5, D5, E5, F5, G5, H5,
    A6, B6, C6, D6, E6, F6, G6, H6,
    A7, B7, C7, D7, E7, F7, G7, H7,
    A8, B8, C8, D8, E8, F8, G8, H8,
    NO_SQUARE = 64
};
// clang-format on

enum : int { CASTLE_KING_SIDE = 1, CASTLE_QUEEN_SIDE = 2 };

enum MoveClass : int {
    MC_UNSCORED = 0,
    MC_HASH_MOVE = 1,
    MC_GOOD_CAPTURE = 2,
    MC_CAPTURE_PROMOTION = 3,
    MC_PROMOTION = 4,
    MC_KILLER_1 = 5,
    MC_KILLER_2 = 6,
    MC_QUIET = 7,
    MC_LOSING_CAPTURE = 8,
    MC_CASTLING = 9,
    MC_UNSAFE_CAPTURE = 10
};

struct Move {
    int from;
    int to;
    int promotion;
    int score;
    int moveClass;
};

constexpr Move NoMove = {NO_SQUARE, NO_SQUARE, NO_PIECE, 0, 0};

// Two moves are the same move when their squares agree; promotion, score and class are not
// compared (a table move that promotes also stands for the other promotions on its squares).
inline bool sameSquares(const Move& a, const Move& b) { return a.from == b.from && a.to == b.to; }

// A move record that names real squares; the pickers signal exhaustion with one that does not.
inline bool hasSquares(const Move& m) { return m.from != NO_SQUARE && m.to != NO_SQUARE; }

// Score bounds. A side mated at ply p scores p - MATE_SCORE; the evaluation is clamped to
// +-MATE_SCORE as well.
constexpr int MATE_SCORE = 15000;
// Also stands for "no static evaluation" (a node in check has none).
constexpr int NO_EVAL = -MATE_SCORE;
// Scores within +-ORDINARY_SCORE_LIMIT are ordinary: the pruning rules hold only there.
constexpr int ORDINARY_SCORE_LIMIT = 14900;
// Scores beyond +-MATE_BOUND count as mates: the table keeps them relative to the node, and a
// timed search that finds one stops deepening.
constexpr int MATE_BOUND = 14899;
// Scores beyond +-MATE_TEXT_BOUND are printed as "mate" with a move count.
constexpr int MATE_TEXT_BOUND = 14700;
// Scores within +-TRUSTED_SCORE_LIMIT are steady enough for an aspiration window and for the
// singular test's margin.
constexpr int TRUSTED_SCORE_LIMIT = 1999;

// Packed score: middle-game * 65536 + end-game, the end-game half a signed 16-bit value that
// borrows from the upper half when negative. Built by multiplication, never by shifting a
// negative value.
constexpr int packScore(int mg, int eg) { return mg * 65536 + eg; }
constexpr int packedMg(int v) { return (v >> 16) + ((v >> 15) & 1); }
constexpr int packedEg(int v) { return static_cast<int16_t>(static_cast<uint16_t>(v & 0xFFFF)); }
