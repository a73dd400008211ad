/*
 * Checks the state a new document starts in, the text of its two default memos and the freeing of
 * its undo entries. The memos are compared both as raw RTF, for header, fonts and escapes, and as
 * plain text, which a small RTF reader recovers from them. That reader knows just enough RTF for
 * these memos.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "Cp932.h"
#include "DocTestSupport.h"
#include "RichTextDefaults.h"
#include "TJQData.h"

using namespace jq;
using namespace jq::test;

namespace {

// Plain text of the RTF we write: control words and groups dropped, \'hh
// escapes turned back into code page 932 bytes, \par into line feeds.
std::string RtfPlainText(const std::string& rtf)
{
    std::string cp932;
    // fontTableDepth is the brace depth of the font table group while inside it and 0 elsewhere.
    // Font names sit in that group and must not reach the text.
    int depth = 0, fontTableDepth = 0;
    for (std::size_t i = 0; i < rtf.size(); ++i) {
        const char c = rtf[i];
        if (c == '{') {
            ++depth;
            continue;
        }
        if (c == '}') {
            // Only the brace that closes the font table itself ends the skipping; the groups
            // inside it close at a greater depth.
            if (depth == fontTableDepth)
                fontTableDepth = 0;
            --depth;
            continue;
        }
        if (c == '\r' || c == '\n')
            continue;
        if (c == '\\') {
            // An escape is four characters, \'82 for instance: the two hex digits give one byte,
            // and i moves on by 3 because the loop adds the last step.
            if (rtf[i + 1] == '\'') {
                const char hex[3] = {rtf[i + 2], rtf[i + 3], 0};
                if (!fontTableDepth)
                    cp932 += static_cast<char>(std::stoi(hex, nullptr, 16));
                i += 3;
                continue;
            }
            std::size_t end = i + 1;
            while (end < rtf.size() && std::isalpha(static_cast<unsigned char>(rtf[end])))
                ++end;
            const std::string word = rtf.substr(i + 1, end - i - 1);
            // The number belongs to the control word, and one space after it is a delimiter, not
            // text: in "\fs22 A" only the A is kept.
            while (end < rtf.size() && (std::isdigit(static_cast<unsigned char>(rtf[end])) || rtf[end] == '-'))
                ++end;
            if (end < rtf.size() && rtf[end] == ' ')
                ++end;
            if (word == "par" && !fontTableDepth)
                cp932 += '\n';
            if (word == "fonttbl")
                fontTableDepth = depth;
            // The loop's own ++i then lands on the first character after the control word.
            i = end - 1;
            continue;
        }
        if (!fontTableDepth && depth > 0)
            cp932 += c;
    }
    // Converted only once everything is gathered, since a two-byte character arrives as two
    // separate escapes.
    return FromCp932(cp932);
}

}  // namespace

TEST(Document, NewDocumentHasTheDefaultTreeAndFields)
{
    // Pinned before the document is built, because its start, completion, contract and permit
    // dates are expected to equal this day.
    FixedToday today;
    TJQData doc("無題");
    doc.Recompute();
    TNodeBase* root = doc.GetRoot();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->GetKind(), kUtiwakeNode);
    EXPECT_EQ(root->NameText(), "工事費");

    struct Row {
        uint8_t kind;
        const char* name;
        int rows;
    } expected[] = {
        {kUtiwakeNode, "直接工事費", 1}, {kUtiwakeNode, "間接工事費", 1}, {kSyokeiNode, "小計", 0}, {kVoidNode, "", 0},
        {kIssikiNode, "諸経費", 0},      {kGokeiNode, "工事費 合計", 0},
    };
    ASSERT_EQ(root->Count(), 6);
    for (int i = 0; i < 6; ++i) {
        const TNodeBase* row = root->ChildNode(i);
        EXPECT_EQ(row->GetKind(), expected[i].kind) << "row " << i;
        EXPECT_EQ(row->NameText(), expected[i].name) << "row " << i;
        EXPECT_EQ(row->Count(), expected[i].rows) << "row " << i;
    }

    EXPECT_EQ(doc.GetFileName(), "無題");
    EXPECT_EQ(doc.StartMonth, TYearMonth(1999, 1));
    EXPECT_EQ(doc.GetChangeNumber(), 0);
    EXPECT_EQ(doc.GetMode(), DocumentMode::Estimate);
    EXPECT_EQ(doc.TaxRate, 8.0);
    for (int k = 0; k < kMonthCount; ++k) {
        EXPECT_EQ(doc.GetMonthIndex(k), k);
        EXPECT_EQ(doc.Withheld[k] + doc.Released[k] + doc.MonthTax[k], 0.0);
        EXPECT_EQ(doc.BillNumberTexts[k], "");
    }
    for (double date : {doc.StartDate, doc.CompletionDate, doc.ContractDate, doc.PermitValidFrom, doc.PermitValidTo})
        EXPECT_EQ(date, kToday);
    EXPECT_EQ(doc.EstimateDate, 0.0);
    EXPECT_EQ(doc.PermitIssuer, "知事");
    EXPECT_EQ(doc.PermitClass, "般－");
    EXPECT_TRUE(doc.PermitBlank);
    EXPECT_EQ(doc.EstimateConditions, DefaultConditionsRtf());
    EXPECT_EQ(doc.EstimateContents, DefaultContentsRtf());
    EXPECT_TRUE(doc.Address.empty() && doc.FreeCover.empty() && doc.BillAddress.empty());
    EXPECT_EQ(doc.Kanjyos.size(), 60u);
    EXPECT_EQ(doc.UndoCaption(), "");
    EXPECT_FALSE(doc.NoUndo);
}

TEST(Document, DefaultMemosAreCodePage932RichText)
{
    const std::string conditions = DefaultConditionsRtf();
    const std::string contents = DefaultContentsRtf();
    for (const std::string* rtf : {&conditions, &contents}) {
        // Searching backwards from position 0 can match only at the very start, so 0 means the
        // memo begins with this header.
        EXPECT_EQ(rtf->rfind("{\\rtf1\\ansi\\ansicpg932", 0), 0u);
        EXPECT_NE(rtf->find("\\deflang1041"), std::string::npos);
        EXPECT_NE(rtf->find("\\fs22"), std::string::npos);  // 11 pt
        // Seven-bit text only: every code page 932 byte is escaped.
        for (char c : *rtf)
            EXPECT_LT(static_cast<unsigned char>(c), 0x80);
        // ＭＳ 明朝 in the font table.
        EXPECT_NE(rtf->find("\\'82\\'6c\\'82\\'72 \\'96\\'be\\'92\\'a9"), std::string::npos);
    }
    // Each \par gives one line feed, so the doubled one at the end is the empty paragraph that
    // closes the memo.
    EXPECT_EQ(RtfPlainText(conditions),
              "20日締切　翌々月５日払　　保留金率　　　　％\n"
              "現金払　　　　　％　　　　でんさい　　　　％　　サイト　　　日\n\n");
    EXPECT_NE(conditions.find("\\f1\\fs20\\par"), std::string::npos);  // empty 10 pt Gothic paragraph
    EXPECT_EQ(RtfPlainText(contents), "別紙内訳書の通り。\n別紙の通り。\n");
}

TEST(Document, DestructorFreesTheUndoGroup)
{
    // Run under AddressSanitizer: a snapshot outliving the document leaks.
    auto doc = std::make_unique<TJQData>("x");
    // Two entries, so that the reset has more than one snapshot to free. Nothing is asserted after
    // it; a leak shows only in the sanitizer's report.
    doc->RecordDelete(doc->GetRoot()->ChildNode(0));
    doc->RecordDelete(doc->GetRoot()->ChildNode(1));
    EXPECT_EQ(doc->UndoRows.size(), 2u);
    doc.reset();
}
