// The UCI front end: reads command lines, classifies their first word and runs the handlers.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "uci/options.h"

class EngineThread;

enum CommandCode : int {
    CMD_NONE = 0,
    CMD_QUIT = 1,
    CMD_UCI = 2,
    CMD_UCINEWGAME = 3,
    CMD_ISREADY = 4,
    CMD_POSITION = 5,
    CMD_SETOPTION = 6,
    CMD_GO = 7,
    CMD_STOP = 8,
    CMD_PERFT = 9,
    CMD_PONDERHIT = 10,
    CMD_TEST = 11,
    CMD_UNKNOWN = 12
};

constexpr int COMMAND_WORD_COUNT = 13;
extern const char* const CommandWords[COMMAND_WORD_COUNT];

extern const std::string EngineName;
extern const std::string EngineAuthor;
extern const std::string EngineVersion;
extern const std::string StartupBanner;

// Processors online, at most 8: the default of "Threads".
int countProcessors();

// Code of an already squeezed line, by exact comparison of its first word.
int classifyCommand(const std::string& line);

class UciFrontEnd {
public:
    int commandCode = CMD_UNKNOWN;
    std::string line;
    std::vector<Option*> options;

    static UciFrontEnd& instance();

    int readCommand();
    void executeCommand();

    void setLine(const std::string& text) { line = text; }
    const std::string& getLine() const { return line; }
    int getCommandCode() const { return commandCode; }
    void writeOutput(const std::string& text) const;
    void writeInfo(const std::string& text) const;

    // Options (options.cpp). The front end owns the records after setOptions.
    void setOptions(const std::vector<Option*>& list) { options = list; }
    int64_t findOption(const std::string& name) const;
    Option getOption(const std::string& name) const;
    void clearOptions();

    void handleStop();
    void handleNewGame();
    void handlePonderHit();
    void handlePosition();
    void handleGo();
    void handleSetOption();
    void handlePerft();
    void handleTest();

private:
    UciFrontEnd() = default;
    UciFrontEnd(const UciFrontEnd&) = delete;
    UciFrontEnd& operator=(const UciFrontEnd&) = delete;
    void writeIdentification() const;
};

// Drivers of the engine's own commands (drivers.cpp); they run on the main thread.
constexpr int BENCH_POSITION_COUNT = 12;
constexpr int BENCH_DEPTH = 14;
extern const char* const BenchFens[BENCH_POSITION_COUNT];
void runPerft(EngineThread& engine);
void runEvalTest(EngineThread& engine);
void runBenchmark(EngineThread& engine);
