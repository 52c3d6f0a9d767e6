// The single engine object: the game position, the search request, the transposition table
// and the worker thread that runs every search, with the stop-and-wait protocol between the
// command thread and the worker.
#pragma once

#include <pthread.h>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>

#include "board/position.h"
#include "search/tt.h"

class EngineThread;

enum SearchMode : int {
    MODE_CLOCK = 0,
    MODE_DEPTH = 1,
    MODE_MOVES_TO_GO = 2,
    MODE_MOVE_TIME = 3,
    MODE_SEARCH_MOVES = 4,
    MODE_INFINITE = 5
};

// Guards goPending, quit, every change of searching, the request fields, the game position
// and the table pointer.
extern std::mutex EngineMutex;
// The conditions are never destroyed: a worker may still wait on GoCondition while the process
// exits, and destroying a condition with a waiter blocks.
extern std::condition_variable& GoCondition;
extern std::condition_variable& DoneCondition;
// Wakes a finished infinite or ponder search on "stop" or "ponderhit"; waited on with
// EngineMutex.
extern std::condition_variable& StopCondition;

extern EngineThread* EngineThreadInstance;

// The engine's table as the searches use it. Builds a table of engine.hashMb MB (read as a signed number) and makes it the engine's table;
// a table the engine already holds is deleted first, so its memory is free for the new one.
void createTranspositionTable(EngineThread& engine);
bool ttProbe(EngineThread& engine, Key key, TTEntry& entry, int ply);
void ttStore(EngineThread& engine, Key key, int value, int eval, int depth, int ply, int flags, Move& move);
int hashFullPermille(EngineThread& engine);

class EngineThread {
public:
    Position position;
    int mode = MODE_CLOCK;
    std::atomic<bool> searching{false};
    std::atomic<bool> stopRequested{false};
    bool quit = false;
    bool goPending = false;
    uint64_t hashMb = 128;
    int threads = 1;
    int64_t whiteTime = 0;
    int64_t whiteIncrement = 0;
    int64_t blackTime = 0;
    int64_t blackIncrement = 0;
    int depth = 5;
    int movesToGo = 0;
    int64_t moveTime = 0;
    bool ponder = false;
    TranspositionTable* table = nullptr;
    // The game position as it stood when the last request was handed over: that request
    // searches it, and a "ponderhit" budgets for it, whatever "position" has set since.
    Position requestPosition;

    static EngineThread& instance();

    // signalGo to getPosition, ponderHit and waitForStopOrPonderHit take EngineMutex
    // themselves: none may be called with it held.

    // Hands the request held in the request fields to the worker; ends a running search first.
    void signalGo();
    // Asks a running or handed-over search to stop; no effect when idle.
    void requestStop();
    // Returns once no search is running or handed over.
    void waitUntilIdle();
    // Ends any search, joins the worker and deletes the table; a second call does nothing.
    void shutdown();
    void newGame();
    void setPositionFen(const std::string& fen, const std::string& moves);
    void setPositionMoves(const std::string& moves);
    Position getPosition();

    // The hand-over's part that sets the search limits from the request; signalGo calls it with
    // EngineMutex held and the worker idle. It wakes no one.
    void prepareRequest();

    // Time control (the budget rules in timecontrol.cpp). allocateTime reads the request and the
    // game position: call it under EngineMutex (signalGo and ponderHit do).
    int64_t allocateTime() const;
    // The time every timed search may take to score its root moves, however small its budget:
    // never more than the clock or the move time holds.
    int64_t firstIterationFloorMs() const;
    void ponderHit();

    // An infinite or ponder search whose iterations end on their own holds its final lines
    // until "stop" or "ponderhit" arrives; the worker waits here for either.
    void waitForStopOrPonderHit();

    void workerLoop();

private:
    EngineThread();
    void startWorker();

    pthread_t worker{};
    bool workerStarted = false;
};

// Probe and store run at every search node: kept here so that they inline.
inline bool ttProbe(EngineThread& engine, Key key, TTEntry& entry, int ply) {
    return engine.table->probe(key, entry, ply);
}

inline void ttStore(EngineThread& engine, Key key, int value, int eval, int depth, int ply, int flags, Move& move) {
    engine.table->store(key, value, eval, depth, ply, flags, move);
}
