// The quiescence search: tactical moves below the horizon, with stand pat, a material margin
// and table entries under depths of its own.
#include "board/tables.h"
#include "search/engine.h"
#include "search/search.h"
#include "search/tt.h"

namespace {

// Entries written only for their static evaluation lie below every quiescence depth, so they
// never cut.
constexpr int QS_EVAL_ONLY_DEPTH = -100;
constexpr int QS_MAX_PLY = 98;
constexpr int MARGIN = 950;
constexpr int PROMOTION_MARGIN = 1900;
constexpr int MARGIN_MAX_PHASE = 25;

}  // namespace

// Negamax recursion: scores are from the side to move, so the child gets the window negated and
// swapped and its result is negated. qdepth starts at 0 at the horizon and falls by one per ply.
// The result may lie outside the window.
int Search::qsearch(Position& pos, const NodeContext& /*context*/, int alpha, int beta, int qdepth, int ply,
                    bool isPv) {
    if (shouldStop()) return 0;
    if (pos.isDraw()) return 0;
    if (ply > QS_MAX_PLY) return evaluator.evaluate(pos, alpha, beta);

    TranspositionTable& table = *engine->table;
    const Key key = pos.key;

    // Table lookup in place: a miss writes nothing.
    Move tableMove = NoMove;
    const TTEntry* entry = table.find(key);
    if (entry) {
        tableMove = Move{entry->from, entry->to, entry->promotion, 0, MC_HASH_MOVE};
        // Quiescence results are stored at depth 0 or -1, so a -1 entry can cut at qdepth -3 but
        // not at 0. A PV node takes only the move.
        if (entry->depth >= qdepth && !isPv) {
            const int value = ttAdjustValue(entry->value, ply);
            if (((entry->flags & TT_LOWER) && value >= beta) || ((entry->flags & TT_UPPER) && value <= alpha))
                return value;
        }
    }

    const bool inCheck = pos.inCheck;
    int staticEval = NO_EVAL;
    if (!inCheck) {
        // In check no evaluation is made and staticEval stays NO_EVAL, which rules out both stand
        // pat and the margin cut.
        staticEval = (entry && (entry->flags & TT_EVAL)) ? entry->eval : evaluator.evaluate(pos, alpha, beta);

        if (staticEval >= beta) {
            // An evaluation-only record is written only on a table miss, so it never replaces a
            // searched result.
            if (!entry) {
                Move none = NoMove;
                table.store(key, staticEval, staticEval, QS_EVAL_ONLY_DEPTH, ply, TT_EVAL, none);
            }
            return staticEval;
        }

        const bool promotionNear = (pos.pieceBB[WHITE_PAWN] & RelativeRank7Mask[WHITE]) ||
                                   (pos.pieceBB[BLACK_PAWN] & RelativeRank7Mask[BLACK]);
        const int margin = promotionNear ? PROMOTION_MARGIN : MARGIN;
        // With alpha 1200 and an evaluation of 200 the node gives up, as 200 < 1200 - 950. A pawn
        // of either side about to promote lowers that bar to -700, and the node is searched.
        if (staticEval < alpha - margin && !isPv && !hasSquares(tableMove) && pos.phase <= MARGIN_MAX_PHASE &&
            beta >= -ORDINARY_SCORE_LIMIT && beta <= ORDINARY_SCORE_LIMIT) {
            if (!entry) {
                Move none = NoMove;
                table.store(key, alpha, staticEval, QS_EVAL_ONLY_DEPTH, ply, TT_EVAL, none);
            }
            return alpha;
        }
    }

    // Out of check, only qdepth 0 adds quiet checks to the moves, so its results rank above those
    // of the deeper nodes, which share -1.
    const int storeDepth = qdepth == 0 ? 0 : -1;
    const int evalFlag = staticEval != NO_EVAL ? TT_EVAL : 0;
    int bestScore = staticEval;
    int localAlpha = alpha;
    if (isPv && !inCheck && staticEval > localAlpha) localAlpha = staticEval;
    int movesPicked = 0;  // in check, none means mate
    Move bestMove = NoMove;

    MovePicker picker;
    UndoRecord undo;
    for (;;) {
        Move* m = nextQuiescenceMove(pos, picker, &tableMove, ply, qdepth);
        if (!hasSquares(*m)) break;
        ++nodes;
        // Counted before the skips below, so a legal move that is passed over still rules out
        // mate.
        ++movesPicked;

        if (!inCheck && !isPv && m->moveClass == MC_LOSING_CAPTURE && qdepth < 0 && !sameSquares(*m, tableMove))
            continue;
        const int promotedType = PieceTypeOf[m->promotion];
        if (promotedType == ROOK || promotedType == BISHOP) continue;

        pos.doMove(*m, undo);
        // doMove has switched sides, so this tests the opponent's king. The child and its picker
        // read the flag, so it must be set before the recursion.
        pos.inCheck = pos.isAttacked(pos.sideToMove, pos.kingSquare[pos.sideToMove]);
        if (promotedType == KNIGHT && !pos.inCheck) {
            pos.undoMove(undo);
            continue;
        }
        const NodeContext child = {true, *m, false};
        const int s = -qsearch(pos, child, -beta, -localAlpha, qdepth - 1, ply + 1, isPv);
        pos.undoMove(undo);

        // The move is already undone here, and the child's meaningless score never reaches the
        // table.
        if (shouldStop()) return 0;

        if (s >= beta) {
            Move cut = *m;
            table.store(key, s, staticEval, storeDepth, ply, TT_LOWER | evalFlag, cut);
            return s;
        }
        if (s > bestScore) {
            if (s > localAlpha) {
                localAlpha = s;
                bestMove = Move{m->from, m->to, m->promotion, 0, 0};
            }
            bestScore = s;
        }
    }

    if (inCheck && movesPicked == 0) return ply - MATE_SCORE;

    // Tested against the caller's alpha, not localAlpha: a PV stand pat of 40 over alpha 10 is
    // stored as exact even when no move improves on it, with bestMove still empty.
    if (bestScore > alpha) {
        table.store(key, bestScore, staticEval, storeDepth, ply, TT_EXACT | evalFlag, bestMove);
    } else {
        Move none = NoMove;
        table.store(key, bestScore, staticEval, storeDepth, ply, TT_UPPER | evalFlag, none);
    }
    return bestScore;
}
