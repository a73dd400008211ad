/*
 * Checks the RTF reader and writer against fixed texts and against each other. The reading tests
 * put a short body behind a common head, read it through ReadBody and Read, and compare the text,
 * the character format or the paragraph layout with a table of cases. The writing tests compare
 * the output with the default memos byte for byte, or read it back and compare the paragraphs. The
 * last test calls ReadRtf itself, since Read expects success, and checks that refused input gives
 * an error and no paragraphs.
 */
#include <gtest/gtest.h>

#include <string>

#include "RichTextDefaults.h"
#include "RichTextSample.h"
#include "RtfReader.h"
#include "RtfWriter.h"

using namespace jq;

namespace {

// The outer group stays open; ReadBody adds the closing brace. Font 0 is the default and has
// charset 128, while font 1 names no charset and is read as 0. The empty first colour entry makes
// \cf1 red and \cf2 blue.
const std::string kHead =
    "{\\rtf1\\ansi\\ansicpg932\\deff0{\\fonttbl{\\f0\\fswiss\\fcharset128 Gothic;}{\\f1 Mincho;}}"
    "{\\colortbl ;\\red255\\green0\\blue0;\\red0\\green0\\blue255;}";

// A failed read is reported with the reader's error but doesn't end the test, so callers assert
// the number of paragraphs before they index into them.
RichText Read(const std::string& rtf)
{
    RichText text;
    std::string error;
    EXPECT_TRUE(ReadRtf(rtf, text, error)) << error << "\n" << rtf;
    return text;
}

RichText ReadBody(const std::string& body)
{
    return Read(kHead + body + "}");
}

}  // namespace

TEST(Rtf, DefaultMemosReadAndWriteBackByteForByte)
{
    const struct {
        const std::string& rtf;
        std::string plain;
    } kCases[] = {
        {DefaultConditionsRtf(),
         "20日締切　翌々月５日払　　保留金率　　　　％\n現金払　　　　　％　　　　でんさい　　　　％　　サイト　　　日"
         "\n\n"},
        {DefaultContentsRtf(), "別紙内訳書の通り。\n別紙の通り。\n"},
    };
    for (const auto& c : kCases) {
        const RichText text = Read(c.rtf);
        EXPECT_EQ(text.PlainText(), c.plain);
        // The writer has to give back the exact bytes of the defaults, so a change in the order or
        // spacing of its control words shows here even if the text still reads the same.
        EXPECT_EQ(WriteRtf(text), c.rtf);
        const RichCharFormat& first = text.paragraphs.front().runs.front().format;
        EXPECT_EQ(first.fontName, "ＭＳ 明朝");
        EXPECT_EQ(first.charset, 128);
        // Sizes are in half points: 22 is 11 point, and the 20 below is 10 point.
        EXPECT_EQ(first.halfPoints, 22);
    }
    // The last paragraph has no run that could hold a format, so its font and size are kept in the
    // paragraph's mark.
    const RichParagraph empty = Read(DefaultConditionsRtf()).paragraphs.back();
    EXPECT_TRUE(empty.runs.empty());
    EXPECT_EQ(empty.mark.fontName, "ＭＳ Ｐゴシック");
    EXPECT_EQ(empty.mark.halfPoints, 20);
}

TEST(Rtf, ReadsCodePage932AndUnicodeCharacters)
{
    const struct {
        std::string body;
        std::string text;
    } kCases[] = {
        // 表ソ能: every trail byte is 0x5C, the backslash.
        {"\\'95\\'5c\\'83\\'5c\\'94\\'5c", "表ソ能"},
        {"\x95\\\x83\\\x94\\", "表ソ能"},               // raw bytes
        {"\\'95\\\\'83\\\\'94\\ x", "表ソ能 x"},        // lead escaped, trail raw
        {"\\'95\\\\\\'83\\\\\\'94\\\\ x", "表ソ能 x"},  // trail escaped as \\ .
        {"\\'83\\\\line y", "ソ\ny"},                   // raw trail before a word
        {"\\'83\r\n\\'5c", "ソ"},                       // a line break between the bytes
        {"\\'b1\\'b2 a\\{b\\}c\\\\", "ｱｲ a{b}c\\"},
        {"\\u12354?\\u-3?", "あ\xEF\xBF\xBD"},
        {"\\uc2\\u12354\\'82\\'a0x\\uc0\\u12356y", "あxいy"},
        {"\\u-10179?\\u-8704?", "😀"},
        {"\\u-8704?a\\u-10179?b", "?a?b"},  // lone surrogates
        {"\\u12316?", "～"},                // kept as code page 932 gives it back
        {"x\\u-4?y\\u65532?z", "xyz"},      // the object mark, which the editor keeps for its objects
        {"a\\tab b\\line c\\~d\\_e\\emdash",
         "a\tb\nc\xC2\xA0"
         "d-e―"},  // the dash as code page 932 gives it back
        {"{\\b a}{\\i b}", "ab"},
    };
    for (const auto& c : kCases) {
        const RichText text = ReadBody(c.body);
        ASSERT_EQ(text.paragraphs.size(), 1u) << c.body;
        EXPECT_EQ(text.paragraphs[0].Text(), c.text) << c.body;
    }
}

