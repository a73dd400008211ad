/*
 * Checks how text in the format of Linux's /proc/meminfo becomes byte counts and a load
 * percentage, first with fixed figures, then with broken text, and last on the running machine.
 */
#include "MemoryStatus.h"

#include <gtest/gtest.h>

namespace jq {
namespace {

TEST(MemoryStatus, ReadsTheFiguresOfMemInfo)
{
    const MemoryStatus status = ParseMemInfo(
        "MemTotal:       16000000 kB\n"
        "MemFree:         1000000 kB\n"
        "MemAvailable:    4000000 kB\n"
        "SwapTotal:       2000000 kB\n"
        "SwapFree:        1500000 kB\n");
    EXPECT_EQ(status.totalPhysical, 16000000ull * 1024);
    EXPECT_EQ(status.availablePhysical, 4000000ull * 1024);
    // Available memory plus free swap: 4000000 + 1500000 kB.
    EXPECT_EQ(status.availableVirtual, 5500000ull * 1024);
    // 12 of 16 million kB are not available, which is 75 percent; MemFree plays no part.
    EXPECT_EQ(status.loadPercent, 75);
}

TEST(MemoryStatus, BrokenTextGivesZeros)
{
    // The last text claims more available than total memory, which would give -100 percent if not
    // limited.
    for (const char* text : {"", "garbage", "MemTotal: x kB\n", "MemTotal: 100 kB\nMemAvailable: 200 kB\n"}) {
        const MemoryStatus status = ParseMemInfo(text);
        EXPECT_GE(status.loadPercent, 0) << text;
        EXPECT_LE(status.loadPercent, 100) << text;
    }
    EXPECT_EQ(ParseMemInfo("").totalPhysical, 0u);
}

TEST(MemoryStatus, ThisMachineHasMemory)
{
    EXPECT_GT(ReadMemoryStatus().totalPhysical, 0u);
}

}  // namespace
}  // namespace jq
