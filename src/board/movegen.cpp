// Pseudo-legal move generation by kind. Moves go straight into the list in a fixed walking
// order (pieces, then their destinations, lowest square first): that order breaks every tie
// of move ordering, so it must never change.
#include "board/magic.h"
#include "board/movelist.h"
#include "board/position.h"
#include "board/keys.h"
#include "board/tables.h"

namespace {

// One move per target, lowest first; the list refuses any beyond its capacity. A set has at
// most 64 members, so below that much room left no move needs the capacity test.
inline void appendAll(MoveList& list, int from, Bitboard targets) {
    uint64_t n = list.count;
    if (n > static_cast<uint64_t>(MAX_MOVES - 64)) {
        for (; targets; targets &= targets - 1) list.append(from, __builtin_ctzll(targets), NO_PIECE, MC_UNSCORED);
        return;
    }
    Move* const moves = list.moves;
    for (; targets; targets &= targets - 1) moves[n++] = Move{from, __builtin_ctzll(targets), NO_PIECE, 0, MC_UNSCORED};
    list.count = n;
}

inline void appendPromotions(MoveList& list, int side, int from, int to, int moveClass) {
    list.append(from, to, PieceOf[side][QUEEN], moveClass);
    list.append(from, to, PieceOf[side][KNIGHT], moveClass);
    list.append(from, to, PieceOf[side][ROOK], moveClass);
    list.append(from, to, PieceOf[side][BISHOP], moveClass);
}

inline void appendPawnMoves(MoveList& list, int side, int from, Bitboard targets, int promotionClass) {
    if (RelativeRank7Mask[side] & SquareBB[from]) {
        while (targets) appendPromotions(list, side, from, popLowestSquare(targets), promotionClass);
    } else {
        appendAll(list, from, targets);
    }
}

// Push targets of a pawn of the given colour. Blocking the one-step square removes every push:
// off the start rank the one step is the only candidate, on it the two-step needs that square.
// The one-step bit comes from a shift, so a pawn on an edge rank never indexes past the tables.
inline Bitboard pushTargets(bool white, int square, Bitboard occ) {
    const Bitboard here = SquareBB[square];
    const Bitboard oneStep = white ? here << 8 : here >> 8;
    if (occ & oneStep) return 0;
    return (white ? WhitePawnPushes[square] : BlackPawnPushes[square]) & ~occ;
}

}  // namespace

void Position::generatePawnCaptures(MoveList& list, int side, Bitboard targets) const {
    Bitboard pawns = pieceBB[PieceOf[side][PAWN]];
    // The square behind the double-stepped pawn, taken by shifting so that no ep square can
    // index outside the tables; empty when there is no ep square.
    const Bitboard passed = SquareBB[epSquare];
    const Bitboard whiteTargets = targets | (passed << 8);
    const Bitboard blackTargets = targets | (passed >> 8);
    // Only pawns a diagonal step away from a target can capture: the rest would append nothing.
    pawns &= (whiteTargets >> 7) | (whiteTargets >> 9) | (blackTargets << 7) | (blackTargets << 9);
    while (pawns) {
        const int from = popLowestSquare(pawns);
        const Bitboard captures = ColorOf[board[from]] == WHITE ? WhitePawnAttacks[from] & whiteTargets
                                                                : BlackPawnAttacks[from] & blackTargets;
        appendPawnMoves(list, side, from, captures, MC_CAPTURE_PROMOTION);
    }
}

void Position::generatePawnPushes(MoveList& list, int side, Bitboard targets, Bitboard pawns) const {
    const Bitboard occ = occupied();
    while (pawns) {
        const int from = popLowestSquare(pawns);
        const Bitboard pushes = pushTargets(ColorOf[board[from]] == WHITE, from, occ) & targets;
        appendPawnMoves(list, side, from, pushes, MC_PROMOTION);
    }
}

void Position::generateKnightMoves(MoveList& list, int, Bitboard targets, Bitboard pieces) const {
    while (pieces) {
        const int from = popLowestSquare(pieces);
        appendAll(list, from, KnightAttacks[from] & targets);
    }
}

