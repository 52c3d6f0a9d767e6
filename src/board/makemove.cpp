// Making and unmaking moves and null moves. The common moves take the inline paths of
// position.h; everything else comes here. Every derived quantity is updated incrementally.
#include "board/position.h"

namespace {

inline int clampPhase(int phase) { return phase < 0 ? 0 : phase > 32 ? 32 : phase; }

// A pawn's step from its second to its fourth rank (seventh to fifth for Black).
inline bool isDoubleStep(int us, int from, int to) {
    return us == WHITE ? RankOf[from] == 1 && RankOf[to] == 3 : RankOf[from] == 6 && RankOf[to] == 4;
}

}  // namespace

// What the inline path leaves: king steps and moves that may end castling rights, which still only
// shift a piece, and the full steps for castling, en passant, promotion and what only text can
// ask for (a piece of either colour or none on the from-square, a capture of an own piece).
void Position::doMoveInFull(const Move& move, UndoRecord& record) {
    Position& pos = *this;
    const int us = pos.sideToMove;
    const int them = us ^ 1;
    const int from = move.from;
    const int to = move.to;
    const int promotion = move.promotion;
    const int moved = pos.board[from];
    const int captured = pos.board[to];
    const int oldEp = pos.epSquare;

    // A king step, or a piece or pawn move that may end castling rights, still only shifts its
    // piece. A king's two-square step may castle and takes the full steps below.
    const int kind = PlainMoves.kind[moved][captured];
    const bool pawn = kind == PLAIN_WHITE_PAWN + us;
    if (promotion == NO_PIECE &&
        (kind == PLAIN_PIECE || (kind == PLAIN_KING && to - from != 2 && from - to != 2) ||
         (pawn && !(captured == NO_PIECE && oldEp != NO_SQUARE && FileOf[from] != FileOf[to])))) {
        const Bitboard toBB = SquareBB[to];
        shiftPiece<true>(pos, record, from, to, moved, captured, us, oldEp, pawn, toBB, SquareBB[from] | toBB);
        return;
    }

    saveForUndo(pos, record, from, to, moved, oldEp);

    const bool movedPawn = PieceTypeOf[moved] == PAWN;
    Key k = pos.key ^ PieceSquareKeys[moved][from];
    pos.removePiece(moved, from);
    if (movedPawn) pos.pawnKey ^= PieceSquareKeys[moved][from];

    if (captured != NO_PIECE) {
        pos.removePiece(captured, to);
        k ^= PieceSquareKeys[captured][to];
        if (PieceTypeOf[captured] == PAWN) pos.pawnKey ^= PieceSquareKeys[captured][to];
        record.wasCapture = true;
        record.capturedPiece = captured;
        record.captureSquare = to;
    } else {
        record.wasCapture = false;
        record.capturedPiece = NO_PIECE;
        record.captureSquare = NO_SQUARE;
    }

    if (promotion != NO_PIECE) {
        pos.putPiece(promotion, to);
        k ^= PieceSquareKeys[promotion][to];
        record.wasPromotion = true;
    } else {
        pos.putPiece(moved, to);
        k ^= PieceSquareKeys[moved][to];
        if (movedPawn) pos.pawnKey ^= PieceSquareKeys[moved][to];
        record.wasPromotion = false;
    }

    bool castling = false;
    int* rights = pos.castleRights;
    if (rights[WHITE] | rights[BLACK]) {
        k ^= CastleKeys[CastleIndex[rights[WHITE]][rights[BLACK]]];
        if (moved == PieceOf[us][KING] && rights[us] && !pos.castled[us]) {
            // The king's two-square step takes its rook along only when that rook stands on its
            // corner and its landing square is free; otherwise it is a plain king move.
            const int home = us == WHITE ? E1 : E8;
            const int rook = PieceOf[us][ROOK];
            int rookFrom = NO_SQUARE, rookTo = NO_SQUARE;
            if (from == home && to == home + 2) {
                rookFrom = home + 3;
                rookTo = home + 1;
            } else if (from == home && to == home - 2) {
                rookFrom = home - 4;
                rookTo = home - 1;
            }
            if (rookFrom != NO_SQUARE && pos.board[rookFrom] == rook && pos.board[rookTo] == NO_PIECE) {
                pos.removePiece(rook, rookFrom);
                pos.putPiece(rook, rookTo);
                k ^= PieceSquareKeys[rook][rookFrom] ^ PieceSquareKeys[rook][rookTo];
                const bool kingSide = to == home + 2;
                if (us == WHITE)
                    (kingSide ? record.whiteCastledKingSide : record.whiteCastledQueenSide) = true;
                else
                    (kingSide ? record.blackCastledKingSide : record.blackCastledQueenSide) = true;
                pos.castled[us] = true;
                castling = true;
            }
        }
        rights[WHITE] &= CastlingRights.kept[WHITE][from] & CastlingRights.kept[WHITE][to];
        rights[BLACK] &= CastlingRights.kept[BLACK][from] & CastlingRights.kept[BLACK][to];
        k ^= CastleKeys[CastleIndex[rights[WHITE]][rights[BLACK]]];
    }

    if (oldEp != NO_SQUARE) k ^= EnPassantKeys[FileOf[oldEp]];

    if (moved == PieceOf[us][PAWN]) {
        if (oldEp != NO_SQUARE && captured == NO_PIECE && FileOf[from] != FileOf[to]) {
            // The en-passant square always holds the pawn that just stepped twice.
            const int pawn = PieceOf[them][PAWN];
            pos.removePiece(pawn, oldEp);
            k ^= PieceSquareKeys[pawn][oldEp];
            pos.pawnKey ^= PieceSquareKeys[pawn][oldEp];
            record.wasCapture = true;
            record.capturedPiece = pawn;
            record.captureSquare = oldEp;
        }
        // A double step that promotes (only text can say so) leaves no pawn to take.
        if (isDoubleStep(us, from, to) && promotion == NO_PIECE) {
            pos.epSquare = to;
            k ^= EnPassantKeys[FileOf[to]];
        } else {
            pos.epSquare = NO_SQUARE;
        }
        pos.fiftyMoveCounter = 0;
    } else {
        pos.epSquare = NO_SQUARE;
        pos.fiftyMoveCounter = record.wasCapture || castling ? 0 : pos.fiftyMoveCounter + 1;
    }

    if (record.capturedPiece != NO_PIECE)
        pos.phase = clampPhase(pos.phase + PhaseWeight[PieceTypeOf[record.capturedPiece]]);
    if (promotion != NO_PIECE) pos.phase = clampPhase(pos.phase - PhaseWeight[PieceTypeOf[promotion]]);

    k ^= SideKeys[us] ^ SideKeys[them];
    pos.key = k;
    pos.sideToMove = them;
    ++pos.ply;
    pos.keyHistory[pos.ply & KEY_HISTORY_MASK] = k;
}

