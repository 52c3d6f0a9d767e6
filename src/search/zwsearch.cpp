// Zero-window search: does this node reach beta? Almost all of the engine's selectivity lives
// here, since nearly every node of the tree is searched with a null window.
#include "board/position.h"
#include "board/tables.h"
#include "search/engine.h"
#include "search/search.h"
#include "search/searchnode.h"
#include "search/tt.h"

namespace {

constexpr int RAZOR_DEPTH = 3;
constexpr int RAZOR_MARGIN = 150;
constexpr int RAZOR_MARGIN_PER_PLY = 175;
constexpr int STATIC_NULL_DEPTH = 3;
constexpr int STATIC_NULL_MARGIN_PER_PLY = 150;
// Deeper nodes try the null move from a little below beta.
constexpr int NULL_MOVE_EVAL_MARGIN = 512;
constexpr int NULL_MOVE_VERIFY_DEPTH = 6;
constexpr int IID_DEPTH = 8;
constexpr int IID_EVAL_MARGIN = 260;
constexpr int SINGULAR_DEPTH = 9;
constexpr int FUTILITY_DEPTH = 4;
constexpr int FUTILITY_MARGIN_PER_PLY = 150;

}  // namespace

int Search::searchNonPv(Position& pos, const NodeContext& context, int beta, int depth, int ply) {
    // Stop: an interrupted search unwinds with 0 and writes nothing.
    if (shouldStop()) return 0;

    // Horizon: let the captures settle before the score is trusted.
    if (depth <= 0) return qsearch(pos, context, beta - 1, beta, 0, ply, false);

    // Draw: repetition, bare material and the fifty-move rule end the line at 0.
    if (pos.isDraw()) return 0;

    // Ply limit: the killer slots and the line records end here.
    if (ply > 98) return evaluator.evaluate(pos, beta - 1, beta);

    // Mate distance: no score below being mated now, none above mating next move.
    if (beta <= ply - MATE_SCORE) return beta;
    if (beta > MATE_SCORE - 1 - ply) return beta - 1;

    // Table: a deep enough bound answers the question without a search. A null-move bound is
    // trusted only where a real move led, so that passing twice never proves anything.
    const Key key = context.excluded ? pos.getExclusionKey() : pos.getKey();
    TTEntry entry;
    bool found = ttProbe(*engine, key, entry, ply);
    Move tableMove = NoMove;
    if (found) {
        const bool trusted = context.moveMade || (entry.flags & TT_NULL_MOVE) == 0;
        if (trusted && entry.depth >= depth) {
            if ((entry.flags & TT_LOWER) && entry.value >= beta) return entry.value;
            if ((entry.flags & TT_UPPER) && entry.value < beta) return entry.value;
        }
        tableMove = tableMoveOf(entry.from, entry.to, entry.promotion);
    }

    // Static evaluation: none in check; the table's copy saves an evaluation.
    const bool inCheck = pos.inCheck;
    int staticEval;
    if (inCheck)
        staticEval = NO_EVAL;
    else if (found && (entry.flags & TT_EVAL))
        staticEval = entry.eval;
    else
        staticEval = evaluator.evaluate(pos, beta - 1, beta);
    const int evalFlag = staticEval != NO_EVAL ? TT_EVAL : 0;

    const bool ordinaryBeta = isOrdinaryScore(beta);
    const bool afterRealMove = context.moveMade && hasSquares(context.move);

    // Razoring: far below beta near the horizon, only captures could save the node; if they
    // do not, give up.
    if (depth <= RAZOR_DEPTH && !hasSquares(tableMove) && afterRealMove && !inCheck && ordinaryBeta &&
        !pawnAboutToPromote(pos)) {
        const int razorBeta = beta - RAZOR_MARGIN - RAZOR_MARGIN_PER_PLY * depth;
        if (staticEval < razorBeta) {
            const int s = qsearch(pos, context, razorBeta - 1, razorBeta, 0, ply, false);
            if (s < razorBeta) return s;
        }
    }

    const bool hasPieces = hasPiecesBesidesPawns(pos);

    // Static null move: so far above beta near the horizon that a margin per ply still holds.
    if (!inCheck && afterRealMove && depth <= STATIC_NULL_DEPTH && hasPieces && ordinaryBeta &&
        staticEval >= beta + STATIC_NULL_MARGIN_PER_PLY * depth)
        return staticEval - STATIC_NULL_MARGIN_PER_PLY * depth;

    // Null move: if passing still fails high, the position is good enough. Deep cuts are
    // verified by a reduced search of the node itself, against zugzwang.
    if (depth > 1 && !inCheck && context.moveMade && hasPieces && ordinaryBeta &&
        staticEval >= (depth > 3 ? beta - NULL_MOVE_EVAL_MARGIN : beta)) {
        const int reduction = depth > 4 ? depth / 6 + 3 : 3;
        UndoRecord nullUndo;
        pos.doNullMove(nullUndo);
        pos.inCheck = false;
        const int s = -searchNonPv(pos, NodeContext{false, NoMove, false}, 1 - beta, depth - reduction, ply + 1);
        pos.undoNullMove(nullUndo);
        if (shouldStop()) return 0;
        if (s >= beta) {
            // A mate found after passing is no mate: trust only the bound.
            const int nullValue = s < ORDINARY_SCORE_LIMIT ? s : beta;
            bool confirmed = true;
            if (depth > NULL_MOVE_VERIFY_DEPTH) {
                const int v = searchNonPv(pos, NodeContext{false, NoMove, false}, beta, depth - reduction, ply);
                if (shouldStop()) return 0;
                confirmed = v >= beta;
            }
            if (confirmed) {
                Move none = NoMove;
                ttStore(*engine, key, nullValue, staticEval, depth, ply, TT_LOWER | TT_NULL_MOVE | evalFlag, none);
                return nullValue;
            }
        }
    }

    // Internal deepening: without a table move, a half-depth search finds one to try first.
    if (depth > IID_DEPTH && !hasSquares(tableMove) && !inCheck && staticEval >= beta - IID_EVAL_MARGIN) {
        searchNonPv(pos, NodeContext{false, NoMove, false}, beta, depth / 2, ply);
        found = probeForTableMove(*this, key, entry, ply, tableMove);
    }

    // Singular test (never inside another one's exclusion search).
    const bool singular = depth > SINGULAR_DEPTH && found && hasSquares(tableMove) && !context.excluded &&
                          tableMoveIsSingular(*this, pos, entry, tableMove, depth, ply);

    // Move loop.
    MovePicker picker;
    int movesMade = 0;
    int bestScore = -MATE_SCORE;
    UndoRecord undo;
    const int reductionRow = reductionIndexDepth(depth);

    for (;;) {
        const Move* picked = nextMove(pos, picker, &tableMove, ply, depth);
        if (!hasSquares(*picked)) break;
        // A killer is handed out by reference into the killer table; keep the move itself.
        const Move move = *picked;

        // Exclusion: the singular test asks about every move but this one.
        if (context.excluded && sameSquares(move, context.move)) continue;

        pos.doMove(move, undo);
        ++movesMade;
        ++nodes;
        const bool givesCheck = sideToMoveInCheck(pos);
        pos.inCheck = givesCheck;
        const bool passedPush = isPassedPawnPush(pos, move.to);
        const bool quietCandidate =
            move.moveClass == MC_QUIET && !givesCheck && move.promotion == NO_PIECE && !passedPush;

        // Move-count and futility pruning: late or hopeless quiet moves near the horizon.
        if (quietCandidate && depth <= FUTILITY_DEPTH && !inCheck) {
            if (movesMade > 4 * depth + 6 && isOrdinaryScore(bestScore)) {
                pos.undoMove(undo);
                continue;
            }
            const int futilityScore = staticEval + FUTILITY_MARGIN_PER_PLY * depth;
            if (futilityScore < beta) {
                if (futilityScore > bestScore) bestScore = futilityScore;
                pos.undoMove(undo);
                continue;
            }
        }

        // Extensions for checks, promotions and the singular move; late quiet moves are
        // reduced instead.
        int extension = 0;
        int reduction = 0;
        if (inCheck || move.promotion != NO_PIECE || (singular && sameSquares(move, tableMove)))
            extension = 1;
        else if (depth > 2 && quietCandidate)
            reduction = ReductionNonPv[reductionRow][reductionIndexMove(movesMade)];

        // Search; a reduced fail high must hold up at full depth, one ply at a time when the
        // reduction was large.
        const int newDepth = depth - 1 + extension;
        const NodeContext child{true, move, false};
        int s = -searchNonPv(pos, child, 1 - beta, newDepth - reduction, ply + 1);
        if (s >= beta && reduction > 0) {
            if (reduction > 2) {
                s = -searchNonPv(pos, child, 1 - beta, newDepth - 1, ply + 1);
                if (s >= beta) s = -searchNonPv(pos, child, 1 - beta, newDepth, ply + 1);
            } else {
                s = -searchNonPv(pos, child, 1 - beta, newDepth, ply + 1);
            }
        }

        pos.undoMove(undo);
        if (shouldStop()) return 0;

        // Cutoff: credit a quiet move in the killers and the history, keep the bound.
        if (s > bestScore && s >= beta) {
            creditQuietCutoff(*this, pos, move, depth, ply);
            Move stored = move;
            ttStore(*engine, key, s, staticEval, depth, ply, TT_LOWER | evalFlag, stored);
            return s;
        }
        if (s > bestScore) bestScore = s;
    }

    // No move: the exclusion search found no other move; otherwise mate or stalemate.
    if (movesMade == 0) {
        if (context.excluded) return beta - 1;
        return inCheck ? ply - MATE_SCORE : 0;
    }

    // Fail low: every move stayed below beta.
    Move none = NoMove;
    ttStore(*engine, key, bestScore, staticEval, depth, ply, TT_UPPER | evalFlag, none);
    return bestScore;
}
