// Draw detection and perft: the move-tree count walks the same staged picker as the search.
#include <string>

#include "board/console.h"
#include "board/position.h"
#include "board/text.h"
#include "search/search.h"

namespace {

// Bare kings (each worth MATE_SCORE in material) plus at most one minor piece.
constexpr int MATERIAL_DRAW_LIMIT = 2 * MATE_SCORE + 420;
constexpr int FIFTY_MOVE_LIMIT = 99;

}  // namespace

bool Position::isDraw() const {
    // The fifty-move rule is tested first only to keep the repetition scan short: the answer
    // is the same either way.
    if (fiftyMoveCounter > FIFTY_MOVE_LIMIT) return true;
    if (fiftyMoveCounter > 3) {
        for (int i = 4; i <= fiftyMoveCounter && i <= ply; i += 2)
            if (keyHistory[(ply - i) & KEY_HISTORY_MASK] == key) return true;
    }
    return (pieceBB[WHITE_PAWN] | pieceBB[BLACK_PAWN]) == 0 && material[WHITE] + material[BLACK] <= MATERIAL_DRAW_LIMIT;
}

uint64_t Search::perft(Position& pos, int depth, int ply) {
    if (depth <= 0) return 1;
    // Every level keeps its move list and undo record on the stack, so a count as deep as any
    // number a user types would overflow it; deeper requests count to the depth a search
    // iterates to at most.
    if (depth > MAX_ITERATIONS) depth = MAX_ITERATIONS;
    const int64_t countStartMs = ply == 1 ? nowMs() : 0;
    // The killer slots end at ply 100; deeper levels share the last one (it only orders moves).
    const int killerPly = ply > MAX_PLY ? MAX_PLY : ply;

    MovePicker picker;
    UndoRecord undo;
    uint64_t count = 0;
    pos.inCheck = pos.isAttacked(pos.sideToMove, pos.kingSquare[pos.sideToMove]);
    for (;;) {
        Move* m = nextMove(pos, picker, &noneMove, killerPly, depth);
        // The table move here is the none move, so the picker hands that record out only when
        // it is exhausted.
        if (m == &noneMove) break;
        pos.doMove(*m, undo);
        count += depth > 1 ? perft(pos, depth - 1, ply + 1) : 1;
        pos.undoMove(undo);
    }

    if (ply == 1 && printOutput) {
        writeLine("Node count: " + formatInt(static_cast<int64_t>(count)));
        writeLine("Time: " + formatInt(nowMs() - countStartMs));
    }
    return count;
}