void Position::undoMoveInFull(const UndoRecord& record) {
    removePiece(board[record.to], record.to);
    putPiece(record.movedPiece, record.from);
    if (record.whiteCastledKingSide) {
        removePiece(WHITE_ROOK, F1);
        putPiece(WHITE_ROOK, H1);
        castled[WHITE] = false;
    } else if (record.whiteCastledQueenSide) {
        removePiece(WHITE_ROOK, D1);
        putPiece(WHITE_ROOK, A1);
        castled[WHITE] = false;
    } else if (record.blackCastledKingSide) {
        removePiece(BLACK_ROOK, F8);
        putPiece(BLACK_ROOK, H8);
        castled[BLACK] = false;
    } else if (record.blackCastledQueenSide) {
        removePiece(BLACK_ROOK, D8);
        putPiece(BLACK_ROOK, A8);
        castled[BLACK] = false;
    }
    restoreFromRecord(record);
}

void Position::doNullMove(UndoRecord& record) {
    record.whiteCastledKingSide = false;
    record.whiteCastledQueenSide = false;
    record.blackCastledKingSide = false;
    record.blackCastledQueenSide = false;
    record.key = key;
    record.pawnKey = pawnKey;
    record.epSquare = epSquare;
    record.castleRights[WHITE] = castleRights[WHITE];
    record.castleRights[BLACK] = castleRights[BLACK];
    record.phase = phase;
    record.fiftyMoveCounter = fiftyMoveCounter;

    ++fiftyMoveCounter;
    if (epSquare != NO_SQUARE) {
        key ^= EnPassantKeys[FileOf[epSquare]];
        epSquare = NO_SQUARE;
    }
    key ^= SideKeys[sideToMove] ^ SideKeys[sideToMove ^ 1];
    sideToMove ^= 1;
    ++ply;
    keyHistory[ply & KEY_HISTORY_MASK] = key;
}

void Position::undoNullMove(const UndoRecord& record) {
    castleRights[WHITE] = record.castleRights[WHITE];
    castleRights[BLACK] = record.castleRights[BLACK];
    pawnKey = record.pawnKey;
    epSquare = record.epSquare;
    fiftyMoveCounter = record.fiftyMoveCounter;
    phase = record.phase;
    key = record.key;
    sideToMove ^= 1;
    --ply;
}
