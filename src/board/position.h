// The board state every subsystem works on: mailbox and bitboards, side, castling state,
// en-passant square, counters, material and packed piece-square sums, phase, incrementally
// kept keys and the key history of the repetition test.
#pragma once

#include <string>

#include "board/keys.h"
#include "board/magic.h"
#include "board/tables.h"
#include "board/types.h"

class MoveList;

// What making a move saves for unmaking it.
struct UndoRecord {
    bool whiteCastledKingSide;
    bool whiteCastledQueenSide;
    bool blackCastledKingSide;
    bool blackCastledQueenSide;
    bool wasCapture;
    bool wasPromotion;
    Key key;
    Key pawnKey;
    int capturedPiece;
    int captureSquare;
    int castleRights[2];
    int epSquare;
    int movedPiece;
    int from;
    int to;
    int fiftyMoveCounter;
    int phase;
    bool inCheck;
};

// The key history is a ring: every write and the repetition read index it with ply & mask.
// A repetition distance of 1024 plies or more needs a fifty-move counter above 99, and the
// draw test answers true before it looks that far back.
constexpr int KEY_HISTORY_SIZE = 1024;
constexpr int KEY_HISTORY_MASK = KEY_HISTORY_SIZE - 1;

class Position {
public:
    Key key = 0;
    Key pawnKey = 0;
    Bitboard pieceBB[13] = {};
    int castleRights[3] = {};
    bool castled[3] = {};
    int epSquare = NO_SQUARE;
    int sideToMove = WHITE;
    int board[65] = {};
    Bitboard colorBB[3] = {};
    int pieceCount[13] = {};
    int colorCount[3] = {};
    int material[3] = {};
    int psqScore[3] = {};
    Key keyHistory[KEY_HISTORY_SIZE] = {};
    int ply = 0;
    int fiftyMoveCounter = 0;
    int phase = 0;
    int kingSquare[3] = {NO_SQUARE, NO_SQUARE, NO_SQUARE};
    bool inCheck = false;

    Position();
    Position(const Position& other);
    Position& operator=(const Position& other);
    virtual ~Position();

    void copyFrom(const Position& other);

    // Set-up (position.cpp).
    void setFromFen(const std::string& fen);
    void setStartPosition();
    void setStartPositionAndMoves(const std::string& moves);
    // The move-list rules of the "position" command, applied to the current position.
    void playMoves(const std::string& moves);

    void putPiece(int piece, int square);
    void removePiece(int piece, int square);
    int computePhase() const;

    Key getKey() const { return key; }
    Key getPawnKey() const { return pawnKey; }
    Key getExclusionKey() const;
    Key computeKey() const;
    Key computePawnKey() const;
    int getPsqValue(int piece, int square, int phase) const;

    Bitboard occupied() const { return colorBB[WHITE] | colorBB[BLACK]; }
    Bitboard pieces(int color, int type) const;

    // Making and unmaking: the common moves inline below, the rest in makemove.cpp.
    void doMove(const Move& move, UndoRecord& record);
    void undoMove(const UndoRecord& record);
    void doMoveInFull(const Move& move, UndoRecord& record);
    void undoMoveInFull(const UndoRecord& record);
    void restoreFromRecord(const UndoRecord& record);
    void doNullMove(UndoRecord& record);
    void undoNullMove(const UndoRecord& record);

    // Attack and legality tests (attacks.cpp).
    bool isAttacked(int side, int square) const;  // attacked by the side opposite to `side`
    bool canCastle(int side, int wing) const;
    bool isLegal(const Move& move) const;
    bool isValidMove(const Move& move) const;
    // The side to move's pieces every generated move of which is legal: none while its king is
    // attacked or missing; never the king, a piece that may be pinned, or a pawn that may take
    // en passant. For those the full test stands.
    Bitboard freeMovers() const;
    // isLegal for a generated move, skipping the test for a piece among `free`.
    bool isLegalGiven(const Move& move, Bitboard free) const {
        return (free & SquareBB[move.from]) != 0 || isLegal(move);
    }

