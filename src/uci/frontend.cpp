/*
 * Reads one console line at a time, maps its first word to a command code and dispatches on that
 * code. `readCommand` leaves both the line and the code in the singleton, and `executeCommand` and
 * the handlers work from these two members, so a read must come before each dispatch. Stop, new
 * game and ponder hit are passed straight to the engine thread.
 */
#include "uci/frontend.h"

#include <unistd.h>

#include <iostream>

#include "board/console.h"
#include "board/text.h"
#include "search/engine.h"

// The index of a word is its CommandCode, so this list and the enum must keep the same order: "go"
// stands at index 7, which is CMD_GO.
const char* const CommandWords[COMMAND_WORD_COUNT] = {
    "none", "quit", "uci", "ucinewgame", "isready", "position", "setoption",
    "go",   "stop", "perft", "ponderhit", "test", "unknow"};

const std::string EngineName = "Corvanth";
const std::string EngineAuthor = "Quillmar";
const std::string EngineVersion = "0.9.1 KV";
// Built from the strings above at start-up; within one source file these are initialised from top
// to bottom, so the banner has to follow them.
const std::string StartupBanner = EngineName + ". A UCI chess engine for the console, by " + EngineAuthor + ". ";

int countProcessors() {
    // The result stays between 1 and 8, the bounds of the "Threads" option: 16 processors give 8,
    // a failed call gives 1, and 4 stay 4.
    const long online = sysconf(_SC_NPROCESSORS_ONLN);
    if (online > 8) return 8;
    // sysconf reports failure as -1; "Threads" must still announce a default inside its range.
    if (online < 1) return 1;
    return static_cast<int>(online);
}

int classifyCommand(const std::string& line) {
    // Without a space `find` returns npos and the whole line is the word. An empty line gives an
    // empty word, which matches no entry and ends as CMD_UNKNOWN.
    const std::string word = line.substr(0, line.find(' '));
    for (int code = 0; code < COMMAND_WORD_COUNT; ++code) {
        if (word == CommandWords[code]) return code;
    }
    return CMD_UNKNOWN;
}

UciFrontEnd& UciFrontEnd::instance() {
    // Built on the first call and not destroyed at exit, so the option records have to be released
    // through clearOptions.
    static UciFrontEnd* frontEnd = new UciFrontEnd();
    return *frontEnd;
}

int UciFrontEnd::readCommand() {
    commandCode = CMD_UNKNOWN;
    std::string text;
    // A read that fails, or meets the end of input before any character, is "quit".
    const bool gotLine = static_cast<bool>(std::getline(std::cin, text));
    // Squeezing comes before classification, which cuts the first word at the first space.
    squeezeSpaces(text);
    line = text;
    if (!gotLine) {
        commandCode = CMD_QUIT;
        return commandCode;
    }
    commandCode = classifyCommand(line);
    return commandCode;
}

void UciFrontEnd::executeCommand() {
    switch (commandCode) {
        case CMD_NONE: break;
        // Quitting only asks the search to stop here; the caller's loop ends because readCommand
        // returned CMD_QUIT.
        case CMD_QUIT: handleStop(); break;
        case CMD_UCI: writeIdentification(); break;
        case CMD_UCINEWGAME: handleNewGame(); break;
        case CMD_ISREADY: writeLine("readyok"); break;
        case CMD_POSITION: handlePosition(); break;
        case CMD_SETOPTION: handleSetOption(); break;
        case CMD_GO: handleGo(); break;
        case CMD_STOP: handleStop(); break;
        case CMD_PERFT: handlePerft(); break;
        case CMD_PONDERHIT: handlePonderHit(); break;
        case CMD_TEST: handleTest(); break;
        default: writeLine("Unknown command(" + line + "). "); break;
    }
}

void UciFrontEnd::writeIdentification() const {
    writeLine("id name " + EngineName + " " + EngineVersion);
    writeLine("id author " + EngineAuthor);
    // The options go between the id lines and "uciok", since the protocol lets "uciok" close the
    // announcement.
    for (const Option* option : options) {
        if (option) writeLine(option->formatUciLine());
    }
    writeLine("uciok");
}

void UciFrontEnd::writeOutput(const std::string& text) const { writeLine(text); }

void UciFrontEnd::writeInfo(const std::string& text) const { writeLine("info " + text); }

// Only requests the stop and does not call waitUntilIdle, so the command loop can go on reading.
void UciFrontEnd::handleStop() { EngineThread::instance().requestStop(); }

void UciFrontEnd::handleNewGame() { EngineThread::instance().newGame(); }

void UciFrontEnd::handlePonderHit() { EngineThread::instance().ponderHit(); }
