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
    void movePiece(int piece, int from, int to);
    void keepKingSquare(int piece);
    int computePhase() const;

    Key getKey() const { return key; }
    Key getPawnKey() const { return pawnKey; }
    Key getExclusionKey() const;
    Key computeKey() const;
    Key computePawnKey() const;
    int getPsqValue(int piece, int square, int phase) const;

    Bitboard occupied() const { return colorBB[WHITE] | colorBB[BLACK]; }
    Bitboard pieces(int color, int type) const;
    // Two kinds at once: the bishops and queens, or the rooks and queens, of a line attack.
    Bitboard pieces(int color, int type, int otherType) const { return pieces(color, type) | pieces(color, otherType); }

    // Before the move: a pawn's step aside onto an empty square while an en-passant square is
    // set, which takes the pawn that has just passed.
    bool isEnPassant(const Move& m) const {
        return epSquare != NO_SQUARE && board[m.to] == NO_PIECE && PieceTypeOf[board[m.from]] == PAWN &&
               FileOf[m.from] != FileOf[m.to];
    }
    // Before the move: it takes a piece, en passant included.
    bool isCapture(const Move& m) const { return board[m.to] != NO_PIECE || isEnPassant(m); }

    // Making and unmaking (makemove.h, makemove.cpp).
    void doMove(const Move& move, UndoRecord& record);
    void undoMove(const UndoRecord& record);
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
    // Every kind in the fixed order, each onto its targets: pawn captures (en passant too), pawn
    // pushes, then knight, bishop, rook, queen and king moves onto the squares the side does not
    // hold, then castling. The root takes its moves from here when not in check.
    void generateEveryKind(MoveList& list, int side) const;
    // Every capture in the same order: pawn captures (en passant too), then knight, bishop, rook,
    // queen and king captures. The capture stage of the pickers starts from here.
    void generateCaptures(MoveList& list, int side) const;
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

// Placing, taking and moving pieces run inside every make and unmake, so they live here to be
// inlined. A colour's king square is that of its lowest king: only a text position has two, and
// then making and unmaking still give back the same square.
inline void Position::keepKingSquare(int piece) {
    if (PieceTypeOf[piece] == KING) kingSquare[ColorOf[piece]] = lowestSquare(pieceBB[piece]);
}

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
    keepKingSquare(piece);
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
    keepKingSquare(piece);
}

// Onto an empty square, which leaves the counts and material as they are. The king square is the
// caller's to keep: most callers know that the piece is no king.
inline void Position::movePiece(int piece, int from, int to) {
    const int color = ColorOf[piece];
    const Bitboard fromTo = SquareBB[from] | SquareBB[to];
    pieceBB[piece] ^= fromTo;
    colorBB[color] ^= fromTo;
    board[from] = NO_PIECE;
    board[to] = piece;
    psqScore[color] += PsqPacked[piece][to] - PsqPacked[piece][from];
}

inline Bitboard Position::pieces(int color, int type) const { return pieceBB[PieceOf[color][type]]; }

// The inline making and unmaking of the common moves.
#include "board/makemove.h"
