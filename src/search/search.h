// The single search-control object: limits and clock of the current search, node counter,
// root moves, killers, history, root node counts and the evaluator. Every search method is a
// method of it; its one instance is GlobalSearch.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>

#include "board/movelist.h"
#include "board/position.h"
#include "board/types.h"
#include "eval/evaluator.h"
#include "search/timecontrol.h"

class EngineThread;

constexpr int MAX_PLY = 100;            // killer slots cover plies 0..100
constexpr int MAX_SEARCH_DEPTH = 80;    // depth ceiling of timed and infinite requests
constexpr int MAX_ITERATIONS = 100;     // iteration records kept by iterative deepening
constexpr int HISTORY_LIMIT = 1 << 30;  // history saturates here instead of overflowing

struct NodeContext {
    bool moveMade;
    Move move;
    bool excluded;
};

struct PvLine {
    int length;
    Move moves[MAX_PLY + 1];
};

// Late-move reductions by [depth 0..80][move number 0..63]; lookups beyond use the last row
// or column.
extern int ReductionPv[81][64];
extern int ReductionNonPv[81][64];
void initReductionTables();
inline int reductionIndexDepth(int depth) { return depth < 0 ? 0 : (depth > 80 ? 80 : depth); }
inline int reductionIndexMove(int moveNumber) { return moveNumber < 0 ? 0 : (moveNumber > 63 ? 63 : moveNumber); }

// Stages of the staged pickers (MovePicker::stage).
enum : int {
    STAGE_TABLE_MOVE = 0,
    STAGE_GENERATE_EVASIONS = 1,
    STAGE_EVASIONS = 2,
    STAGE_GENERATE_CAPTURES = 4,
    STAGE_CAPTURES = 5,
    STAGE_KILLER_1 = 6,
    STAGE_KILLER_2 = 7,
    STAGE_GENERATE_QUIETS = 8,
    STAGE_QUIETS = 9,
    STAGE_DONE = 10
};

// What one node's staged picker keeps between its calls (picker.cpp): the list it hands out from,
// its stage, which moves it handed out before the list's own (bits: the table move, killer 1,
// killer 2), the pieces whose moves need no legality test (Position::freeMovers, taken when the
// captures are generated) and the ties of the quiet stage.
struct MovePicker {
    MoveList list;
    int stage = STAGE_TABLE_MOVE;
    int handedOut = 0;
    Bitboard freeMovers = 0;
    TieCache ties;
};

extern const int MoveClassBonus[11];

class Search {
public:
    int maxDepth = MAX_SEARCH_DEPTH;
    int lastScore = 0;
    bool printOutput = true;
    std::atomic<int64_t> allocatedMs{0};
    std::atomic<int64_t> startMs{0};
    int64_t elapsedMs = 0;
    std::atomic<bool> depthLimited{false};
    std::atomic<bool> noTimeLimit{false};
    uint64_t nodes = 0;
    std::atomic<int64_t> deadline{0};  // processor-clock microseconds
    MoveList rootMoves;
    Move killers[MAX_PLY + 1][2];
    uint64_t rootNodeCounts[MAX_MOVES] = {};
    int history[13][65] = {};
    Evaluator evaluator;
    EngineThread* engine = nullptr;
    Move noneMove = NoMove;
    NodeContext rootContext = {false, NoMove, false};
    int selDepth = 0;
    int aspirationDelta = 0;
    uint64_t timeCheckMask = 4095;
    // Until the first iteration is accepted the clock stops the search only past this floor as
    // well, so that even a budget already spent plays a searched move. Set at the hand-over.
    int64_t firstIterationFloorMs = FIRST_ITERATION_FLOOR_MS;
    int64_t floorDeadline = INT64_MIN;  // processor-clock microseconds

    Search();
    virtual ~Search() {}

    // Killers and history (search.cpp).
    void updateKillers(const Position& pos, const Move& move, int ply);
    void addHistory(const Position& pos, const Move& move, int depth);
    void clearHistoryAndKillers();

    // Ordering (ordering.cpp).
    int staticExchange(const Position& pos, const Move& move) const;
    void scoreQuiets(const Position& pos, MoveList& list);
    void scoreEvasions(const Position& pos, MoveList& list);

    // Staged pickers (picker.cpp; nextMove inline below).
    Move* nextMove(Position& pos, MovePicker& picker, Move* tableMove, int ply, int depth);
    Move* nextMoveBeforeQuiets(Position& pos, MovePicker& picker, Move* tableMove, int ply);
    Move* nextMoveQuietStage(const Position& pos, MovePicker& picker, const Move& tableMove, int ply);
    Move* nextQuiescenceMove(Position& pos, MovePicker& picker, Move* tableMove, int ply, int qdepth);

    // Searches.
    int qsearch(Position& pos, const NodeContext& context, int alpha, int beta, int qdepth, int ply, bool isPv);
    int searchNonPv(Position& pos, const NodeContext& context, int beta, int depth, int ply);
    int searchPv(Position& pos, const NodeContext& context, int alpha, int beta, int depth, int ply);
    int searchRoot(Position& pos, const NodeContext& context, int& alpha, int& beta, int depth, int ply, PvLine& pv);
    void startSearch(Position& pos);
    int think(Position& pos);

    // perft (perft.cpp).
    uint64_t perft(Position& pos, int depth, int ply);

    // Clock and stop test (timecontrol.cpp).
    int64_t nowMs() const;
    bool shouldStop();

    // Output (output.cpp).
    void pvFromTable(Position& pos, PvLine& line);
    void printInfo(const PvLine& line, int score, int64_t elapsed, int hashfull, int depth, int seldepth, int alpha,
                   int beta);
};

extern Search GlobalSearch;

// Coordinate text of a move ("e2e4", "e7e8q"); empty for a move without squares.
std::string moveToString(const Move& move);
// "cp 35" or "mate 3" / "mate -2".
std::string scoreToString(int score);

// Most requests take the best quiet move of a free piece (or a castling move, or a move the
// legality test passes) with nothing handed out before the quiet stage. Inline, that path costs
// the search nodes and perft levels no picker call; every other quiet move comes from
// nextMoveQuietStage, every move before them from nextMoveBeforeQuiets.
inline Move* Search::nextMove(Position& pos, MovePicker& picker, Move* tableMove, int ply, int /*depth*/) {
    if (picker.stage != STAGE_QUIETS) {
        if (Move* m = nextMoveBeforeQuiets(pos, picker, tableMove, ply)) return m;
    }
    if (!picker.handedOut) {
        Move* m = picker.list.pickBestSettled(picker.ties);
        if (m && ((picker.freeMovers & SquareBB[m->from]) || m->moveClass == MC_CASTLING || pos.isLegal(*m))) return m;
    }
    return nextMoveQuietStage(pos, picker, *tableMove, ply);
}
