/*
 * Turns coordinate text into moves and back, and derives legal moves in two stages.
 * pseudoLegalMoves walks the board and collects the targets of each piece of the side to move.
 * legalMoves then plays each candidate on the position, asks sideInCheck about the mover and takes
 * the move back. attackedBy answers both that question and the castling conditions.
 */
#include "support/moves.h"

#include "board/magic.h"
#include "board/tables.h"

int squareOf(const std::string& text, size_t at) {
    if (text.size() < at + 2) return NO_SQUARE;
    const int file = text[at] - 'a';
    const int rank = text[at + 1] - '1';
    if (file < 0 || file > 7 || rank < 0 || rank > 7) return NO_SQUARE;
    // Squares count from a1 = 0 along the ranks: "e4" gives file 4 and rank 3, so 3 * 8 + 4 = 28.
    return rank * 8 + file;
}

Move moveFrom(const Position& pos, const std::string& text, int moveClass) {
    if (text.empty()) return NoMove;
    int promotion = NO_PIECE;
    if (text.size() > 4) {
        // A fifth character other than q, r or b gives a knight, not an error.
        const int type = text[4] == 'q' ? QUEEN : text[4] == 'r' ? ROOK : text[4] == 'b' ? BISHOP : KNIGHT;
        promotion = PieceOf[pos.sideToMove][type];
    }
    return Move{squareOf(text, 0), squareOf(text, 2), promotion, 0, moveClass};
}

std::string moveText(const Move& m) {
    if (!hasSquares(m)) return std::string();
    std::string text = std::string(SquareNames[m.from]) + SquareNames[m.to];
    // The index needs piece types numbered from 0 in the order of these letters. Colour is
    // dropped, so both sides get lower case.
    if (m.promotion != NO_PIECE) text += "pnbrqk"[PieceTypeOf[m.promotion]];
    return text;
}

std::vector<std::string> moveTexts(const MoveList& list) {
    std::vector<std::string> out;
    for (uint64_t i = 0; i < list.count; ++i) out.push_back(moveText(list.moves[i]));
    return out;
}

bool attackedBy(const Position& pos, int square, int by) {
    const Bitboard occupied = pos.occupied();
    // The search looks outward from the target, so pawns use the other colour's table: White pawns
    // hit e4 from d3 and f3, the squares a Black pawn on e4 would hit.
    const Bitboard pawnFrom = by == WHITE ? BlackPawnAttacks[square] : WhitePawnAttacks[square];
    return (KnightAttacks[square] & pos.pieces(by, KNIGHT)) || (KingAttacks[square] & pos.pieces(by, KING)) ||
           (pawnFrom & pos.pieces(by, PAWN)) ||
           (rookAttacks(square, occupied) & (pos.pieces(by, ROOK) | pos.pieces(by, QUEEN))) ||
           (bishopAttacks(square, occupied) & (pos.pieces(by, BISHOP) | pos.pieces(by, QUEEN)));
}

bool sideInCheck(const Position& pos, int side) {
    // The king test comes first so that no attack table is indexed with NO_SQUARE.
    return pos.kingSquare[side] != NO_SQUARE && attackedBy(pos, pos.kingSquare[side], side ^ 1);
}

std::vector<Move> pseudoLegalMoves(const Position& pos) {
    std::vector<Move> moves;
    const int us = pos.sideToMove, them = us ^ 1;
    const Bitboard own = pos.colorBB[us], enemy = pos.colorBB[them], occupied = own | enemy;
    auto add = [&](int from, Bitboard targets) {
        for (; targets; targets &= targets - 1) moves.push_back(Move{from, lowestSquare(targets), NO_PIECE, 0, 0});
    };
    auto addPawn = [&](int from, int to) {
        if (RankOf[to] == 0 || RankOf[to] == 7) {
            for (int t : {QUEEN, ROOK, BISHOP, KNIGHT}) moves.push_back(Move{from, to, PieceOf[us][t], 0, 0});
        } else {
            moves.push_back(Move{from, to, NO_PIECE, 0, 0});
        }
    };
    const int forward = us == WHITE ? 8 : -8;
    // epSquare lies one rank short of the capture square: with 36 (e5) and White to move, the
    // target is 36 + 8 = 44 (e6).
    const int epTarget = pos.epSquare == NO_SQUARE ? NO_SQUARE : pos.epSquare + forward;
    for (int from = 0; from < 64; ++from) {
        const int piece = pos.board[from];
        if (piece == NO_PIECE || ColorOf[piece] != us) continue;
        switch (PieceTypeOf[piece]) {
            case PAWN: {
                // A pawn on its last rank (only a text position has one) has nowhere to go.
                if (RankOf[from] == (us == WHITE ? 7 : 0)) break;
                const int one = from + forward;
                if (!(occupied & SquareBB[one])) {
                    addPawn(from, one);
                    const int startRank = us == WHITE ? 1 : 6;
                    // Nested in the single step, so a piece right in front also stops the double
                    // step: from e2 (12) both 20 and 28 must be empty.
                    if (RankOf[from] == startRank && !(occupied & SquareBB[one + forward]))
                        addPawn(from, one + forward);
                }
                const Bitboard hits = us == WHITE ? WhitePawnAttacks[from] : BlackPawnAttacks[from];
                for (Bitboard t = hits & (enemy | (epTarget == NO_SQUARE ? 0 : SquareBB[epTarget])); t; t &= t - 1)
                    addPawn(from, lowestSquare(t));
                break;
            }
            case KNIGHT: add(from, KnightAttacks[from] & ~own); break;
            case BISHOP: add(from, bishopAttacks(from, occupied) & ~own); break;
            case ROOK: add(from, rookAttacks(from, occupied) & ~own); break;
            case QUEEN: add(from, queenAttacks(from, occupied) & ~own); break;
            case KING: add(from, KingAttacks[from] & ~own); break;
        }
    }
    // The castling rights stand for king and rook being at home; neither is looked up here.
    const int home = us == WHITE ? E1 : E8;
    if (pos.castleRights[us] && !sideInCheck(pos, us)) {
        if ((pos.castleRights[us] & CASTLE_KING_SIDE) && !(occupied & CastlePath[us][CASTLE_KING_SIDE]) &&
            !attackedBy(pos, home + 1, them) && !attackedBy(pos, home + 2, them))
            moves.push_back(Move{home, home + 2, NO_PIECE, 0, 0});
        // Only the d and c file squares the king crosses or lands on must be unattacked; the b
        // file is not tested for attacks.
        if ((pos.castleRights[us] & CASTLE_QUEEN_SIDE) && !(occupied & CastlePath[us][CASTLE_QUEEN_SIDE]) &&
            !attackedBy(pos, home - 1, them) && !attackedBy(pos, home - 2, them))
            moves.push_back(Move{home, home - 2, NO_PIECE, 0, 0});
    }
    return moves;
}

std::vector<Move> legalMoves(Position& pos) {
    std::vector<Move> legal;
    for (const Move& m : pseudoLegalMoves(pos)) {
        UndoRecord undo;
        // Read before doMove, because the check test is about the side that moved, not the side to
        // move afterwards.
        const int us = pos.sideToMove;
        pos.doMove(m, undo);
        if (!sideInCheck(pos, us)) legal.push_back(m);
        pos.undoMove(undo);
    }
    return legal;
}
