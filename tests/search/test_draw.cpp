// Draws by repetition, lack of material and the fifty-move rule.
#include <gtest/gtest.h>

#include "board/position.h"

namespace {

const char* const StartFenText = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";

struct RepetitionCase {
    int ply;
    int fifty;
    int distance;  // plies back to the entry that holds the current key
    bool draw;
};

// Plenty of material and a fifty-move counter below 100, so only the repetition rule speaks.
TEST(DrawTest, RepetitionComparesEvenDistancesWithinTheCounterAndThePly) {
    const RepetitionCase cases[] = {
        {10, 4, 4, true},    // earliest distance compared
        {10, 3, 4, false},   // counter too small: no scan at all
        {10, 10, 10, true},  // distance equal to the counter and to the ply
        {10, 9, 10, false},  // beyond the counter
        {9, 20, 10, false},  // beyond the ply: never below the first entry
        {30, 20, 2, false},  // distance 2 is never compared
        {30, 20, 5, false},  // odd distances are never compared
        {30, 20, 7, false},
        {30, 20, 20, true},
        {1030, 50, 40, true},  // the history is a ring past ply 1023
    };
    for (const RepetitionCase& c : cases) {
        Position pos;
        pos.setFromFen(StartFenText);
        for (Key& k : pos.keyHistory) k = 0x1234;
        pos.ply = c.ply;
        pos.fiftyMoveCounter = c.fifty;
        pos.keyHistory[c.ply & KEY_HISTORY_MASK] = pos.key;
        pos.keyHistory[(c.ply - c.distance) & KEY_HISTORY_MASK] = pos.key;
        EXPECT_EQ(pos.isDraw(), c.draw) << "ply " << c.ply << " counter " << c.fifty << " distance " << c.distance;
    }
}

TEST(DrawTest, KnightShufflesRepeatTheStartPosition) {
    Position pos;
    pos.setFromFen(StartFenText);
    pos.playMoves("g1f3 g8f6 f3g1");
    EXPECT_FALSE(pos.isDraw());
    pos.playMoves("f6g8");
    EXPECT_TRUE(pos.isDraw());
}

// A half-move clock from FEN larger than the move number reaches no key before the first.
TEST(DrawTest, LargeHalfMoveClockFromFenComparesNoEarlierKey) {
    Position pos;
    pos.setFromFen("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 60 1");
    EXPECT_FALSE(pos.isDraw());
}

struct FenCase {
    const char* fen;
    bool draw;
};

TEST(DrawTest, MaterialAndFiftyMoveRules) {
    const FenCase cases[] = {
        {"8/8/4k3/8/8/3K4/8/8 w - - 0 1", true},          // bare kings
        {"8/8/4k3/8/8/3KB3/8/8 w - - 0 1", true},         // king and bishop
        {"8/8/4k3/8/8/3KN3/8/8 b - - 0 1", true},         // king and knight
        {"8/8/4k3/8/8/2NKN3/8/8 w - - 0 1", false},       // two knights
        {"8/8/4kb2/8/8/3KB3/8/8 w - - 0 1", false},       // a bishop each
        {"8/8/4k3/8/8/3KR3/8/8 w - - 0 1", false},        // a rook
        {"8/8/4k3/8/8/3K4/7P/8 w - - 0 1", false},        // any pawn
        {"8/8/4k3/8/8/3K4/7p/8 w - - 0 1", false},
        {"8/8/4k3/8/8/3KQ3/8/8 w - - 99 80", false},      // counter 99
        {"8/8/4k3/8/8/3KQ3/8/8 w - - 100 80", true},      // counter 100
        {"8/8/4k3/8/8/3KQ3/8/8 w - - 5000 80", true},
        {"8/8/4k3/8/8/3KQ3/8/8 w - - 99999999999 80", true},  // capped, still far above 100
        {"8/8/4k3/8/8/3KQ3/8/8 w - - 4294967297 80", false},  // its low 32 bits read as 1
    };
    for (const FenCase& c : cases) {
        Position pos;
        pos.setFromFen(c.fen);
        EXPECT_EQ(pos.isDraw(), c.draw) << c.fen;
    }
}

}  // namespace
