#include "Cp932.h"

#include <gtest/gtest.h>

using namespace jq;

TEST(Cp932, RoundTripsJapaneseText)
{
    const std::string text = "工事費 ｱｲｳ ＡＢＣ １２３ 〜 ¥";
    EXPECT_EQ(FromCp932(ToCp932(text)), "工事費 ｱｲｳ ＡＢＣ １２３ ～ \\");
    EXPECT_EQ(ToCp932("JQ2.0拡張データ開始").size(), 19u);
}

TEST(Cp932, ReplacesWhatItCannotHold)
{
    struct Case {
        std::string in;
        std::string out;
    } cases[] = {
        {"a😀b", "a?b"},
        {"x\xff"
         "y",
         "x?y"},  // broken UTF-8
        {"€", "?"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FromCp932(ToCp932(c.in)), c.out) << c.in;
    EXPECT_EQ(FromCp932("\x82"), "?");  // lead byte at the end
    EXPECT_EQ(FromCp932("A\x82"), "A?");
}

TEST(Cp932, CutsWithoutSplittingDoubleByteCharacters)
{
    std::string bytes = ToCp932("aあい");  // 1 + 2 + 2 bytes
    EXPECT_EQ(CutCp932Bytes(bytes, 2).size(), 1u);
    EXPECT_EQ(CutCp932Bytes(bytes, 3).size(), 3u);
    EXPECT_EQ(CutToCp932Length("aあい", 4), "aあ");
    EXPECT_EQ(Cp932Length("aあい"), 5u);
}
