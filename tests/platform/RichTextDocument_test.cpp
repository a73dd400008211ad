/*
 * Checks the conversion between RTF text, the RichText model and a QTextDocument in both
 * directions. Text goes in through RtfToTextDocument or ToTextDocument and comes back through
 * TextDocumentToRtf or FromTextDocument, so a format lost on either leg shows up as a difference.
 * The tests call EnsureQtApplication before they make a document, because fonts need a running Qt
 * application.
 */
#include "RichTextDocument.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextList>

#include <gtest/gtest.h>

#include "QtTestEnvironment.h"
#include "RichTextDefaults.h"
#include "RichTextSample.h"
#include "RtfReader.h"

namespace jq {
namespace {

TEST(RichTextDocument, DefaultMemosShowTheirTextAndFontsAndWriteBackUnchanged)
{
    test::EnsureQtApplication();
    const struct {
        const std::string& rtf;
        QString plain;
        int blocks;
    } kCases[] = {
        {DefaultConditionsRtf(),
         QString::fromUtf8("20日締切　翌々月５日払　　保留金率　　　　％\n現金払　　　　　％　　　　でんさい　　　　％"
                           "　　サイト　　　日\n"),
         3},
        {DefaultContentsRtf(), QString::fromUtf8("別紙内訳書の通り。\n別紙の通り。"), 2},
    };
    for (const auto& c : kCases) {
        QTextDocument doc;
        ASSERT_TRUE(RtfToTextDocument(c.rtf, doc));
        EXPECT_EQ(doc.toPlainText(), c.plain);
        EXPECT_EQ(doc.blockCount(), c.blocks);
        QTextCursor cursor(doc.begin());
        // QTextCursor::charFormat reports the character before the cursor, so after one step it is
        // the format of the first character.
        cursor.movePosition(QTextCursor::NextCharacter);
        EXPECT_EQ(cursor.charFormat().fontFamilies().toStringList(), QStringList{QString::fromUtf8("ＭＳ 明朝")});
        EXPECT_EQ(cursor.charFormat().fontPointSize(), 11.0);
        // The written RTF must equal the source byte for byte, not merely mean the same.
        EXPECT_EQ(TextDocumentToRtf(doc), c.rtf);
    }
    QTextDocument doc;
    ASSERT_TRUE(RtfToTextDocument(DefaultConditionsRtf(), doc));
    // The conditions end in a line break, so the last block is empty and has no character to ask.
    // Its font comes from the block's own character format, which differs from the text above: 10
    // points, not 11.
    const QTextCharFormat empty = doc.lastBlock().charFormat();
    EXPECT_EQ(empty.fontFamilies().toStringList(), QStringList{QString::fromUtf8("ＭＳ Ｐゴシック")});
    EXPECT_EQ(empty.fontPointSize(), 10.0);
}

TEST(RichTextDocument, FormatsSurviveTheDocument)
{
    test::EnsureQtApplication();
    const RichText text = test::RichTextSample();
    QTextDocument doc;
    ToTextDocument(text, doc);
    EXPECT_EQ(doc.blockCount(), 4);
    const QTextBlock first = doc.begin();
    EXPECT_EQ(first.text(),
              QString::fromUtf8("表ソ能 {\\} bold\ttab") + QChar::LineSeparator + QString::fromUtf8("line€😀 ～"));
    ASSERT_NE(first.textList(), nullptr);
    EXPECT_EQ(first.textList()->format().style(), QTextListFormat::ListDisc);
    EXPECT_EQ(first.textList(), first.next().textList());  // one list for neighbouring bullets
    EXPECT_EQ(first.next().next().textList(), nullptr);
    EXPECT_NE(doc.lastBlock().textList(), nullptr);
    // The third paragraph has no bullet and breaks the run, so the bullet after it starts a second
    // list.
    EXPECT_NE(doc.lastBlock().textList(), first.textList());
    EXPECT_EQ(first.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    EXPECT_EQ(first.blockFormat().leftMargin(), 20.5);
    EXPECT_EQ(FromTextDocument(doc).paragraphs, text.paragraphs);

    // What is typed in the editor has a font, a size and the Japanese charset.
    QTextDocument typed;
    // Typed text carries no font of its own, so its name and size have to come from the document's
    // default font; 12 points are 24 half-points.
    typed.setDefaultFont(QFont("IPAGothic", 12));
    QTextCursor(&typed).insertText("x");
    const RichCharFormat f = FromTextDocument(typed).paragraphs.at(0).runs.at(0).format;
    EXPECT_EQ(f.fontName, "IPAGothic");
    EXPECT_EQ(f.halfPoints, 24);
    EXPECT_EQ(f.charset, 128);
}

TEST(RichTextDocument, EmptyAndBulletedParagraphsSurviveTheDocument)
{
    test::EnsureQtApplication();
    for (const auto& c : test::EmptyParagraphTexts()) {
        QTextDocument doc;
        ToTextDocument(c.text, doc);
        int block = 0;
        // Blocks and paragraphs are walked in step; at() throws if the document has more blocks
        // than the text has paragraphs.
        for (QTextBlock b = doc.begin(); b.isValid(); b = b.next(), ++block)
            EXPECT_EQ(b.textList() != nullptr, c.text.paragraphs.at(block).bullet) << c.name << " " << block;
        EXPECT_EQ(FromTextDocument(doc).paragraphs, c.text.paragraphs) << c.name;
        RichText back;
        std::string error;
        // The second leg goes through written RTF, so a bullet or empty paragraph the writer drops
        // is found even when the document itself was right.
        ASSERT_TRUE(ReadRtf(TextDocumentToRtf(doc), back, error)) << c.name << ": " << error;
        EXPECT_EQ(back.paragraphs, c.text.paragraphs) << c.name;
    }
}

TEST(RichTextDocument, IndentsScaleToTheUnitsOfTheDocument)
{
    test::EnsureQtApplication();
    RichText text = test::RichTextSample();
    QTextDocument doc;
    // The factor multiplies lengths on the way in, so a margin of 20.5 becomes about 27.33.
    // FromTextDocument needs the same factor to divide it out again.
    ToTextDocument(text, doc, 4.0 / 3);
    EXPECT_DOUBLE_EQ(doc.begin().blockFormat().leftMargin(), 20.5 * 4 / 3);
    EXPECT_DOUBLE_EQ(doc.begin().blockFormat().tabPositions().at(1).position, 100.0 * 4 / 3);
    EXPECT_EQ(FromTextDocument(doc, 4.0 / 3).paragraphs, text.paragraphs);
}

TEST(RichTextDocument, RefusedRtfLeavesTheDocument)
{
    test::EnsureQtApplication();
    QTextDocument doc;
    doc.setPlainText("kept");
    QString error;
    // The group is never closed, so the reader refuses it, and the text already in the document
    // has to stay.
    EXPECT_FALSE(RtfToTextDocument("{\\rtf1 open", doc, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(doc.toPlainText(), "kept");
}

}  // namespace
}  // namespace jq
