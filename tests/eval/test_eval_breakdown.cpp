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
