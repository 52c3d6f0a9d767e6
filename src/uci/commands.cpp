/*
 * Carries the stored UCI line over to the one shared engine thread object. Each handler picks its
 * keywords out of `line`, so the line must be set before the call. A search request is written
 * field by field under EngineMutex and then signalled. A changed option goes into its record first
 * and from there, where the engine keeps its own copy, into the engine. Work on the table stops
 * the search, waits for the worker to go idle and only then takes the lock.
 */
#include <mutex>

#include "board/text.h"
#include "search/engine.h"
#include "search/tt.h"
#include "uci/frontend.h"

void UciFrontEnd::handlePosition() {
    EngineThread& engine = EngineThread::instance();
    // For "position startpos moves e2e4 e7e5" this is "e2e4 e7e5".
    const std::string moves = extractAfter(line, " moves ");
    // A line with neither form leaves the engine's position as it was.
    if (contains(line, "position startpos")) {
        engine.setPositionMoves(moves);
    } else if (contains(line, "position fen ")) {
        engine.setPositionFen(extractBetween(line, "position fen ", " moves "), moves);
    }
}

void UciFrontEnd::handleGo() {
    EngineThread& engine = EngineThread::instance();
    {
        // The worker takes the request under this lock; signalGo takes it again itself.
        std::lock_guard<std::mutex> lock(EngineMutex);
        // Clock times are looked for first and anywhere in the line, so "go ponder wtime 1000
        // btime 1000 winc 0 binc 0" becomes a clock search with the ponder flag set, not an
        // infinite one.
        if (contains(line, "wtime")) {
            engine.mode = MODE_CLOCK;
            engine.whiteTime = parseLong(extractBetween(line, "wtime ", " "));
            engine.whiteIncrement = parseLong(extractBetween(line, "winc ", " "));
            engine.blackTime = parseLong(extractBetween(line, "btime ", " "));
            engine.blackIncrement = parseLong(extractAfter(line, "binc "));
            engine.movesToGo = parseInt(extractAfter(line, "movestogo "));
        } else if (contains(line, "go depth")) {
            engine.mode = MODE_DEPTH;
            engine.depth = parseInt(extractAfter(line, "go depth "));
        } else if (contains(line, "go movestogo")) {
            engine.mode = MODE_MOVES_TO_GO;
            engine.movesToGo = parseInt(extractAfter(line, "go movestogo "));
        } else if (contains(line, "go movetime")) {
            engine.mode = MODE_MOVE_TIME;
            engine.moveTime = parseLong(extractAfter(line, "go movetime "));
        } else if (contains(line, "go infinite")) {
            engine.mode = MODE_INFINITE;
        } else if (contains(line, "go searchmoves")) {
            engine.mode = MODE_SEARCH_MOVES;
        } else if (contains(line, "go ponder")) {
            engine.mode = MODE_INFINITE;
        } else {
            // A bare "go", or a form not listed above, becomes a search of depth 1, so it stays
            // bounded.
            engine.mode = MODE_DEPTH;
            engine.depth = 1;
        }
        // Written for every request, so the flag of an earlier search cannot carry over.
        engine.ponder = contains(line, " ponder");
    }
    engine.signalGo();
}

void UciFrontEnd::handleSetOption() {
    const std::string name = extractBetween(line, "setoption name ", " value");
    const std::string value = extractAfter(line, "value ");
    // The records change before the branches below, because "Threads" and "Hash" read their new
    // value back through getOption. A name that matches no record changes nothing.
    for (Option* option : options) {
        if (option && option->getName() == name) option->setValue(value);
    }

    EngineThread& engine = EngineThread::instance();
    if (name == "Clear Hash") {
        // The wait comes before the lock: the worker needs EngineMutex to take a request, so
        // waiting with it held could block both threads.
        engine.requestStop();
        engine.waitUntilIdle();
        std::lock_guard<std::mutex> lock(EngineMutex);
        if (engine.table) engine.table->clear();
    } else if (name == "Threads") {
        const int threads = parseInt(getOption("Threads").getValue());
        std::lock_guard<std::mutex> lock(EngineMutex);
        engine.threads = threads;
    } else if (name == "Hash") {
        // Out-of-range sizes are clamped into the option's range: the table always exists.
        int64_t sizeMb = parseInt(getOption("Hash").getValue());
        if (sizeMb < HASH_MB_MIN) sizeMb = HASH_MB_MIN;
        if (sizeMb > HASH_MB_MAX) sizeMb = HASH_MB_MAX;
        engine.requestStop();
        engine.waitUntilIdle();
        std::lock_guard<std::mutex> lock(EngineMutex);
        engine.hashMb = static_cast<uint64_t>(sizeMb);
        // The old table goes first, so a large one never needs the memory of both.
        delete engine.table;
        // If the allocation below throws, the engine is left with a null table, which "Clear Hash"
        // tests for, and not with a pointer to freed memory.
        engine.table = nullptr;
        engine.table = new TranspositionTable(sizeMb);
    }
}