void Position::generateBishopMoves(MoveList& list, int, Bitboard targets, Bitboard pieces) const {
    const Bitboard occ = occupied();
    while (pieces) {
        const int from = popLowestSquare(pieces);
        appendAll(list, from, bishopAttacks(from, occ) & targets);
    }
}

void Position::generateRookMoves(MoveList& list, int, Bitboard targets, Bitboard pieces) const {
    const Bitboard occ = occupied();
    while (pieces) {
        const int from = popLowestSquare(pieces);
        appendAll(list, from, rookAttacks(from, occ) & targets);
    }
}

void Position::generateQueenMoves(MoveList& list, int side, Bitboard targets) const {
    const Bitboard occ = occupied();
    Bitboard queens = pieceBB[PieceOf[side][QUEEN]];
    while (queens) {
        const int from = popLowestSquare(queens);
        appendAll(list, from, queenAttacks(from, occ) & targets);
    }
}

void Position::generateKingMoves(MoveList& list, int side, Bitboard targets) const {
    const int k = kingSquare[side];
    // KingAttacks is empty at NO_SQUARE, so a side without a king appends nothing.
    appendAll(list, k, KingAttacks[k] & targets);
}

void Position::generateCastling(MoveList& list, int side) const {
    const int kingFrom = side == WHITE ? E1 : E8;
    if (canCastle(side, CASTLE_KING_SIDE)) list.append(kingFrom, kingFrom + 2, NO_PIECE, MC_CASTLING);
    if (canCastle(side, CASTLE_QUEEN_SIDE)) list.append(kingFrom, kingFrom - 2, NO_PIECE, MC_CASTLING);
}

