// Read-only attack, castling and legality tests run at every node.
#include "board/magic.h"
#include "board/position.h"
#include "board/tables.h"

namespace {

// Whether the king on k (NO_SQUARE allowed) would be attacked by `them`, given their remaining
// pieces and the occupancy after the move. The line masks are empty at NO_SQUARE and act as the
// pre-test, so a slider lookup only happens for a real square with an opposing slider on a line.
inline bool kingExposed(const Position& pos, int us, int k, Bitboard theirs, Bitboard occAfter) {
    const int them = us ^ 1;
    const Bitboard diagonal = (DiagonalWithoutSquare[k] | AntiDiagonalWithoutSquare[k]) & theirs &
                              (pos.pieceBB[PieceOf[them][BISHOP]] | pos.pieceBB[PieceOf[them][QUEEN]]);
    if (diagonal && (bishopAttacks(k, occAfter) & diagonal)) return true;

    const Bitboard straight = (RankWithoutSquare[k] | FileWithoutSquare[k]) & theirs &
                              (pos.pieceBB[PieceOf[them][ROOK]] | pos.pieceBB[PieceOf[them][QUEEN]]);
    if (straight && (rookAttacks(k, occAfter) & straight)) return true;

    if (KnightAttacks[k] & pos.pieceBB[PieceOf[them][KNIGHT]] & theirs) return true;

    const Bitboard pawnAttackers = us == WHITE ? WhitePawnAttacks[k] & pos.pieceBB[BLACK_PAWN]
                                               : BlackPawnAttacks[k] & pos.pieceBB[WHITE_PAWN];
    if (pawnAttackers & theirs) return true;

    return (KingAttacks[k] & pos.pieceBB[PieceOf[them][KING]] & theirs) != 0;
}

// Legality of a move by `us`, decided from the occupancy the move would leave.
inline bool leavesKingSafe(const Position& pos, const Move& move, int us) {
    const int from = move.from;
    const int to = move.to;
    const int piece = pos.board[from];
    const int k = PieceTypeOf[piece] == KING ? to : pos.kingSquare[us];

    Bitboard theirs = pos.colorBB[us ^ 1];
    if (pos.board[to] != NO_PIECE) {
        theirs &= ~SquareBB[to];
    } else if (PieceTypeOf[piece] == PAWN && pos.epSquare != NO_SQUARE && FileOf[from] != FileOf[to] &&
               FileOf[to] == FileOf[pos.epSquare]) {
        theirs &= ~SquareBB[pos.epSquare];
    }
    const Bitboard occAfter = theirs | SquareBB[to] | (pos.colorBB[us] & ~SquareBB[from]);
    return !kingExposed(pos, us, k, theirs, occAfter);
}

}  // namespace

bool Position::isAttacked(int side, int square) const {
    if (square == NO_SQUARE) return false;
    const int a = side ^ 1;
    const Bitboard occ = occupied();
    const Bitboard queens = pieceBB[PieceOf[a][QUEEN]];
    // A slider lookup only when a slider of that kind stands on one of the square's lines.
    const Bitboard diagonal =
        (pieceBB[PieceOf[a][BISHOP]] | queens) & (DiagonalWithoutSquare[square] | AntiDiagonalWithoutSquare[square]);
    if (diagonal && (bishopAttacks(square, occ) & diagonal)) return true;
    const Bitboard straight =
        (pieceBB[PieceOf[a][ROOK]] | queens) & (RankWithoutSquare[square] | FileWithoutSquare[square]);
    if (straight && (rookAttacks(square, occ) & straight)) return true;
    if (KnightAttacks[square] & pieceBB[PieceOf[a][KNIGHT]]) return true;
    if (side == WHITE) {
        if (WhitePawnAttacks[square] & pieceBB[BLACK_PAWN]) return true;
    } else {
        if (BlackPawnAttacks[square] & pieceBB[WHITE_PAWN]) return true;
    }
    return (KingAttacks[square] & pieceBB[PieceOf[a][KING]]) != 0;
}

bool Position::canCastle(int side, int wing) const {
    if (castled[side]) return false;
    const int rights = castleRights[side];
    if (rights != 3 && rights != wing) return false;
    if (inCheck) return false;
    if (occupied() & CastlePath[side][wing]) return false;
    const bool white = side == WHITE;
    if (wing & CASTLE_KING_SIDE) {
        if (isAttacked(side, white ? F1 : F8) || isAttacked(side, white ? G1 : G8)) return false;
    }
    // b1/b8 only has to be empty: the king never crosses it.
    if (wing & CASTLE_QUEEN_SIDE) {
        if (isAttacked(side, white ? D1 : D8) || isAttacked(side, white ? C1 : C8)) return false;
    }
    return true;
}

bool Position::isLegal(const Move& move) const {
    if (move.moveClass == MC_CASTLING) return true;
    const int us = ColorOf[board[move.from]];
    // Not a generated move (no piece to move): refuse rather than index a colour that is none.
    if (us == NO_COLOR) return false;
    return leavesKingSafe(*this, move, us);
}

