// Iterative deepening: orders the root moves, searches them at depths 1, 2, 3, ... inside
// aspiration windows, decides after each depth whether another is worth its time, and reports
// the best move.
#include "search/iterate.h"

#include <cmath>
#include <cstdlib>
#include <string>

#include "board/console.h"
#include "board/movelist.h"
#include "board/position.h"
#include "board/tables.h"
#include "search/engine.h"
#include "search/search.h"
#include "search/searchnode.h"
#include "search/tt.h"

int64_t percentOf(int64_t value, int percent) { return value / 100 * percent + value % 100 * percent / 100; }

uint64_t percentOf(uint64_t value, int percent) {
    const uint64_t p = static_cast<uint64_t>(percent);
    return value / 100 * p + value % 100 * p / 100;
}

bool aspirationWindowFor(int depth, int score1, int score2, int score3, int& alpha, int& beta, int& delta) {
    if (depth < 6 || std::abs(score1) > TRUSTED_SCORE_LIMIT) return false;
    const int swing = std::abs(score1 - score2) + std::abs(score2 - score3) / 2;
    delta = (swing > 16 ? swing : 16) + 7;
    alpha = score1 - delta > -MATE_SCORE ? score1 - delta : -MATE_SCORE;
    beta = score1 + delta < MATE_SCORE ? score1 + delta : MATE_SCORE;
    return true;
}

bool predictedBeyondBudget(int64_t t, int64_t t1, int64_t t2, int64_t budget) {
    // Iterations too fast for the millisecond clock give no ratio to extrapolate from.
    if (t <= 0 || t1 <= 0) return false;
    const double td = static_cast<double>(t);
    const double t1d = static_cast<double>(t1);
    const double t2d = static_cast<double>(t2);
    const double growth = std::exp(0.3 * t2d / t1d + 0.7 * t1d / td);
    const double predicted = td * std::exp(td / static_cast<double>(budget) * growth);
    // Beyond the 64-bit range (or not a number) no comparison with the budget is meaningful.
    if (!std::isfinite(predicted) || predicted >= 9.2e18 || predicted <= -9.2e18) return false;
    return static_cast<int64_t>(predicted) > budget;
}

bool stopAfterIteration(DeepeningRecords& records, int depth, const Move& best, uint64_t rootMoveCount,
                        uint64_t firstRootNodes, uint64_t nodes, int64_t budget) {
    const int v = records.scores[depth];

    // Mate found: deeper iterations only confirm it.
    if (depth >= 6 && (std::abs(v) > MATE_BOUND || std::abs(records.scores[depth - 1]) > MATE_BOUND ||
                       std::abs(records.scores[depth - 2]) > MATE_BOUND))
        return true;

    // Repeated zero: a draw that every iteration confirms.
    if (v == 0) {
        int repeats = 0;
        for (int d = depth - 1; d >= 1 && records.scores[d] == v; --d) ++repeats;
        if (repeats > 24) return true;
    }

    // Easy move: kept only while every iteration prefers it.
    if (depth >= 2 && records.easyFrom != NO_SQUARE && (best.from != records.easyFrom || best.to != records.easyTo)) {
        records.easyFrom = NO_SQUARE;
        records.easyTo = NO_SQUARE;
    }

    // Only move: nothing to choose.
    if (depth >= 6 && rootMoveCount == 1) return true;

    if (depth < 8) return false;

    const int64_t t = records.times[depth];

    // Easy move confirmed: it still takes most of the effort and half the budget is spent.
    if (records.easyFrom != NO_SQUARE && best.from == records.easyFrom && best.to == records.easyTo &&
        firstRootNodes >= percentOf(nodes, 85) && t > budget / 2)
        return true;

    // Time prediction: the next iteration would not finish within the budget.
    return predictedBeyondBudget(t, records.times[depth - 1], records.times[depth - 2], budget) &&
           t > percentOf(budget, 80);
}

namespace {

// Below every score a quiescence search can give: a root move the stopped ordering never reached.
constexpr int UNSCORED_ROOT_MOVE = -MATE_SCORE - 1;

void clearLine(PvLine& line) {
    line.length = 0;
    for (Move& m : line.moves) m = NoMove;
}

// The ponder move must be a legal reply in the position after the best move.
bool isLegalReply(Position& pos, const Move& best, const Move& reply) {
    if (!hasSquares(best) || !hasSquares(reply)) return false;
    UndoRecord undo;
    pos.doMove(best, undo);
    pos.inCheck = sideToMoveInCheck(pos);
    const bool legal = pos.isValidMove(reply);
    pos.undoMove(undo);
    return legal;
}

}  // namespace

void Search::startSearch(Position& pos) {
    // The worker has set the clock (startMs, deadline) when it took the request.
    clearHistoryAndKillers();
    for (uint64_t& count : rootNodeCounts) count = 0;
    rootMoves.count = 0;
    rootMoves.current = 0;
    nodes = 0;
    lastScore = think(pos);
    elapsedMs = nowMs() - startMs;
}

