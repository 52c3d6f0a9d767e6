// Making and unmaking moves and null moves. These run at every node of every search, so they
// touch only the squares the move concerns and update every derived quantity incrementally.
#include "board/position.h"

namespace {

constexpr int ALL_RIGHTS = CASTLE_KING_SIDE | CASTLE_QUEEN_SIDE;

// Rights of each colour that survive a move from or to a square: anything that leaves or lands
// on a king's or rook's home square ends the rights that need it there. For moves made from
// legal play this is exactly "a king move ends both rights, a rook leaving or taken on its
// corner ends that wing's right", and it also keeps the rights sound for any move from text.
constexpr int rightsKept(int color, int square) {
    const int home = color == WHITE ? E1 : E8;
    return square == home ? 0
           : square == home + 3 ? ALL_RIGHTS & ~CASTLE_KING_SIDE
           : square == home - 4 ? ALL_RIGHTS & ~CASTLE_QUEEN_SIDE
                                : ALL_RIGHTS;
}

#define SQ8(c, r) rightsKept(c, r + 0), rightsKept(c, r + 1), rightsKept(c, r + 2), rightsKept(c, r + 3), \
                  rightsKept(c, r + 4), rightsKept(c, r + 5), rightsKept(c, r + 6), rightsKept(c, r + 7)
#define SQ64(c) SQ8(c, 0), SQ8(c, 8), SQ8(c, 16), SQ8(c, 24), SQ8(c, 32), SQ8(c, 40), SQ8(c, 48), SQ8(c, 56)
constexpr int RightsKept[2][64] = {{SQ64(WHITE)}, {SQ64(BLACK)}};
#undef SQ64
#undef SQ8

inline int clampPhase(int phase) { return phase < 0 ? 0 : phase > 32 ? 32 : phase; }

// A pawn's step from its second to its fourth rank (seventh to fifth for Black).
inline bool isDoubleStep(int us, int from, int to) {
    return us == WHITE ? RankOf[from] == 1 && RankOf[to] == 3 : RankOf[from] == 6 && RankOf[to] == 4;
}

// Everything a move from text can ask for: castling, en passant, promotion, a piece of either
// colour (or none) on the from-square, a capture of any piece. The two fast paths below hand
// every other move back unchanged in effect, so only rare moves come here.
__attribute__((noinline)) void doMoveInFull(Position& pos, const Move& move, UndoRecord& record) {
    const int us = pos.sideToMove;
    const int them = us ^ 1;
    const int from = move.from;
    const int to = move.to;
    const int promotion = move.promotion;
    const int moved = pos.board[from];
    const int captured = pos.board[to];
    const int oldEp = pos.epSquare;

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
        rights[WHITE] &= RightsKept[WHITE][from] & RightsKept[WHITE][to];
        rights[BLACK] &= RightsKept[BLACK][from] & RightsKept[BLACK][to];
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
}

// Takes the piece on `to` off the board for a capture that needs nothing else: the victim is
// of the other colour than the mover and stands on the mover's target.
inline void takeVictim(Position& pos, int captured, int to, Bitboard toBB, Key& k, UndoRecord& record) {
    const int color = ColorOf[captured];
    const int type = PieceTypeOf[captured];
    const Key victimKey = PieceSquareKeys[captured][to];
    pos.pieceBB[captured] ^= toBB;
    pos.colorBB[color] ^= toBB;
    --pos.pieceCount[captured];
    --pos.colorCount[color];
    pos.material[color] -= PieceValue[captured];
    pos.psqScore[color] -= PsqPacked[captured][to];
    if (type == KING) pos.kingSquare[color] = lowestSquare(pos.pieceBB[captured]);
    k ^= victimKey;
    if (type == PAWN) pos.pawnKey ^= victimKey;
    record.wasCapture = true;
    record.capturedPiece = captured;
    record.captureSquare = to;
    pos.phase = clampPhase(pos.phase + PhaseWeight[type]);
}

// The squares whose leaving or taking can end a castling right.
constexpr Bitboard CastlingSquares = (1ULL << A1) | (1ULL << E1) | (1ULL << H1) | (1ULL << A8) | (1ULL << E8) |
                                     (1ULL << H8);

}  // namespace