    // Generators by kind (movegen.cpp); each appends to the list in the fixed walking order.
    void generatePawnCaptures(MoveList& list, int side, Bitboard targets) const;
    void generatePawnPushes(MoveList& list, int side, Bitboard targets, Bitboard pawns) const;
    void generateKnightMoves(MoveList& list, int side, Bitboard targets, Bitboard pieces) const;
    void generateBishopMoves(MoveList& list, int side, Bitboard targets, Bitboard pieces) const;
    void generateRookMoves(MoveList& list, int side, Bitboard targets, Bitboard pieces) const;
    void generateQueenMoves(MoveList& list, int side, Bitboard targets) const;
    void generateKingMoves(MoveList& list, int side, Bitboard targets) const;
    void generateCastling(MoveList& list, int side) const;
    void generateQuiets(MoveList& list, int side) const;
    // generateQuiets with every new move already scored and classed as the quiet stage of the
    // staged picker scores it: history (the search's table by piece and target) plus the
    // piece-square difference at the position's phase plus quietBonus, or the promotion or
    // castling bonus for those moves.
    void generateScoredQuiets(MoveList& list, int side, const int (*history)[65], int quietBonus, int promotionBonus,
                              int castlingBonus) const;
    void generateEvasions(MoveList& list, int side) const;
    Bitboard getPawnPushTargets(int square) const;

    // Draw by repetition, lack of material or the fifty-move rule (search/perft.cpp).
    bool isDraw() const;
};

// Placing and taking pieces run inside every make and unmake, so they live here to be inlined.
inline void Position::putPiece(int piece, int square) {
    const int color = ColorOf[piece];
    const Bitboard b = SquareBB[square];
    pieceBB[piece] |= b;
    colorBB[color] |= b;
    board[square] = piece;
    ++pieceCount[piece];
    ++colorCount[color];
    material[color] += PieceValue[piece];
    psqScore[color] += PsqPacked[piece][square];
    // The lowest of a colour's kings: only a text position has two, and then making and
    // unmaking still give back the same square.
    if (PieceTypeOf[piece] == KING) kingSquare[color] = lowestSquare(pieceBB[piece]);
}

inline void Position::removePiece(int piece, int square) {
    const int color = ColorOf[piece];
    const Bitboard b = SquareBB[square];
    pieceBB[piece] ^= b;
    colorBB[color] ^= b;
    board[square] = NO_PIECE;
    --pieceCount[piece];
    --colorCount[color];
    material[color] -= PieceValue[piece];
    psqScore[color] -= PsqPacked[piece][square];
    if (PieceTypeOf[piece] == KING) kingSquare[color] = lowestSquare(pieceBB[piece]);
}

inline Bitboard Position::pieces(int color, int type) const { return pieceBB[PieceOf[color][type]]; }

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
        const int home = color == WHITE ? E1 : E8;
        for (int s = 0; s < 64; ++s) {
            t.kept[color][s] = s == home       ? 0
                               : s == home + 3 ? both & ~CASTLE_KING_SIDE
                               : s == home - 4 ? both & ~CASTLE_QUEEN_SIDE
                                               : both;
            if (t.kept[color][s] != both) t.squares |= 1ULL << s;
        }
    }
    return t;
}
constexpr CastlingRightsTable CastlingRights = makeCastlingRightsTable();

// How a piece moving onto a square that holds another piece (or none) can be made by shifting it:
// as a knight, bishop, rook or queen, as a king, or as a pawn of its colour, onto an empty square
// or an opposing piece. No piece and captures of an own piece take the full steps.
enum : uint8_t { PLAIN_NONE = 0, PLAIN_PIECE = 1, PLAIN_KING = 2, PLAIN_WHITE_PAWN = 3, PLAIN_BLACK_PAWN = 4 };
struct PlainMoveTable {
    uint8_t kind[13][13];
};
constexpr PlainMoveTable makePlainMoveTable() {
    PlainMoveTable t{};
    for (int moved = 0; moved < NO_PIECE; ++moved) {
        for (int captured = 0; captured <= NO_PIECE; ++captured) {
            const bool ownVictim = captured != NO_PIECE && captured / 6 == moved / 6;
            const int type = moved % 6;
            t.kind[moved][captured] = ownVictim      ? PLAIN_NONE
                                      : type == KING ? PLAIN_KING
                                      : type == PAWN ? (moved < 6 ? PLAIN_WHITE_PAWN : PLAIN_BLACK_PAWN)
                                                     : PLAIN_PIECE;
        }
    }
    return t;
}
constexpr PlainMoveTable PlainMoves = makePlainMoveTable();

