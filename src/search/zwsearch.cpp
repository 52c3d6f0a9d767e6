// Zero-window search: does this node reach beta? Almost all of the engine's selectivity lives
// here, since nearly every node of the tree is searched with a null window.
#include "board/position.h"
#include "board/tables.h"
#include "search/engine.h"
#include "search/search.h"
#include "search/searchnode.h"
#include "search/tt.h"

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
    if (depth <= 3 && !hasSquares(tableMove) && afterRealMove && !inCheck && ordinaryBeta && !pawnAboutToPromote(pos)) {
        const int razorBeta = beta - 150 - 175 * depth;
        if (staticEval < razorBeta) {
            const int s = qsearch(pos, context, razorBeta - 1, razorBeta, 0, ply, false);
            if (s < razorBeta) return s;
        }
    }

    const bool hasPieces = hasPiecesBesidesPawns(pos);

    // Static null move: so far above beta near the horizon that a margin per ply still holds.
    if (!inCheck && afterRealMove && depth <= 3 && hasPieces && ordinaryBeta && staticEval >= beta + 150 * depth)
        return staticEval - 150 * depth;

    // Null move: if passing still fails high, the position is good enough. Deep cuts are
    // verified by a reduced search of the node itself, against zugzwang.
    if (depth > 1 && !inCheck && context.moveMade && hasPieces && ordinaryBeta &&
        staticEval >= (depth > 3 ? beta - 512 : beta)) {
        const int reduction = depth > 4 ? depth / 6 + 3 : 3;
        UndoRecord nullUndo;
        pos.doNullMove(nullUndo);
        pos.inCheck = false;
        const int s = -searchNonPv(pos, NodeContext{false, NoMove, false}, 1 - beta, depth - reduction, ply + 1);
        pos.undoNullMove(nullUndo);
        if (shouldStop()) return 0;
        if (s >= beta) {
            // A mate found after passing is no mate: trust only the bound.
            const int nullValue = s < 14900 ? s : beta;
            bool confirmed = true;
            if (depth > 6) {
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
    if (depth > 8 && !hasSquares(tableMove) && !inCheck && staticEval >= beta - 260) {
        searchNonPv(pos, NodeContext{false, NoMove, false}, beta, depth / 2, ply);
        found = ttProbe(*engine, key, entry, ply);
        if (found) tableMove = tableMoveOf(entry.from, entry.to, entry.promotion);
    }

    // Singular test: when no other move comes near the table move's bound, that move alone
    // holds the node and earns a ply more.
    bool singular = false;
    if (depth > 9 && found && hasSquares(tableMove) && !context.excluded && entry.depth >= depth - 3 &&
        (entry.flags & TT_LOWER) && entry.value >= -1999 && entry.value <= 1999 && pos.isValidMove(tableMove)) {
        const int margin = entry.value - 35;
        const int v = searchNonPv(pos, NodeContext{false, tableMove, true}, margin, depth / 2, ply);
        singular = v < margin;
    }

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
        if (quietCandidate && depth <= 4 && !inCheck) {
            if (movesMade > 4 * depth + 6 && isOrdinaryScore(bestScore)) {
                pos.undoMove(undo);
                continue;
            }
            const int futilityScore = staticEval + 150 * depth;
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
            if (isQuietMove(pos, move)) {
                updateKillers(pos, move, ply);
                addHistory(pos, move, depth);
            }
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
