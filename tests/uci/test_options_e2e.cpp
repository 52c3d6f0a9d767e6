// Options through the protocol: the announcement and "setoption" as a GUI sends it.
#include <gtest/gtest.h>

#include <regex>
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

// The fill estimate counts the stores of the search that prints it: the counter starts again at
// every hand-over, so a depth-1 search after a deep one on a 1 MB table reports its own stores,
// not the full table the deep search left.
TEST(OptionsProtocol, HashfullCountsTheStoresOfTheCurrentSearchOnly) {
    ChildProcess engine;
    ASSERT_TRUE(engine.started());
    const auto isBestMove = [](const std::string& l) { return l.rfind("bestmove ", 0) == 0; };
    const std::regex hashfull("info nodes [0-9]+ time [0-9]+ nps [0-9]+ hashfull ([0-9]+)");
    const auto lastHashfull = [&](const std::vector<std::string>& lines) {
        std::string last;
        std::smatch m;
        for (const std::string& l : lines)
            if (std::regex_match(l, m, hashfull)) last = m[1];
        return last;
    };
    ASSERT_TRUE(engine.writeLine("setoption name Hash value 1"));
    ASSERT_TRUE(engine.writeLine("go depth 10"));
    std::vector<std::string> deep;
    ASSERT_TRUE(engine.expectLine(isBestMove, &deep));
    EXPECT_EQ(lastHashfull(deep), "999");
    // Sent only after the deep search has ended, so that it runs whole.
    ASSERT_TRUE(engine.writeLine("go depth 1"));
    std::vector<std::string> shallow;
    ASSERT_TRUE(engine.expectLine(isBestMove, &shallow));
    EXPECT_EQ(lastHashfull(shallow), "25");
    ASSERT_TRUE(engine.writeLine("quit"));
    EXPECT_EQ(engine.waitForExit(), 0);
}

}  // namespace
