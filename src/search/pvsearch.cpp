// Principal-variation search: the nodes of the expected line, searched with an open window.
// The first move gets the full window; the others must first beat alpha in a zero-window test.
#include "board/position.h"
#include "board/tables.h"
#include "search/engine.h"
#include "search/search.h"
#include "search/searchnode.h"
#include "search/tt.h"

namespace {

constexpr int IID_DEPTH = 6;
constexpr int IID_REDUCTION = 2;
constexpr int SINGULAR_DEPTH = 7;

}  // namespace

int Search::searchPv(Position& pos, const NodeContext& context, int alpha, int beta, int depth, int ply) {
    // Stop: an interrupted search unwinds with 0 and writes nothing.
    if (shouldStop()) return 0;

    // Selective depth: the deepest ply this iteration reached, for the report.
    if (ply > selDepth) selDepth = ply;

    // Horizon: the quiescence search takes the window as it is.
    if (depth <= 0) return qsearch(pos, context, alpha, beta, 0, ply, true);

    // Draw: repetition, bare material and the fifty-move rule end the line at 0.
    if (pos.isDraw()) return 0;

    // Ply limit: the killer slots and the line records end here.
    if (ply > 98) return evaluator.evaluate(pos, alpha, beta);

    // Mate distance: no score below being mated now, none above mating next move.
    const int clampedAlpha = alpha > ply - MATE_SCORE ? alpha : ply - MATE_SCORE;
    const int clampedBeta = beta < MATE_SCORE - 1 - ply ? beta : MATE_SCORE - 1 - ply;
    if (clampedAlpha >= clampedBeta) return clampedAlpha;

    // Table: a PV node takes only the move, never a cutoff, so the line stays exact.
    const Key key = pos.getKey();
    TTEntry entry;
    Move tableMove = NoMove;
    bool found = probeForTableMove(*this, key, entry, ply, tableMove);
    const bool inCheck = pos.inCheck;

    // Internal deepening: without a table move, a shallower search of the node finds one.
    if (depth > IID_DEPTH && !hasSquares(tableMove) && !inCheck) {
        searchPv(pos, NodeContext{false, NoMove, false}, clampedAlpha, clampedBeta, depth - IID_REDUCTION, ply);
        found = probeForTableMove(*this, key, entry, ply, tableMove);
    }

    // Singular test.
    const bool singular = depth > SINGULAR_DEPTH && found && hasSquares(tableMove) &&
                          tableMoveIsSingular(*this, pos, entry, tableMove, depth, ply);

    // Move loop.
    MovePicker picker;
    int runningAlpha = clampedAlpha;
    int bestScore = -MATE_SCORE;
    Move bestMove = NoMove;
    int moveNumber = 0;
    UndoRecord undo;
    const int reductionRow = reductionIndexDepth(depth);

    for (;;) {
        const Move* picked = nextMove(pos, picker, &tableMove, ply, depth);
        if (!hasSquares(*picked)) break;
        // A killer is handed out by reference into the killer table; keep the move itself.
        const Move move = *picked;

        pos.doMove(move, undo);
        ++nodes;
        ++moveNumber;
        const bool givesCheck = sideToMoveInCheck(pos);
        pos.inCheck = givesCheck;

        // Extensions for checks, promotions and the singular move, one ply at most.
        const int extension =
            (inCheck || move.promotion != NO_PIECE || (singular && sameSquares(move, tableMove))) ? 1 : 0;
        const int newDepth = depth - 1 + extension;
        const NodeContext child{true, move, false};

        int s;
        if (moveNumber == 1) {
            // First move: the full window.
            s = -searchPv(pos, child, -clampedBeta, -runningAlpha, newDepth, ply + 1);
        } else {
            // Later moves: a zero-window test at alpha, reduced for late quiet moves.
            int reduction = 0;
            if (extension == 0 && depth >= 3 && !givesCheck && move.moveClass == MC_QUIET &&
                !isPassedPawnPush(pos, move.to))
                reduction = ReductionPv[reductionRow][reductionIndexMove(moveNumber)];
            s = -searchNonPv(pos, child, -runningAlpha, newDepth - reduction, ply + 1);
            if (s > runningAlpha && s < clampedBeta) {
                if (reduction == 0) {
                    s = -searchPv(pos, child, -clampedBeta, -runningAlpha, newDepth, ply + 1);
                } else {
                    // A reduced move inside the window must reach beta at full depth, one ply
                    // short first when the reduction was large, before it earns an exact search.
                    bool tested = false;
                    if (reduction > 2) {
                        s = -searchNonPv(pos, child, 1 - clampedBeta, newDepth - 1, ply + 1);
                        tested = s < clampedBeta;
                    }
                    if (!tested) s = -searchNonPv(pos, child, 1 - clampedBeta, newDepth, ply + 1);
                    if (s > runningAlpha && s < clampedBeta)
                        s = -searchPv(pos, child, -clampedBeta, -runningAlpha, newDepth, ply + 1);
                }
            }
        }

        pos.undoMove(undo);
        if (shouldStop()) return 0;

        // Cutoff: credit a quiet move in the killers and the history, keep the bound.
        if (s >= clampedBeta) {
            creditQuietCutoff(*this, pos, move, depth, ply);
            Move stored = move;
            ttStore(*engine, key, s, 0, depth, ply, TT_LOWER, stored);
            return s;
        }
        if (s > bestScore) {
            if (s > runningAlpha) {
                runningAlpha = s;
                bestMove = move;
            }
            bestScore = s;
        }
    }

    // No move: mate or stalemate.
    if (moveNumber == 0) return inCheck ? ply - MATE_SCORE : 0;

    // Exact when a move beat the window the caller gave, an upper bound otherwise.
    if (bestScore > alpha) {
        ttStore(*engine, key, bestScore, 0, depth, ply, TT_EXACT, bestMove);
    } else {
        Move none = NoMove;
        ttStore(*engine, key, bestScore, 0, depth, ply, TT_UPPER, none);
    }
    return bestScore;
}
