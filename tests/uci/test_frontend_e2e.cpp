// The command loop end to end: the built engine as a child process, as a GUI drives it.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "board/text.h"
#include "support/child_process.h"
#include "uci/frontend.h"

namespace {

// Compared as whole lines, so the trailing spaces count.
const std::vector<std::string> kUsage = {" Usage: ", ">corvanth<enter> --> Enter in UCI mode ",
                                         ">corvanth bench<enter> --> Runs a benchmark"};

// Takes the list by value, so the caller's copy stays as it was; an empty list gives the banner
// alone.
std::vector<std::string> withBanner(std::vector<std::string> lines) {
    lines.insert(lines.begin(), StartupBanner);
    return lines;
}

TEST(FrontEnd, BannerIsTheOnlyOutputBeforeTheFirstCommand) {
    ChildProcess engine;
    ASSERT_TRUE(engine.started());
    std::string line;
    // Nothing has been written to the child yet, so this line must come unprompted.
    ASSERT_TRUE(engine.readLine(line));
    // With position 0, rfind can match only at the start, which makes this a prefix test.
    EXPECT_EQ(line.rfind(EngineName + ". ", 0), 0u) << line;
    const std::string tail = " " + EngineAuthor + ". ";
    // Asserted first because the unsigned subtraction below would wrap on a shorter line.
    ASSERT_GE(line.size(), tail.size());
    EXPECT_EQ(line.substr(line.size() - tail.size()), tail);
    EXPECT_FALSE(contains(line, EngineVersion));

    ASSERT_TRUE(engine.writeLine("isready"));
    ASSERT_TRUE(engine.readLine(line));
    EXPECT_EQ(line, "readyok");  // nothing was queued between the banner and the reply
    engine.closeInput();
    EXPECT_TRUE(engine.readAllLines().empty());
    EXPECT_EQ(engine.waitForExit(), 0);
}

TEST(FrontEnd, UciIdentifiesTheEngine) {
    ChildProcess engine;
    ASSERT_TRUE(engine.started());
    ASSERT_TRUE(engine.writeLine("uci"));
    std::vector<std::string> seen;
    ASSERT_TRUE(engine.expectLine([](const std::string& l) { return l == "uciok"; }, &seen));
    // The minimum is the banner, the two id lines and uciok; whatever else comes before uciok is
    // left unchecked.
    ASSERT_GE(seen.size(), 4u);
    EXPECT_EQ(seen[0], StartupBanner);
    EXPECT_EQ(seen[1], "id name Corvanth 0.9.1 KV");
    EXPECT_EQ(seen[2], "id author Quillmar");
    // Input stays open here, so the exit has to come from quit and not from the end of input.
    EXPECT_EQ(engine.writeLine("quit"), true);
    EXPECT_EQ(engine.waitForExit(), 0);
}

// Every line gets at most one reply, so one session checks the whole table in order.
TEST(FrontEnd, ClassifiesTheFirstWordExactly) {
    // Case, a leading space and a trailing carriage return all make a known word unknown, while
    // further words after isready are ignored. Unknown commands are echoed with runs of spaces
    // squeezed to one. An empty reply list means that the command must stay silent.
    const struct {
        const char* input;
        std::vector<std::string> replies;
    } cases[] = {
        {"UCI", {"Unknown command(UCI). "}},
        {" uci", {"Unknown command( uci). "}},
        {"", {"Unknown command(). "}},
        {"uci\r", {"Unknown command(uci\r). "}},
        {"unknow", {"Unknown command(unknow). "}},
        {"xyzzy   plugh", {"Unknown command(xyzzy plugh). "}},
        {"isready    now", {"readyok"}},
        {"isready", {"readyok"}},
        {"isreadynow", {"Unknown command(isreadynow). "}},
        {"none", {}},
        {"none at all", {}},
        {"stop", {}},
        {"ponderhit", {}},
        {"test foo", {}},
    };
    // Replies are joined in table order behind one banner, so a missing or extra reply shifts
    // everything after it and fails the single comparison below.
    std::string input;
    std::vector<std::string> expected = {StartupBanner};
    for (const auto& c : cases) {
        input += std::string(c.input) + "\n";
        expected.insert(expected.end(), c.replies.begin(), c.replies.end());
    }
    const ChildRun run = runEngine({}, input);
    EXPECT_EQ(run.lines, expected);
    EXPECT_EQ(run.exitStatus, 0);
}

TEST(FrontEnd, QuitEndsTheLoopAndLaterLinesAreNotRead) {
    // If the line after quit were read, a second readyok would appear.
    const ChildRun run = runEngine({}, "isready\nquit\nisready\n");
    EXPECT_EQ(run.lines, withBanner({"readyok"}));
    EXPECT_EQ(run.exitStatus, 0);
}

// None of these inputs holds a quit, so the exit status of 0 has to come from the end of input
// alone.
TEST(FrontEnd, EndOfInputActsAsQuit) {
    const struct {
        const char* input;
        std::vector<std::string> replies;
    } cases[] = {
        {"", {}},                  // end of input right away
        {"isready", {"readyok"}},  // a last line without its end of line still runs
        {"isready\nuci\r", {"readyok", "Unknown command(uci\r). "}},
    };
    for (const auto& c : cases) {
        const ChildRun run = runEngine({}, c.input);
        EXPECT_EQ(run.lines, withBanner(c.replies)) << "input '" << c.input << "'";
        EXPECT_EQ(run.exitStatus, 0) << "input '" << c.input << "'";
    }
}

TEST(FrontEnd, CommandLineArgumentsWithoutBenchmark) {
    const struct {
        std::vector<std::string> arguments;
        std::vector<std::string> lines;
    } cases[] = {
        {{"help"}, withBanner(kUsage)},
        {{"help", "bench"}, withBanner(kUsage)},  // only the first argument counts
        {{"xbench"}, withBanner({})},             // contains "bench" but selects no test
    };
    for (const auto& c : cases) {
        // Standard input is never read on these paths.
        const ChildRun run = runEngine(c.arguments, "isready\n");
        EXPECT_EQ(run.lines, c.lines) << "argument " << c.arguments[0];
        EXPECT_EQ(run.exitStatus, 0) << "argument " << c.arguments[0];
    }
}

TEST(FrontEnd, HugeLineIsAnsweredWhole) {
    std::string line;
    // Grows to at least 100 KiB. Words whose number divides by 7 are followed by four spaces, the
    // others by one: "word0    word1 word2", and so on. This gives the squeezing work to do along
    // the whole line.
    for (int i = 0; line.size() < 100 * 1024; ++i) line += "word" + std::to_string(i) + (i % 7 ? " " : "    ");
    std::string squeezed = line;
    squeezeSpaces(squeezed);

    ChildProcess engine;
    ASSERT_TRUE(engine.started());
    ASSERT_TRUE(engine.writeLine(line));
    ASSERT_TRUE(engine.writeLine("isready"));
    engine.closeInput();
    const std::vector<std::string> lines = engine.readAllLines();
    // Banner, one reply, readyok: a line cut into pieces by a fixed-size buffer would give more
    // replies than this.
    ASSERT_EQ(lines.size(), 3u);
    // Comparing inside EXPECT_TRUE keeps a failure message short; EXPECT_EQ would print both huge
    // strings.
    EXPECT_TRUE(lines[1] == "Unknown command(" + squeezed + "). ") << "reply of " << lines[1].size() << " bytes";
    EXPECT_EQ(lines[2], "readyok");
    EXPECT_EQ(engine.waitForExit(), 0);
}

TEST(FrontEnd, RandomBytesAreAnUnknownCommand) {
    // The fixed seed gives the same bytes on every run, so a failing round can be repeated.
    std::mt19937 random(20240611);
    for (int round = 0; round < 3; ++round) {
        // Lengths run from 1 to 4000, never 0, so line[0] below always exists.
        std::string line(1 + random() % 4000, '\0');
        for (char& c : line) {
            c = static_cast<char>(random() & 0xFF);
            // A newline inside would split the line in two and add a reply, breaking the count of
            // three. Other bytes stay, zero bytes included, since std::string carries its length.
            if (c == '\n') c = ' ';
        }
        line[0] = static_cast<char>(0x80);  // never a command word
        std::string squeezed = line;
        squeezeSpaces(squeezed);

        const ChildRun run = runEngine({}, line + "\nisready\n");
        ASSERT_EQ(run.lines.size(), 3u) << "round " << round;
        EXPECT_TRUE(run.lines[1] == "Unknown command(" + squeezed + "). ") << "round " << round;
        EXPECT_EQ(run.lines[2], "readyok");
        EXPECT_EQ(run.exitStatus, 0);
    }
}

}  // namespace