void Position::doMove(const Move& move, UndoRecord& record) {
    // Everything is read before the record is written: the compiler cannot know that the
    // record lies outside the position, so every store to it would force the reads again.
    const int from = move.from;
    const int to = move.to;
    const int promotion = move.promotion;
    const int us = sideToMove;
    const int moved = board[from];
    const int captured = board[to];
    const int oldEp = epSquare;
    const Key oldKey = key;
    const int whiteRights = castleRights[WHITE];
    const int blackRights = castleRights[BLACK];
    const int oldFifty = fiftyMoveCounter;

    record.whiteCastledKingSide = false;
    record.whiteCastledQueenSide = false;
    record.blackCastledKingSide = false;
    record.blackCastledQueenSide = false;
    record.key = oldKey;
    record.pawnKey = pawnKey;
    record.castleRights[WHITE] = whiteRights;
    record.castleRights[BLACK] = blackRights;
    record.epSquare = oldEp;
    record.movedPiece = moved;
    record.from = from;
    record.to = to;
    record.fiftyMoveCounter = oldFifty;
    record.phase = phase;
    record.inCheck = inCheck;

    const int type = PieceTypeOf[moved];
    const int color = ColorOf[moved];
    // Nearly every move is a knight, bishop, rook or queen move, or a pawn move that neither
    // promotes nor takes en passant, onto an empty square or an opposing piece.
    const bool piece = type >= KNIGHT && type <= QUEEN;
    const bool pawn = moved == (us == WHITE ? WHITE_PAWN : BLACK_PAWN) &&
                      !(captured == NO_PIECE && oldEp != NO_SQUARE && FileOf[from] != FileOf[to]);
    if (promotion != NO_PIECE || !(piece || pawn) || ColorOf[captured] == color) {
        doMoveInFull(*this, move, record);
    } else {
        Key k = oldKey ^ SideKeys[WHITE] ^ SideKeys[BLACK];
        if (oldEp != NO_SQUARE) k ^= EnPassantKeys[FileOf[oldEp]];
        int ep = NO_SQUARE;

        const Bitboard fromBB = SquareBB[from];
        const Bitboard toBB = SquareBB[to];
        const Bitboard fromTo = fromBB | toBB;
        const Key moveKey = PieceSquareKeys[moved][from] ^ PieceSquareKeys[moved][to];
        pieceBB[moved] ^= fromTo;
        colorBB[color] ^= fromTo;
        board[from] = NO_PIECE;
        board[to] = moved;
        psqScore[color] += PsqPacked[moved][to] - PsqPacked[moved][from];
        k ^= moveKey;
        record.wasPromotion = false;

        int fifty = oldFifty + 1;
        if (captured != NO_PIECE) {
            takeVictim(*this, captured, to, toBB, k, record);
            fifty = 0;
        } else {
            record.wasCapture = false;
            record.capturedPiece = NO_PIECE;
            record.captureSquare = NO_SQUARE;
        }

        if (pawn) {
            pawnKey ^= moveKey;
            fifty = 0;
            if (isDoubleStep(us, from, to)) {
                ep = to;
                k ^= EnPassantKeys[FileOf[to]];
            }
        }

        if ((whiteRights | blackRights) && (fromTo & CastlingSquares)) {
            const int keptWhite = whiteRights & RightsKept[WHITE][from] & RightsKept[WHITE][to];
            const int keptBlack = blackRights & RightsKept[BLACK][from] & RightsKept[BLACK][to];
            k ^= CastleKeys[CastleIndex[whiteRights][blackRights]] ^ CastleKeys[CastleIndex[keptWhite][keptBlack]];
            castleRights[WHITE] = keptWhite;
            castleRights[BLACK] = keptBlack;
        }
        epSquare = ep;
        fiftyMoveCounter = fifty;
        key = k;
    }

    sideToMove = us ^ 1;
    const int newPly = ply + 1;
    ply = newPly;
    keyHistory[newPly & KEY_HISTORY_MASK] = key;
}

void Position::undoMove(const UndoRecord& record) {
    const int from = record.from;
    const int to = record.to;
    const int moved = record.movedPiece;
    const int type = PieceTypeOf[moved];
    if (record.wasPromotion || type == KING || type == NO_PIECE_TYPE) {
        removePiece(board[to], to);
        putPiece(moved, from);
    } else {
        // The moved piece stands on `to`; taking it off there and putting it back on `from`
        // leaves the counts and material as they are.
        const int color = ColorOf[moved];
        const Bitboard fromBB = SquareBB[from];
        const Bitboard toBB = SquareBB[to];
        pieceBB[moved] = (pieceBB[moved] ^ toBB) | fromBB;
        colorBB[color] = (colorBB[color] ^ toBB) | fromBB;
        board[to] = NO_PIECE;
        board[from] = moved;
        psqScore[color] += PsqPacked[moved][from] - PsqPacked[moved][to];
    }
    fiftyMoveCounter = record.fiftyMoveCounter;
    inCheck = record.inCheck;
    phase = record.phase;
    if (record.wasCapture) putPiece(record.capturedPiece, record.captureSquare);

    // Only a king move can have castled.
    if (type == KING) {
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
    }

    castleRights[WHITE] = record.castleRights[WHITE];
    castleRights[BLACK] = record.castleRights[BLACK];
    pawnKey = record.pawnKey;
    key = record.key;
    epSquare = record.epSquare;
    sideToMove ^= 1;
    --ply;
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
