// Moves in tests: coordinate text both ways, and a small legal-move generator of the tests' own,
// independent of the engine's generators, so that tests can prove games legal, count move trees
// and check what the engine's generators and pickers hand out.
#pragma once

#include <string>
#include <vector>

#include "board/movelist.h"
#include "board/position.h"
#include "board/types.h"

// The square named by the two characters of `text` at `at` ("e4"); NO_SQUARE when they name none.
int squareOf(const std::string& text, size_t at = 0);
// A move from coordinate text ("e2e4", "e7e8q") for the side to move of pos, with the class a
// generator would have given it; NoMove for empty text.
Move moveFrom(const Position& pos, const std::string& text, int moveClass = MC_UNSCORED);
// Coordinate text of a move: "e2e4", "e7e8q".
std::string moveText(const Move& m);
// The texts of a list's moves, in list order.
std::vector<std::string> moveTexts(const MoveList& list);

// Whether `by` attacks the square, and whether the side's king is attacked (false without one).
bool attackedBy(const Position& pos, int square, int by);
bool sideInCheck(const Position& pos, int side);
// Every pseudo-legal move of the side to move, castling as the rules allow it.
std::vector<Move> pseudoLegalMoves(const Position& pos);
// The pseudo-legal moves that leave the mover's king safe.
std::vector<Move> legalMoves(Position& pos);
