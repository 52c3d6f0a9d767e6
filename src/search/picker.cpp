// The staged move pickers: each call hands out the next move of a node, generating and
// scoring moves only when the node gets that far.
#include "board/magic.h"
#include "board/tables.h"
#include "search/search.h"

namespace {

// MovePicker::handedOut bits.
constexpr int HANDED_TABLE_MOVE = 1;
constexpr int HANDED_KILLER_1 = 2;
constexpr int HANDED_KILLER_2 = 4;

// Whether a list entry has the squares of a move the picker handed out earlier at this node:
// before the killer stages only the table move can have been, later the killers too.
inline bool tableMoveHandedOut(const MovePicker& picker, const Move& m, const Move& tableMove) {
    return (picker.handedOut & HANDED_TABLE_MOVE) && sameSquares(m, tableMove);
}

inline bool handedOutBefore(const MovePicker& picker, const Move& m, const Move& tableMove, const Move* killers) {
    return tableMoveHandedOut(picker, m, tableMove) ||
           ((picker.handedOut & HANDED_KILLER_1) && sameSquares(m, killers[0])) ||
           ((picker.handedOut & HANDED_KILLER_2) && sameSquares(m, killers[1]));
}

// The pushes of the pawns about to promote, appended as the generator appends every promotion.
// Most nodes have no such pawn and make no call.
void generateQuietPromotions(const Position& pos, MoveList& list) {
    const int side = pos.sideToMove;
    const Bitboard promoting = pos.pieces(side, PAWN) & RelativeRank7Mask[side];
    if (promoting) pos.generatePawnPushes(list, side, ~pos.occupied(), promoting);
}

// Quiet moves that may give check: discovered checks by the pieces standing on a line from
// the enemy king that holds one of our sliders, then direct checks, then castling onto a
// checking rook square. Nothing is verified to actually give check.
void generateQuietChecks(const Position& pos, MoveList& list) {
    const int side = pos.sideToMove;
    const int them = side ^ 1;
    const int king = pos.kingSquare[them];
    if (king == NO_SQUARE) return;

    const Bitboard occupied = pos.occupied();
    const Bitboard empty = ~occupied;
    const Bitboard pawns = pos.pieces(side, PAWN);
    const Bitboard knights = pos.pieces(side, KNIGHT);
    const Bitboard bishops = pos.pieces(side, BISHOP);
    const Bitboard rooks = pos.pieces(side, ROOK);
    const Bitboard queens = pos.pieces(side, QUEEN);
    const Bitboard diagonalSliders = bishops | queens;
    const Bitboard straightSliders = rooks | queens;

    const Bitboard bishopChecks = diagonalSliders ? bishopAttacks(king, occupied) : 0;
    const Bitboard rookChecks = straightSliders ? rookAttacks(king, occupied) : 0;
    const Bitboard knightChecks = KnightAttacks[king];
    const Bitboard pawnChecks = them == WHITE ? WhitePawnAttacks[king] : BlackPawnAttacks[king];

    // Our own king never moves as a discovering piece.
    const Bitboard movers = pos.colorBB[side] & ~SquareBB[pos.kingSquare[side]];
    Bitboard straight = 0;
    if (RankWithoutSquare[king] & straightSliders) straight |= RankWithoutSquare[king] & movers;
    if (FileWithoutSquare[king] & straightSliders) straight |= FileWithoutSquare[king] & movers;
    Bitboard diagonal = 0;
    if (DiagonalWithoutSquare[king] & diagonalSliders) diagonal |= DiagonalWithoutSquare[king] & movers;
    if (AntiDiagonalWithoutSquare[king] & diagonalSliders) diagonal |= AntiDiagonalWithoutSquare[king] & movers;

    if (straight & bishops) pos.generateBishopMoves(list, side, empty & ~bishopChecks, straight & bishops);
    if (diagonal) {
        pos.generatePawnPushes(list, side, empty & ~pawnChecks & ~RelativeRank8Mask[side], diagonal & pawns);
        pos.generateRookMoves(list, side, empty & ~rookChecks, diagonal & rooks);
    }
    const Bitboard discovering = straight | diagonal;
    if (discovering & knights) pos.generateKnightMoves(list, side, empty & ~knightChecks, discovering & knights);

    pos.generateBishopMoves(list, side, bishopChecks & empty, bishops);
    pos.generateQueenMoves(list, side, (bishopChecks | rookChecks) & empty);
    pos.generateRookMoves(list, side, rookChecks & empty, rooks);
    pos.generateKnightMoves(list, side, knightChecks & empty, knights);
    pos.generatePawnPushes(list, side, pawnChecks & empty, pawns);

    // Castling checks when the rook lands on a checking line.
    if (rooks) {
        for (const int wing : {CASTLE_KING_SIDE, CASTLE_QUEEN_SIDE}) {
            const Castling& c = Castlings[side][wing];
            if (pos.canCastle(side, wing) && (rookChecks & SquareBB[c.rookTo]))
                list.append(c.kingFrom, c.kingTo, NO_PIECE, MC_CASTLING);
        }
    }
}

// The capture stage of both pickers; nullptr once it has nothing more to hand out. An unsafe
// capture gets its exchange test when it is reached; one that loses material goes back among the
// entries still waiting. The main picker ends the stage at the first losing capture (the rest
// wait for its quiet stage), the quiescence picker hands them out last.
Move* nextCapture(const Search& search, const Position& pos, MovePicker& picker, const Move& tableMove,
                  bool handOutLosing) {
    MoveList& list = picker.list;
    while (list.current < list.count) {
        Move* m = list.pickBest();
        if (tableMoveHandedOut(picker, *m, tableMove)) continue;
        if (m->moveClass == MC_CASTLING) return m;
        if (!pos.isLegalGiven(*m, picker.freeMovers)) continue;
        if (m->moveClass == MC_UNSAFE_CAPTURE) {
            const int s = search.staticExchange(pos, *m);
            if (s >= 0) {
                m->moveClass = MC_GOOD_CAPTURE;
                m->score = s + MoveClassBonus[MC_GOOD_CAPTURE];
                return m;
            }
            m->moveClass = MC_LOSING_CAPTURE;
            m->score = s + MoveClassBonus[MC_LOSING_CAPTURE];
            --list.current;
            continue;
        }
        if (m->moveClass == MC_LOSING_CAPTURE && !handOutLosing) {
            --list.current;
            return nullptr;
        }
        return m;
    }
    return nullptr;
}

// Killer k of the ply for its killer stage: not when it has the table move's squares (valid or
// not) or was handed out already, nor when it could be a capture here, since the capture stages
// own every move onto an occupied square or en passant.
inline Move* usableKiller(Search& search, const Position& pos, MovePicker& picker, const Move& tableMove, int ply,
                          int k) {
    Move* const killer = &search.killers[ply][k];
    if (sameSquares(*killer, tableMove) || handedOutBefore(picker, *killer, tableMove, search.killers[ply]))
        return nullptr;
    if (pos.isCapture(*killer)) return nullptr;
    // Killers are never promotions; one that claims to be would hide the other promotions on
    // its squares from the quiet stage.
    if (killer->promotion != NO_PIECE || !pos.isValidMove(*killer)) return nullptr;
    picker.handedOut |= HANDED_KILLER_1 << k;
    return killer;
}

// Both pickers' stages up to the main picker's quiet stage, which this leaves to nextMove: it
// returns nullptr once the quiet moves are generated. The quiescence picker never enters the
// killer and quiet stages.
template <bool Quiescence>
Move* nextStagedMove(Search& search, Position& pos, MovePicker& picker, Move* tableMove, int ply, int qdepth) {
    MoveList& list = picker.list;
    for (;;) {
        switch (picker.stage) {
            case STAGE_TABLE_MOVE:
                // Deep in the quiescence search a side in check gets tactical replies only.
                picker.stage = pos.inCheck && (!Quiescence || qdepth >= -1) ? STAGE_GENERATE_EVASIONS
                                                                             : STAGE_GENERATE_CAPTURES;
                if (hasSquares(*tableMove) && pos.isValidMove(*tableMove)) {
                    picker.handedOut |= HANDED_TABLE_MOVE;
                    return tableMove;
                }
                break;

            case STAGE_GENERATE_EVASIONS:
                pos.generateEvasions(list, pos.sideToMove);
                search.scoreEvasions(pos, list);
                picker.stage = STAGE_EVASIONS;
                break;

            case STAGE_EVASIONS:
                while (list.current < list.count) {
                    Move* m = list.pickBest();
                    if (!tableMoveHandedOut(picker, *m, *tableMove) && pos.isLegal(*m)) return m;
                }
                picker.stage = STAGE_DONE;
                return &search.noneMove;

            case STAGE_GENERATE_CAPTURES:
                picker.freeMovers = pos.freeMovers();
                pos.generateCaptures(list, pos.sideToMove);
                if (Quiescence) {
                    generateQuietPromotions(pos, list);
                    if (qdepth == 0) generateQuietChecks(pos, list);
                }
                search.scoreQuiets(pos, list);
                picker.stage = STAGE_CAPTURES;
                break;

            case STAGE_CAPTURES:
                if (Move* m = nextCapture(search, pos, picker, *tableMove, Quiescence)) return m;
                picker.stage = Quiescence ? STAGE_DONE : STAGE_KILLER_1;
                break;

            case STAGE_KILLER_1:
                picker.stage = STAGE_KILLER_2;
                if (Move* killer = usableKiller(search, pos, picker, *tableMove, ply, 0)) return killer;
                break;

            case STAGE_KILLER_2:
                picker.stage = STAGE_GENERATE_QUIETS;
                if (Move* killer = usableKiller(search, pos, picker, *tableMove, ply, 1)) return killer;
                break;

            case STAGE_GENERATE_QUIETS:
                // The losing captures still waiting get their second bonus; the quiet moves come
                // scored as this pass would score them.
                search.scoreQuiets(pos, list);
                pos.generateScoredQuiets(list, pos.sideToMove, search.history, MoveClassBonus[MC_QUIET],
                                         MoveClassBonus[MC_PROMOTION], MoveClassBonus[MC_CASTLING]);
                picker.stage = STAGE_QUIETS;
                return nullptr;

            default:
                return &search.noneMove;
        }
    }
}

}  // namespace

Move* Search::nextMoveBeforeQuiets(Position& pos, MovePicker& picker, Move* tableMove, int ply) {
    return nextStagedMove<false>(*this, pos, picker, tableMove, ply, 0);
}

// The quiet stage past nextMove's short path: the moves handed out before the list's own are
// skipped, and every other one gets the legality test unless its piece is free.
Move* Search::nextMoveQuietStage(const Position& pos, MovePicker& picker, const Move& tableMove, int ply) {
    while (Move* m = picker.list.pickBestSettled(picker.ties)) {
        if (picker.handedOut && handedOutBefore(picker, *m, tableMove, killers[ply])) continue;
        if (m->moveClass == MC_CASTLING || pos.isLegalGiven(*m, picker.freeMovers)) return m;
    }
    picker.stage = STAGE_DONE;
    return &noneMove;
}

Move* Search::nextQuiescenceMove(Position& pos, MovePicker& picker, Move* tableMove, int ply, int qdepth) {
    return nextStagedMove<true>(*this, pos, picker, tableMove, ply, qdepth);
}
