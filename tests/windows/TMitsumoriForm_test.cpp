// The estimate window driven as a user drives it: keys into the grid, the
// message boxes recorded by fake services and the document's notices of its
// edits counted.

#include <gtest/gtest.h>

#include <QAction>
#include <QHeaderView>
#include <QInputMethod>
#include <QInputMethodQueryEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>
#include <algorithm>
#include <map>

#include "GridCanvas.h"
#include "TColumnItem.h"
#include "TColumns.h"
#include "TMitsumoriForm.h"
#include "TNodeTypeDialog.h"
#include "TVRGrid.h"
#include "WindowTestSupport.h"

namespace jq {
namespace {

using test::App;
using test::MakeDocument;

// Drives the estimate window through key presses, mouse events and its own methods, then reads
// back cell texts, the document's undo state and the recorder's counts of posts and message boxes.
// Type, Press and Enter send keys to whatever KeyTarget names, and leaving a cell is what commits
// its text. The window reports an edit without recomputing, so the test of totals brings a
// receiver that does so in the main window's place. Other helpers supply the commands the popups
// show and capture what the cell handler hands to the grid. Data rows count from 0 and grid rows
// from 1, below the header.
class MitsumoriFormTest : public test::SheetWindowTest<TMitsumoriForm> {
protected:
    // The key target is looked up again for every character, so if the first key opens an editor
    // the rest go there. toLatin1 turns characters outside Latin-1 into 0, so just plain text can
    // be typed this way.
    void Type(const QString& text)
    {
        for (QChar c : text)
            QTest::keyClick(KeyTarget(), c.toLatin1());
    }
    void Press(Qt::Key key) { QTest::keyClick(KeyTarget(), key); }
    // Types a value into a cell and leaves it with Down, as a user does.
    void Enter(int col, int dataRow, const QString& text)
    {
        GoTo(col, dataRow);
        Type(text);
        Press(Qt::Key_Down);
    }
    // Takes a data row and adds 1 for the header row, so Text(9, 0) reads grid row 1.
    QString Text(int col, int dataRow) const { return form->EditorText(col, dataRow + 1); }
};

// What a commit announces: text columns such as name or remarks post Modified, figures that feed
// the totals post Recalc, and a refused edit posts nothing.
enum class Post { None, Modified, Recalc };
enum class Billed { No, Yes };

// One edit and everything it must leave behind. A refusal such as "1-2" keeps the old text, posts
// nothing, records no undo and shows a critical box. A warning about a billed row does not stop
// the edit: the 5 is stored, posted and undoable all the same.
struct CommitCase {
    const char* label;
    int row;  // 0 型枠, 1 鉄筋 (unit-priced), 2 仮設 (lump sum), 3 total
    int col;
    const char* typed;
    Billed billed;
    // Above 0 the document is a change contract, where editing a billed amount brings no box.
    int changeNumber;
    const char* shows;  // cell text afterwards; null: unchanged
    Post post;
    const char* caption;  // message box caption, "" for none
    // Compared just when a caption is expected; rows without a box carry NoIcon as filler.
    QMessageBox::Icon icon;
    bool undoRecorded;
};

// Column × accepted/refused × warning.
const CommitCase kCommitCases[] = {
    {"code", 0, 2, "A1", Billed::No, 0, "A1", Post::Modified, "", QMessageBox::NoIcon, true},
    {"name", 0, 3, "abc", Billed::No, 0, "abc", Post::Modified, "", QMessageBox::NoIcon, true},
    {"規格", 0, 4, "t12", Billed::No, 0, "t12", Post::Modified, "", QMessageBox::NoIcon, true},
    {"unit", 0, 5, "m2", Billed::No, 0, "m2", Post::Modified, "", QMessageBox::NoIcon, true},
    {"remarks", 0, 14, "ok", Billed::No, 0, "ok", Post::Modified, "", QMessageBox::NoIcon, true},
    {"estimate quantity", 0, 6, "12", Billed::No, 0, "12.0", Post::Recalc, "", QMessageBox::NoIcon, true},
    {"estimate quantity refused", 0, 6, "1-2", Billed::No, 0, nullptr, Post::None, "入力エラー", QMessageBox::Critical,
     false},
    {"estimate quantity billed: no warning", 0, 6, "12", Billed::Yes, 0, "12.0", Post::Recalc, "", QMessageBox::NoIcon,
     true},
    {"estimate unit price billed: no warning", 0, 7, "900", Billed::Yes, 0, "900.0", Post::Recalc, "",
     QMessageBox::NoIcon, true},
    {"estimate amount of a lump sum", 2, 8, "2500", Billed::Yes, 0, "2,500.0", Post::Recalc, "", QMessageBox::NoIcon,
     true},
    {"quantity", 0, 9, "5", Billed::No, 0, "5.0", Post::Recalc, "", QMessageBox::NoIcon, true},
    {"quantity billed warns", 0, 9, "5", Billed::Yes, 0, "5.0", Post::Recalc, "JQ", QMessageBox::Warning, true},
    {"quantity refused", 0, 9, "1-2", Billed::No, 0, nullptr, Post::None, "入力エラー", QMessageBox::Critical, false},
    {"unit price billed warns", 1, 10, "600", Billed::Yes, 0, "600.0", Post::Recalc, "JQ", QMessageBox::Warning, true},
    {"amount billed warns without icon", 2, 11, "4000", Billed::Yes, 0, "4,000.0", Post::Recalc, "JQ",
     QMessageBox::NoIcon, true},
    {"amount billed in a change contract: no box", 2, 11, "4000", Billed::Yes, 1, "4,000.0", Post::Recalc, "",
     QMessageBox::NoIcon, true},
    {"amount refused", 2, 11, "E", Billed::No, 0, nullptr, Post::None, "入力エラー", QMessageBox::Critical, false},
    {"amount of a unit-priced item is computed", 0, 11, "7", Billed::No, 0, nullptr, Post::None, "",
     QMessageBox::NoIcon, false},
    {"difference never edits", 0, 12, "7", Billed::No, 0, nullptr, Post::None, "", QMessageBox::NoIcon, false},
    {"unit of a lump sum is not editable", 2, 5, "m", Billed::No, 0, nullptr, Post::None, "", QMessageBox::NoIcon,
     false},
};

TEST_F(MitsumoriFormTest, CommitMatrix)
{
    for (const CommitCase& c : kCommitCases) {
        SCOPED_TRACE(c.label);
        // Every case starts from a new document and window, so no undo entry or billed month
        // carries over from the case before.
        doc = MakeDocument();
        recorded.Watch(*doc);
        // The fixture's pointer led into the replaced document and has to be fetched again.
        direct = doc->GetRoot()->ChildNode(0);
        delete form;
        form = new TMitsumoriForm(doc.get(), context);
        form->resize(1400, 700);
        form->show();
        form->OpenTable(direct);
        form->RefreshView();
        form->grid()->setFocus();
        // Set after the window is open, so the billed warning has to go by the number in force
        // when the cell is committed.
        doc->SetChangeNumber(c.changeNumber);
        TNodeBase* node = direct->ChildNode(c.row);
        // Both a month quantity and a month amount are set, so a unit-priced row and a lump sum
        // alike count as billed.
        if (c.billed == Billed::Yes) {
            node->SetMonthQuantity(1, 0.5);
            node->SetMonthAmount(1, 300.0);
        }
        // Read after the set-up and before typing; a refused edit has to show this same text
        // again.
        const QString before = Text(c.col, c.row);
        // Drops whatever opening the window has posted, so the counts below belong to the one
        // edit.
        recorded.Reset();

        Enter(c.col, c.row, QString::fromUtf8(c.typed));

        // The editor closes after refused input too, so a bad value does not hold the user in the
        // cell.
        EXPECT_FALSE(Grid()->EditorMode());
        EXPECT_EQ(Text(c.col, c.row), c.shows ? QString::fromUtf8(c.shows) : before);
        // Both counters are checked in each case, so a text edit that also asked for a
        // recalculation would fail.
        EXPECT_EQ(recorded.modifiedPosts, c.post == Post::Modified ? 1 : 0);
        EXPECT_EQ(recorded.recalcPosts, c.post == Post::Recalc ? 1 : 0);
        const std::string caption = c.caption;
        // This has to be an ASSERT, since boxes[0] is read next and would not exist if no box had
        // come up.
        ASSERT_EQ(recorded.boxes.size(), caption.empty() ? 0u : 1u);
        if (!caption.empty()) {
            EXPECT_EQ(recorded.boxes[0].caption.toStdString(), caption);
            EXPECT_EQ(recorded.boxes[0].icon, c.icon);
            EXPECT_FALSE(recorded.boxes[0].text.isEmpty());
        }
        // Compares both ways: a refused edit must leave no edit entry, not just an accepted one
        // leave it.
        EXPECT_EQ(doc->UndoKind == kUndoEdit, c.undoRecorded);
    }
}

TEST_F(MitsumoriFormTest, EachEditLeavesOneUndoEntryReplayedLastFirst)
{
    // Row 0 goes 10 → 5 → 6 with row 1 going 2 → 7 in between. Both edits of the same cell keep an
    // entry of their own, so three undos pass through 5, then 2, then 10.
    Enter(9, 0, "5");
    Enter(9, 1, "7");
    Enter(9, 0, "6");
    EXPECT_EQ(doc->UndoRows.size(), 3u);
    EXPECT_EQ(form->GetUndoCaption(), QStringLiteral(" -編集"));

    form->Undo();
    EXPECT_EQ(Text(9, 0), QStringLiteral("5.0"));
    // Each undo that restores something posts one move, which makes three in the end although Undo
    // is called four times.
    EXPECT_EQ(recorded.movedPosts, 1);
    form->Undo();
    EXPECT_EQ(Text(9, 1), QStringLiteral("2.0"));
    form->Undo();
    EXPECT_EQ(Text(9, 0), QStringLiteral("10.0"));
    EXPECT_EQ(form->GetUndoCaption(), QString());
    form->Undo();  // nothing left: no further post
    EXPECT_EQ(recorded.movedPosts, 3);
}

TEST_F(MitsumoriFormTest, LeavingAnOpenedCellUnchangedKeepsTheStoredValue)
{
    // 1.25 shows as "1.3"; writing the display text back would round it.
    direct->ChildNode(0)->SetQuantity(1.25);
    // F2 opens the editor without typing, so leaving the cell commits the text exactly as it was
    // offered.
    GoTo(9, 0);
    Press(Qt::Key_F2);
    ASSERT_TRUE(Grid()->EditorMode());
    EXPECT_EQ(Grid()->InplaceEditor()->text(), QStringLiteral("1.3"));
    Press(Qt::Key_Down);
    // Had "1.3" been written back, the stored quantity would now be 1.3 and an undo entry would
    // exist.
    EXPECT_DOUBLE_EQ(direct->ChildNode(0)->Quantity(), 1.25);
    EXPECT_EQ(doc->UndoKind, kUndoNone);
    EXPECT_EQ(recorded.recalcPosts, 0);
}

TEST_F(MitsumoriFormTest, MousePressWhileEditingCommitsTheTypedText)
{
    GoTo(9, 0);
    Type("7");
    ASSERT_TRUE(Grid()->EditorMode());
    // The press lands on another cell, the name in grid row 3, so the edit has to be committed
    // before the cursor moves away.
    QTest::mouseClick(Grid()->viewport(), Qt::LeftButton, {}, Grid()->CellRect(3, 3).center());
    EXPECT_FALSE(Grid()->EditorMode());
    EXPECT_EQ(Text(9, 0), QStringLiteral("7.0"));
    EXPECT_EQ(recorded.recalcPosts, 1);
}

TEST_F(MitsumoriFormTest, DraggingOverTheRowNumbersSelectsWholeRows)
{
    QWidget* viewport = Grid()->viewport();
    // Column 0 holds the row numbers. The drag runs upwards from row 3 to row 1, yet the selection
    // must come out with its top above its bottom.
    QTest::mousePress(viewport, Qt::LeftButton, {}, Grid()->CellRect(0, 3).center());
    QTest::mouseMove(viewport, Grid()->CellRect(0, 2).center());
    QTest::mouseMove(viewport, Grid()->CellRect(0, 1).center());
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, Grid()->CellRect(0, 1).center());
    // The selection starts at column 1, since the row number column is fixed and not part of it.
    const TGridRect expected{1, 1, TMitsumoriForm::kColumnCount - 1, 3};
    EXPECT_EQ(Grid()->Selection(), expected);
}

TEST_F(MitsumoriFormTest, BillModeRefusesEveryEdit)
{
    doc->SetMode(DocumentMode::Bill);
    // The refusal is silent: the 10.0 stays and neither a post nor a box follows, unlike input
    // that cannot be read as a number.
    Enter(9, 0, "5");
    EXPECT_EQ(Text(9, 0), QStringLiteral("10.0"));
    EXPECT_EQ(recorded.recalcPosts, 0);
    EXPECT_TRUE(recorded.boxes.empty());
}

TEST_F(MitsumoriFormTest, KeyOnTheKindCellOfATableOpensIt)
{
    form->OpenTable(doc->GetRoot());
    form->RefreshView();
    // Column 1 is the kind cell, and row 0 of the root is the table 直接工事費. The same key opens an
    // editor on a quantity cell.
    GoTo(1, 0);
    Press(Qt::Key_F2);
    EXPECT_EQ(form->GetSheet(), direct);
    EXPECT_FALSE(Grid()->EditorMode());
}

TEST_F(MitsumoriFormTest, TwoLineEditorCommitRecordsNoUndoAndShowsNoBox)
{
    // Makes the row billed, so that a missing box below comes from the flag passed to CommitCell
    // and not from an unbilled row.
    direct->ChildNode(0)->SetMonthQuantity(1, 0.5);
    // CommitCell takes a grid row, so 1 is data row 0. The false switches off both the undo entry
    // and the billed warning.
    form->CommitCell(9, 1, QStringLiteral("4"), false);
    EXPECT_EQ(Text(9, 0), QStringLiteral("4.0"));
    EXPECT_EQ(recorded.recalcPosts, 1);
    EXPECT_TRUE(recorded.boxes.empty());
    EXPECT_EQ(doc->UndoKind, kUndoNone);
}

TEST_F(MitsumoriFormTest, EnterMovesAlongTheEditableColumns)
{
    context.settings.enterMove = true;
    struct Move {
        int fixedCols;
        int col;
        int row;
        int toCol;
        int toRow;
    };
    // Columns and data rows before and after Return. Row 2 is the last one above the total, so the
    // fourth move returns to the name in the same row. In the last one columns 0 to 3 are fixed,
    // so the cursor cannot start at 3 and lands on 4.
    const Move moves[] = {
        {1, 6, 0, 7, 0},   // right
        {1, 8, 0, 3, 1},   // end of the estimate group: next row, name
        {1, 11, 0, 9, 1},  // end of the revised group: next row, quantity
        {1, 8, 2, 3, 2},   // the row above the total stays
        {4, 8, 0, 4, 1},   // fixed columns push the start right
    };
    for (const Move& m : moves) {
        SCOPED_TRACE(m.col);
        Grid()->SetFixedCols(m.fixedCols);
        GoTo(m.col, m.row);
        // Closes an editor that may be open, so that Return reaches the sheet as a move. The call
        // at the end of the loop does the same for the next case.
        form->EndEdit();
        Press(Qt::Key_Return);
        EXPECT_EQ(Grid()->Col(), m.toCol);
        EXPECT_EQ(Grid()->Row(), m.toRow + 1);
        form->EndEdit();
    }
}

// Enter moves as a click does: the input method follows the new column and
// hears where the cell is, the figures panel is marked, the cell is in view.
TEST_F(MitsumoriFormTest, EnterMovesAsAClickDoes)
{
    context.settings.enterMove = true;
    form->activateWindow();
    // The checks below ask the application for its focus object and input method cursor, which
    // need an active window.
    ASSERT_TRUE(QTest::qWaitForWindowActive(form));
    struct Move {
        int width;
        int col;
        int row;
        int toCol;
        int toRow;
        // Whether the input method has to be on in the target column: yes for name and remarks, no
        // for quantities.
        bool text;
    };
    const Move moves[] = {
        {1400, 5, 0, 6, 0, false},   // unit → quantity
        {1400, 8, 0, 3, 1, true},    // estimate amount → next row's name
        {1400, 11, 0, 9, 1, false},  // amount → next row's quantity
        {600, 13, 0, 14, 0, true},   // out of view to the right
        {600, 14, 0, 3, 1, true},    // back to the left
    };
    for (const Move& m : moves) {
        SCOPED_TRACE(m.col);
        form->resize(m.width, 700);
        GoTo(m.col, m.row);
        form->EndEdit();
        // Scrolls away from the target first. Going from 13 to 14 the sheet starts at its first
        // free column, which leaves 14 beyond the edge of a 600-pixel window; going from 14 to 3
        // it starts at the last column, which hides 3.
        Grid()->SetLeftCol(m.toCol > m.col ? Grid()->FixedCols() : Grid()->ColCount() - 1);
        // Clears the mark that GoTo may have set, so InfoDirty after the key press is the work of
        // Return alone.
        form->UpdateInfoPanel();
        ASSERT_FALSE(form->InfoDirty());
        Press(Qt::Key_Return);
        ASSERT_EQ(Grid()->Col(), m.toCol);
        ASSERT_EQ(Grid()->Row(), m.toRow + 1);
        EXPECT_TRUE(form->InfoDirty());
        const QRect cell = Grid()->CellRect(m.toCol, m.toRow + 1);
        // An empty rectangle means the cell is not in view.
        ASSERT_FALSE(cell.isEmpty()) << "scrolled into view";
        QInputMethodQueryEvent query(Qt::ImEnabled);
        ASSERT_EQ(QGuiApplication::focusObject(), KeyTarget());
        // Asks the focused widget directly, the way the platform's input method would.
        QCoreApplication::sendEvent(KeyTarget(), &query);
        EXPECT_EQ(query.value(Qt::ImEnabled).toBool(), m.text);
        // The input method reports its cursor in window coordinates, so the cell is mapped from
        // the viewport to the window before the two are compared.
        const QRect inWindow(Grid()->viewport()->mapTo(Grid()->window(), cell.topLeft()), cell.size());
        EXPECT_TRUE(inWindow.contains(QGuiApplication::inputMethod()->cursorRectangle().center().toPoint()));
        form->EndEdit();
    }
}

// Ctrl+Enter is the two-line editor's key in the sheet itself.
TEST_F(MitsumoriFormTest, CtrlEnterStoresATwoLineName)
{
    // Enter as a move key is switched on, so the Ctrl variant has to be told apart from it: the
    // cursor stays in column 3 and the text gets a break.
    context.settings.enterMove = true;
    GoTo(3, 0);
    Type("abc");
    QTest::keyClick(KeyTarget(), Qt::Key_Return, Qt::ControlModifier);
    Type("def");
    EXPECT_EQ(Grid()->Col(), 3);
    Press(Qt::Key_Down);
    // The break is stored as a carriage return and a line feed, and the two lines go into the node
    // as one edit with one post.
    EXPECT_EQ(direct->ChildNode(0)->Name(), "abc\r\ndef");
    EXPECT_EQ(Text(5, 0).contains(QStringLiteral("def")), false) << "nothing lands in the unit";
    EXPECT_EQ(recorded.modifiedPosts, 1);
}

TEST_F(MitsumoriFormTest, HeaderAndFooterTexts)
{
    EXPECT_EQ(form->HeaderText(2), QStringLiteral("見積明細"));
    EXPECT_EQ(form->HeaderText(3), QStringLiteral("改定明細"));
    EXPECT_EQ(form->HeaderText(4), QStringLiteral("増減"));
    EXPECT_EQ(form->FooterText(1), QStringLiteral("直接工事費"));
    EXPECT_EQ(form->FooterText(3), QString::fromStdString(direct->AmountText()));
    EXPECT_EQ(form->windowTitle(), QStringLiteral("見積り 直接工事費"));

    doc->SetChangeNumber(2);
    // A second window, built after the change number is set. The fixture's window shares the
    // document but keeps help context 1000, so that number must not follow the document
    // afterwards.
    TMitsumoriForm change(doc.get(), context);
    change.show();
    EXPECT_EQ(change.HeaderText(2), QStringLiteral("前契約"));
    EXPECT_EQ(change.HeaderText(3), QStringLiteral("変更契約(第2回)"));
    EXPECT_EQ(change.HelpContext(), 1010);
    EXPECT_EQ(form->HelpContext(), 1000);
}

TEST_F(MitsumoriFormTest, HeaderSectionsFollowTheColumnGroups)
{
    const QHeaderView* header = form->gridHeader();
    // A section spans all columns of its group and is one pixel wider than their box. Section 0
    // covers column 0, and section 2 covers the estimate columns 6 to 8.
    EXPECT_EQ(header->sectionSize(0), Grid()->BoxRect(0, 0, 0, 0).width() + 1);
    EXPECT_EQ(header->sectionSize(2), Grid()->BoxRect(6, 0, 8, 0).width() + 1);
    EXPECT_EQ(form->gridFooter()->sectionSize(2), header->sectionSize(2));
}

TEST_F(MitsumoriFormTest, SecondWindowOfTheKindGetsAUniqueName)
{
    // The fixture's window is still open and holds the plain name, so the second one has to take a
    // suffix.
    TMitsumoriForm second(doc.get(), context);
    EXPECT_EQ(form->objectName(), QStringLiteral("MitsumoriForm"));
    EXPECT_EQ(second.objectName(), QStringLiteral("MitsumoriForm_1"));
}

TEST_F(MitsumoriFormTest, ZoomSteps)
{
    EXPECT_EQ(form->GetZoomText(), QStringLiteral("100%"));
    const int width = Grid()->ColWidths(3);
    form->ZoomIn();
    EXPECT_EQ(form->GetZoomSize(), 12);
    // The percentage is the zoom size over the default of 11, cut down: 12 / 11 gives 109 and 8 /
    // 11 gives 72.
    EXPECT_EQ(form->GetZoomText(), QStringLiteral("109%"));
    // Widths grow by a step of 1.1 and are cut to whole pixels, which is not quite the 12 / 11 of
    // the percentage. The row height is 2 × 12 + 12 = 36.
    EXPECT_EQ(Grid()->ColWidths(3), static_cast<int>(width * 1.1));
    EXPECT_EQ(Grid()->DefaultRowHeight(), 36);
    form->ZoomDefault();
    EXPECT_EQ(form->GetZoomSize(), 11);
    // Three steps lead from 11 to 8; the other 27 must change nothing.
    for (int i = 0; i < 30; ++i)
        form->ZoomOut();
    EXPECT_EQ(form->GetZoomSize(), 8);
    EXPECT_EQ(form->GetZoomText(), QStringLiteral("72%"));
}

// Stands in for the main window: a posted recalculation drops the copies
// still queued, recomputes once and refreshes every open sheet window.
class RecalcReceiver : public QObject {
public:
    static constexpr QEvent::Type kRecalc = static_cast<QEvent::Type>(QEvent::User + 1);
    explicit RecalcReceiver(TJQData* doc) : doc_(doc) {}
    int recomputes = 0;

protected:
    // Only kRecalc is handled here. Three edits queue three events, and the first one delivered
    // removes the other two, so there is a single recompute.
    bool event(QEvent* event) override
    {
        if (event->type() != kRecalc)
            return QObject::event(event);
        QCoreApplication::removePostedEvents(this, kRecalc);
        ++recomputes;
        // Comes before the refresh, since the windows would otherwise repaint with the old totals.
        doc_->Recompute();
        for (TBaseForm* window : TBaseForm::OpenWindows())
            window->RefreshView();
        return true;
    }

private:
    // Borrowed: the document has to outlive the receiver.
    TJQData* doc_;
};

TEST_F(MitsumoriFormTest, ABurstOfEditsIsRecomputedOnceAndEveryWindowShowsTheTotals)
{
    RecalcReceiver receiver(doc.get());
    // Turns each notice about rows into a queued event. postEvent returns at once, so nothing is
    // recomputed while the keys are still being sent.
    recorded.alsoEdited = [&receiver](const TEditNotice& notice) {
        if (notice.scope == TEditScope::Rows)
            QCoreApplication::postEvent(&receiver, new QEvent(RecalcReceiver::kRecalc));
    };
    TMitsumoriForm rootWindow(doc.get(), context);
    rootWindow.show();
    // The second window was shown last, so the first one is brought back to the front before keys
    // are typed into it.
    form->activateWindow();
    form->grid()->setFocus();

    // Together the three edits make 20,000 + 1,400 + 5,000 = 26,400, the total both windows have
    // to show.
    Enter(9, 0, "20");    // 20 × 1,000
    Enter(10, 1, "700");  // 2 × 700
    Enter(11, 2, "5000");
    EXPECT_EQ(receiver.recomputes, 0) << "the window must not recompute by itself";
    // Delivers the queued events; up to here the receiver has not run.
    QCoreApplication::processEvents();

    EXPECT_EQ(receiver.recomputes, 1);
    EXPECT_EQ(form->FooterText(3), QStringLiteral("26,400.0"));
    EXPECT_EQ(rootWindow.GetSheet(), doc->GetRoot());
    EXPECT_EQ(rootWindow.FooterText(3), QStringLiteral("26,400.0"));
    EXPECT_EQ(rootWindow.EditorText(11, 1), QStringLiteral("26,400.0"));
    // The hook refers to the local receiver, while the recorder lives on in the fixture, so it is
    // taken out before the receiver goes.
    recorded.alsoEdited = nullptr;
}

TEST_F(MitsumoriFormTest, BackToTheDefaultZoomScalesWidthsExactly)
{
    form->SetZoom(15);
    // The width is set at size 15 by hand, so the way back has to scale by the ratio of the sizes:
    // 75 × 11 / 15 = 55. Undoing four steps of 1.1 would give about 51.
    Grid()->SetColWidths(3, 75);
    form->ZoomDefault();
    EXPECT_EQ(Grid()->ColWidths(3), 55);  // 75 × 11 / 15
}

TEST_F(MitsumoriFormTest, HeaderSectionsFollowANarrowedWindow)
{
    form->resize(600, 500);
    // Lets pending layout and resize work finish before the sections are measured.
    QCoreApplication::processEvents();
    const QHeaderView* header = form->gridHeader();
    EXPECT_EQ(header->sectionSize(5), 0) << "the remarks column is out of view";
    EXPECT_EQ(form->gridFooter()->sectionSize(5), 0);
    // Section 1 covers columns 1 to 5 and is still fully in view, so narrowing the window must
    // leave it matching its columns.
    EXPECT_EQ(header->sectionSize(1), Grid()->BoxRect(1, 0, 5, 0).width() + 1);
}

TEST_F(MitsumoriFormTest, ActivatingAnotherSheetWindowEndsEditingWithTheTypedText)
{
    QMdiArea area;
    area.resize(1200, 800);
    // Each window is given to the area, whose frames own it, so nothing is deleted here by hand.
    auto* first = new TMitsumoriForm(doc.get(), context);
    QMdiSubWindow* firstFrame = area.addSubWindow(first);
    QMdiSubWindow* secondFrame = area.addSubWindow(new TMitsumoriForm(doc.get(), context));
    // The frame is not the active window, so the grid sees no focus change:
    // only the window's own deactivation ends the edit.
    area.show();
    area.setActiveSubWindow(firstFrame);
    first->OpenTable(direct);
    first->RefreshView();
    first->grid()->setFocus();
    first->grid()->SetSelection({9, 1, 9, 1});
    // Sent straight to the grid, since KeyTarget belongs to the fixture's own window and not to
    // this one.
    QTest::keyClick(first->grid(), '7');
    ASSERT_TRUE(first->grid()->EditorMode());

    // Switching the frames is the sole event between typing and checking, so the 7.0 can come from
    // the deactivation alone.
    area.setActiveSubWindow(secondFrame);
    EXPECT_FALSE(first->grid()->EditorMode());
    EXPECT_EQ(first->EditorText(9, 1), QStringLiteral("7.0"));
}

// A stand-in for the main window's command items as the windows' popups
// reach them, each known by its id.
class MainCommands {
public:
    // Builds an action that logs its id when triggered. The map owns it, so the returned pointer
    // holds until the same id is added again, which replaces the action.
    QAction* Add(CommandId id, bool enabled = true)
    {
        auto action = std::make_unique<QAction>(QStringLiteral("command %1").arg(IndexOf(id)));
        action->setEnabled(enabled);
        QObject::connect(action.get(), &QAction::triggered, [this, id] { triggered.push_back(id); });
        return (actions_[id] = std::move(action)).get();
    }
    void AddAll(std::initializer_list<MainMenuEntry> entries)
    {
        // A separator is an empty entry and has no command to create.
        for (const MainMenuEntry& entry : entries)
            if (entry)
                Add(*entry);
    }
    // Null for a command that was not added, which is how a popup learns that it has to leave the
    // item out.
    QAction* Find(CommandId id) const
    {
        const auto found = actions_.find(id);
        return found == actions_.end() ? nullptr : found->second.get();
    }
    // Takes a copy of the services and redirects just the command lookup. The lookup refers back
    // to this object, so it may be used only as long as the object lives.
    TWindowServices Install(TWindowServices services)
    {
        services.mainAction = [this](CommandId id) { return Find(id); };
        return services;
    }
    // The menu's items as the commands they are, kMenuSeparator for a
    // separator; an item of the menu's own is a failure.
    std::vector<MainMenuEntry> Layout(const QMenu* menu) const
    {
        std::vector<MainMenuEntry> entries;
        for (const QAction* action : menu->actions()) {
            if (action->isSeparator()) {
                entries.push_back(kMenuSeparator);
                continue;
            }
            // Searched by the action's address, not by its text: the popup has to hold the very
            // same actions, so that their enabled state and effect are shared.
            const auto found = std::find_if(actions_.begin(), actions_.end(),
                                            [action](const auto& item) { return item.second.get() == action; });
            // Reports the failure but goes on, so the remaining items are still compared.
            if (found == actions_.end())
                ADD_FAILURE() << "the menu holds an item of its own: " << action->text().toStdString();
            else
                entries.push_back(found->first);
        }
        return entries;
    }
    // Ids in the order they ran, so a test can check the sequence as well as the set.
    std::vector<CommandId> triggered;

private:
    std::map<CommandId, std::unique_ptr<QAction>> actions_;
};

// The grid's own menu items by name, "/" for a separator.
QString MenuLayout(const QMenu* menu)
{
    QStringList names;
    for (const QAction* action : menu->actions())
        names.append(action->isSeparator() ? QStringLiteral("/") : action->objectName());
    return names.join(QLatin1Char(' '));
}

TEST_F(MitsumoriFormTest, RightClickOpensTheMainWindowsPopupOfTheCurrentColumn)
{
    using C = CommandId;
    const std::initializer_list<MainMenuEntry> changeItems = {
        C::ChangeToItem,         C::ChangeToLumpSum, C::ChangeToExpense, kMenuSeparator,
        C::ChangeToTitle,        C::ChangeToBlank,   kMenuSeparator,     C::ChangeToSubtotal,
        C::ChangeToRunningTotal, kMenuSeparator,     C::TogglePageBreak};
    // No calculator item: it is left out.
    const std::initializer_list<MainMenuEntry> editItems = {C::EditCut,
                                                            C::EditCopy,
                                                            C::EditPaste,
                                                            C::EditTwoLines,
                                                            kMenuSeparator,
                                                            C::InsertRow,
                                                            C::DeleteRows,
                                                            kMenuSeparator,
                                                            C::ChangeKindByDialog,
                                                            kMenuSeparator,
                                                            C::InsertTitleAndSubtotal,
                                                            C::InsertMenu,
                                                            kMenuSeparator,
                                                            C::Units};
    MainCommands commands;
    commands.AddAll(changeItems);
    commands.AddAll(editItems);
    context.services = commands.Install(recorded.Make());
    QWidget* viewport = Grid()->viewport();
    // The press lands in column 5 while the cursor is elsewhere, which shows that the current
    // column and not the clicked one picks the popup.
    const QPoint at = Grid()->CellRect(5, 2).center();
    // The popup opens on the press; it is closed before the release.
    auto rightPress = [&] { QTest::mousePress(viewport, Qt::RightButton, {}, at); };
    // The menu is hidden first, so that the release goes to the grid and ends the press there.
    auto close = [&](QMenu* menu) {
        menu->hide();
        QTest::mouseRelease(viewport, Qt::RightButton, {}, at);
    };

    // On the kind column the popup offers the kind changes; on the name column further down it
    // offers the editing commands.
    GoTo(1, 0);
    rightPress();
    EXPECT_TRUE(form->barPopup(true)->isVisible());
    EXPECT_EQ(commands.Layout(form->barPopup(true)), std::vector<MainMenuEntry>(changeItems));
    EXPECT_EQ(Grid()->Col(), 1) << "a right press does not move the cursor";
    close(form->barPopup(true));

    GoTo(3, 0);
    rightPress();
    EXPECT_TRUE(form->barPopup(false)->isVisible());
    EXPECT_EQ(commands.Layout(form->barPopup(false)), std::vector<MainMenuEntry>(editItems));
    close(form->barPopup(false));

    // Without the main window's items the grid's own menu stands in.
    context.services = recorded.Make();
    // The window is the same as before, so it has to look at the services when the menu opens and
    // not keep what it found earlier.
    rightPress();
    EXPECT_TRUE(form->gridPopupMenu()->isVisible());
    EXPECT_EQ(MenuLayout(form->gridPopupMenu()),
              QStringLiteral("UGridEditUndo UGridEditCut UGridEditCopy UGridEditPaste"));
    close(form->gridPopupMenu());
}

TEST_F(MitsumoriFormTest, GridMenuKeysRunTheMainWindowsEnabledCommands)
{
    MainCommands commands;
    commands.Add(CommandId::EditUndo);
    commands.Add(CommandId::EditCopy);
    commands.Add(CommandId::EditPaste, false);
    context.services = commands.Install(recorded.Make());
    GoTo(3, 0);
    // Ctrl+Insert copies, Alt+Backspace undoes and Shift+Insert pastes. The disabled paste must
    // leave no trace in the list.
    QTest::keyClick(Grid(), Qt::Key_Insert, Qt::ControlModifier);
    QTest::keyClick(Grid(), Qt::Key_Backspace, Qt::AltModifier);
    QTest::keyClick(Grid(), Qt::Key_Insert, Qt::ShiftModifier);  // paste is disabled
    EXPECT_EQ(commands.triggered, (std::vector<CommandId>{CommandId::EditCopy, CommandId::EditUndo}));
}

TEST_F(MitsumoriFormTest, TreePopupInsertsATableAndOpensItsNameOrRenamesAnItem)
{
    MainCommands commands;
    QAction* insertTable = commands.Add(CommandId::InsertBreakdown);
    // Connects the command to the window, as the popup itself merely triggers the action it is
    // given.
    QObject::connect(insertTable, &QAction::triggered, form, &TMitsumoriForm::InsertUtiwake);
    commands.Add(CommandId::InsertTitleAndSubtotal, false);
    context.services = commands.Install(recorded.Make());
    QTreeWidget* tree = form->treeView();
    const QPoint onRoot = tree->visualItemRect(tree->topLevelItem(0)).center();

    // Sends the request for the menu by hand, at the middle of the root's label, in place of a
    // real right click.
    emit tree->customContextMenuRequested(onRoot);
    QMenu* menu = form->treePopupMenu();
    ASSERT_TRUE(menu->isVisible());
    const QList<QAction*> items = menu->actions();
    ASSERT_EQ(items.size(), 3);
    EXPECT_EQ(items[0]->text(), QStringLiteral("内訳書(&U)"));
    EXPECT_EQ(items[1]->text(), QStringLiteral("タイトルと小計(&G)"));
    EXPECT_EQ(items[2]->text(), QStringLiteral("名前の変更(&N)"));
    EXPECT_TRUE(items[0]->isEnabled());
    EXPECT_FALSE(items[1]->isEnabled()) << "follows the main window's command";
    menu->hide();

    // Row 1 is where the new table goes. The cursor starts in column 5, so ending up in column 3
    // shows that the insert itself moved it to the name.
    GoTo(5, 1);
    items[0]->trigger();
    EXPECT_EQ(direct->ChildNode(1)->GetKind(), kUtiwakeNode);
    EXPECT_TRUE(Grid()->EditorMode()) << "the new table's name is open for typing";
    EXPECT_EQ(Grid()->Col(), 3);
    EXPECT_EQ(Grid()->Row(), 2);
    // Ends the name edit, so the rename below starts with no cell editor open.
    form->EndEdit();

    items[2]->trigger();
    // The tree edits a label in a line edit placed inside its viewport, so that is where to look
    // for it.
    const QLineEdit* labelEditor = tree->viewport()->findChild<QLineEdit*>();
    ASSERT_NE(labelEditor, nullptr);
    EXPECT_TRUE(labelEditor->isVisible());
    EXPECT_EQ(labelEditor->text(), tree->topLevelItem(0)->text(0));
}

// What the window's cell handler left for the grid to draw a cell with.
struct DrawnCell {
    QString text;
    unsigned format = 0;
    bool bold = false;
    QColor color;
    // How far the handler moved the left edge of the text: 12 for an ordinary item, 0 for a title
    // or a total.
    int indent = 0;
};

// Puts a recording step around the window's cell handler, paints the grid once and returns what
// was seen by column and row. Cells out of view are not painted and so have no entry.
std::map<std::pair<int, int>, DrawnCell> DrawAll(TVRGrid* grid)
{
    std::map<std::pair<int, int>, DrawnCell> drawn;
    const auto handler = grid->OnDrawCellText;
    grid->OnDrawCellText = [&](TVRGrid* sender, int col, int row, QRect& rect, TGridDrawState state, QString& value,
                               unsigned& format, bool& draw) {
        const int left = rect.left();
        // The window's handler runs first, because it fills in the text, the format and the canvas
        // font that are recorded next.
        handler(sender, col, row, rect, state, value, format, draw);
        drawn[{col, row}] = {value, format, sender->Canvas()->Font().bold(), sender->Canvas()->FontColor(),
                             rect.left() - left};
    };
    // grab paints the widget before it returns, so the map is complete here.
    grid->grab();
    // The recording step refers to local variables and must not stay installed after the return.
    grid->OnDrawCellText = handler;
    return drawn;
}

TEST_F(MitsumoriFormTest, RowKindsDrawTheirNames)
{
    direct->InsertChild(CreateNodeByType(kTytleNode), 0)->SetName("躯体");
    // The title already sits at 0, so index 3 falls between 鉄筋 and 仮設.
    direct->InsertChild(CreateNodeByType(kRuikeiNode), 3);
    direct->ChildNode(1)->SetMonthQuantity(1, 1.0);  // 型枠 billed
    direct->ChildNode(2)->TogglePageBreak();
    doc->Recompute();
    form->RefreshView();
    // Moves the selection to a remarks cell, so the names checked below are drawn as unselected
    // cells.
    Grid()->SetSelection({14, 1, 14, 1});
    // Rows: 1 title, 2 型枠, 3 鉄筋, 4 running total, 5 仮設, 6 table total.
    const auto drawn = DrawAll(Grid());
    auto name = [&](int row) { return drawn.at({3, row}); };
    // 鉄筋 is an ordinary unbilled item, and its format serves as the measure for the title's.
    const unsigned plain = name(3).format;

    EXPECT_TRUE(name(1).bold);
    EXPECT_EQ(name(1).indent, 0);
    EXPECT_EQ(name(1).format, plain) << "a title is not centred";
    EXPECT_FALSE(name(2).bold);
    EXPECT_EQ(name(2).indent, 12);
    EXPECT_EQ(name(2).color, QColor(0, 0, 0xFF)) << "billed items stand out";
    EXPECT_NE(name(3).color, QColor(0, 0, 0xFF));
    EXPECT_TRUE(name(4).bold);
    EXPECT_EQ(name(4).format, DT_CENTER);
    EXPECT_TRUE(name(6).bold);
    EXPECT_EQ(name(6).indent, 0);
    EXPECT_EQ(name(6).format, 0x2011u);
    // The page break set on 鉄筋 shows as 改 in the kind column of its row.
    EXPECT_EQ(drawn.at({1, 3}).text, QStringLiteral("改"));
    EXPECT_EQ(drawn.at({0, 3}).text, QStringLiteral("3"));
}

TEST_F(MitsumoriFormTest, DoubleClickOpensATableOrStartsEditing)
{
    QWidget* viewport = Grid()->viewport();
    // A double-click reaches a widget as a click followed by the double-click.
    auto doubleClick = [&](int col, int row) {
        const QPoint at = Grid()->CellRect(col, row).center();
        QTest::mouseClick(viewport, Qt::LeftButton, {}, at);
        QTest::mouseDClick(viewport, Qt::LeftButton, {}, at);
        // Handles whatever the double click has queued before the result is checked.
        QCoreApplication::processEvents();
    };
    // These are grid rows: row 1 is the first item here, and the table 直接工事費 once the root is
    // open.
    doubleClick(9, 1);
    EXPECT_TRUE(Grid()->EditorMode());
    EXPECT_EQ(Grid()->Col(), 9);
    form->EndEdit();

    form->OpenTable(doc->GetRoot());
    form->RefreshView();
    doubleClick(3, 1);
    EXPECT_EQ(form->GetSheet(), direct);
    EXPECT_FALSE(Grid()->EditorMode());
}

TEST_F(MitsumoriFormTest, FixingColumnsUpToTheCurrentOneAndBack)
{
    GoTo(4, 0);
    ASSERT_TRUE(form->CanFixCols());
    form->ToggleFixedCols();
    // With the cursor in column 4, columns 0 to 3 become fixed, which makes four; the current
    // column itself still scrolls. The first header section grows to cover all four.
    EXPECT_EQ(Grid()->FixedCols(), 4);
    EXPECT_EQ(form->gridHeader()->sectionSize(0), Grid()->BoxRect(0, 0, 3, 0).width() + 1);
    form->ToggleFixedCols();
    EXPECT_EQ(Grid()->FixedCols(), 1);
    // To the left of column 1 there is just the row number column, which is fixed already, so
    // there is nothing to add.
    GoTo(1, 0);
    EXPECT_FALSE(form->CanFixCols());
}

// The widest figures each column must show whole at 100 %, measured as the
// grid measures a cell's text (3 pixels free either side), in the column's
// own font; the kind column also holds its 16-pixel icon 2 pixels in.
TEST_F(MitsumoriFormTest, HundredMillionYenFitsTheNumberColumnsAtTheDefaultZoom)
{
    ASSERT_EQ(form->GetZoomSize(), TBaseForm::kDefaultZoom);
    struct Case {
        int col;
        const char* widest;
        // Pixels the cell needs apart from its text. The kind column takes 2 + 16 for its icon and
        // the gap before it.
        int besides;
    };
    const Case cases[] = {
        {6, "9999999.9", 0},     {7, "99,999,999.0", 0},  {8, "99,999,999.0", 0}, {9, "9999999.9", 0},
        {10, "99,999,999.0", 0}, {11, "99,999,999.0", 0}, {12, "-9999999.9", 0},  {13, "-99,999,999.0", 0},
        {2, "0101", 0},          {1, "99改", 2 + 16},
    };
    for (const Case& c : cases) {
        const QFontMetrics metrics(Grid()->Columns()->GetItem(c.col)->Font());
        // The bounding box is far larger than the text, so the width is that of an unbroken line.
        const int text = metrics.boundingRect(QRect(0, 0, 1 << 20, 1 << 20), 0, QString::fromUtf8(c.widest)).width();
        // The 6 is the 3 free pixels on either side of the text.
        EXPECT_GE(Grid()->ColWidths(c.col), text + 6 + c.besides) << c.col << " " << c.widest;
    }
    // Widened by one factor: the name column stays the widest, and each
    // column keeps its share of the name column's width.
    const int design[] = {30, 44, 40, 174, 128, 38, 73, 74, 99, 71, 72, 117, 69, 135, 142};
    const double factor = static_cast<double>(Grid()->ColWidths(3)) / design[3];
    EXPECT_GT(factor, 1.0);
    // Column 3 is left out because the factor is taken from it. The 1.5 allows for rounding to
    // whole pixels.
    for (int col : {0, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14})
        EXPECT_NEAR(Grid()->ColWidths(col), design[col] * factor, 1.5) << col;
}

TEST_F(MitsumoriFormTest, ZoomInStopsAt28)
{
    form->SetZoom(27);
    form->ZoomIn();
    EXPECT_EQ(form->GetZoomSize(), 28);
    // Kept to show that a refused step leaves the widths alone too; otherwise each further ZoomIn
    // would widen the columns while the size stayed at 28.
    const int width = Grid()->ColWidths(3);
    form->ZoomIn();
    EXPECT_EQ(form->GetZoomSize(), 28);
    EXPECT_EQ(Grid()->ColWidths(3), width);
    EXPECT_EQ(Grid()->DefaultRowHeight(), 28 * 2 + 12);
}

TEST_F(MitsumoriFormTest, PickerClicksInChangeModeChangeConsecutiveRows)
{
    MainCommands commands;
    QObject::connect(commands.Add(CommandId::ChangeToLumpSum), &QAction::triggered, form,
                     [this] { form->ChangeKind(kIssikiNode); });
    TNodeTypeDialog picker(context);
    // Gives the picker two lookups, one for the command behind a kind and one for the sheet it
    // works on.
    picker.SetCommands(
        {[&commands](CommandId id) { return commands.Find(id); }, [this] { return static_cast<QWidget*>(Grid()); }});
    // Has to follow SetCommands, since the commands are what the buttons are updated from.
    picker.UpdateButtons();
    ASSERT_TRUE(picker.ChangeMode());
    GoTo(3, 0);
    picker.Button(kIssikiNode)->click();
    // No cursor move is made between the clicks. The first changes row 0 and steps down, so the
    // second meets row 1 and leaves the cursor at grid row 3.
    picker.Button(kIssikiNode)->click();
    EXPECT_EQ(direct->ChildNode(0)->GetKind(), kIssikiNode);
    EXPECT_EQ(direct->ChildNode(1)->GetKind(), kIssikiNode);
    // Changing the kind keeps the name the row had.
    EXPECT_EQ(direct->ChildNode(1)->NameText(), "鉄筋");
    EXPECT_EQ(Grid()->Row(), 3) << "the cursor moved down after each click";
}

}  // namespace
}  // namespace jq