// What every making path saves for unmaking before it changes anything. The fields the making
// goes on to use are read before the record is written: the compiler cannot know that the record
// lies outside the position, so every store to it would force those reads again. The castling
// and promotion flags start false; the full path sets them when the move castles or promotes.
inline void saveForUndo(const Position& pos, UndoRecord& record, int from, int to, int moved, int oldEp) {
    const Key key = pos.key;
    const Key pawnKey = pos.pawnKey;
    const int whiteRights = pos.castleRights[WHITE];
    const int blackRights = pos.castleRights[BLACK];
    const int fifty = pos.fiftyMoveCounter;
    record.whiteCastledKingSide = false;
    record.whiteCastledQueenSide = false;
    record.blackCastledKingSide = false;
    record.blackCastledQueenSide = false;
    record.wasPromotion = false;
    record.key = key;
    record.pawnKey = pawnKey;
    record.castleRights[WHITE] = whiteRights;
    record.castleRights[BLACK] = blackRights;
    record.epSquare = oldEp;
    record.movedPiece = moved;
    record.from = from;
    record.to = to;
    record.fiftyMoveCounter = fifty;
    record.phase = pos.phase;
    record.inCheck = pos.inCheck;
}

// Makes a move that only shifts its piece and perhaps takes an opposing one on its target. The
// inline path uses it without KingsAndRights for piece and pawn moves that end no castling right;
// the full path with it for king steps and moves that may end rights.
template <bool KingsAndRights>
inline void shiftPiece(Position& pos, UndoRecord& record, int from, int to, int moved, int captured, int us,
                       int oldEp, bool pawn, Bitboard toBB, Bitboard fromTo) {
    // Read before the record is written, like everything the record takes.
    const Key oldKey = pos.key;
    const int oldFifty = pos.fiftyMoveCounter;
    const int whiteRights = pos.castleRights[WHITE];
    const int blackRights = pos.castleRights[BLACK];
    saveForUndo(pos, record, from, to, moved, oldEp);

    const int color = ColorOf[moved];
    const Key moveKey = PieceSquareKeys[moved][from] ^ PieceSquareKeys[moved][to];
    Key k = oldKey ^ moveKey ^ SideKeys[WHITE] ^ SideKeys[BLACK];
    // Squares here are on the board, so file and rank are the low and high three bits.
    if (oldEp != NO_SQUARE) k ^= EnPassantKeys[oldEp & 7];
    pos.pieceBB[moved] ^= fromTo;
    pos.colorBB[color] ^= fromTo;
    pos.board[from] = NO_PIECE;
    pos.board[to] = moved;
    pos.psqScore[color] += PsqPacked[moved][to] - PsqPacked[moved][from];

    int fifty = oldFifty + 1;
    if (captured != NO_PIECE) {
        const int victimColor = ColorOf[captured];
        const int victimType = PieceTypeOf[captured];
        const Key victimKey = PieceSquareKeys[captured][to];
        pos.pieceBB[captured] ^= toBB;
        pos.colorBB[victimColor] ^= toBB;
        --pos.pieceCount[captured];
        --pos.colorCount[victimColor];
        pos.material[victimColor] -= PieceValue[captured];
        pos.psqScore[victimColor] -= PsqPacked[captured][to];
        if (victimType == KING) pos.kingSquare[victimColor] = lowestSquare(pos.pieceBB[captured]);
        k ^= victimKey;
        if (victimType == PAWN) pos.pawnKey ^= victimKey;
        const int grown = pos.phase + PhaseWeight[victimType];
        pos.phase = grown < 0 ? 0 : grown > 32 ? 32 : grown;
        record.wasCapture = true;
        record.capturedPiece = captured;
        record.captureSquare = to;
        fifty = 0;
    } else {
        record.wasCapture = false;
        record.capturedPiece = NO_PIECE;
        record.captureSquare = NO_SQUARE;
    }

    if (KingsAndRights) {
        if (PieceTypeOf[moved] == KING) pos.kingSquare[color] = lowestSquare(pos.pieceBB[moved]);
        if (whiteRights | blackRights) {
            const int keptWhite = whiteRights & CastlingRights.kept[WHITE][from] & CastlingRights.kept[WHITE][to];
            const int keptBlack = blackRights & CastlingRights.kept[BLACK][from] & CastlingRights.kept[BLACK][to];
            k ^= CastleKeys[CastleIndex[whiteRights][blackRights]] ^ CastleKeys[CastleIndex[keptWhite][keptBlack]];
            pos.castleRights[WHITE] = keptWhite;
            pos.castleRights[BLACK] = keptBlack;
        }
    }

    int ep = NO_SQUARE;
    if (pawn) {
        pos.pawnKey ^= moveKey;
        fifty = 0;
        // A step from the second to the fourth rank (seventh to fifth for Black).
        if (us == WHITE ? (from >> 3) == 1 && (to >> 3) == 3 : (from >> 3) == 6 && (to >> 3) == 4) {
            ep = to;
            k ^= EnPassantKeys[to & 7];
        }
    }
    pos.epSquare = ep;
    pos.fiftyMoveCounter = fifty;
    pos.key = k;
    pos.sideToMove = us ^ 1;
    const int newPly = pos.ply + 1;
    pos.ply = newPly;
    pos.keyHistory[newPly & KEY_HISTORY_MASK] = k;
}