TEST(Rtf, SkipsWhatIsNotShown)
{
    // The two bytes after \bin2 are raw data, so the first two braces there close nothing and the
    // third ends the picture. Of the field only its result, b, is shown, and the bullet text in
    // \pntext is dropped, which leaves a, b and c.
    const RichText text = ReadBody(
        "{\\*\\unknown x}{\\info{\\title t}}{\\stylesheet{\\s0 Normal;}}{\\pict\\bin2 }}}a"
        "{\\*\\shppict{\\pict 0102}}{\\field{\\*\\fldinst HYPERLINK}{\\fldrslt b}}{\\pntext ・\\tab}c\\par");
    EXPECT_EQ(text.PlainText(), "abc\n");
}

TEST(Rtf, ReadsCharacterFormats)
{
    // Starts from what the head alone gives, font 0 with charset 128, so a case states just what
    // its control words change.
    auto format = [](auto change) {
        RichCharFormat f;
        f.fontName = "Gothic";
        f.charset = 128;
        change(f);
        return f;
    };
    // Sizes outside the range are brought to its nearest end, even one too large for 32 bits. An
    // unknown font gives the plain default format, an unknown colour changes nothing, and \plain
    // goes back to the font of the head.
    const struct {
        std::string body;
        RichCharFormat expected;
    } kCases[] = {
        {"x", format([](auto&) {})},
        {"\\b\\i\\ul x", format([](auto& f) { f.bold = f.italic = f.underline = true; })},
        {"\\b\\b0\\i\\i0\\ulw\\ulnone x", format([](auto&) {})},
        {"\\uldb x", format([](auto& f) { f.underline = true; })},
        {"\\f1\\fs21 x", format([](auto& f) {
             // Font 1 without a charset, at 21 half points, which is 10.5 point.
             f = RichCharFormat{"Mincho", 0, 21};
         })},
        {"\\f7 x", format([](auto& f) { f = RichCharFormat{}; })},  // unknown font
        {"\\fs0 x", format([](auto& f) { f.halfPoints = kRichMinHalfPoints; })},
        {"\\fs9999999999 x", format([](auto& f) { f.halfPoints = kRichMaxHalfPoints; })},
        {"\\cf1 x", format([](auto& f) { f.color = 0xFF0000; })},
        {"\\cf2 x", format([](auto& f) { f.color = 0x0000FF; })},
        {"\\cf9 x", format([](auto&) {})},
        {"\\b\\fs40\\plain x", format([](auto&) {})},
        {"{\\b\\cf1 y}x", format([](auto&) {})},  // a group's format ends with it
    };
    for (const auto& c : kCases) {
        const RichText text = ReadBody(c.body);
        ASSERT_FALSE(text.paragraphs.empty()) << c.body;
        // The last run is the one compared, because the group case has a run y in front of the x
        // it is about.
        EXPECT_EQ(text.paragraphs.back().runs.back().format, c.expected) << c.body;
    }
}

TEST(Rtf, ReadsParagraphFormats)
{
    auto layout = [](auto change) {
        RichParagraph p;
        change(p);
        return p;
    };
    // The last alignment word wins, so \ql undoes \qj. An indent that is too large is cut to the
    // maximum. Either a \pn group of the bullet kind or a \pntext alone makes a bullet, and \pard
    // takes back alignment, indents, tabs and bullet together.
    const struct {
        std::string body;
        RichParagraph expected;
    } kCases[] = {
        {"\\qc x\\par", layout([](auto& p) { p.align = RichAlign::Center; })},
        {"\\qr x\\par", layout([](auto& p) { p.align = RichAlign::Right; })},
        {"\\qj\\ql x\\par", layout([](auto&) {})},
        {"\\qj x\\par", layout([](auto& p) { p.align = RichAlign::Justify; })},
        {"\\fi-360\\li720\\ri100 x\\par", layout([](auto& p) {
             // In twips, 1440 to the inch. The negative first indent counts from the left one, so
             // the first line starts at 720 - 360 = 360 and the others hang at 720.
             p.firstIndent = -360;
             p.leftIndent = 720;
             p.rightIndent = 100;
         })},
        {"\\li99999999 x\\par", layout([](auto& p) { p.leftIndent = kRichMaxTwips; })},
        {"\\tx720\\tx1440 x\\par", layout([](auto& p) {
             p.tabs = {720, 1440};
         })},
        {"{\\*\\pn\\pnlvlblt\\pnindent0{\\pntxtb\\'81\\'45}}x\\par", layout([](auto& p) { p.bullet = true; })},
        {"{\\pntext\\'81\\'45\\tab}\\ls1 x\\par", layout([](auto& p) { p.bullet = true; })},
        {"\\qc\\li5\\tx9{\\*\\pn\\pnlvlblt}\\pard x\\par", layout([](auto&) {})},
    };
    for (const auto& c : kCases) {
        const RichText text = ReadBody(c.body);
        ASSERT_EQ(text.paragraphs.size(), 1u) << c.body;
        // Compares the layout alone, since the expected paragraph holds no text.
        EXPECT_TRUE(text.paragraphs[0].SameLayout(c.expected)) << c.body;
    }
    // Paragraph properties go on until \pard; the last text needs no \par.
    const RichText two = ReadBody("\\qc a\\par b\\par\\pard c");
    ASSERT_EQ(two.paragraphs.size(), 3u);
    EXPECT_EQ(two.paragraphs[1].align, RichAlign::Center);
    EXPECT_EQ(two.paragraphs[2].align, RichAlign::Left);
    EXPECT_EQ(two.paragraphs[2].Text(), "c");
}

