// The cover dialogs' rich-text box: its popup, and company blocks kept as
// files that are never half written and never read past their bound.

#include <gtest/gtest.h>

#include <QAction>
#include <QFile>
#include <QMenu>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>

#include <sys/stat.h>

#include <vector>

#include "RichTextEditor.h"
#include "WindowTestSupport.h"

namespace jq {
namespace {

using test::App;

// Drives a RichTextEditor on its own, without a dialog, through its popup actions, its RTF and the
// functions that load and save files. Most tests are round trips: one editor's content is written
// out and read into a second, fresh editor, so what the writer loses or the reader misreads shows
// as a difference. The byte helpers prepare and inspect files without going through the code under
// test, and Item digs out popup actions by caption. App() comes first in each test because widgets
// need the application object.
QAction* Item(QMenu* menu, const QString& caption)
{
    for (QAction* action : menu->actions()) {
        // The whole caption has to match, with its & mnemonic and dots.
        if (action->text() == caption)
            return action;
        // Submenus are searched depth first, and one without a match lets the search go on with
        // the next action.
        if (action->menu())
            if (QAction* inner = Item(action->menu(), caption))
                return inner;
    }
    return nullptr;
}

QByteArray FileBytes(const QString& path)
{
    QFile file(path);
    // A file that cannot be opened gives the same empty array as an empty one, so callers compare
    // with content that is not empty.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool WriteBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // Opening for writing creates the file or empties it, and a short write counts as a failure.
    // The bytes are flushed when file is destroyed on return.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

TEST(RichTextEditorTest, PopupItemsAndTheirKeys)
{
    App();
    RichTextEditor editor;
    struct Case {
        const char* caption;
        QKeySequence key;
    };
    // An empty key sequence is an expectation too: that item must have no shortcut.
    const Case cases[] = {
        {"切り取り(&T)", QKeySequence(Qt::CTRL | Qt::Key_X)},
        {"コピー(&C)", QKeySequence(Qt::CTRL | Qt::Key_C)},
        {"貼り付け(&P)", QKeySequence(Qt::CTRL | Qt::Key_V)},
        {"フォント(&F)...", QKeySequence()},
        {"左寄せ", QKeySequence(Qt::CTRL | Qt::Key_L)},
        {"右寄せ", QKeySequence(Qt::CTRL | Qt::Key_R)},
        {"中央揃え", QKeySequence()},
    };
    for (const Case& c : cases) {
        QAction* item = Item(editor.Popup(), QString::fromUtf8(c.caption));
        ASSERT_NE(item, nullptr) << c.caption;
        EXPECT_EQ(item->shortcut(), c.key) << c.caption;
    }
}

TEST(RichTextEditorTest, AlignmentItemsFollowTheParagraph)
{
    App();
    RichTextEditor editor;
    editor.setPlainText(QStringLiteral("一行目\n二行目"));
    QAction* left = Item(editor.Popup(), QStringLiteral("左寄せ"));
    QAction* right = Item(editor.Popup(), QStringLiteral("右寄せ"));
    QAction* center = Item(editor.Popup(), QStringLiteral("中央揃え"));

    // setPlainText leaves the cursor at the start of the text, so this aligns the first paragraph.
    center->trigger();
    EXPECT_EQ(editor.document()->firstBlock().blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    EXPECT_TRUE(center->isChecked());

    // The second paragraph keeps its own alignment: only the cursor's changes.
    QTextCursor cursor(editor.document()->lastBlock());
    // A QTextCursor is a separate value; the editor's own cursor moves only when it is handed
    // back.
    editor.setTextCursor(cursor);
    right->trigger();
    EXPECT_TRUE(right->isChecked());
    EXPECT_FALSE(left->isChecked());
    EXPECT_EQ(editor.document()->firstBlock().blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
}

TEST(RichTextEditorTest, CompanyBlockRoundTripsThroughAFile)
{
    App();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("form_Mitsumori_CompanyName.rtt"));
    RichTextEditor editor;
    // In code page 932 the second byte of 表, 能 and ソ is 5C, the backslash, which RTF would take
    // for the start of a control word if it were written raw.
    editor.setPlainText(QStringLiteral("株式会社　表能ソ建設\n東京都千代田区"));
    // The cursor is still at the start, so only the first paragraph is aligned, and that is the
    // one checked after loading.
    editor.SetParagraphAlignment(Qt::AlignRight);
    QString error;
    ASSERT_TRUE(SaveRichTextFile(editor, path, error)) << error.toStdString();
    EXPECT_TRUE(FileBytes(path).startsWith("{\\rtf1"));

    RichTextEditor reader;
    ASSERT_TRUE(LoadRichTextFile(reader, path, error)) << error.toStdString();
    EXPECT_EQ(reader.toPlainText(), editor.toPlainText());
    EXPECT_EQ(reader.document()->firstBlock().blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
}

// The object replacement character stands for an object in the box's
// document, which saving drops: a block holding one shows without it, so
// what the box shows is what it saves.
TEST(RichTextEditorTest, AnObjectMarkIsNeitherShownNorSaved)
{
    App();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("form_Seikyu_CompanyName.rtt"));
    for (const QByteArray bytes :
         {QByteArray("{\\rtf1\\ansi x\\u-4?y\\par}"), QByteArray("{\\rtf1\\ansi x\\u65532?y\\par}")}) {
        ASSERT_TRUE(WriteBytes(path, bytes));
        RichTextEditor box;
        QString error;
        ASSERT_TRUE(LoadRichTextFile(box, path, error)) << error.toStdString();
        EXPECT_EQ(box.toPlainText(), QStringLiteral("xy")) << bytes.constData();
        const std::string saved = box.Rtf();
        RichTextEditor again;
        ASSERT_TRUE(again.SetRtf(saved)) << saved;
        EXPECT_EQ(again.toPlainText(), box.toPlainText()) << bytes.constData();
        // A second save gives the same RTF, so repeated saving does not change the block.
        EXPECT_EQ(again.Rtf(), saved) << bytes.constData();
    }
}

TEST(RichTextEditorTest, RefusedFilesKeepTheBoxAndTheFile)
{
    App();
    QTemporaryDir dir;
    const QString kept = QStringLiteral("元の会社名");

    // Reading: not RTF, unbalanced, missing, a folder.
    const QString bad = dir.filePath(QStringLiteral("bad.rtt"));
    const QString open = dir.filePath(QStringLiteral("open.rtt"));
    ASSERT_TRUE(WriteBytes(bad, "just text"));
    // Two groups are opened and none is closed, so the text ends inside a group.
    ASSERT_TRUE(WriteBytes(open, "{\\rtf1\\ansi {\\b x"));
    for (const QString& path : {bad, open, dir.filePath(QStringLiteral("missing.rtt")), dir.path()}) {
        RichTextEditor editor;
        editor.setPlainText(kept);
        QString error;
        EXPECT_FALSE(LoadRichTextFile(editor, path, error)) << path.toStdString();
        // The message has to name the file, and for the folder its last path part.
        EXPECT_TRUE(error.contains(QFileInfo(path).fileName())) << error.toStdString();
        EXPECT_EQ(editor.toPlainText(), kept);
    }

    // Writing: a write-protected file is refused and stays byte for byte.
    const QString protectedFile = dir.filePath(QStringLiteral("protected.rtt"));
    ASSERT_TRUE(WriteBytes(protectedFile, "old"));
    // Only the file loses its write permission; the folder stays writable. A save that renamed a
    // new file over the old one would succeed here, so the refusal has to come from the file's own
    // mode.
    ASSERT_EQ(::chmod(QFile::encodeName(protectedFile).constData(), 0444), 0);
    RichTextEditor editor;
    editor.setPlainText(kept);
    QString error;
    EXPECT_FALSE(SaveRichTextFile(editor, protectedFile, error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(FileBytes(protectedFile), QByteArray("old"));

    // A link stays a link, and the file it names gets the text.
    const QString target = dir.filePath(QStringLiteral("target.rtt"));
    const QString link = dir.filePath(QStringLiteral("link.rtt"));
    ASSERT_TRUE(WriteBytes(target, "old"));
    ASSERT_TRUE(QFile::link(target, link));
    ASSERT_TRUE(SaveRichTextFile(editor, link, error)) << error.toStdString();
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_TRUE(FileBytes(target).startsWith("{\\rtf1"));
    // The five are bad, open, protected, target and link. Hidden files are counted as well, so a
    // temporary file left by a save, or a missing.rtt created by the failed load, would show.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System).size(), 5);
}

TEST(RichTextEditorTest, IndentsShowAtScreenSizeAndAreWrittenBackInPoints)
{
    App();
    RichTextEditor editor;
    // 36 pt left, 18 pt first line, 9 pt right, a tab at 72 pt.
    const std::string rtf = "{\\rtf1\\ansi\\ansicpg932\\pard\\li720\\fi360\\ri180\\tx1440 indented\\par}";
    ASSERT_TRUE(editor.SetRtf(rtf));
    // RTF counts in twentieths of a point, so \li720 is 720 / 20 = 36 pt, and the box holds that
    // times the scale in pixels.
    const double scale = editor.PixelsPerPoint();
    const QTextBlockFormat block = editor.document()->firstBlock().blockFormat();
    EXPECT_DOUBLE_EQ(block.leftMargin(), 36 * scale);
    EXPECT_DOUBLE_EQ(block.textIndent(), 18 * scale);
    EXPECT_DOUBLE_EQ(block.rightMargin(), 9 * scale);
    ASSERT_EQ(block.tabPositions().size(), 1);
    EXPECT_DOUBLE_EQ(block.tabPositions()[0].position, 72 * scale);
    // Writing has to undo the scale exactly: a margin that came back as 719 through rounding would
    // fail.
    const std::string back = editor.Rtf();
    for (const char* word : {"\\li720", "\\fi360", "\\ri180", "\\tx1440"})
        EXPECT_NE(back.find(word), std::string::npos) << word << " in " << back;
}

// Reading the text back never crashes on what a box can hold: a paragraph
// that is nothing but a bullet, alone or among others, empty boxes.
TEST(RichTextEditorTest, EmptyAndBulletedParagraphsRoundTrip)
{
    App();
    struct Case {
        const char* name;
        const char* rtf;
        std::vector<bool> bullets;  // per paragraph read back
    };
    // The last \par ends its paragraph and starts no further one, so {\rtf1\par} reads as one
    // paragraph and a\par\par as two. Without a \pard between them the second of those keeps the
    // bullet, though it is empty.
    const Case cases[] = {
        {"lone empty bullet", "{\\rtf{\\pn\\pnlvlblt}\\par}", {true}},
        {"bullet text then empty bullet", "{\\rtf1\\pard{\\pntext\\'81\\'45\\tab}{\\*\\pn\\pnlvlblt}a\\par\\par}", {true, true}},
        {"empty", "{\\rtf1}", {false}},
        {"empty paragraph", "{\\rtf1\\par}", {false}},
    };
    for (const Case& c : cases) {
        RichTextEditor editor;
        ASSERT_TRUE(editor.SetRtf(c.rtf)) << c.name;
        const std::string back = editor.Rtf();
        RichTextEditor again;
        ASSERT_TRUE(again.SetRtf(back)) << c.name << ": " << back;
        std::vector<bool> bullets;
        // The list gets one entry per paragraph, so comparing it checks the number of paragraphs
        // as well as their bullets.
        for (QTextBlock b = again.document()->begin(); b.isValid(); b = b.next())
            bullets.push_back(b.textList() != nullptr);
        EXPECT_EQ(bullets, c.bullets) << c.name << ": " << back;
    }

    // By hand: everything deleted, then the bullet button on the empty box.
    RichTextEditor editor;
    editor.setPlainText(QStringLiteral("表紙"));
    editor.selectAll();
    editor.textCursor().removeSelectedText();
    // Deleting everything still leaves one empty paragraph, which becomes the list's only item.
    // textCursor() returns a copy, but edits made through it change the editor's document.
    editor.textCursor().createList(QTextListFormat::ListDisc);
    const std::string back = editor.Rtf();
    RichTextEditor again;
    ASSERT_TRUE(again.SetRtf(back)) << back;
    EXPECT_NE(again.document()->firstBlock().textList(), nullptr) << back;
}

}  // namespace
}  // namespace jq
