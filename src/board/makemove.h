// Making and unmaking moves: the tables and steps that only they use, and doMove and undoMove,
// which make and unmake the common moves inline in their callers. makemove.cpp makes the other
// kinds from the same steps. Every derived quantity is updated incrementally.
#pragma once

#include "board/position.h"

// The rights of each colour that survive a move from or to a square: leaving or landing on a
// king's or rook's home square ends the rights that need a piece there. For moves of legal play
// that is "a king move ends both, a rook leaving or taken on its corner ends that wing's".
struct CastlingRightsTable {
    int kept[2][64];
    Bitboard squares;  // where any right can end
};
constexpr CastlingRightsTable makeCastlingRightsTable() {
    CastlingRightsTable t{};
    constexpr int both = CASTLE_KING_SIDE | CASTLE_QUEEN_SIDE;
    for (int color = WHITE; color <= BLACK; ++color) {
        const Castling* wings = Castlings[color];
        for (int s = 0; s < 64; ++s) {
            t.kept[color][s] = s == wings[CASTLE_KING_SIDE].kingFrom    ? 0
                               : s == wings[CASTLE_KING_SIDE].rookFrom  ? both & ~CASTLE_KING_SIDE
                               : s == wings[CASTLE_QUEEN_SIDE].rookFrom ? both & ~CASTLE_QUEEN_SIDE
                                                                        : both;
            if (t.kept[color][s] != both) t.squares |= 1ULL << s;
        }
    }
    return t;
}
constexpr CastlingRightsTable CastlingRights = makeCastlingRightsTable();

// What moves onto a square that holds another piece (or none): a knight, bishop, rook or queen,
// a king, or a pawn of its colour, onto an empty square or an opposing piece. No piece and a
// capture of an own piece (only text asks for them) are none of these.
enum : uint8_t { MOVER_NONE = 0, MOVER_PIECE = 1, MOVER_KING = 2, MOVER_WHITE_PAWN = 3, MOVER_BLACK_PAWN = 4 };
struct MoverTable {
    uint8_t kind[13][13];
};
constexpr MoverTable makeMoverTable() {
    MoverTable t{};
    for (int moved = 0; moved < NO_PIECE; ++moved) {
        for (int captured = 0; captured <= NO_PIECE; ++captured) {
            const bool ownVictim = captured != NO_PIECE && captured / 6 == moved / 6;
            const int type = moved % 6;
            t.kind[moved][captured] = ownVictim      ? MOVER_NONE
                                      : type == KING ? MOVER_KING
                                      : type == PAWN ? (moved < 6 ? MOVER_WHITE_PAWN : MOVER_BLACK_PAWN)
                                                     : MOVER_PIECE;
        }
    }
    return t;
}
constexpr MoverTable Movers = makeMoverTable();

// The undo record's flag of each castling, by colour and wing.
constexpr bool UndoRecord::*CastledFlags[2][3] = {
    {nullptr, &UndoRecord::whiteCastledKingSide, &UndoRecord::whiteCastledQueenSide},
    {nullptr, &UndoRecord::blackCastledKingSide, &UndoRecord::blackCastledQueenSide},
};

// How a move is made. All kinds but the last shift the moved piece to its target.
enum MoveKind : int {
    MOVE_PLAIN,       // a piece or pawn move, perhaps a capture, that ends no castling right
    MOVE_SHIFT,       // the same onto or off a square where a right held ends, or a king step
    MOVE_CASTLING,    // a king's two-square step, which takes its rook along when it can castle
    MOVE_EN_PASSANT,  // a pawn's step aside onto an empty square, taking the passed pawn
    MOVE_IN_FULL,     // promotions, and what only text asks for (see makeInFull)
};

// A pawn's step aside onto an empty square while an en-passant square is set takes en passant.
// Squares here are on the board: the file is their low three bits.
inline bool stepsAside(int captured, int ep, int from, int to) {
    return captured == NO_PIECE && ep != NO_SQUARE && ((from ^ to) & 7) != 0;
}

// Reads only what the kind depends on: the other fields are read once it is known.
inline MoveKind moveKind(const Position& pos, const Move& move) {
    const int from = move.from;
    const int to = move.to;
    const int captured = pos.board[to];
    const int mover = Movers.kind[pos.board[from]][captured];
    const bool pawn = mover == MOVER_WHITE_PAWN + pos.sideToMove;
    if (move.promotion != NO_PIECE) return MOVE_IN_FULL;
    if (mover == MOVER_PIECE || (pawn && !stepsAside(captured, pos.epSquare, from, to)))
        return (pos.castleRights[WHITE] | pos.castleRights[BLACK]) &&
                       ((SquareBB[from] | SquareBB[to]) & CastlingRights.squares)
                   ? MOVE_SHIFT
                   : MOVE_PLAIN;
    if (mover == MOVER_KING) return to - from == 2 || from - to == 2 ? MOVE_CASTLING : MOVE_SHIFT;
    return pawn ? MOVE_EN_PASSANT : MOVE_IN_FULL;
}

