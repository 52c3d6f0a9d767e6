// Entry: prepares the console and the start-up tables, then runs the command line's one
// command, the usage text or the UCI command loop.
#include <cstdio>
#include <iostream>

#include "board/console.h"
#include "board/startup.h"
#include "board/text.h"
#include "search/engine.h"
#include "search/search.h"
#include "uci/frontend.h"
#include "uci/options.h"

int main(int argc, char** argv) {
    // Unbuffered console: a GUI must see every line the moment it is written.
    std::setbuf(stdin, nullptr);
    std::setbuf(stdout, nullptr);
    std::cout.rdbuf()->pubsetbuf(nullptr, 0);
    std::cin.rdbuf()->pubsetbuf(nullptr, 0);

    initStartupTables();
    EngineThread& engine = EngineThread::instance();  // starts the worker thread
    initReductionTables();  // before any request: the worker searches only when handed one

    UciFrontEnd& frontEnd = UciFrontEnd::instance();
    frontEnd.setOptions(createEngineOptions(countProcessors()));

    writeLine(StartupBanner);

    if (argc > 1) {
        const std::string argument = argv[1];
        if (contains(argument, "bench")) {
            frontEnd.setLine("test " + argument);
            frontEnd.handleTest();
        } else {
            writeLine(" Usage: ");
            writeLine(">corvanth<enter> --> Enter in UCI mode ");
            writeLine(">corvanth bench<enter> --> Runs a benchmark");
        }
    } else {
        int code;
        do {
            code = frontEnd.readCommand();
            frontEnd.executeCommand();
        } while (code != CMD_QUIT);
    }

    frontEnd.clearOptions();
    engine.shutdown();
    return 0;
}
