// The term-by-term text, byte for byte, and its printing by the traced evaluation.
#include <gtest/gtest.h>

#include <string>

#include "eval_test_util.h"

using namespace evaltest;

namespace {

std::string breakdownOf(Evaluator& ev, const char* fen, int alpha = -FULL, int beta = FULL) {
    Position pos;
    pos.setFromFen(fen);
    EvalTerms t;
    ev.evaluate(pos, alpha, beta, t);
    return formatBreakdown(t);
}

const char* const StartText =
    "Material[WHITE]:          5030\n"
    "Material[BLACK]:          5030\n"
    "Pieces(PST&Other)[WHITE]: -139\n"
    "Pieces(PST&Other)[BLACK]: -139\n"
    "Pawns[WHITE]:             40\n"
    "Pawns[BLACK]:             40\n"
    "Mobility&Space[WHITE]:    -174\n"
    "Mobility&Space[BLACK]:    -174\n"
    "Pieces threats[WHITE]:    0\n"
    "Pieces threats[BLACK]:    0\n"
    "King threats[WHITE]:      0\n"
    "King threats[BLACK]:      0\n"
    "Endgame score(WHITE):    -228\n"
    "Endgame score(BLACK):    -228\n"
    "Middlegame score(WHITE): -273\n"
    "Middlegame score(BLACK): -273\n"
    "Main eval:                0\n";

// White pawn a5 against a bare king on h8; phase 32, so every blend is the end-game half.
std::string runnerText(const char* sign) {
    return std::string(
               "Material[WHITE]:          100\n"
               "Material[BLACK]:          0\n"
               "Pieces(PST&Other)[WHITE]: -29\n"
               "Pieces(PST&Other)[BLACK]: -71\n"
               "Pawns[WHITE]:             220\n"
               "Pawns[BLACK]:             0\n"
               "Mobility&Space[WHITE]:    0\n"
               "Mobility&Space[BLACK]:    0\n"
               "Pieces threats[WHITE]:    0\n"
               "Pieces threats[BLACK]:    0\n"
               "King threats[WHITE]:      0\n"
               "King threats[BLACK]:      0\n"
               "Endgame score(WHITE):    191\n"
               "Endgame score(BLACK):    -71\n"
               "Middlegame score(WHITE): -21\n"
               "Middlegame score(BLACK): 26\n"
               "Main eval:                ") +
           sign + "362\n";
}

// The same, colours swapped.
const char* const MirroredRunnerText =
    "Material[WHITE]:          0\n"
    "Material[BLACK]:          100\n"
    "Pieces(PST&Other)[WHITE]: -71\n"
    "Pieces(PST&Other)[BLACK]: -29\n"
    "Pawns[WHITE]:             0\n"
    "Pawns[BLACK]:             220\n"
    "Mobility&Space[WHITE]:    0\n"
    "Mobility&Space[BLACK]:    0\n"
    "Pieces threats[WHITE]:    0\n"
    "Pieces threats[BLACK]:    0\n"
    "King threats[WHITE]:      0\n"
    "King threats[BLACK]:      0\n"
    "Endgame score(WHITE):    -71\n"
    "Endgame score(BLACK):    191\n"
    "Middlegame score(WHITE): 26\n"
    "Middlegame score(BLACK): -21\n"
    "Main eval:                -362\n";

// Three queens up with a narrow window: the lazy exit leaves every later term at 0.
const char* const LazyText =
    "Material[WHITE]:          3840\n"
    "Material[BLACK]:          0\n"
    "Pieces(PST&Other)[WHITE]: -54\n"
    "Pieces(PST&Other)[BLACK]: -23\n"
    "Pawns[WHITE]:             0\n"
    "Pawns[BLACK]:             0\n"
    "Mobility&Space[WHITE]:    0\n"
    "Mobility&Space[BLACK]:    0\n"
    "Pieces threats[WHITE]:    0\n"
    "Pieces threats[BLACK]:    0\n"
    "King threats[WHITE]:      0\n"
    "King threats[BLACK]:      0\n"
    "Endgame score(WHITE):    -56\n"
    "Endgame score(BLACK):    -26\n"
    "Middlegame score(WHITE): -50\n"
    "Middlegame score(BLACK): -19\n"
    "Main eval:                +3811\n";

TEST(EvalBreakdown, ByteExactText) {
    auto ev = makeEvaluator();
    EXPECT_EQ(breakdownOf(*ev, StartFen), StartText);
    EXPECT_EQ(breakdownOf(*ev, "7k/8/8/P7/8/8/8/4K3 w - - 0 1"), runnerText("+"));
    // Black to move: evaluate returns -362, the last line still reads from White's side.
    EXPECT_EQ(breakdownOf(*ev, "7k/8/8/P7/8/8/8/4K3 b - - 0 1"), runnerText("+"));
    EXPECT_EQ(breakdownOf(*ev, "4k3/8/8/8/p7/8/8/7K b - - 0 1"), MirroredRunnerText);
    EXPECT_EQ(breakdownOf(*ev, "4k3/8/8/8/8/8/8/QQQ1K3 w - - 0 1", -100, 100), LazyText);
}

// One line of the full breakdown per rule, each on a position where only that rule decides it.
TEST(EvalBreakdown, LinesWhereOneRuleDecides) {
    const struct {
        const char* fen;
        const char* label;
        int value;
        const char* what;
    } cases[] = {
        // Black has no king: the quick score is 16280 before its clamp and 15000 after, so the
        // full window's lazy test (on the clamped score) does not exit.
        {"8/8/8/8/8/8/8/Q3K3 w - - 0 1", "Mobility&Space[WHITE]:    ", 7, "clamped quick score"},
        // The stop square is taken by the pawn's own knight: only the base and king distances.
        {"7k/8/N7/P7/8/8/8/R3K3 w - - 0 1", "Pawns[WHITE]:             ", 30, "own piece on the stop square"},
        // A queen or rook that guards the pawn from beside it is not behind it on its file.
        {"7k/8/8/P7/1Q6/8/8/4K3 w - - 0 1", "Pawns[WHITE]:             ", 90, "queen guarding from another file"},
        {"7k/8/8/P6R/8/8/8/4K3 w - - 0 1", "Pawns[WHITE]:             ", 90, "rook guarding from another file"},
        // The seventh rank counts only with the enemy king on the eighth.
        {"8/Q3k3/8/8/8/8/8/4K3 w - - 0 1", "Pieces(PST&Other)[WHITE]: ", -35, "queen on the seventh, king beside"},
    };
    auto ev = makeEvaluator();
    for (const auto& c : cases) {
        const std::string text = breakdownOf(*ev, c.fen);
        const size_t at = text.find(c.label);
        ASSERT_NE(at, std::string::npos) << c.what;
        const size_t start = at + std::string(c.label).size();
        EXPECT_EQ(text.substr(start, text.find('\n', start) - start), std::to_string(c.value)) << c.what << "\n" << text;
    }
}

TEST(EvalBreakdown, TraceWritesTheTextOnceAndNothingElse) {
    auto ev = makeEvaluator();
    Position pos;
    pos.setFromFen("7k/8/8/P7/8/8/8/4K3 b - - 0 1");
    ev->trace = true;
    testing::internal::CaptureStdout();
    const int score = ev->evaluate(pos, -FULL, FULL);
    const std::string printed = testing::internal::GetCapturedStdout();
    ev->trace = false;
    EXPECT_EQ(score, -362);
    EXPECT_EQ(printed, runnerText("+"));

    testing::internal::CaptureStdout();
    ev->evaluate(pos, -FULL, FULL);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

}  // namespace