namespace {

// The quiet generator fills score and class either as every generator does (0 and the class of
// the kind of move) or as the staged picker's quiet stage scores them, so that it need not walk
// the new entries a second time.
struct AsGenerated {};
struct AsQuietStage {
    const int (*history)[65];
    const int (*psq)[65];
    int quietBonus;
    int promotionBonus;
    int castlingBonus;
};

inline Move quietMove(const AsGenerated&, int from, int to, int) { return Move{from, to, NO_PIECE, 0, MC_UNSCORED}; }
inline Move quietMove(const AsQuietStage& s, int from, int to, int piece) {
    return Move{from, to, NO_PIECE, s.history[piece][to] + s.psq[piece][to] - s.psq[piece][from] + s.quietBonus,
                MC_QUIET};
}
inline int promotionScore(const AsGenerated&) { return 0; }
inline int promotionScore(const AsQuietStage& s) { return s.promotionBonus; }
inline int castlingScore(const AsGenerated&) { return 0; }
inline int castlingScore(const AsQuietStage& s) { return s.castlingBonus; }

// Refuses the move at the capacity, as MoveList::append does.
inline void appendMove(MoveList& list, const Move& m) {
    if (list.count < static_cast<uint64_t>(MAX_MOVES)) list.moves[list.count++] = m;
}

template <class Scores>
inline void appendQuietTargets(MoveList& list, int from, int piece, Bitboard targets, const Scores& scores) {
    uint64_t n = list.count;
    if (n > static_cast<uint64_t>(MAX_MOVES - 64)) {
        for (; targets; targets &= targets - 1) appendMove(list, quietMove(scores, from, __builtin_ctzll(targets), piece));
        return;
    }
    Move* const moves = list.moves;
    for (; targets; targets &= targets - 1) moves[n++] = quietMove(scores, from, __builtin_ctzll(targets), piece);
    list.count = n;
}

template <class Scores>
inline void appendQuietPromotions(MoveList& list, int side, int from, int to, const Scores& scores) {
    const int score = promotionScore(scores);
    appendMove(list, Move{from, to, PieceOf[side][QUEEN], score, MC_PROMOTION});
    appendMove(list, Move{from, to, PieceOf[side][KNIGHT], score, MC_PROMOTION});
    appendMove(list, Move{from, to, PieceOf[side][ROOK], score, MC_PROMOTION});
    appendMove(list, Move{from, to, PieceOf[side][BISHOP], score, MC_PROMOTION});
}

// The one-step and two-step pushes of pawns that do not promote, pawns by square and each pawn's
// targets by square: for White the one-step first, for Black the two-step.
template <bool White, class Scores, class Emit>
inline void emitPlainPushes(Bitboard movers, Bitboard doubleMovers, int pawn, const Scores& scores, Emit emit) {
    for (; movers; movers &= movers - 1) {
        const int from = __builtin_ctzll(movers);
        const bool twoSteps = (doubleMovers >> from) & 1;
        if (White) {
            emit(quietMove(scores, from, from + 8, pawn));
            if (twoSteps) emit(quietMove(scores, from, from + 16, pawn));
        } else {
            if (twoSteps) emit(quietMove(scores, from, from - 16, pawn));
            emit(quietMove(scores, from, from - 8, pawn));
        }
    }
}

template <bool White, class Scores>
inline void appendPlainPushes(MoveList& list, Bitboard movers, Bitboard doubleMovers, int pawn, const Scores& scores) {
    // At most two pushes for each of at most 64 pawns: below that much room, no push needs the
    // capacity test.
    if (list.count <= static_cast<uint64_t>(MAX_MOVES - 128)) {
        Move* out = list.moves + list.count;
        emitPlainPushes<White>(movers, doubleMovers, pawn, scores, [&out](const Move& m) { *out++ = m; });
        list.count = static_cast<uint64_t>(out - list.moves);
    } else {
        emitPlainPushes<White>(movers, doubleMovers, pawn, scores, [&list](const Move& m) { appendMove(list, m); });
    }
}

// generatePawnPushes for all of the side's pawns onto every empty square, with the push sets
// of all pawns formed at once. The order stays that of the pawn loop: pawns by square, each
// pawn's targets by square.
template <class Scores>
void appendAllPawnPushes(const Position& pos, MoveList& list, int side, Bitboard empty, const Scores& scores) {
    constexpr Bitboard RANK_3 = 0x0000000000ff0000ULL;
    constexpr Bitboard RANK_6 = 0x0000ff0000000000ULL;
    const int pawn = PieceOf[side][PAWN];
    const Bitboard pawns = pos.pieceBB[pawn];
    const bool white = side == WHITE;
    const Bitboard single = (white ? pawns << 8 : pawns >> 8) & empty;
    const Bitboard twice = (white ? (single & RANK_3) << 8 : (single & RANK_6) >> 8) & empty;
    // A pawn that can step twice can step once, so the one-step pushes name every pawn that moves.
    const Bitboard movers = white ? single >> 8 : single << 8;
    const Bitboard doubleMovers = white ? twice >> 16 : twice << 16;
    const Bitboard promoting = movers & RelativeRank7Mask[side];
    const Bitboard plain = movers & ~promoting;
    // Promoting pawns stand on the last rank before the end: above every other White pawn that
    // moves, below every other Black one.
    if (white) {
        appendPlainPushes<true>(list, plain, doubleMovers, pawn, scores);
    }
    for (Bitboard b = promoting; b; b &= b - 1) {
        const int from = __builtin_ctzll(b);
        appendQuietPromotions(list, side, from, white ? from + 8 : from - 8, scores);
    }
    if (!white) {
        appendPlainPushes<false>(list, plain, doubleMovers, pawn, scores);
    }
}

// The quiet moves in generateQuiets' order: pawn pushes, knights, bishops, rooks, queens, king,
// castling.
template <class Scores>
void appendQuiets(const Position& pos, MoveList& list, int side, const Scores& scores) {
    const Bitboard occ = pos.occupied();
    const Bitboard empty = ~occ;
    appendAllPawnPushes(pos, list, side, empty, scores);
    for (Bitboard b = pos.pieceBB[PieceOf[side][KNIGHT]]; b; b &= b - 1) {
        const int from = __builtin_ctzll(b);
        appendQuietTargets(list, from, pos.board[from], KnightAttacks[from] & empty, scores);
    }
    for (Bitboard b = pos.pieceBB[PieceOf[side][BISHOP]]; b; b &= b - 1) {
        const int from = __builtin_ctzll(b);
        appendQuietTargets(list, from, pos.board[from], bishopAttacks(from, occ) & empty, scores);
    }
    for (Bitboard b = pos.pieceBB[PieceOf[side][ROOK]]; b; b &= b - 1) {
        const int from = __builtin_ctzll(b);
        appendQuietTargets(list, from, pos.board[from], rookAttacks(from, occ) & empty, scores);
    }
    for (Bitboard b = pos.pieceBB[PieceOf[side][QUEEN]]; b; b &= b - 1) {
        const int from = __builtin_ctzll(b);
        appendQuietTargets(list, from, pos.board[from], queenAttacks(from, occ) & empty, scores);
    }
    // KingAttacks is empty at NO_SQUARE, so a side without a king appends nothing.
    const int k = pos.kingSquare[side];
    appendQuietTargets(list, k, pos.board[k], KingAttacks[k] & empty, scores);
    // canCastle's own first tests, here so that a side without rights makes no call.
    if (pos.castled[side] || !pos.castleRights[side]) return;
    const int kingFrom = side == WHITE ? E1 : E8;
    if (pos.canCastle(side, CASTLE_KING_SIDE))
        appendMove(list, Move{kingFrom, kingFrom + 2, NO_PIECE, castlingScore(scores), MC_CASTLING});
    if (pos.canCastle(side, CASTLE_QUEEN_SIDE))
        appendMove(list, Move{kingFrom, kingFrom - 2, NO_PIECE, castlingScore(scores), MC_CASTLING});
}

}  // namespace