int Search::think(Position& pos) {
    const int side = pos.sideToMove;
    pos.inCheck = pos.isAttacked(side, pos.kingSquare[side]);
    int windowAlpha = -MATE_SCORE;
    int windowBeta = MATE_SCORE;
    aspirationDelta = 0;
    PvLine bestLine;
    PvLine line;
    clearLine(bestLine);
    clearLine(line);
    Move bestMove = NoMove;
    Move ponderMove = NoMove;
    DeepeningRecords records;
    int reportDepth = 0;

    // Root moves: every pseudo-legal move, then only those that leave the king safe.
    rootMoves.count = 0;
    rootMoves.current = 0;
    if (pos.inCheck)
        pos.generateEvasions(rootMoves, side);
    else
        pos.generateEveryKind(rootMoves, side);
    {
        MoveList legal;
        UndoRecord undo;
        for (uint64_t i = 0; i < rootMoves.count; ++i) {
            const Move& m = rootMoves.moves[i];
            pos.doMove(m, undo);
            const bool exposed = pos.isAttacked(side, pos.kingSquare[side]);
            pos.undoMove(undo);
            if (!exposed) legal.moves[legal.count++] = m;
        }
        for (uint64_t i = 0; i < legal.count; ++i) rootMoves.moves[i] = legal.moves[i];
        rootMoves.count = legal.count;
    }

    // First ordering: a quiescence search after each move; the class decides later which
    // root and PV moves may be reduced. Once the search is stopped (its clock holds here too),
    // the moves not yet scored rank below every scored one, so the best scored move leads.
    bool stopped = false;
    for (uint64_t i = 0; i < rootMoves.count; ++i) {
        Move& m = rootMoves.moves[i];
        const bool capture = pos.isCapture(m);
        const int exchange = capture ? staticExchange(pos, m) : 0;
        if (!stopped) {
            UndoRecord undo;
            pos.doMove(m, undo);
            pos.inCheck = sideToMoveInCheck(pos);
            m.score = -qsearch(pos, NodeContext{false, m, false}, -MATE_SCORE, MATE_SCORE, 0, 0, true);
            pos.undoMove(undo);
            stopped = shouldStop();
        }
        if (stopped) m.score = UNSCORED_ROOT_MOVE;
        if (m.moveClass == MC_UNSCORED)
            m.moveClass = capture ? (exchange >= 0 ? MC_GOOD_CAPTURE : MC_LOSING_CAPTURE) : MC_QUIET;
    }
    rootMoves.sortByScore();

    // Easy move: one root move far ahead of the second after the first ordering.
    if (rootMoves.count >= 2 && rootMoves.moves[0].score > rootMoves.moves[1].score + 500) {
        records.easyFrom = rootMoves.moves[0].from;
        records.easyTo = rootMoves.moves[0].to;
    }

    // Iterations, bounded by the records they keep.
    const int lastDepth = maxDepth < MAX_ITERATIONS ? maxDepth : MAX_ITERATIONS;
    for (int depth = 1; depth <= lastDepth; ++depth) {
        reportDepth = depth;
        clearLine(line);
        selDepth = 0;

        // Aspiration window around the last score, as wide as the scores have been moving.
        int delta = 0;
        if (depth >= 6 &&
            aspirationWindowFor(depth, records.scores[depth - 1], records.scores[depth - 2], records.scores[depth - 3],
                                windowAlpha, windowBeta, delta))
            aspirationDelta = delta;

        const int v = searchRoot(pos, rootContext, windowAlpha, windowBeta, depth, 0, line);
        records.times[depth] = nowMs() - startMs;

        // An interrupted iteration is dropped, except the first: some move must be played.
        if (shouldStop() && depth >= 2) break;

        bestMove = line.moves[0];
        ponderMove = line.moves[1];
        bestLine = line;
        records.scores[depth] = v;
        floorDeadline = INT64_MIN;

        if (depthLimited || noTimeLimit) continue;
        if (stopAfterIteration(records, depth, bestMove, rootMoves.count, rootNodeCounts[0], nodes, allocatedMs))
            break;
    }

    floorDeadline = INT64_MIN;

    // No iteration gave a move: play the best of the first ordering.
    if (!hasSquares(bestMove) && rootMoves.count > 0) {
        bestMove = rootMoves.moves[0];
        ponderMove = noneMove;
    }

    // A search without time limit that ended on its own holds its result until "stop" or
    // "ponderhit": a GUI accepts a best move only then.
    if (noTimeLimit) engine->waitForStopOrPonderHit();

    printInfo(bestLine, bestMove.score, nowMs() - startMs, hashFullPermille(*engine), reportDepth, selDepth,
              windowAlpha, windowBeta);
    if (printOutput) {
        if (!hasSquares(bestMove)) {
            writeLine("bestmove (none)");
        } else {
            std::string text = "bestmove " + moveToString(bestMove);
            if (isLegalReply(pos, bestMove, ponderMove)) text += " ponder " + moveToString(ponderMove);
            writeLine(text);
        }
    }
    return bestMove.score;
}
