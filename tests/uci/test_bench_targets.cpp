// The built-in benchmark from the command line: its recorded node count on each target by itself,
// and the same count from both targets.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "board/text.h"
#include "support/child_process.h"
#include "support/test_scale.h"
#include "uci/frontend.h"

namespace {

// Twelve searches to depth 14: give them far longer than they need on a loaded machine.
constexpr int kBenchTimeoutMs = 900000;

const char* const kNodesLabel = "Total nodes:         ";

// The benchmark's signature: any change to what the search computes changes it.
constexpr int64_t kBenchmarkNodes = 159107921;

// Checks the whole report and returns its node count line.
std::string checkReport(const std::vector<std::string>& lines, const std::string& which) {
    EXPECT_EQ(lines.size(), 19u) << which;
    if (lines.size() != 19u) return std::string();
    EXPECT_EQ(lines[0], StartupBanner) << which;
    EXPECT_EQ(lines[1], "Executing benchmark...") << which;
    for (int i = 0; i < BENCH_POSITION_COUNT; ++i)
        EXPECT_EQ(lines[2 + i], "Position[" + formatInt(i + 1) + "]: " + BenchFens[i]) << which;
    EXPECT_EQ(lines[14], "") << which;
    EXPECT_EQ(lines[15], "Finished benchmark:  ") << which;

    const std::string timeLabel = "Total time(seconds): ";
    const std::string rateLabel = "Nodes/Seconds:       ";
    EXPECT_EQ(lines[16].rfind(timeLabel, 0), 0u) << lines[16];
    EXPECT_EQ(lines[17].rfind(kNodesLabel, 0), 0u) << lines[17];
    EXPECT_EQ(lines[18].rfind(rateLabel, 0), 0u) << lines[18];
    const int64_t seconds = parseLong(extractAfter(lines[16], timeLabel));
    const int64_t nodes = parseLong(extractAfter(lines[17], kNodesLabel));
    const int64_t rate = parseLong(extractAfter(lines[18], rateLabel));
    EXPECT_EQ(nodes, kBenchmarkNodes) << which;
    EXPECT_EQ(rate, nodes / (seconds > 1 ? seconds : 1)) << which;
    std::cout << which << ": " << lines[17] << " | " << lines[16] << " | " << lines[18] << std::endl;
    return lines[17];
}

// Each Release tree runs this: the 32-bit one checks its own count, and the x86-64 one, given
// the 32-bit binary, both counts and their agreement.
TEST(BenchTargets, BenchmarkReportAgreesAcrossTargets) {
    if (kLightTests) GTEST_SKIP() << "the benchmark runs in the Release configurations only";
    const char* other = std::getenv("CORVANTH_M32_BINARY");
    const bool compare = other != nullptr && *other != '\0';

    // Both run at once; each measures its own processor time, and the counts do not depend on it.
    ChildProcess native({"bench"});
    std::unique_ptr<ChildProcess> narrow;
    if (compare) narrow.reset(new ChildProcess({"bench"}, other));
    ASSERT_TRUE(native.started());
    native.closeInput();  // the benchmark path reads no input
    if (narrow) {
        ASSERT_TRUE(narrow->started()) << other;
        narrow->closeInput();
    }

    const std::string nativeNodes = checkReport(native.readAllLines(kBenchTimeoutMs), "this build");
    EXPECT_EQ(native.waitForExit(kBenchTimeoutMs), 0);
    if (!narrow) {
        GTEST_SKIP() << "CORVANTH_M32_BINARY is not set, so the 32-bit build was not compared; "
                        "`make test` sets it to build/release-m32/corvanth";
    }
    const std::string narrowNodes = checkReport(narrow->readAllLines(kBenchTimeoutMs), "32-bit build");
    EXPECT_EQ(narrow->waitForExit(kBenchTimeoutMs), 0);
    EXPECT_FALSE(nativeNodes.empty());
    EXPECT_EQ(nativeNodes, narrowNodes);
}

}  // namespace
