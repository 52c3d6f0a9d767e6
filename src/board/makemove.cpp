// The kinds of move that doMove and undoMove leave to be made out of line, and null moves.
#include "board/makemove.h"

namespace {

// Promotions, and what only text asks for: no piece on the from-square, a capture of an own piece,
// a pawn of the side not to move, a promotion of a piece that is no pawn. The piece on the
// from-square is taken off and the promotion piece, or the piece itself, put on the target.
void makeInFull(MoveMaker& m) {
    const bool pawn = m.moved == PieceOf[m.us][PAWN];
    m.save();
    m.lift(m.moved, m.from);
    if (m.captured != NO_PIECE)
        m.take(m.captured, m.to);
    else if (pawn && stepsAside(m.captured, m.oldEp, m.from, m.to))
        m.take(PieceOf[m.us ^ 1][PAWN], m.oldEp);
    else
        m.takeNothing();
    if (m.promotion != NO_PIECE) {
        m.place(m.promotion, m.to);
        m.record.wasPromotion = true;
        m.pos.phase = clampPhase(m.pos.phase - PhaseWeight[PieceTypeOf[m.promotion]]);
    } else {
        m.place(m.moved, m.to);
    }
    m.castle();
    m.endRights();
    if (pawn) m.pawnStepped();
    m.finish();
}

}  // namespace

void makeMoveOfKind(Position& pos, const Move& move, UndoRecord& record, MoveKind kind) {
    MoveMaker m(pos, record, move);
    switch (kind) {
        case MOVE_SHIFT: makeShiftedMove<MOVE_SHIFT>(m, m.captured, m.to); break;
        case MOVE_CASTLING: makeShiftedMove<MOVE_CASTLING>(m, m.captured, m.to); break;
        case MOVE_EN_PASSANT: makeShiftedMove<MOVE_EN_PASSANT>(m, PieceOf[m.us ^ 1][PAWN], m.oldEp); break;
        default: makeInFull(m);  // the inline path makes the plain kind
    }
}

// Promotions, king moves and moves from an empty square (text only).
void unmakeMoveInFull(Position& pos, const UndoRecord& record) {
    const int moved = record.movedPiece;
    if (record.wasPromotion || moved == NO_PIECE) {
        pos.removePiece(pos.board[record.to], record.to);
        pos.putPiece(moved, record.from);
    } else {
        pos.movePiece(moved, record.to, record.from);
        pos.keepKingSquare(moved);
    }
    for (int color = WHITE; color <= BLACK; ++color) {
        for (const int wing : {CASTLE_KING_SIDE, CASTLE_QUEEN_SIDE}) {
            if (!(record.*CastledFlags[color][wing])) continue;
            const Castling& c = Castlings[color][wing];
            pos.movePiece(PieceOf[color][ROOK], c.rookTo, c.rookFrom);
            pos.castled[color] = false;
        }
    }
    restoreAfterMove(pos, record);
}

void Position::doNullMove(UndoRecord& record) {
    MoveMaker m(*this, record, NoMove);
    m.saveState();
    m.finish();
}

void Position::undoNullMove(const UndoRecord& record) { restoreState(*this, record); }
