/*
 * Pins down the text helpers on small tables of inputs and expected outputs: cutting a value out
 * of a command line by its surrounding keys, squeezing blanks, and turning text into numbers and
 * back. The cases center on the edges, such as missing or overlapping keys, text without digits
 * and values beyond the integer range. Extraction and parsing fit together: text cut out after a
 * key may carry trailing words, and the parsers stop at the first character that is not part of
 * the number.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "board/text.h"

namespace {

struct BetweenCase {
    const char* text;
    const char* key1;
    const char* key2;
    const char* expected;
};

// Both keys are searched from the start of the text, and the result begins where the first key1
// ends. In the first case key1 ends at index 9 but the first blank is at index 2, so key2 cannot
// close the range and the rest of the text is returned. A key2 that is not found gives the rest as
// well.
TEST(TextExtract, BetweenFollowsBothKeysFromTheStart) {
    const BetweenCase cases[] = {
        {"go wtime 1000 btime 2000", "wtime ", " ", "1000 btime 2000"},  // first blank lies before key1 ends
        {"setoption name Hash value 64", "setoption name ", " value", "Hash"},
        {"setoption name Clear Hash", "setoption name ", " value", "Clear Hash"},
        {"ab", "a", "b", ""},        // key2 right where key1 ends
        {"abc", "x", "c", ""},       // key1 absent
        {"abcabc", "bc", "a", "abc"},  // key2 first occurs inside the text before key1
        {"abcd", "bc", "c", "d"},     // key2 inside key1 counts as before its end
        {"key", "key", "zz", ""},     // key1 at the very end
        {"x=1;y=2", "x=", ";", "1"},
        {"", "", "", ""},
        {"abc", "", "c", "ab"},
    };
    for (const BetweenCase& c : cases) {
        EXPECT_EQ(extractBetween(c.text, c.key1, c.key2), c.expected)
            << "text '" << c.text << "' keys '" << c.key1 << "' '" << c.key2 << "'";
    }
}

// An absent key and a key at the very end both give an empty result, so the result alone does not
// tell them apart.
TEST(TextExtract, AfterAndContains) {
    EXPECT_EQ(extractAfter("perft 5", "perft "), "5");
    EXPECT_EQ(extractAfter("perft", "perft "), "");
    EXPECT_EQ(extractAfter("abc", ""), "abc");
    EXPECT_EQ(extractAfter("a b a c", "a "), "b a c");  // first occurrence
    EXPECT_EQ(extractAfter("abc", "abc"), "");

    // A plain substring test with no word boundaries, so a longer word that starts with the key
    // matches too.
    EXPECT_TRUE(contains("test benchmark", "test bench"));
    EXPECT_TRUE(contains("", ""));
    EXPECT_TRUE(contains("abc", ""));
    EXPECT_FALSE(contains("", "a"));
    EXPECT_FALSE(contains("Bench", "bench"));  // case-sensitive
}

// Runs at either end shrink to one blank and are not trimmed away. A tab ends a run, so the blanks
// before and after it are squeezed separately.
TEST(TextSqueeze, RunsOfSpacesBecomeOne) {
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"  go   depth  5 ", " go depth 5 "},
        {"", ""},
        {" ", " "},
        {"     ", " "},
        {"no-spaces", "no-spaces"},
        {"a\t\tb", "a\t\tb"},      // tabs are not spaces here
        {"a \t  b", "a \t b"},
        {"uci\r", "uci\r"},
    };
    for (const auto& c : cases) {
        // The helper edits its argument in place, so each case needs its own string.
        std::string text = c.in;
        squeezeSpaces(text);
        EXPECT_EQ(text, c.out) << "input '" << c.in << "'";
    }
}

// Leading whitespace and one sign are accepted, and reading stops at the first non-digit. Without
// digits the result is 0, the same as for a real zero.
TEST(TextNumbers, ParseIntTakesLowThirtyTwoBitsOfSixtyFourBitValue) {
    const struct {
        const char* text;
        int expected;
    } cases[] = {
        {"", 0},
        {"abc", 0},
        {"-", 0},
        {"+", 0},
        {"  42xyz", 42},
        {"-7", -7},
        {"+9", 9},
        {"4294967297", 1},          // 2^32 + 1
        {"2147483648", INT32_MIN},  // 2^31 wraps to the lowest int
        {"4294967295", -1},
        {"-4294967296", 0},
        {"99999999999999999999", -1},  // saturates at INT64_MAX, whose low half is all ones
        {"64 extra", 64},
        {"\t\n 12", 12},
        {"1 2", 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(parseInt(c.text), c.expected) << "text '" << c.text << "'";
    }
}

// Unlike parseInt, nothing is cut to 32 bits. 2^63 is one above the largest value and sticks
// there, while -2^63 still fits exactly.
TEST(TextNumbers, ParseLongIsSixtyFourBitAndSaturates) {
    const struct {
        const char* text;
        int64_t expected;
    } cases[] = {
        {"1000 btime 2000", 1000},
        {"4294967297", INT64_C(4294967297)},
        {"9223372036854775807", std::numeric_limits<int64_t>::max()},
        {"9223372036854775808", std::numeric_limits<int64_t>::max()},
        {"99999999999999999999999", std::numeric_limits<int64_t>::max()},
        {"-9223372036854775808", std::numeric_limits<int64_t>::min()},
        {"-99999999999999999999999", std::numeric_limits<int64_t>::min()},
        {"", 0},
        {"x1", 0},
        {"-60000", -60000},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(parseLong(c.text), c.expected) << "text '" << c.text << "'";
    }
}

TEST(TextNumbers, FormatAndDigits) {
    EXPECT_EQ(formatInt(-5), "-5");
    EXPECT_EQ(formatInt(0), "0");
    EXPECT_EQ(formatInt(4096), "4096");
    // The lowest value has no positive counterpart in 64 bits, so it can't be formatted by simply
    // negating it first.
    EXPECT_EQ(formatInt(std::numeric_limits<int64_t>::min()), "-9223372036854775808");
    EXPECT_EQ(formatInt(std::numeric_limits<int64_t>::max()), "9223372036854775807");

    for (char c = '0'; c <= '9'; ++c) EXPECT_EQ(parseDigit(c), c - '0');
    // There is no range check, just the distance from '0': '/' is the character before it and
    // gives -1.
    EXPECT_EQ(parseDigit('/'), -1);
    EXPECT_EQ(parseDigit(static_cast<char>(0xFF)), -49);  // taken as a signed char on every target
}

}  // namespace
