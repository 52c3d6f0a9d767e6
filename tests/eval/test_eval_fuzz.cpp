// Evaluation of whatever the FEN reader accepts: random and mutated texts, every window, in and
// out of check. Run under the sanitizers it must stay within every table and bound.
#include <gtest/gtest.h>

#include <climits>
#include <random>
#include <string>

#include "eval_test_util.h"
#include "support/test_scale.h"

using namespace evaltest;

namespace {

// Turns fixed, random and mutated FEN texts into positions and evaluates each one, asserting that
// the score stays between -MATE_SCORE and MATE_SCORE. One Position is reused for all texts of a
// test, so setFromFen also has to replace whatever the previous text left behind. The first test
// drives evaluateEveryWay with a generator of fixed seed, so a failing round can be repeated; the
// second traces the seed positions alone and counts the lines of the formatted breakdown.
const char* const Seeds[] = {
    "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
    "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
    "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1",
    "PPPPPPPP/pppppppp/8/8/8/8/PPPPPPPP/pppppppp b - - 0 1",  // pawns on the first and last ranks
    "QQQQQQQQ/QQQQQQQQ/QQQQQQQQ/QQQQkQQQ/qqqqKqqq/qqqqqqqq/qqqqqqqq/qqqqqqqq w - - 0 1",
    "8/8/8/8/8/8/8/8 w - - 0 1",
    "PPPPPPPP/PPPPPPPP/PPPPPPPP/PPPPPPPP/PPPPPPPP/PPPPPPPP/PPPPPPPP/PPPPPPPP w KQkq - 0 1",
    "kkkkkkkk/8/8/8/8/8/8/KKKKKKKK b - a3 99 1023",
};

// Piece letters, digits and separators, plus characters that no FEN placement allows, such as X, 9
// and 0.
const char Alphabet[] = "PNBRQKpnbrqkX12345678090/ -wbKQkqaeh";

std::string randomText(std::mt19937& rng) {
    std::string s;
    const int length = static_cast<int>(rng() % 90);
    // The length runs from 0 to 89, so empty texts occur too. The - 1 keeps the array's
    // terminating zero from being drawn.
    for (int i = 0; i < length; ++i) s += Alphabet[rng() % (sizeof(Alphabet) - 1)];
    return s;
}

// Applies one to six edits, each an overwrite, an insertion or an erasure, to its own copy of the
// seed text.
std::string mutate(std::mt19937& rng, std::string s) {
    const int edits = 1 + static_cast<int>(rng() % 6);
    for (int i = 0; i < edits; ++i) {
        // An empty text would make this a modulo by zero; at position 0 an insertion still works,
        // while the other two edits are skipped.
        const size_t at = s.empty() ? 0 : rng() % s.size();
        const char ch = Alphabet[rng() % (sizeof(Alphabet) - 1)];
        switch (rng() % 3) {
            case 0:
                if (!s.empty()) s[at] = ch;
                break;
            case 1:
                s.insert(s.begin() + static_cast<std::ptrdiff_t>(at), ch);
                break;
            default:
                if (!s.empty()) s.erase(at, 1);
        }
    }
    return s;
}

void evaluateEveryWay(Evaluator& ev, Position& pos, std::mt19937& rng, const std::string& fen) {
    // The INT_MIN and INT_MAX bounds are there because any margin added beyond them overflows an
    // int, which the sanitizers report.
    const int windows[][2] = {{-FULL, FULL},     {-50, 50},         {14000, 15000},
                              {-15000, -14000}, {INT_MIN, INT_MAX}, {INT_MAX, INT_MAX}};
    for (int check = 0; check < 2; ++check) {
        pos.inCheck = check != 0;
        for (const auto& w : windows) {
            const int score = ev.evaluate(pos, w[0], w[1]);
            ASSERT_GE(score, -MATE_SCORE) << fen;
            ASSERT_LE(score, MATE_SCORE) << fen;
        }
        const int alpha = static_cast<int>(rng() % 30001) - 15000;
        const int score = ev.evaluate(pos, alpha, alpha + static_cast<int>(rng() % 400));
        ASSERT_GE(score, -MATE_SCORE) << fen;
        ASSERT_LE(score, MATE_SCORE) << fen;
    }
}

TEST(EvalFuzz, AnyAcceptedFenStaysInBounds) {
    auto ev = makeEvaluator();
    std::mt19937 rng(0xC0FFEEu);
    const int rounds = scaled(6000, 1500);
    Position pos;
    for (const char* seed : Seeds) {
        pos.setFromFen(seed);
        evaluateEveryWay(*ev, pos, rng, seed);
    }
    for (int i = 0; i < rounds; ++i) {
        const std::string fen =
            (i & 1) ? randomText(rng) : mutate(rng, Seeds[rng() % (sizeof(Seeds) / sizeof(Seeds[0]))]);
        pos.setFromFen(fen);
        evaluateEveryWay(*ev, pos, rng, fen);
        // An ASSERT inside evaluateEveryWay leaves only that function, so the loop has to ask for
        // the failure itself.
        if (HasFatalFailure()) return;
    }
}

TEST(EvalFuzz, TracedEvaluationOfOddPositions) {
    auto ev = makeEvaluator();
    Position pos;
    for (const char* seed : Seeds) {
        pos.setFromFen(seed);
        EvalTerms t;
        ev->evaluate(pos, -FULL, FULL, t);
        const std::string text = formatBreakdown(t);
        int lines = 0;
        for (char ch : text) lines += ch == '\n';
        EXPECT_EQ(lines, 17) << seed;
    }
}

}  // namespace
