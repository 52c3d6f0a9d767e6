// Pseudo-legal move generation by kind. Moves go straight into the list in a fixed walking
// order (pieces, then their destinations, lowest square first): that order breaks every tie
// of move ordering, so it must never change.
#include "board/magic.h"
#include "board/movelist.h"
#include "board/position.h"
#include "board/keys.h"
#include "board/tables.h"

namespace {

// Every generator leaves score 0 and the class of the kind of move; the quiet generator may
// instead score its moves as the staged picker's quiet stage does, so that the stage need not
// walk the new entries a second time.
struct AsGenerated {};
struct AsQuietStage {
    const int (*history)[65];
    const int (*psq)[65];
    int quietBonus;
    int promotionBonus;
    int castlingBonus;
};

inline Move plainMove(const AsGenerated&, int from, int to, int) {
    return Move{from, to, NO_PIECE, 0, MC_UNSCORED};
}
inline Move plainMove(const AsQuietStage& s, int from, int to, int piece) {
    return Move{from, to, NO_PIECE, s.history[piece][to] + s.psq[piece][to] - s.psq[piece][from] + s.quietBonus,
                MC_QUIET};
}
inline int promotionScore(const AsGenerated&) { return 0; }
inline int promotionScore(const AsQuietStage& s) { return s.promotionBonus; }
inline int castlingScore(const AsGenerated&) { return 0; }
inline int castlingScore(const AsQuietStage& s) { return s.castlingBonus; }

// Hands `fill` a writer for at most Most moves. With that much room left none of them can meet
// the capacity, so the room is tested once for all of them; nearer the end each move is tested,
// and those beyond the capacity are refused as MoveList::append refuses them. Lists of real
// positions stay far below the capacity, so the compiler is told which way to lay out the test.
template <int Most, class Fill>
inline void appendUpTo(MoveList& list, Fill fill) {
    uint64_t n = list.count;
    if (__builtin_expect(n <= static_cast<uint64_t>(MAX_MOVES - Most), 1)) {
        Move* out = list.moves + n;
        fill([&out, &n](const Move& m) {
            *out++ = m;
            ++n;
        });
    } else {
        fill([&list, &n](const Move& m) {
            if (n < static_cast<uint64_t>(MAX_MOVES)) list.moves[n++] = m;
        });
    }
    list.count = n;
}

inline void appendMove(MoveList& list, const Move& m) {
    appendUpTo<1>(list, [&m](auto emit) { emit(m); });
}

// One move of `piece` from `from` to each target, lowest first; a set has at most 64 members.
template <class Scores>
inline void appendTargets(MoveList& list, int from, int piece, Bitboard targets, const Scores& scores) {
    appendUpTo<64>(list, [&](auto emit) {
        for (; targets; targets &= targets - 1) emit(plainMove(scores, from, lowestSquare(targets), piece));
    });
}

// The four promotions of the pawn on from onto each target, lowest target first: queen, knight,
// rook, bishop, the order the pickers hand them out in. A pawn has at most two targets.
inline void appendPromotions(MoveList& list, int side, int from, Bitboard targets, int moveClass, int score) {
    appendUpTo<8>(list, [&](auto emit) {
        for (; targets; targets &= targets - 1) {
            const int to = lowestSquare(targets);
            for (const int type : {QUEEN, KNIGHT, ROOK, BISHOP})
                emit(Move{from, to, PieceOf[side][type], score, moveClass});
        }
    });
}

// The squares a piece of Type on s attacks when the squares of occ are occupied.
template <int Type>
inline Bitboard attacksOf(int s, Bitboard occ) {
    if constexpr (Type == KNIGHT) return KnightAttacks[s];
    if constexpr (Type == BISHOP) return bishopAttacks(s, occ);
    if constexpr (Type == ROOK) return rookAttacks(s, occ);
    if constexpr (Type == QUEEN) return queenAttacks(s, occ);
}

// The one walk of the knights, bishops, rooks and queens: each piece of `pieces`, lowest first,
// onto its attacks met with `targets`.
template <int Type, class Scores = AsGenerated>
inline void appendPieceMoves(const Position& pos, MoveList& list, Bitboard pieces, Bitboard targets, Bitboard occ,
                             const Scores& scores = {}) {
    for (; pieces; pieces &= pieces - 1) {
        const int from = lowestSquare(pieces);
        appendTargets(list, from, pos.board[from], attacksOf<Type>(from, occ) & targets, scores);
    }
}

// The king stands on one square, which needs no walk. KingAttacks is empty at NO_SQUARE, so a
// side without a king appends nothing.
template <class Scores = AsGenerated>
inline void appendKingMoves(const Position& pos, MoveList& list, int side, Bitboard targets,
                            const Scores& scores = {}) {
    const int k = pos.kingSquare[side];
    appendTargets(list, k, pos.board[k], KingAttacks[k] & targets, scores);
}

// Knights, bishops, rooks and queens of side onto `targets`, then its king onto `kingTargets`:
// the order of every generation of all kinds.
template <class Scores = AsGenerated>
inline void appendPieceKinds(const Position& pos, MoveList& list, int side, Bitboard targets, Bitboard kingTargets,
                             Bitboard occ, const Scores& scores = {}) {
    appendPieceMoves<KNIGHT>(pos, list, pos.pieces(side, KNIGHT), targets, occ, scores);
    appendPieceMoves<BISHOP>(pos, list, pos.pieces(side, BISHOP), targets, occ, scores);
    appendPieceMoves<ROOK>(pos, list, pos.pieces(side, ROOK), targets, occ, scores);
    appendPieceMoves<QUEEN>(pos, list, pos.pieces(side, QUEEN), targets, occ, scores);
    appendKingMoves(pos, list, side, kingTargets, scores);
}

inline void appendPawnMoves(MoveList& list, int side, int from, Bitboard targets, int promotionClass) {
    if (RelativeRank7Mask[side] & SquareBB[from]) {
        appendPromotions(list, side, from, targets, promotionClass, 0);
    } else {
        appendTargets(list, from, NO_PIECE, targets, AsGenerated{});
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
    // The square behind the double-stepped pawn, taken by shifting so that no ep square can
    // index outside the tables; empty when there is no ep square.
    const Bitboard passed = SquareBB[epSquare];
    const Bitboard whiteTargets = targets | (passed << 8);
    const Bitboard blackTargets = targets | (passed >> 8);
    // Only pawns a diagonal step away from a target can capture: the rest would append nothing.
    Bitboard pawns = pieces(side, PAWN);
    pawns &= (whiteTargets >> 7) | (whiteTargets >> 9) | (blackTargets << 7) | (blackTargets << 9);
    for (; pawns; pawns &= pawns - 1) {
        const int from = lowestSquare(pawns);
        const Bitboard captures = ColorOf[board[from]] == WHITE ? WhitePawnAttacks[from] & whiteTargets
                                                                : BlackPawnAttacks[from] & blackTargets;
        appendPawnMoves(list, side, from, captures, MC_CAPTURE_PROMOTION);
    }
}

void Position::generatePawnPushes(MoveList& list, int side, Bitboard targets, Bitboard pawns) const {
    const Bitboard occ = occupied();
    for (; pawns; pawns &= pawns - 1) {
        const int from = lowestSquare(pawns);
        const Bitboard pushes = pushTargets(ColorOf[board[from]] == WHITE, from, occ) & targets;
        appendPawnMoves(list, side, from, pushes, MC_PROMOTION);
    }
}

void Position::generateKnightMoves(MoveList& list, int, Bitboard targets, Bitboard pieces) const {
    appendPieceMoves<KNIGHT>(*this, list, pieces, targets, 0);
}

void Position::generateBishopMoves(MoveList& list, int, Bitboard targets, Bitboard pieces) const {
    appendPieceMoves<BISHOP>(*this, list, pieces, targets, occupied());
}

void Position::generateRookMoves(MoveList& list, int, Bitboard targets, Bitboard pieces) const {
    appendPieceMoves<ROOK>(*this, list, pieces, targets, occupied());
}

void Position::generateQueenMoves(MoveList& list, int side, Bitboard targets) const {
    appendPieceMoves<QUEEN>(*this, list, pieces(side, QUEEN), targets, occupied());
}

void Position::generateKingMoves(MoveList& list, int side, Bitboard targets) const {
    appendKingMoves(*this, list, side, targets);
}

namespace {

// Castling as canCastle allows it, the king side first. canCastle's own first tests come here
// too, so that a side without rights makes no call.
template <class Scores>
inline void appendCastling(const Position& pos, MoveList& list, int side, const Scores& scores) {
    if (pos.castled[side] || !pos.castleRights[side]) return;
    const int score = castlingScore(scores);
    for (const int wing : {CASTLE_KING_SIDE, CASTLE_QUEEN_SIDE}) {
        const Castling& c = Castlings[side][wing];
        if (pos.canCastle(side, wing)) appendMove(list, {c.kingFrom, c.kingTo, NO_PIECE, score, MC_CASTLING});
    }
}

// The pushes of pawns that do not promote, pawns by square and each pawn's targets by square:
// for White the one-step first, for Black the two-step. At most two for each of at most 64 pawns.
template <bool White, class Scores>
inline void appendPlainPushes(MoveList& list, Bitboard movers, Bitboard doubleMovers, int pawn, const Scores& scores) {
    appendUpTo<128>(list, [&](auto emit) {
        for (; movers; movers &= movers - 1) {
            const int from = lowestSquare(movers);
            const bool twoSteps = (doubleMovers >> from) & 1;
            if (White) {
                emit(plainMove(scores, from, from + 8, pawn));
                if (twoSteps) emit(plainMove(scores, from, from + 16, pawn));
            } else {
                if (twoSteps) emit(plainMove(scores, from, from - 16, pawn));
                emit(plainMove(scores, from, from - 8, pawn));
            }
        }
    });
}

// generatePawnPushes for all of the side's pawns onto every empty square, with the push sets
// of all pawns formed at once. The order stays that of the pawn loop: pawns by square, each
// pawn's targets by square.
template <class Scores>
void appendAllPawnPushes(const Position& pos, MoveList& list, int side, Bitboard empty, const Scores& scores) {
    const int pawn = PieceOf[side][PAWN];
    const Bitboard pawns = pos.pieceBB[pawn];
    const bool white = side == WHITE;
    const Bitboard single = (white ? pawns << 8 : pawns >> 8) & empty;
    const Bitboard twice = (white ? (single & Rank3Mask) << 8 : (single & Rank6Mask) >> 8) & empty;
    // A pawn that can step twice can step once, so the one-step pushes name every pawn that moves.
    const Bitboard movers = white ? single >> 8 : single << 8;
    const Bitboard doubleMovers = white ? twice >> 16 : twice << 16;
    const Bitboard promoting = movers & RelativeRank7Mask[side];
    const Bitboard plain = movers & ~promoting;
    // Promoting pawns stand on the last rank before the end: above every other White pawn that
    // moves, below every other Black one.
    if (white) appendPlainPushes<true>(list, plain, doubleMovers, pawn, scores);
    for (Bitboard b = promoting; b; b &= b - 1) {
        const int from = lowestSquare(b);
        appendPromotions(list, side, from, SquareBB[white ? from + 8 : from - 8], MC_PROMOTION, promotionScore(scores));
    }
    if (!white) appendPlainPushes<false>(list, plain, doubleMovers, pawn, scores);
}

// The quiet moves in generateQuiets' order: pawn pushes, knights, bishops, rooks, queens, king,
// castling.
template <class Scores>
void appendQuiets(const Position& pos, MoveList& list, int side, const Scores& scores) {
    const Bitboard occ = pos.occupied();
    const Bitboard empty = ~occ;
    appendAllPawnPushes(pos, list, side, empty, scores);
    appendPieceKinds(pos, list, side, empty, empty, occ, scores);
    appendCastling(pos, list, side, scores);
}

// The lines of a slider kind through the king, as far as the king sees along them, that hold
// one of `checkers`.
inline Bitboard checkingLines(Bitboard seen, Bitboard line, Bitboard otherLine, Bitboard checkers) {
    return ((seen & line & checkers) ? seen & line : 0) | ((seen & otherLine & checkers) ? seen & otherLine : 0);
}

}  // namespace

void Position::generateCastling(MoveList& list, int side) const { appendCastling(*this, list, side, AsGenerated{}); }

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
    const Bitboard notOwn = ~colorBB[side];

    Bitboard checkMask = KnightAttacks[k] & pieces(them, KNIGHT);
    checkMask |= (side == WHITE ? WhitePawnAttacks[k] : BlackPawnAttacks[k]) & pieces(them, PAWN);
    // No slider lookup from a missing king: the magic tables stop at h8.
    if (k != NO_SQUARE) {
        const Bitboard diagonal = pieces(them, BISHOP, QUEEN);
        const Bitboard straight = pieces(them, ROOK, QUEEN);
        if (diagonal)
            checkMask |= checkingLines(bishopAttacks(k, occ), DiagonalWithoutSquare[k], AntiDiagonalWithoutSquare[k],
                                       diagonal);
        if (straight)
            checkMask |= checkingLines(rookAttacks(k, occ), FileWithoutSquare[k], RankWithoutSquare[k], straight);
    }

    generatePawnCaptures(list, side, colorBB[them] & checkMask);
    generatePawnPushes(list, side, checkMask & ~occ, pieces(side, PAWN));
    appendPieceKinds(*this, list, side, checkMask & notOwn, notOwn, occ);
}

Bitboard Position::getPawnPushTargets(int square) const {
    return pushTargets(ColorOf[board[square]] == WHITE, square, occupied());
}

void Position::generateEveryKind(MoveList& list, int side) const {
    const Bitboard notOwn = ~colorBB[side];
    generatePawnCaptures(list, side, colorBB[side ^ 1]);
    generatePawnPushes(list, side, ~occupied(), pieces(side, PAWN));
    generateKnightMoves(list, side, notOwn, pieces(side, KNIGHT));
    generateBishopMoves(list, side, notOwn, pieces(side, BISHOP));
    generateRookMoves(list, side, notOwn, pieces(side, ROOK));
    generateQueenMoves(list, side, notOwn);
    generateKingMoves(list, side, notOwn);
    generateCastling(list, side);
}

void Position::generateCaptures(MoveList& list, int side) const {
    const Bitboard enemy = colorBB[side ^ 1];
    generatePawnCaptures(list, side, enemy);
    generateKnightMoves(list, side, enemy, pieces(side, KNIGHT));
    generateBishopMoves(list, side, enemy, pieces(side, BISHOP));
    generateRookMoves(list, side, enemy, pieces(side, ROOK));
    generateQueenMoves(list, side, enemy);
    generateKingMoves(list, side, enemy);
}
