/*
 * Checks the conversion of text between UTF-8 and CP932, the Japanese Windows code page, and the
 * helpers that count and cut its bytes. Fixed samples show lossy mappings, replacement by a
 * question mark and cuts that respect two-byte characters. The last test runs the normal
 * converters, which remember characters, against the detail functions that go through iconv, and
 * demands equal results from both.
 */
#include "Cp932.h"

#include <gtest/gtest.h>

using namespace jq;

TEST(Cp932, RoundTripsJapaneseText)
{
    const std::string text = "工事費 ｱｲｳ ＡＢＣ １２３ 〜 ¥";
    // Two characters do not come back as they went in: the wave dash returns as the full-width
    // tilde and the yen sign as a backslash.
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

TEST(Cp932, RememberedCharactersConvertAsIconvDoes)
{
    // Every byte and pair, alone and inside a text, twice: the second time
    // the remembered characters are used.
    for (int pass = 0; pass < 2; ++pass) {
        for (int lead = 0x80; lead <= 0xFF; ++lead) {
            // A lead byte is tried with all 256 trail bytes; another byte stands alone, so the
            // step of 0x100 ends the loop after one turn.
            for (int trail = 0; trail <= 0xFF; trail += IsCp932LeadByte(uint8_t(lead)) ? 1 : 0x100) {
                std::string code(1, char(lead));
                if (IsCp932LeadByte(uint8_t(lead)))
                    code.push_back(char(trail));
                for (const std::string& text : {code, "a" + code + "b" + code}) {
                    const std::string utf8 = FromCp932(text);
                    ASSERT_EQ(utf8, detail::FromCp932ThroughIconv(text)) << std::hex << lead << " " << trail;
                    ASSERT_EQ(ToCp932(utf8), detail::ToCp932ThroughIconv(utf8)) << std::hex << lead << " " << trail;
                }
            }
        }
    }
    // Every character of the first plane, and the broken forms around them.
    for (uint32_t c = 0x80; c <= 0xFFFF; ++c) {
        std::string utf8;
        if (c < 0x800) {
            utf8 = {char(0xC0 | c >> 6), char(0x80 | (c & 0x3F))};
        } else {
            utf8 = {char(0xE0 | c >> 12), char(0x80 | ((c >> 6) & 0x3F)), char(0x80 | (c & 0x3F))};
        }
        // The third form swaps the last byte for x, which leaves a cut sequence in front of a
        // plain letter.
        for (const std::string& text : {utf8, utf8 + "x" + utf8, utf8.substr(0, utf8.size() - 1) + "x"})
            ASSERT_EQ(ToCp932(text), detail::ToCp932ThroughIconv(text)) << std::hex << c;
    }
    for (const std::string text : {"\xC0\x80", "\xE0\x80\x80", "\xED\xA0\x80", "\xF0\x9F\x98\x80", "\xF4\x90\x80\x80",
                                   "\xC2", "\x80", "工\xE5\xB7"})
        EXPECT_EQ(ToCp932(text), detail::ToCp932ThroughIconv(text)) << text;
}
