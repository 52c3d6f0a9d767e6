// Shared helpers of the evaluation tests: evaluating a FEN with its terms, colour mirroring and
// random piece placements.
#pragma once

#include <cctype>
#include <memory>
#include <random>
#include <string>

#include "board/position.h"
#include "board/tables.h"
#include "board/types.h"
#include "eval/evaluator.h"
#include "eval/terms.h"

namespace evaltest {

constexpr int FULL = MATE_SCORE;

// The evaluator holds a 2 MB table; keep it off the stack.
inline std::unique_ptr<Evaluator> makeEvaluator() { return std::unique_ptr<Evaluator>(new Evaluator()); }

// Evaluates with the full window; the position must outlive the returned terms.
inline EvalTerms evalTerms(Evaluator& ev, const Position& pos) {
    EvalTerms t;
    ev.evaluate(pos, -FULL, FULL, t);
    return t;
}

// pieces[side] without the piece-square sum and the castling and bishop-pair terms: what the
// piece placement bonuses added.
inline int placementBonus(const EvalTerms& t, int side) {
    EvalTerms base = t;
    base.pieces[side] = t.position->psqScore[side];
    evalCastlingAndBishopPair(side, base);
    return t.pieces[side] - base.pieces[side];
}

// The same position with the board flipped top to bottom, colours and side to move swapped.
inline std::string mirrorFen(const std::string& fen) {
    std::string fields[6];
    int n = 0;
    for (char ch : fen) {
        if (ch == ' ' && n < 5) {
            ++n;
            continue;
        }
        fields[n] += ch;
    }
    std::string ranks[8];
    int r = 0;
    for (char ch : fields[0]) {
        if (ch == '/') {
            ++r;
            continue;
        }
        ranks[r] += std::isalpha(static_cast<unsigned char>(ch))
                        ? static_cast<char>(std::isupper(static_cast<unsigned char>(ch)) ? std::tolower(ch)
                                                                                            : std::toupper(ch))
                        : ch;
    }
    std::string placement;
    for (int i = 7; i >= 0; --i) placement += ranks[i] + (i ? "/" : "");
    std::string castling;
    for (char ch : fields[2])
        castling += ch == '-' ? ch : static_cast<char>(std::isupper(static_cast<unsigned char>(ch)) ? std::tolower(ch)
                                                                                                   : std::toupper(ch));
    // Keep KQkq order: the reader looks for "KQ" and "kq".
    std::string ordered;
    for (char ch : std::string("KQkq"))
        if (castling.find(ch) != std::string::npos) ordered += ch;
    if (ordered.empty()) ordered = "-";
    std::string ep = fields[3];
    if (ep.size() == 2) ep[1] = static_cast<char>('1' + ('8' - ep[1]));
    return placement + " " + (fields[1] == "w" ? "b" : "w") + " " + ordered + " " + ep + " " + fields[4] + " " +
           fields[5];
}

// FEN of a board given as 64 piece codes (a1 first).
inline std::string boardFen(const int* board, int side) {
    std::string fen;
    for (int rank = 7; rank >= 0; --rank) {
        int empty = 0;
        for (int file = 0; file < 8; ++file) {
            const int p = board[rank * 8 + file];
            if (p == NO_PIECE) {
                ++empty;
                continue;
            }
            if (empty) fen += static_cast<char>('0' + empty);
            empty = 0;
            fen += PieceLetters[p];
        }
        if (empty) fen += static_cast<char>('0' + empty);
        if (rank) fen += '/';
    }
    return fen + (side == WHITE ? " w - - 0 1" : " b - - 0 1");
}

// Both kings, the given pawns, and up to `pieces` random knights, bishops, rooks and queens.
// Pawns stand on ranks 2 to 7 only.
inline std::string randomFen(std::mt19937& rng, const int* pawnBoard, int pieces) {
    int board[64];
    for (int s = 0; s < 64; ++s) board[s] = pawnBoard ? pawnBoard[s] : NO_PIECE;
    auto emptySquare = [&](int lo, int hi) {
        for (;;) {
            const int s = lo + static_cast<int>(rng() % static_cast<unsigned>(hi - lo + 1));
            if (board[s] == NO_PIECE) return s;
        }
    };
    if (!pawnBoard) {
        const int count = static_cast<int>(rng() % 12);
        for (int i = 0; i < count; ++i) board[emptySquare(8, 55)] = (rng() & 1) ? BLACK_PAWN : WHITE_PAWN;
    }
    board[emptySquare(0, 63)] = WHITE_KING;
    board[emptySquare(0, 63)] = BLACK_KING;
    for (int i = 0; i < pieces; ++i) {
        const int color = static_cast<int>(rng() & 1);
        const int type = KNIGHT + static_cast<int>(rng() % 4);
        board[emptySquare(0, 63)] = PieceOf[color][type];
    }
    return boardFen(board, static_cast<int>(rng() & 1));
}

// A board of random pawns on ranks 2 to 7, for several piece placements around one structure.
inline void randomPawns(std::mt19937& rng, int* board) {
    for (int s = 0; s < 64; ++s) board[s] = NO_PIECE;
    const int count = 2 + static_cast<int>(rng() % 12);
    for (int i = 0; i < count; ++i) board[8 + rng() % 48] = (rng() & 1) ? BLACK_PAWN : WHITE_PAWN;
}

}  // namespace evaltest