// The kinds but the plain one (makemove.cpp).
void makeMoveOfKind(Position& pos, const Move& move, UndoRecord& record, MoveKind kind);
void unmakeMoveInFull(Position& pos, const UndoRecord& record);

inline int clampPhase(int phase) { return phase < 0 ? 0 : phase > 32 ? 32 : phase; }

// One move in the making, and the steps each kind is made of. It reads what it needs of the
// position before it writes the undo record: the compiler cannot know that the record lies
// outside the position, so every store to it would force those reads again. The pawn key and
// the phase, which most moves leave alone, are changed in place: holding them as well would cost
// the searches a register spill on every move.
struct MoveMaker {
    Position& pos;
    UndoRecord& record;
    const int from, to, promotion, moved, captured, us, oldEp, oldFifty, oldPhase;
    const int rights[2];
    const bool inCheck;
    const Key oldPawnKey;
    Key key;
    int fifty;
    int ep = NO_SQUARE;

    MoveMaker(Position& p, UndoRecord& r, const Move& move)
        : pos(p), record(r), from(move.from), to(move.to), promotion(move.promotion), moved(p.board[from]),
          captured(p.board[to]), us(p.sideToMove), oldEp(p.epSquare), oldFifty(p.fiftyMoveCounter),
          oldPhase(p.phase), rights{p.castleRights[WHITE], p.castleRights[BLACK]}, inCheck(p.inCheck),
          oldPawnKey(p.pawnKey), key(p.key), fifty(oldFifty + 1) {}

    // The side to move's pawn onto an empty square or an opposing piece.
    bool moverIsPawn() const { return Movers.kind[moved][captured] == MOVER_WHITE_PAWN + us; }

    // What unmaking a move or a pass needs; the castling flags start false.
    void saveState() {
        record.whiteCastledKingSide = false;
        record.whiteCastledQueenSide = false;
        record.blackCastledKingSide = false;
        record.blackCastledQueenSide = false;
        record.key = key;
        record.pawnKey = oldPawnKey;
        record.castleRights[WHITE] = rights[WHITE];
        record.castleRights[BLACK] = rights[BLACK];
        record.epSquare = oldEp;
        record.fiftyMoveCounter = oldFifty;
        record.phase = oldPhase;
    }
    // The prologue of every move: the state and the move. The promotion flag starts false.
    void save() {
        saveState();
        record.wasPromotion = false;
        record.movedPiece = moved;
        record.from = from;
        record.to = to;
        record.inCheck = inCheck;
    }

