// perft and the evaluation test through the protocol and the command line.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "board/position.h"
#include "eval/evaluator.h"
#include "support/child_process.h"
#include "uci/frontend.h"

namespace {

// In printing order, because tests compare by index: White at each even index below 16 with Black
// right after it, then the single main line at 16.
const char* const kLabels[17] = {
    "Material[WHITE]:          ", "Material[BLACK]:          ", "Pieces(PST&Other)[WHITE]: ",
    "Pieces(PST&Other)[BLACK]: ", "Pawns[WHITE]:             ", "Pawns[BLACK]:             ",
    "Mobility&Space[WHITE]:    ", "Mobility&Space[BLACK]:    ", "Pieces threats[WHITE]:    ",
    "Pieces threats[BLACK]:    ", "King threats[WHITE]:      ", "King threats[BLACK]:      ",
    "Endgame score(WHITE):    ",  "Endgame score(BLACK):    ",  "Middlegame score(WHITE): ",
    "Middlegame score(BLACK): ",  "Main eval:                "};

// Runs one whole session and returns its output without the banner, so callers compare only what
// their commands printed. The inputs need no quit: runEngine closes the input, and the engine must
// then exit with 0. A bad exit status is recorded as a failure, but the lines are still returned.
std::vector<std::string> engineLines(const std::string& input, const std::vector<std::string>& arguments = {}) {
    const ChildRun run = runEngine(arguments, input);
    EXPECT_EQ(run.exitStatus, 0) << input;
    std::vector<std::string> lines = run.lines;
    if (!lines.empty() && lines[0] == StartupBanner) lines.erase(lines.begin());
    return lines;
}

// The breakdown the evaluator writes for the FEN, traced here in the test's own process.
std::vector<std::string> tracedBreakdown(const std::string& fen) {
    Position position;
    position.setFromFen(fen);
    // One evaluator serves all calls, so its pawn table is cleared each time; otherwise entries
    // from an earlier FEN would still be there, unlike in a newly started child.
    static Evaluator evaluator;
    evaluator.clearPawnTable();
    evaluator.trace = true;
    ::testing::internal::CaptureStdout();
    // The trace goes to standard output, so the capture has to be open before this call and
    // collected after it.
    evaluator.evaluate(position, -MATE_SCORE, MATE_SCORE);
    const std::string text = ::testing::internal::GetCapturedStdout();
    evaluator.trace = false;
    std::vector<std::string> lines;
    size_t start = 0;
    // Only text ended by a newline counts as a line: "a\nb" gives just "a".
    for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(text.substr(start, end - start));
    return lines;
}

TEST(Drivers, PerftCountsTheGamePositionAndLeavesIt) {
    // The elapsed time varies from run to run, so only its form is checked; regex_match must cover
    // the whole line.
    const std::regex time("Time: [0-9]+");
    // Several perft commands in one input share a position. After e2e4, "perft 2" counts 600 and
    // the following "perft 1" must still count Black's 20 moves, which shows that the first walk
    // restored the board.
    const struct {
        const char* input;
        std::vector<std::string> counts;  // one per perft line, in order
    } cases[] = {
        {"perft 2\n", {"400"}},
        {"position startpos moves e2e4\nperft 2\nperft 1\n", {"600", "20"}},
        {"position fen r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1\nperft 2\n", {"2039"}},
        {"position fen k7/1Q6/1K6/8/8/8/8/8 b - - 0 1\nperft 2\n", {"0"}},  // mated
    };
    for (const auto& c : cases) {
        const std::vector<std::string> lines = engineLines(c.input);
        // Each perft prints four lines, so the second one's start at index 4. The size is asserted
        // first because the loop indexes without further checks.
        ASSERT_EQ(lines.size(), 4 * c.counts.size()) << c.input;
        for (size_t i = 0; i < c.counts.size(); ++i) {
            EXPECT_EQ(lines[4 * i], "info Executing perft...") << c.input;
            EXPECT_EQ(lines[4 * i + 1], "Node count: " + c.counts[i]) << c.input;
            EXPECT_TRUE(std::regex_match(lines[4 * i + 2], time)) << lines[4 * i + 2];
            EXPECT_EQ(lines[4 * i + 3], "info Finished perft: " + c.counts[i]) << c.input;
        }
    }
}

// A missing, non-numeric or negative depth gives a count of 1 and the short two-line report,
// without the node count and time lines.
TEST(Drivers, PerftWithoutDepthCountsOne) {
    for (const char* input : {"perft\n", "perft x\n", "perft -3\n"}) {
        EXPECT_EQ(engineLines(input), (std::vector<std::string>{"info Executing perft...", "info Finished perft: 1"}))
            << input;
    }
}

// Bare kings have a move tree of any depth; a request far past the iteration cap must count on
// (the test ends it) instead of overflowing the command thread's stack.
TEST(Drivers, PerftPastTheIterationCapRunsOn) {
    ChildProcess engine;
    ASSERT_TRUE(engine.started());
    engine.writeLine("position fen 8/8/8/8/8/8/8/K6k w - - 0 1");
    engine.writeLine("perft 2500");
    // Waiting for this line first means the second below is spent inside perft, not in start-up. A
    // stack overflow ending in SIGSEGV (11) would show as 128 + 11 = 139 instead of -1.
    ASSERT_TRUE(engine.expectLine([](const std::string& l) { return l == "info Executing perft..."; }));
    // Still running after a second: -1, and the child is then killed.
    EXPECT_EQ(engine.waitForExit(1000), -1);
}

TEST(Drivers, EvalTestPrintsTheBreakdownOnly) {
    const char* const fens[] = {
        "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
        "r1bq1rk1/pp2bppp/2n1pn2/3p4/2PP4/2N1PN2/PP3PPP/R2QKB1R w KQ - 0 9",
        "8/5k2/3p4/1p1Pp2p/pP2Pp1P/P4P1K/8/8 b - - 0 60",
    };
    for (const char* fen : fens) {
        // The expected text comes from the evaluator in this process. Its labels are checked
        // first, then the child's output must equal it line for line, so any extra output fails
        // too.
        const std::vector<std::string> expected = tracedBreakdown(fen);
        ASSERT_EQ(expected.size(), 17u) << fen;
        for (int i = 0; i < 17; ++i) EXPECT_EQ(expected[i].rfind(kLabels[i], 0), 0u) << expected[i];
        EXPECT_EQ(engineLines("position fen " + std::string(fen) + "\ntest eval\n"), expected) << fen;
    }
    // The start position is symmetric: each White line equals its Black line.
    const std::vector<std::string> start = engineLines("test eval\n");
    ASSERT_EQ(start.size(), 17u);
    EXPECT_EQ(start[0], "Material[WHITE]:          5030");
    EXPECT_EQ(start[1], "Material[BLACK]:          5030");
    // The loop takes the pairs (2, 3) to (14, 15); the main line at 16 has no partner.
    for (int i = 2; i < 16; i += 2) EXPECT_EQ(start[i].substr(26), start[i + 1].substr(26)) << start[i];
}

TEST(Drivers, TestSelectsBySubstring) {
    // No position command is sent here or in the cases below, so each printing case must reproduce
    // this same start position breakdown.
    const std::vector<std::string> breakdown = engineLines("test eval\n");
    ASSERT_EQ(breakdown.size(), 17u);
    const struct {
        std::vector<std::string> arguments;
        const char* input;
        bool prints;
    } cases[] = {
        {{}, "test evaluation\n", true},
        {{}, "test  eval\n", true},  // squeezed before it is read
        {{"evalbench"}, "", true},    // the line "test evalbench" contains "test eval"
        {{}, "test foo\n", false},
        {{}, "test\n", false},
        {{}, "test Eval\n", false},
    };
    for (const auto& c : cases) {
        // A case that selects nothing must print nothing at all after the banner, not even an
        // error reply.
        const std::vector<std::string> expected = c.prints ? breakdown : std::vector<std::string>();
        EXPECT_EQ(engineLines(c.input, c.arguments), expected) << c.input;
    }
}

}  // namespace