// Nearly every move is a knight, bishop, rook or queen move, or a pawn move that neither promotes
// nor takes en passant, onto an empty square or an opposing piece, and ends no castling right.
// Such a move only shifts its piece and perhaps takes one; everything else takes the full path.
inline void Position::doMove(const Move& move, UndoRecord& record) {
    const int from = move.from;
    const int to = move.to;
    const int moved = board[from];
    const int captured = board[to];
    const int us = sideToMove;
    const int oldEp = epSquare;
    const int kind = PlainMoves.kind[moved][captured];
    const Bitboard fromBB = SquareBB[from];
    const Bitboard toBB = SquareBB[to];
    const Bitboard fromTo = fromBB | toBB;
    const bool pawn = kind == PLAIN_WHITE_PAWN + us;
    const bool plain =
        move.promotion == NO_PIECE &&
        (kind == PLAIN_PIECE ||
         (pawn && !(captured == NO_PIECE && oldEp != NO_SQUARE && ((from ^ to) & 7) != 0))) &&
        !((castleRights[WHITE] | castleRights[BLACK]) && (fromTo & CastlingRights.squares));
    if (!plain) {
        doMoveInFull(move, record);
        return;
    }
    shiftPiece<false>(*this, record, from, to, moved, captured, us, oldEp, pawn, toBB, fromTo);
}

// What both unmaking paths put back once the moved pieces stand where they stood: the captured
// piece, the counters, rights and keys, the side and the ply.
inline void Position::restoreFromRecord(const UndoRecord& record) {
    fiftyMoveCounter = record.fiftyMoveCounter;
    inCheck = record.inCheck;
    phase = record.phase;
    if (record.wasCapture) putPiece(record.capturedPiece, record.captureSquare);
    castleRights[WHITE] = record.castleRights[WHITE];
    castleRights[BLACK] = record.castleRights[BLACK];
    pawnKey = record.pawnKey;
    key = record.key;
    epSquare = record.epSquare;
    sideToMove ^= 1;
    --ply;
}

// Any move but a promotion or a king's, whichever path made it: the moved piece goes back from
// `to` to `from`, which leaves the counts and material as they are.
inline void Position::undoMove(const UndoRecord& record) {
    const int moved = record.movedPiece;
    const int type = PieceTypeOf[moved];
    if (record.wasPromotion || type == KING || type == NO_PIECE_TYPE) {
        undoMoveInFull(record);
        return;
    }
    const int from = record.from;
    const int to = record.to;
    const int color = ColorOf[moved];
    // The from-square is empty and the to-square holds the piece, so one flip of both puts it back.
    const Bitboard fromTo = SquareBB[from] | SquareBB[to];
    pieceBB[moved] ^= fromTo;
    colorBB[color] ^= fromTo;
    board[to] = NO_PIECE;
    board[from] = moved;
    psqScore[color] += PsqPacked[moved][from] - PsqPacked[moved][to];
    restoreFromRecord(record);
}