Bitboard Position::freeMovers() const {
    const int us = sideToMove;
    const int them = us ^ 1;
    const int k = kingSquare[us];
    if (k == NO_SQUARE) return 0;
    const Bitboard ours = colorBB[us];
    const Bitboard occ = ours | colorBB[them];
    if (KnightAttacks[k] & pieceBB[PieceOf[them][KNIGHT]]) return 0;
    if ((us == WHITE ? WhitePawnAttacks[k] & pieceBB[BLACK_PAWN] : BlackPawnAttacks[k] & pieceBB[WHITE_PAWN]) != 0)
        return 0;
    if (KingAttacks[k] & pieceBB[PieceOf[them][KING]]) return 0;

    // With the king not attacked, a move other than en passant can only expose it by vacating
    // the one square between it and a slider; those pieces are the first of ours on a line from
    // the king with an opposing slider right behind them.
    Bitboard free = ours & ~pieceBB[PieceOf[us][KING]];
    const Bitboard queens = pieceBB[PieceOf[them][QUEEN]];
    const Bitboard straight = (pieceBB[PieceOf[them][ROOK]] | queens) & (RankWithoutSquare[k] | FileWithoutSquare[k]);
    if (straight) {
        const Bitboard seen = rookAttacks(k, occ);
        if (seen & straight) return 0;
        const Bitboard blockers = seen & ours;
        const Bitboard pinners = rookAttacks(k, occ ^ blockers) & straight;
        if (pinners & RankWithoutSquare[k]) free &= ~(blockers & RankWithoutSquare[k]);
        if (pinners & FileWithoutSquare[k]) free &= ~(blockers & FileWithoutSquare[k]);
    }
    const Bitboard diagonal =
        (pieceBB[PieceOf[them][BISHOP]] | queens) & (DiagonalWithoutSquare[k] | AntiDiagonalWithoutSquare[k]);
    if (diagonal) {
        const Bitboard seen = bishopAttacks(k, occ);
        if (seen & diagonal) return 0;
        const Bitboard blockers = seen & ours;
        const Bitboard pinners = bishopAttacks(k, occ ^ blockers) & diagonal;
        if (pinners & DiagonalWithoutSquare[k]) free &= ~(blockers & DiagonalWithoutSquare[k]);
        if (pinners & AntiDiagonalWithoutSquare[k]) free &= ~(blockers & AntiDiagonalWithoutSquare[k]);
    }
    // Taking en passant also empties the passed pawn's square.
    if (epSquare != NO_SQUARE) free &= ~(pieceBB[PieceOf[us][PAWN]] & AdjacentFiles[epSquare]);
    return free;
}

bool Position::isValidMove(const Move& move) const {
    const int from = move.from;
    const int to = move.to;
    const int piece = board[from];
    const int us = ColorOf[piece];
    if (us == ColorOf[board[to]]) return false;
    if (us != sideToMove) return false;
    if (from == NO_SQUARE || to == NO_SQUARE) return false;
    if (piece == NO_PIECE) return false;

    const int type = PieceTypeOf[piece];
    if (move.promotion != NO_PIECE && type != PAWN) return false;
    if (type == PAWN) {
        const bool onSeventh = (RelativeRank7Mask[us] & SquareBB[from]) != 0;
        if ((move.promotion != NO_PIECE) != onSeventh) return false;
    }

    if (piece == WHITE_KING && from == E1 && (to == G1 || to == C1))
        return canCastle(us, to == C1 ? CASTLE_QUEEN_SIDE : CASTLE_KING_SIDE);
    if (piece == BLACK_KING && from == E8 && (to == G8 || to == C8))
        return canCastle(us, to == C8 ? CASTLE_QUEEN_SIDE : CASTLE_KING_SIDE);

    const Bitboard occ = occupied();
    const Bitboard toBB = SquareBB[to];
    switch (type) {
        case KNIGHT:
            if (!(KnightAttacks[from] & toBB)) return false;
            break;
        case BISHOP:
            if (!(bishopAttacks(from, occ) & toBB)) return false;
            break;
        case ROOK:
            if (!(rookAttacks(from, occ) & toBB)) return false;
            break;
        case QUEEN:
            if (!(queenAttacks(from, occ) & toBB)) return false;
            break;
        case KING:
            if (!(KingAttacks[from] & toBB)) return false;
            break;
        default: {  // pawn
            const Bitboard attacks = us == WHITE ? WhitePawnAttacks[from] : BlackPawnAttacks[from];
            const int epTarget =
                epSquare == NO_SQUARE ? NO_SQUARE : (us == WHITE ? epSquare + 8 : epSquare - 8);
            const bool capture = (attacks & toBB) && ((occ & toBB) || to == epTarget);
            if (!capture && !(getPawnPushTargets(from) & toBB)) return false;
            break;
        }
    }
    return leavesKingSafe(*this, move, us);
}
