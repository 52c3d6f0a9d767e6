// Read-only attack, castling and legality tests run at every node.
#include "board/magic.h"
#include "board/position.h"
#include "board/tables.h"

namespace {

// The opposing bishops and queens (Slider BISHOP) or rooks and queens (ROOK) on a line of s along
// which they move. It is the pre-test before every slider lookup, and empty at NO_SQUARE, so no
// lookup is made from a missing king.
template <int Slider>
inline Bitboard slidersOnLines(const Position& pos, int them, int s) {
    const Bitboard lines = Slider == BISHOP ? DiagonalWithoutSquare[s] | AntiDiagonalWithoutSquare[s]
                                            : RankWithoutSquare[s] | FileWithoutSquare[s];
    return lines & pos.pieces(them, Slider, QUEEN);
}

template <int Slider>
inline Bitboard slide(int s, Bitboard occ) {
    return Slider == BISHOP ? bishopAttacks(s, occ) : rookAttacks(s, occ);
}

// Whether a piece of the side opposite to `us` attacks s under the occupancy occ, counting only
// pieces on `counted` (a move's captured piece no longer attacks). The attacked side gives the
// direction of the pawn attacks. Sliders come first, and a lookup only with a slider on a line.
inline bool attacked(const Position& pos, int us, int s, Bitboard counted, Bitboard occ) {
    const int them = us ^ 1;
    const Bitboard diagonal = slidersOnLines<BISHOP>(pos, them, s) & counted;
    if (diagonal && (slide<BISHOP>(s, occ) & diagonal)) return true;
    const Bitboard straight = slidersOnLines<ROOK>(pos, them, s) & counted;
    if (straight && (slide<ROOK>(s, occ) & straight)) return true;
    if (KnightAttacks[s] & pos.pieces(them, KNIGHT) & counted) return true;
    const Bitboard pawns = us == WHITE ? WhitePawnAttacks[s] & pos.pieceBB[BLACK_PAWN]
                                       : BlackPawnAttacks[s] & pos.pieceBB[WHITE_PAWN];
    if (pawns & counted) return true;
    return (KingAttacks[s] & pos.pieces(them, KING) & counted) != 0;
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
    } else if (pos.isEnPassant(move) && FileOf[to] == FileOf[pos.epSquare]) {
        theirs &= ~SquareBB[pos.epSquare];
    }
    const Bitboard occAfter = theirs | SquareBB[to] | (pos.colorBB[us] & ~SquareBB[from]);
    return !attacked(pos, us, k, theirs, occAfter);
}

// Our pieces that stand first on a line of Slider from our king on k with an opposing slider
// right behind them: once those first pieces are gone, the sliders that attack the king pin
// every first piece on their line.
template <int Slider>
inline Bitboard pinnedAlong(const Position& pos, int us, int k, Bitboard occ) {
    const Bitboard sliders = slidersOnLines<Slider>(pos, us ^ 1, k);
    if (!sliders) return 0;
    const Bitboard blockers = slide<Slider>(k, occ) & pos.colorBB[us];
    const Bitboard pinners = slide<Slider>(k, occ ^ blockers) & sliders;
    const Bitboard first = Slider == BISHOP ? DiagonalWithoutSquare[k] : RankWithoutSquare[k];
    const Bitboard second = Slider == BISHOP ? AntiDiagonalWithoutSquare[k] : FileWithoutSquare[k];
    return ((pinners & first) ? blockers & first : 0) | ((pinners & second) ? blockers & second : 0);
}

}  // namespace

// Every square counts: none of the attacker's pieces has been taken.
bool Position::isAttacked(int side, int square) const {
    return attacked(*this, side, square, ~Bitboard(0), occupied());
}

bool Position::canCastle(int side, int wing) const {
    if (castled[side]) return false;
    const int rights = castleRights[side];
    if (rights != 3 && rights != wing) return false;
    if (inCheck) return false;
    const Bitboard occ = occupied();
    const Castling& castling = Castlings[side][wing];
    if (occ & castling.between) return false;
    // The king may neither cross nor land on an attacked square; b1/b8 only has to be empty.
    for (Bitboard crossed = castling.kingPath; crossed; crossed &= crossed - 1)
        if (attacked(*this, side, lowestSquare(crossed), ~Bitboard(0), occ)) return false;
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
    const int k = kingSquare[us];
    const Bitboard occ = occupied();
    if (k == NO_SQUARE || attacked(*this, us, k, ~Bitboard(0), occ)) return 0;
    // With the king not attacked, a move other than en passant can only expose it by vacating
    // the one square between it and a slider.
    Bitboard free = colorBB[us] & ~pieces(us, KING);
    free &= ~(pinnedAlong<ROOK>(*this, us, k, occ) | pinnedAlong<BISHOP>(*this, us, k, occ));
    // Taking en passant also empties the passed pawn's square.
    if (epSquare != NO_SQUARE) free &= ~(pieces(us, PAWN) & AdjacentFiles[epSquare]);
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

    if (type == KING && from == Castlings[us][CASTLE_KING_SIDE].kingFrom) {
        if (to == Castlings[us][CASTLE_KING_SIDE].kingTo) return canCastle(us, CASTLE_KING_SIDE);
        if (to == Castlings[us][CASTLE_QUEEN_SIDE].kingTo) return canCastle(us, CASTLE_QUEEN_SIDE);
    }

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