    void toggleKeys(int piece, int square) {
        const Key k = PieceSquareKeys[piece][square];
        key ^= k;
        if (PieceTypeOf[piece] == PAWN) pos.pawnKey ^= k;
    }
    void lift(int piece, int square) {
        pos.removePiece(piece, square);
        toggleKeys(piece, square);
    }
    void place(int piece, int square) {
        pos.putPiece(piece, square);
        toggleKeys(piece, square);
    }
    // Takes a piece off the board (an opposing one unless text says otherwise) and records it.
    void take(int piece, int square) {
        lift(piece, square);
        pos.phase = clampPhase(pos.phase + PhaseWeight[PieceTypeOf[piece]]);
        record.wasCapture = true;
        record.capturedPiece = piece;
        record.captureSquare = square;
        fifty = 0;
    }
    void takeNothing() {
        record.wasCapture = false;
        record.capturedPiece = NO_PIECE;
        record.captureSquare = NO_SQUARE;
    }
    // The moved piece onto its target, which is empty by now.
    void shift(bool pawn) {
        pos.movePiece(moved, from, to);
        const Key k = PieceSquareKeys[moved][from] ^ PieceSquareKeys[moved][to];
        key ^= k;
        if (pawn) {
            pos.pawnKey ^= k;
            pawnStepped();
        }
    }
    // The side to move's pawn moved: the clock restarts, and a step from the second to the fourth
    // rank (seventh to fifth for Black) leaves its square to take en passant unless it promotes
    // (only text says so). The rank of a square on the board is its high three bits.
    void pawnStepped() {
        fifty = 0;
        if (promotion == NO_PIECE &&
            (us == WHITE ? (from >> 3) == 1 && (to >> 3) == 3 : (from >> 3) == 6 && (to >> 3) == 4)) {
            ep = to;
            key ^= EnPassantKeys[to & 7];
        }
    }
    // A king's two-square step from its home square castles while its side holds a right and has
    // not castled, its rook stands on the corner and the rook's landing square is free; otherwise
    // it is a plain king step.
    void castle() {
        if (moved != PieceOf[us][KING] || !rights[us] || pos.castled[us]) return;
        const int wing = to < from ? CASTLE_QUEEN_SIDE : CASTLE_KING_SIDE;
        const Castling& c = Castlings[us][wing];
        const int rook = PieceOf[us][ROOK];
        if (from != c.kingFrom || to != c.kingTo || pos.board[c.rookFrom] != rook || pos.board[c.rookTo] != NO_PIECE)
            return;
        pos.movePiece(rook, c.rookFrom, c.rookTo);
        key ^= PieceSquareKeys[rook][c.rookFrom] ^ PieceSquareKeys[rook][c.rookTo];
        record.*CastledFlags[us][wing] = true;
        pos.castled[us] = true;
        fifty = 0;
    }
    void endRights() {
        if (!(rights[WHITE] | rights[BLACK])) return;
        const int white = rights[WHITE] & CastlingRights.kept[WHITE][from] & CastlingRights.kept[WHITE][to];
        const int black = rights[BLACK] & CastlingRights.kept[BLACK][from] & CastlingRights.kept[BLACK][to];
        key ^= CastleKeys[CastleIndex[rights[WHITE]][rights[BLACK]]] ^ CastleKeys[CastleIndex[white][black]];
        pos.castleRights[WHITE] = white;
        pos.castleRights[BLACK] = black;
    }
    // The epilogue of every move and pass: en-passant square, clock, key, side, ply and history.
    void finish() {
        if (oldEp != NO_SQUARE) key ^= EnPassantKeys[oldEp & 7];
        key ^= SideKeys[WHITE] ^ SideKeys[BLACK];
        pos.epSquare = ep;
        pos.fiftyMoveCounter = fifty;
        pos.key = key;
        pos.sideToMove = us ^ 1;
        const int ply = pos.ply + 1;
        pos.ply = ply;
        pos.keyHistory[ply & KEY_HISTORY_MASK] = key;
    }
};

// Every kind but the last: the victim (on the target, or the passed pawn) goes, the piece shifts.
template <MoveKind Kind>
inline void makeShiftedMove(MoveMaker& m, int victim, int victimSquare) {
    m.save();
    if (victim != NO_PIECE)
        m.take(victim, victimSquare);
    else
        m.takeNothing();
    m.shift(m.moverIsPawn());
    if (Kind != MOVE_PLAIN) {
        m.pos.keepKingSquare(m.moved);
        if (Kind == MOVE_CASTLING) m.castle();
        m.endRights();
    }
    m.finish();
}

// Forced inline: the compiler's size estimate would leave it out of line in the larger searches,
// which then pay a call and its register saves for every move.
__attribute__((always_inline)) inline void Position::doMove(const Move& move, UndoRecord& record) {
    const MoveKind kind = moveKind(*this, move);
    if (kind != MOVE_PLAIN) {
        makeMoveOfKind(*this, move, record, kind);
        return;
    }
    MoveMaker m(*this, record, move);
    makeShiftedMove<MOVE_PLAIN>(m, m.captured, m.to);
}

// What unmaking a pass puts back: all the record holds but the pieces.
inline void restoreState(Position& pos, const UndoRecord& record) {
    pos.fiftyMoveCounter = record.fiftyMoveCounter;
    pos.phase = record.phase;
    pos.castleRights[WHITE] = record.castleRights[WHITE];
    pos.castleRights[BLACK] = record.castleRights[BLACK];
    pos.pawnKey = record.pawnKey;
    pos.key = record.key;
    pos.epSquare = record.epSquare;
    pos.sideToMove ^= 1;
    --pos.ply;
}

// What unmaking a move puts back once its own pieces stand where they stood.
inline void restoreAfterMove(Position& pos, const UndoRecord& record) {
    pos.inCheck = record.inCheck;
    if (record.wasCapture) pos.putPiece(record.capturedPiece, record.captureSquare);
    restoreState(pos, record);
}

// Promotions and king moves are unmade out of line; any other move shifts its piece back.
inline void Position::undoMove(const UndoRecord& record) {
    const int moved = record.movedPiece;
    const int type = PieceTypeOf[moved];
    if (record.wasPromotion || type == KING || type == NO_PIECE_TYPE) {
        unmakeMoveInFull(*this, record);
        return;
    }
    movePiece(moved, record.to, record.from);
    restoreAfterMove(*this, record);
}
