// Options through the protocol: the announcement and "setoption" as a GUI sends it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/text.h"
#include "support/child_process.h"
#include "uci/frontend.h"

namespace {

std::vector<std::string> uciReply() {
    return {"id name Corvanth 0.9.1 KV",
            "id author Quillmar",
            "option name Hash type spin default 128 min 1 max 4096",
            "option name Threads type spin default " + formatInt(countProcessors()) + " min 1 max 8",
            "option name Ponder type check default true",
            "option name Clear Hash type button ",
            "uciok"};
}

TEST(OptionsProtocol, UciAnnouncesDefaultsWhateverTheValues) {
    const std::vector<std::string> reply = uciReply();
    std::vector<std::string> expected = {StartupBanner};
    expected.insert(expected.end(), reply.begin(), reply.end());
    expected.insert(expected.end(), reply.begin(), reply.end());
    expected.push_back("readyok");
    // Nothing answers "setoption", and a second "uci" still shows the defaults.
    const ChildRun run = runEngine({}, "uci\n"
                                       "setoption name Hash value 64\n"
                                       "setoption name Hash value 100\n"
                                       "setoption name Hash\n"
                                       "setoption name Threads value 3\n"
                                       "setoption name Ponder value false\n"
                                       "setoption name Clear Hash\n"
                                       "setoption name hash value 7\n"
                                       "setoption name NoSuch value 1\n"
                                       "setoption\n"
                                       "uci\n"
                                       "isready\n");
    EXPECT_EQ(run.lines, expected);
    EXPECT_EQ(run.exitStatus, 0);
}

TEST(ThreadOptionsProtocol, SearchesRunAfterTheTableChanges) {
    ChildProcess engine;
    ASSERT_TRUE(engine.started());
    for (const char* line : {"setoption name Hash value 1", "setoption name Hash value -7",
                             "setoption name Hash value 3",
                             "setoption name Clear Hash"}) {
        ASSERT_TRUE(engine.writeLine(line));
        ASSERT_TRUE(engine.writeLine("go depth 4"));
        EXPECT_TRUE(engine.expectLine([](const std::string& l) { return l.rfind("bestmove ", 0) == 0; })) << line;
    }
    ASSERT_TRUE(engine.writeLine("quit"));
    EXPECT_EQ(engine.waitForExit(), 0);
}

}  // namespace
