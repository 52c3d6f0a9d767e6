/*
 * Checks option records on their own and then the list of them held by the front end. The first
 * tests compare announcement lines, the engine's own set of options and the processor count that
 * bounds the thread default. The fixture swaps the singleton's list for an empty one and puts it
 * back afterwards, so lookup and deletion can be tried on records made by the test. Ownership
 * differs between those tests: clearOptions() deletes the records, while clearing the vector only
 * drops the pointers.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/text.h"
#include "uci/frontend.h"
#include "uci/options.h"

namespace {

TEST(Options, AnnouncementLineByType) {
    const struct {
        // Current value and default differ in several rows, such as "64" and "128" for Hash, to
        // show that the line prints the default.
        Option option;
        const char* line;
    } cases[] = {
        {Option("Hash", OPTION_SPIN, "64", "128", 1, 4096, ""), "option name Hash type spin default 128 min 1 max 4096"},
        {Option("Skew", OPTION_SPIN, "0", "0", -50, 50, ""), "option name Skew type spin default 0 min -50 max 50"},
        {Option("Ponder", OPTION_CHECK, "false", "true"), "option name Ponder type check default true"},
        {Option("Clear Hash", OPTION_BUTTON, "", ""), "option name Clear Hash type button "},
        {Option("Book", OPTION_STRING, "x.bin", "none"), "option name Book type string default none"},
        {Option("Style", OPTION_COMBO, "Solid", "Normal", 0, 0, "var Solid var Normal"),
         "option name Style type combo default Normal  var Solid var Normal"},
        {Option("Odd", 7, "", ""), "option name Odd type  "},
    };
    // Compares whole strings, so the trailing blank after "button" and the double blank in the
    // combo line are part of the format.
    for (const auto& c : cases) EXPECT_EQ(c.option.formatUciLine(), c.line);
}

TEST(Options, EngineOptionsInAnnouncementOrder) {
    // The argument becomes the default of Threads, which makes the expected line independent of
    // the machine.
    std::vector<Option*> options = createEngineOptions(3);
    ASSERT_EQ(options.size(), 4u);
    EXPECT_EQ(options[0]->formatUciLine(), "option name Hash type spin default 128 min 1 max 4096");
    EXPECT_EQ(options[1]->formatUciLine(), "option name Threads type spin default 3 min 1 max 8");
    EXPECT_EQ(options[2]->formatUciLine(), "option name Ponder type check default true");
    EXPECT_EQ(options[3]->formatUciLine(), "option name Clear Hash type button ");
    // Values start at the defaults.
    for (const Option* option : options) EXPECT_EQ(option->getValue(), option->getDefaultValue());
    // The caller owns the returned records.
    for (Option* option : options) delete option;
}

TEST(Options, ProcessorCountIsCappedAtEight) {
    const int count = countProcessors();
    EXPECT_GE(count, 1);
    EXPECT_LE(count, 8);
}

// Counts deletions, to show that clearing the list goes through the virtual destructor.
struct CountedOption : Option {
    int* deleted;
    CountedOption(const std::string& optionName, int* counter)
        : Option(optionName, OPTION_STRING, "", ""), deleted(counter) {}
    ~CountedOption() override { ++*deleted; }
};

class FrontEndOptions : public ::testing::Test {
protected:
    void SetUp() override {
        // Copies only the pointers; the front end's own records stay alive, out of reach of a
        // clearOptions() call in a test.
        saved = frontEnd.options;
        frontEnd.options.clear();
    }
    void TearDown() override { frontEnd.options = saved; }

    UciFrontEnd& frontEnd = UciFrontEnd::instance();
    std::vector<Option*> saved;
};

TEST_F(FrontEndOptions, FindMatchesWholeNameExactly) {
    Option hash("Hash", OPTION_SPIN, "1", "1");
    Option clear("Clear Hash", OPTION_BUTTON, "", "");
    Option second("Hash", OPTION_SPIN, "2", "2");
    // The empty slot still counts as a position, which is why "Clear Hash" is found at 2 and not
    // at 1.
    frontEnd.setOptions({&hash, nullptr, &clear, &second});

    EXPECT_EQ(frontEnd.findOption("Hash"), 0);  // the first of two with that name
    EXPECT_EQ(frontEnd.findOption("Clear Hash"), 2);
    EXPECT_EQ(frontEnd.findOption("hash"), -1);
    EXPECT_EQ(frontEnd.findOption("Has"), -1);
    EXPECT_EQ(frontEnd.findOption("Clear"), -1);
    EXPECT_EQ(frontEnd.findOption(""), -1);

    Option copy = frontEnd.getOption("Hash");
    copy.setValue("99");
    EXPECT_EQ(hash.getValue(), "1");  // a copy, not the record
    // An unknown name yields a record with an empty name instead of an error.
    EXPECT_EQ(frontEnd.getOption("Missing").getName(), "");
    // These records live on the stack, so the list is emptied without deleting them, before they
    // go out of scope.
    frontEnd.options.clear();
}

TEST_F(FrontEndOptions, ClearDeletesEveryRecordAndSkipsEmptySlots) {
    int deleted = 0;
    // Allocated with new because clearOptions() will delete them; the counter reaches 2 only if
    // both derived destructors run.
    frontEnd.setOptions({new CountedOption("A", &deleted), nullptr, new CountedOption("B", &deleted)});
    frontEnd.clearOptions();
    EXPECT_EQ(deleted, 2);
    EXPECT_TRUE(frontEnd.options.empty());
    frontEnd.clearOptions();  // an empty list stays empty
    EXPECT_EQ(deleted, 2);
}

}  // namespace
