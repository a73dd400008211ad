// The amount lines of the free rich-text cover.

#include <gtest/gtest.h>

#include "EstimateCover.h"

namespace jq {
namespace {

TEST(CoverAmountLines, MarkersAreFilledInOrderFromWhereTheyStand)
{
    const CoverAmountTriple amounts = {"1,234,567", "123,456", "1,358,023"};
    // The leftmost marker followed by a yen sign or backslash wins, and everything after it is
    // replaced. A marker without the sign is passed over. Amounts are padded on the left to 13
    // characters.
    struct Case {
        std::string line, filled;
    } cases[] = {
        {"工事費：¥", "工事費：¥    1,234,567-"},
        {"　工事費：\\ 999-", "　工事費：¥    1,234,567-"},
        {"合　計：¥ 工事費：¥", "合　計：¥    1,358,023-"},
        {"消費税：¥ 工事費：¥", "消費税：¥      123,456-"},
        {"工事費：", "工事費："},
        {"工事費：消費税：¥", "工事費：消費税：¥      123,456-"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FillAmountLine(c.line, amounts), c.filled) << c.line;
}

TEST(CoverAmountLines, LongAmountsAreWrittenWhole)
{
    // Index 2 is the total. At 19 characters the amount exceeds the 13-character field, so it gets
    // no padding and isn't cut.
    EXPECT_EQ(AmountLine(2, "-12,345,678,901,234"), "合　計：¥-12,345,678,901,234-");
    EXPECT_EQ(AmountLines({"1", "2", "3"}),
              "工事費：¥            1-\n消費税：¥            2-\n合　計：¥            3-\n");
}

}  // namespace
}  // namespace jq
