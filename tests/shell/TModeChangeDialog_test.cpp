// The mode dialog shows its notes as written: every line whole, nothing to
// scroll, inside the dialog.

#include <gtest/gtest.h>

#include <QApplication>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextLayout>

#include "ShellTestSupport.h"
#include "TModeChangeDialog.h"
#include "WidgetPictures.h"

namespace jq {
namespace {

TEST(TModeChangeDialog, NotesShowEveryLineWholeWithoutScrolling)
{
    test::EnsureQtApplication();
    TModeChangeDialog dialog;
    dialog.show();
    // Showing only queues some of the layout work. Line counts, scroll bars and viewport heights
    // mean something once those events have run.
    QApplication::processEvents();
    test::KeepScreenshot(dialog, QStringLiteral("mode-dialog"));
    for (QPlainTextEdit* note : {dialog.estimateNote(), dialog.billNote()}) {
        const std::string name = note->objectName().toStdString();
        // A text block is one written line, and its layout counts the lines it takes on screen, so
        // a count of 2 means the line was wrapped.
        for (QTextBlock block = note->document()->begin(); block.isValid(); block = block.next())
            EXPECT_EQ(block.layout()->lineCount(), 1) << name << ": \"" << block.text().toStdString() << "\"";
        EXPECT_FALSE(note->verticalScrollBar()->isVisible()) << name;
        EXPECT_FALSE(note->horizontalScrollBar()->isVisible()) << name;
        const int lines = note->document()->blockCount();
        // Blocks may stand for lines here because the loop above found one line in each: 5 blocks
        // at 16 pixels need a viewport of 80.
        EXPECT_LE(lines * note->fontMetrics().lineSpacing(), note->viewport()->height()) << name << " shows all lines";
        EXPECT_TRUE(dialog.rect().contains(note->geometry())) << name;
    }
}

}  // namespace
}  // namespace jq
