// Root search: one pass over the root moves at one depth inside an aspiration window, widened
// and repeated when a move fails high or the whole pass fails low.
#include <string>

#include "board/console.h"
#include "board/position.h"
#include "board/tables.h"
#include "board/text.h"
#include "search/engine.h"
#include "search/search.h"
#include "search/searchnode.h"
#include "search/tt.h"

namespace {

// bound moved by delta * 2^k towards the limit, saturating there.
int widened(int bound, int delta, int k, int direction) {
    const int shift = k < 30 ? k : 30;
    const int64_t step = static_cast<int64_t>(delta) << shift;
    const int64_t moved = static_cast<int64_t>(bound) + direction * step;
    if (moved > MATE_SCORE) return MATE_SCORE;
    if (moved < -MATE_SCORE) return -MATE_SCORE;
    return static_cast<int>(moved);
}

// The line now starts with another root move: its reply must not stay behind from an earlier
// root move's line, since the table may yield none for the new one.
void setPvRoot(Search& search, Position& pos, PvLine& pv, const Move& rootMove) {
    if (!sameSquares(pv.moves[0], rootMove) || pv.moves[0].promotion != rootMove.promotion) {
        for (int i = 1; i <= MAX_PLY; ++i) pv.moves[i] = NoMove;
    }
    pv.moves[0] = rootMove;
    search.pvFromTable(pos, pv);
}

}  // namespace

int Search::searchRoot(Position& pos, const NodeContext& context, int& alpha, int& beta, int depth, int ply,
                       PvLine& pv) {
    (void)context;
    const bool rootInCheck = pos.inCheck;
    int a = alpha;
    int b = beta;
    int failHighs = 0;
    int failLows = 0;
    UndoRecord undo;
    PvLine lineBeforeFailHigh;

    for (;;) {
        // A pass starts with the moves that scored best, then the ones whose trees were largest.
        rootMoves.sortByCountsThenScore(rootNodeCounts);
        rootMoves.current = 0;
        int moveNumber = 0;
        bool raised = false;
        bool passOver = false;
        bool stopped = false;

        while (!passOver && rootMoves.current < rootMoves.count) {
            const uint64_t index = rootMoves.current++;
            Move& m = rootMoves.moves[index];
            ++moveNumber;

            // Progress: after a while the GUI shows which move is being searched.
            if (printOutput && nowMs() > startMs + 1500 && !shouldStop())
                writeLine("info currmove " + moveToString(m) + " currmovenumber " + formatInt(moveNumber));

            bool reSearch = false;
            for (;;) {
                // A ponder hit may have changed the budget since the hand-over.
                timeCheckMask = timeCheckMaskFor(allocatedMs);
                const uint64_t nodesBefore = nodes;

                pos.doMove(m, undo);
                const bool givesCheck = sideToMoveInCheck(pos);
                pos.inCheck = givesCheck;
                const int extension = (rootInCheck || m.promotion != NO_PIECE) ? 1 : 0;
                const int newDepth = depth - 1 + extension;
                const NodeContext child{true, m, false};

                int s;
                if (moveNumber == 1 || reSearch) {
                    // The first move and every re-search after a fail high get the full window.
                    s = -searchPv(pos, child, -b, -a, newDepth, ply + 1);
                } else {
                    // Later moves must beat alpha in a zero-window test first; late quiet moves
                    // are tested one ply shallower.
                    const int reduction = (extension == 0 && !givesCheck && !isPassedPawnPush(pos, m.to) &&
                                           moveNumber > 2 && depth > 3 && m.moveClass == MC_QUIET)
                                              ? 1
                                              : 0;
                    s = -searchNonPv(pos, child, -a, newDepth - reduction, ply + 1);
                    if (s > a) s = -searchPv(pos, child, -b, -a, newDepth, ply + 1);
                }

                pos.undoMove(undo);
                rootNodeCounts[index] += nodes - nodesBefore;

                // Once the search has been stopped, the children's scores are no results: the
                // pass ends here, and nothing of it is reported. Only a pass in which nothing
                // stands yet takes the move it was searching, so that a first iteration cut
                // short still has a move.
                stopped = shouldStop();
                passOver = stopped;
                if (stopped && raised) break;
                if (s >= b) {
                    // Fail high: report it as a lower bound, widen beta and search the move
                    // again. A beta that cannot widen any more ends the pass with this move.
                    if (!reSearch) lineBeforeFailHigh = pv;
                    m.score = s;
                    setPvRoot(*this, pos, pv, m);
                    if (!stopped) printInfo(pv, s, nowMs() - startMs, hashFullPermille(*engine), depth, selDepth, a, b);
                    const int newBeta = widened(b, aspirationDelta, failHighs, +1);
                    if (newBeta > b && !stopped) {
                        ++failHighs;
                        b = newBeta;
                        beta = b;
                        reSearch = true;
                        continue;
                    }
                    a = s;
                    raised = true;
                    passOver = true;
                } else if (s > a) {
                    // New best move inside the window.
                    m.score = s;
                    setPvRoot(*this, pos, pv, m);
                    if (!stopped) printInfo(pv, s, nowMs() - startMs, hashFullPermille(*engine), depth, selDepth, a, b);
                    a = s;
                    raised = true;
                } else {
                    m.score = -MATE_SCORE;
                    // A fail high that its re-search refuted must not stay at the head of the
                    // line: the line goes back to the move that last raised alpha.
                    if (reSearch) pv = lineBeforeFailHigh;
                }
                break;
            }
        }

        // Progress: the pass is over.
        if (printOutput && nowMs() > startMs + 1500 && !stopped)
            writeLine("info depth " + formatInt(depth) + " seldepth " + formatInt(selDepth) + " nodes " +
                      formatInt(static_cast<int64_t>(nodes)));

        // No legal move: mate or stalemate.
        if (rootMoves.count == 0) {
            rootMoves.sortByCountsThenScore(rootNodeCounts);
            rootMoves.current = 0;
            return rootInCheck ? ply - MATE_SCORE : 0;
        }

        if (!raised && !stopped) {
            // Fail low: lower alpha and make a new pass. An alpha that cannot fall any more
            // accepts the pass: the first move stands with the score at the limit.
            const int newAlpha = widened(a, aspirationDelta, failLows, -1);
            if (newAlpha < a) {
                ++failLows;
                a = newAlpha;
                alpha = a;
                continue;
            }
            rootMoves.sortByCountsThenScore(rootNodeCounts);
            rootMoves.current = 0;
            Move& first = rootMoves.moves[0];
            first.score = a;
            setPvRoot(*this, pos, pv, first);
            if (!shouldStop()) printInfo(pv, a, nowMs() - startMs, hashFullPermille(*engine), depth, selDepth, a, b);
            return a;
        }

        rootMoves.sortByCountsThenScore(rootNodeCounts);
        rootMoves.current = 0;
        return a;
    }
}