void Position::generateQuiets(MoveList& list, int side) const { appendQuiets(*this, list, side, AsGenerated{}); }

void Position::generateScoredQuiets(MoveList& list, int side, const int (*history)[65], int quietBonus,
                                    int promotionBonus, int castlingBonus) const {
    appendQuiets(*this, list, side, AsQuietStage{history, PsqTable[phase], quietBonus, promotionBonus, castlingBonus});
}

// A superset of the replies to check: the users' legality test removes the rest, which is
// cheaper than resolving pins and double checks here.
void Position::generateEvasions(MoveList& list, int side) const {
    const int k = kingSquare[side];
    const int them = side ^ 1;
    const Bitboard occ = occupied();
    const Bitboard theirs = colorBB[them];
    const Bitboard notOwn = ~colorBB[side];

    Bitboard checkMask = 0;
    // No slider lookup from a missing king: the magic tables stop at h8.
    if (k != NO_SQUARE) {
        const Bitboard diagonalCheckers = pieceBB[PieceOf[them][BISHOP]] | pieceBB[PieceOf[them][QUEEN]];
        if (diagonalCheckers) {
            const Bitboard seen = bishopAttacks(k, occ);
            const Bitboard diagonal = seen & DiagonalWithoutSquare[k];
            const Bitboard antiDiagonal = seen & AntiDiagonalWithoutSquare[k];
            if (diagonal & diagonalCheckers) checkMask |= diagonal;
            if (antiDiagonal & diagonalCheckers) checkMask |= antiDiagonal;
        }
        const Bitboard straightCheckers = pieceBB[PieceOf[them][ROOK]] | pieceBB[PieceOf[them][QUEEN]];
        if (straightCheckers) {
            const Bitboard seen = rookAttacks(k, occ);
            const Bitboard file = seen & FileWithoutSquare[k];
            const Bitboard rank = seen & RankWithoutSquare[k];
            if (file & straightCheckers) checkMask |= file;
            if (rank & straightCheckers) checkMask |= rank;
        }
    }
    checkMask |= KnightAttacks[k] & pieceBB[PieceOf[them][KNIGHT]];
    checkMask |= (side == WHITE ? WhitePawnAttacks[k] : BlackPawnAttacks[k]) & pieceBB[PieceOf[them][PAWN]];

    const Bitboard pieceTargets = checkMask & notOwn;
    generatePawnCaptures(list, side, theirs & checkMask);
    generatePawnPushes(list, side, checkMask & ~occ, pieceBB[PieceOf[side][PAWN]]);
    generateKnightMoves(list, side, pieceTargets, pieceBB[PieceOf[side][KNIGHT]]);
    generateBishopMoves(list, side, pieceTargets, pieceBB[PieceOf[side][BISHOP]]);
    generateRookMoves(list, side, pieceTargets, pieceBB[PieceOf[side][ROOK]]);
    generateQueenMoves(list, side, pieceTargets);
    generateKingMoves(list, side, notOwn);
}

Bitboard Position::getPawnPushTargets(int square) const {
    return pushTargets(ColorOf[board[square]] == WHITE, square, occupied());
}
