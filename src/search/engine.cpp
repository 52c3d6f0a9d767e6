#include "search/engine.h"

#include <cstdio>
#include <cstdlib>

#include "search/search.h"
#include "search/timecontrol.h"
#include "search/tt.h"

std::mutex EngineMutex;
std::condition_variable& GoCondition = *new std::condition_variable();
std::condition_variable& DoneCondition = *new std::condition_variable();
std::condition_variable& StopCondition = *new std::condition_variable();

EngineThread* EngineThreadInstance = nullptr;

namespace {

// Deep searches nest a move list per ply; leave them ample room whatever the shell's limit.
constexpr size_t WORKER_STACK_BYTES = 32u * 1024u * 1024u;

void* workerEntry(void* engine) {
    static_cast<EngineThread*>(engine)->workerLoop();
    return nullptr;
}

}  // namespace

void createTranspositionTable(EngineThread& engine) {
    delete engine.table;
    engine.table = nullptr;
    // The size field is unsigned; a negative "Hash" value arrives wrapped and reads back as
    // negative here, which the table clamps to its smallest size.
    engine.table = new TranspositionTable(static_cast<int64_t>(engine.hashMb));
}

int hashFullPermille(EngineThread& engine) { return engine.table->hashFullPermille(); }

EngineThread& EngineThread::instance() {
    if (EngineThreadInstance == nullptr) EngineThreadInstance = new EngineThread();
    return *EngineThreadInstance;
}

EngineThread::EngineThread() {
    position.setStartPosition();
    createTranspositionTable(*this);
    GlobalSearch.engine = this;
    startWorker();
}

void EngineThread::startWorker() {
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_attr_setstacksize(&attributes, WORKER_STACK_BYTES);
    const int code = pthread_create(&worker, &attributes, workerEntry, this);
    pthread_attr_destroy(&attributes);
    if (code != 0) {
        std::fprintf(stderr, "Failed to created new thread. pthread_create return code:  %d\n", code);
        std::exit(1);
    }
    workerStarted = true;
}

void EngineThread::workerLoop() {
    std::unique_lock<std::mutex> lock(EngineMutex);
    for (;;) {
        GoCondition.wait(lock, [this] { return goPending || quit; });
        if (quit) return;
        goPending = false;
        {
            Position searchPosition(requestPosition);
            // The clock starts here, under the mutex, so that a "ponderhit" racing the hand-over
            // sees either the hand-over's clock or this one, never half of each.
            const int64_t startMicros = processorMicros();
            GlobalSearch.startMs = startMicros / 1000;
            GlobalSearch.deadline = deadlineFrom(startMicros, GlobalSearch.allocatedMs);
            GlobalSearch.floorDeadline = startMicros + GlobalSearch.firstIterationFloorMs * 1000;
            lock.unlock();
            GlobalSearch.startSearch(searchPosition);
        }
        lock.lock();
        searching = false;
        DoneCondition.notify_all();
    }
}

void EngineThread::signalGo() {
    if (searching) {
        requestStop();
        waitUntilIdle();
    }
    std::lock_guard<std::mutex> lock(EngineMutex);
    prepareRequest();
    stopRequested = false;
    searching = true;
    goPending = true;
    GoCondition.notify_one();
}

void EngineThread::prepareRequest() {
    // A "position" that follows at once must not change what this request searches.
    requestPosition = position;
    if (table != nullptr) {
        ++table->generation;
        table->stores = 0;
    }
    GlobalSearch.startMs = GlobalSearch.nowMs();
    GlobalSearch.noTimeLimit = ponder;
    switch (mode) {
        case MODE_DEPTH:
            GlobalSearch.depthLimited = true;
            GlobalSearch.maxDepth = depth;
            break;
        case MODE_CLOCK:
        case MODE_MOVE_TIME:
            GlobalSearch.depthLimited = false;
            GlobalSearch.maxDepth = MAX_SEARCH_DEPTH;
            GlobalSearch.allocatedMs = allocateTime();
            GlobalSearch.firstIterationFloorMs = firstIterationFloorMs();
            break;
        case MODE_INFINITE:
            GlobalSearch.depthLimited = false;
            GlobalSearch.noTimeLimit = true;
            GlobalSearch.maxDepth = MAX_SEARCH_DEPTH;
            break;
        default:  // moves to go alone, search moves: the previous limits stay
            break;
    }
    // The root moves are ordered before the root search sets this: a short budget must be
    // read as often there, or the ordering alone overruns it.
    GlobalSearch.timeCheckMask = timeCheckMaskFor(GlobalSearch.allocatedMs);
}

int64_t EngineThread::allocateTime() const { return budgetFor(*this, position); }

int64_t EngineThread::firstIterationFloorMs() const { return firstIterationFloorFor(*this, requestPosition); }

void EngineThread::ponderHit() {
    std::lock_guard<std::mutex> lock(EngineMutex);
    const int64_t budget =
        budgetAfterPonder(budgetFor(*this, requestPosition), GlobalSearch.nowMs(), GlobalSearch.startMs);
    // Budget and deadline first: once the flags clear, the search reads them.
    GlobalSearch.allocatedMs = budget;
    GlobalSearch.deadline = deadlineFrom(processorMicros(), budget);
    GlobalSearch.depthLimited = false;
    GlobalSearch.noTimeLimit = false;
    StopCondition.notify_all();
}

void EngineThread::requestStop() {
    // Under the mutex, so that a finished infinite search waiting for this cannot miss it.
    std::lock_guard<std::mutex> lock(EngineMutex);
    if (searching) {
        stopRequested = true;
        StopCondition.notify_all();
    }
}

void EngineThread::waitUntilIdle() {
    std::unique_lock<std::mutex> lock(EngineMutex);
    DoneCondition.wait(lock, [this] { return !searching; });
}

void EngineThread::waitForStopOrPonderHit() {
    std::unique_lock<std::mutex> lock(EngineMutex);
    StopCondition.wait(lock, [this] { return stopRequested.load() || !GlobalSearch.noTimeLimit.load(); });
}

void EngineThread::shutdown() {
    requestStop();
    {
        std::unique_lock<std::mutex> lock(EngineMutex);
        DoneCondition.wait(lock, [this] { return !searching; });
        quit = true;
        GoCondition.notify_all();
    }
    // Joined once it has left its loop, so nothing it uses is destroyed under it at exit.
    if (workerStarted) {
        pthread_join(worker, nullptr);
        workerStarted = false;
    }
    std::lock_guard<std::mutex> lock(EngineMutex);
    delete table;
    table = nullptr;
}

void EngineThread::newGame() {
    requestStop();
    waitUntilIdle();
    {
        std::lock_guard<std::mutex> lock(EngineMutex);
        position.setStartPosition();
        if (table != nullptr) table->clear();
        mode = MODE_CLOCK;
        whiteTime = 0;
        whiteIncrement = 0;
        blackTime = 0;
        blackIncrement = 0;
        depth = 5;
        movesToGo = 0;
        moveTime = 0;
        ponder = false;
    }
    GlobalSearch.evaluator.clearPawnTable();
    GlobalSearch.clearHistoryAndKillers();
}

void EngineThread::setPositionFen(const std::string& fen, const std::string& moves) {
    std::lock_guard<std::mutex> lock(EngineMutex);
    position.setFromFen(fen);
    position.playMoves(moves);
}

void EngineThread::setPositionMoves(const std::string& moves) {
    std::lock_guard<std::mutex> lock(EngineMutex);
    position.setStartPositionAndMoves(moves);
}

Position EngineThread::getPosition() {
    std::lock_guard<std::mutex> lock(EngineMutex);
    return position;
}