TEST(Rtf, WhatWeWriteReadsBackEqual)
{
    const RichText text = test::RichTextSample();
    const std::string rtf = WriteRtf(text);
    // The output must be plain 7-bit text. The cast matters where char is signed: there a byte
    // such as 0x95 would be negative and pass the comparison.
    for (char c : rtf)
        ASSERT_LT(static_cast<unsigned char>(c), 0x80) << rtf;
    EXPECT_NE(rtf.find("\\'95\\'5c\\'83\\'5c\\'94\\'5c"), std::string::npos) << rtf;
    EXPECT_NE(rtf.find("\\u8364?\\u-10179?\\u-8704?"), std::string::npos) << rtf;
    EXPECT_EQ(Read(rtf).paragraphs, text.paragraphs) << rtf;

    // The object mark, which no text read holds, is not written either.
    RichText marked = text;
    marked.paragraphs[0].runs[0].text += "\xEF\xBF\xBC";
    EXPECT_EQ(WriteRtf(marked), rtf);
}

TEST(Rtf, EmptyAndBulletedParagraphsReadBackEqual)
{
    for (const auto& c : test::EmptyParagraphTexts()) {
        const std::string rtf = WriteRtf(c.text);
        EXPECT_EQ(Read(rtf).paragraphs, c.text.paragraphs) << c.name << "\n" << rtf;
    }
    // The smallest bulleted box another word processor writes.
    const RichText lone = Read("{\\rtf{\\pn\\pnlvlblt}\\par}");
    // Has neither a version number nor the \* in front of \pn, and the paragraph is empty, so the
    // bullet can't depend on a run of text.
    ASSERT_EQ(lone.paragraphs.size(), 1u);
    EXPECT_TRUE(lone.paragraphs[0].bullet);
    EXPECT_TRUE(lone.paragraphs[0].runs.empty());
}

TEST(Rtf, RefusesBadInputAndReadsOddInputSafely)
{
    // The outer group counts as one level, so kRtfMaxDepth more braces are one too many and
    // kRtfMaxDepth - 1 just fit. Text after the brace that closes the outer group is ignored. A
    // \bin length that is negative or runs past the input is refused, while \bin3 takes three raw
    // braces as data. Overlong control words and numbers are refused too, but a large number of
    // fewer digits is read.
    const struct {
        std::string rtf;
        bool ok;
    } kCases[] = {
        {"", false},
        {"hello", false},
        {"{\\rtf1 a", false},
        {"{\\rtf1 {a}", false},
        {"{\\rtf1 a}}}trailing", true},
        {"{\\rtf1 a\\", false},
        {"{\\rtf1 a\\'8", false},
        {"{\\rtf1 a\\'zz}", false},
        {"{\\rtf1 \\fs123456789012345 a}", false},
        {"{\\rtf1 \\" + std::string(40, 'a') + " a}", false},
        {"{\\rtf1 " + std::string(kRtfMaxDepth, '{') + std::string(kRtfMaxDepth + 1, '}'), false},
        {"{\\rtf1 " + std::string(kRtfMaxDepth - 1, '{') + "a" + std::string(kRtfMaxDepth, '}'), true},
        {"{\\rtf1 \\bin2000000000 ab}", false},
        {"{\\rtf1 \\bin-5 ab}", false},
        {"{\\rtf1 \\bin3 {{{}", true},
        {"{\\rtf1 \\u99999999 \\uc999999999 \\u1 }", true},
        {"{\\rtf1 {\\fonttbl{\\f-2147483648\\fcharset99999 ;}}\\f-2147483648 \\'82}", true},
        {"{\\rtf1 " + std::string(kRtfMaxBytes, 'a') + "}", false},
    };
    for (const auto& c : kCases) {
        RichText text;
        std::string error;
        // Messages show 60 characters because one of the inputs is longer than kRtfMaxBytes.
        EXPECT_EQ(ReadRtf(c.rtf, text, error), c.ok) << c.rtf.substr(0, 60);
        EXPECT_EQ(error.empty(), c.ok) << c.rtf.substr(0, 60);
        // A refused input must not leave the part read before the error in the caller's text.
        if (!c.ok)
            EXPECT_TRUE(text.paragraphs.empty());
    }
}
