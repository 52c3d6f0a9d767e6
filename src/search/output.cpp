// The search's UCI text: move and score text, the principal variation read back from the
// table, and the "info" lines of a line.
#include <string>

#include "board/console.h"
#include "board/position.h"
#include "board/tables.h"
#include "board/text.h"
#include "search/engine.h"
#include "search/search.h"
#include "search/searchnode.h"
#include "search/tt.h"

std::string moveToString(const Move& move) {
    if (!hasSquares(move)) return std::string();
    std::string text = SquareNames[move.from];
    text += SquareNames[move.to];
    if (move.promotion != NO_PIECE) {
        const int type = PieceTypeOf[move.promotion];
        if (type >= PAWN && type <= KING) text += "pnbrqk"[type];
    }
    return text;
}

std::string scoreToString(int score) {
    // Moves, not plies: mating at ply p is mate in (p + 1) / 2.
    if (score > MATE_TEXT_BOUND) return "mate " + formatInt((MATE_SCORE + 1 - static_cast<int64_t>(score)) / 2);
    if (score < -MATE_TEXT_BOUND) return "mate " + formatInt((-MATE_SCORE - static_cast<int64_t>(score)) / 2);
    return "cp " + formatInt(score);
}

void Search::pvFromTable(Position& pos, PvLine& line) {
    if (!hasSquares(line.moves[0])) return;

    // At most 100 moves are made, within the line's 101 entries.
    UndoRecord undo[MAX_PLY];
    pos.doMove(line.moves[0], undo[0]);
    // The castling test of the validity check reads the check flag.
    pos.inCheck = sideToMoveInCheck(pos);
    line.length = 1;
    int made = 1;

    for (;;) {
        TTEntry entry;
        if (!ttProbe(*engine, pos.getKey(), entry, made)) break;
        const Move move = tableMoveOf(entry.from, entry.to, entry.promotion);
        if (!pos.isValidMove(move)) break;
        // A repetition ends the line; the position right after the root move is not tested.
        if (made >= 2 && pos.isDraw()) break;
        line.moves[made] = move;
        line.length = made;
        pos.doMove(move, undo[made]);
        pos.inCheck = sideToMoveInCheck(pos);
        ++made;
        if (made >= MAX_PLY) break;
    }

    while (made > 0) {
        --made;
        pos.undoMove(undo[made]);
    }
}

void Search::printInfo(const PvLine& line, int score, int64_t elapsed, int hashfull, int depth, int seldepth,
                       int alpha, int beta) {
    if (!printOutput || !hasSquares(line.moves[0])) return;

    std::string scoreText = scoreToString(score);
    if (score >= beta)
        scoreText += " lowerbound";
    else if (score <= alpha)
        scoreText += " upperbound";

    // Per whole second elapsed; below a second, the node count itself.
    const uint64_t nps = elapsed > 1000 ? nodes / static_cast<uint64_t>(elapsed / 1000) : nodes;
    // Node counts stay far below 2^63.
    const std::string nodeText = formatInt(static_cast<int64_t>(nodes));
    const std::string npsText = formatInt(static_cast<int64_t>(nps));
    const std::string timeText = formatInt(elapsed);

    std::string pvText;
    for (int i = 0; i < line.length && i <= MAX_PLY; ++i) {
        pvText += ' ';
        pvText += moveToString(line.moves[i]);
    }

    writeLine("info depth " + formatInt(depth) + " seldepth " + formatInt(seldepth));
    writeLine("info depth " + formatInt(depth) + " score " + scoreText + " time " + timeText + " nodes " + nodeText +
              " nps " + npsText + " pv" + pvText);
    writeLine("info nodes " + nodeText + " time " + timeText + " nps " + npsText + " hashfull " + formatInt(hashfull));
}
