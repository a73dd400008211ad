// The cell grid as a user and its owner see it: counts and inserts that keep
// cells and widths, what each cell draws (blank zeros, check boxes, merged
// blocks), typing, check boxes by click and space, the combo editor, and
// copy and paste.
#include "GridTestSupport.h"
#include "TCellGrid.h"
#include "WidgetPictures.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <vector>

namespace jq {
namespace {

// Drives a cell grid of five columns and five rows through mouse, keys, clipboard and its own
// methods, then checks stored values, drawn pixels and raised events. The helpers take column
// before row, as the grid's methods do. Clicks go to the viewport, and keys go to whichever widget
// has the focus, which may be the grid, its line editor or its combo. The edit event writes into
// commits, so a test can tell a commit from a value stored without one. Events still waiting have
// to be processed with Collect before the editors are examined.
class CellGrid : public ::testing::Test {
protected:
    void SetUp() override
    {
        window.resize(520, 320);
        auto* box = new QVBoxLayout(&window);
        grid = new TCellGrid(&window);
        box->addWidget(grid);
        // Records a call as "column,row text", with a star added if the editor is still open: "2,2
        // 1.5e3" is a finished commit. The text and the star go into one arg call, so a "%4"
        // inside a typed text would not be replaced.
        grid->OnSetEditText = [this](TVRGrid* sender, int c, int r, const QString& v) {
            commits.push_back(QStringLiteral("%1,%2 %3%4").arg(c).arg(r).arg(v, sender->EditorMode() ? "*" : ""));
        };
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        grid->setFocus();
        QApplication::processEvents();
    }

    // The pointer is not checked, so the column and row must lie inside the grid.
    TCellItem& Cell(int col, int row) { return *grid->GetCell(col, row); }
    // Paints the viewport afresh at each call, in the same coordinates as CellRect, so a picture
    // taken earlier does not show later changes.
    QImage Picture() { return grid->viewport()->grab().toImage(); }
    // The cell's inside, clear of its own lines and the frame of the
    // current cell.
    QRect Inside(int col, int row) { return grid->CellRect(col, row).adjusted(2, 2, -3, -3); }
    // A null offset, which is also QPoint(0, 0), means the centre of the cell; any other offset
    // counts from its top-left corner.
    void Click(int col, int row, QPoint offset = {})
    {
        const QPoint at =
            offset.isNull() ? grid->CellRect(col, row).center() : grid->CellRect(col, row).topLeft() + offset;
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    }
    // The focus widget is looked up once per call, so the whole string goes to the widget that had
    // the focus at the start, even if the first character opens an editor.
    void Type(const char* keys) { QTest::keyClicks(QApplication::focusWidget(), keys); }
    void Key(Qt::Key key) { QTest::keyClick(QApplication::focusWidget(), key); }
    void Collect() { QApplication::processEvents(); }

    QApplication& app = test::TestApp();
    QWidget window;
    // Owned by window. A test may delete it earlier, since a deleted child takes itself off its
    // parent's list.
    TCellGrid* grid = nullptr;
    std::vector<QString> commits;
};

TEST_F(CellGrid, CountsKeepTheCellsThatStay)
{
    for (int c = 0; c < 5; ++c)
        grid->SetDatText(c, 2, QString::number(c));
    // Columns 3 and 4 are dropped here with their texts "3" and "4"; growing back to five must not
    // bring those texts back.
    grid->SetColCount(3);
    EXPECT_EQ(grid->Cells()->GetColCount(), 3);
    EXPECT_EQ(grid->GetDatText(2, 2), QStringLiteral("2"));
    grid->SetColCount(5);
    EXPECT_EQ(grid->ColCount(), 5);
    EXPECT_EQ(grid->GetDatText(3, 2), QString()) << "columns 3 and 4 come back as new cells";
    EXPECT_EQ(grid->GetDatText(4, 2), QString());

    // Counts set on the grid directly still reach the cells.
    grid->SetColumnCount(7);
    ASSERT_NE(grid->GetCell(6, 4), nullptr);
    // Seven columns by the five rows that were there from the start.
    EXPECT_EQ(grid->Cells()->Count(), 35);
}

TEST_F(CellGrid, InsertAndDeleteMoveWidthsWithTheirColumns)
{
    for (int c = 0; c < 5; ++c) {
        grid->SetColWidths(c, 20 + 10 * c);
        grid->SetDatText(c, 1, QString::number(c));
    }
    auto widths = [this] {
        std::vector<int> w;
        for (int c = 0; c < grid->ColCount(); ++c)
            w.push_back(grid->ColWidths(c));
        return w;
    };
    grid->InsertCol(2);
    // The new column 2 takes the default width, and the old column 2 moves to place 3 with its
    // width 40 and its text "2".
    EXPECT_EQ(widths(), (std::vector<int>{20, 30, grid->DefaultColWidth(), 40, 50, 60}));
    EXPECT_EQ(grid->GetDatText(3, 1), QStringLiteral("2"));
    EXPECT_EQ(grid->GetDatText(2, 1), QString());
    grid->DeleteCol(2);
    EXPECT_EQ(widths(), (std::vector<int>{20, 30, 40, 50, 60}));
    EXPECT_EQ(grid->GetDatText(2, 1), QStringLiteral("2"));

    grid->SetRowHeights(4, 40);
    grid->SetDatText(1, 4, QStringLiteral("last"));
    // With five rows, 99 is taken as the place of the last row: the new row becomes row 4, and the
    // old row 4 moves to 5 with its height 40.
    grid->InsertRow(99);
    EXPECT_EQ(grid->RowCount(), 6);
    EXPECT_EQ(grid->GetDatText(1, 5), QStringLiteral("last")) << "a row past the end goes before the last";
    EXPECT_EQ(grid->RowHeights(5), 40);
    EXPECT_EQ(grid->RowHeights(4), grid->DefaultRowHeight());
    // A row number outside the grid deletes nothing, so the count stays at six.
    grid->DeleteRow(-1);
    EXPECT_EQ(grid->RowCount(), 6);
}

TEST_F(CellGrid, OutsideTheGridGettersGiveDefaultsAndSettersDoNothing)
{
    grid->SetDatInt(9, 9, 5);
    grid->SetCellColor(-1, 0, Qt::red);
    EXPECT_EQ(grid->GetDatType(9, 9), TDatType::dtString);
    EXPECT_EQ(grid->GetCellColor(-1, 0), QColor(Qt::white));
    EXPECT_EQ(grid->GetLineH(5, 0), 0);
    EXPECT_EQ(grid->GetJustfyV(0, 5), TJustfyV::vCenter);
    EXPECT_TRUE(grid->GetDropDownStr(7, 7).isEmpty());
    // Still five by five: the calls outside the grid made no cells.
    EXPECT_EQ(grid->Cells()->Count(), 25);
}

TEST_F(CellGrid, ZeroIsBlankOnlyWithoutDrawZero)
{
    // No value is set here, so the ink comes from the 0 that a new whole-number cell holds.
    grid->SetDatType(3, 3, TDatType::dtInt);
    EXPECT_GT(test::InkPixels(Picture(), Inside(3, 3)), 0) << "0 is shown";
    Cell(3, 3).DrawZero = false;
    EXPECT_EQ(test::InkPixels(Picture(), Inside(3, 3)), 0) << "0 is blank";
    grid->SetDatInt(3, 3, 4);
    EXPECT_GT(test::InkPixels(Picture(), Inside(3, 3)), 0) << "other values are shown";
}

TEST_F(CellGrid, CheckBoxesShowTheirPictureAndToggleByClickAndSpace)
{
    grid->SetDatType(3, 3, TDatType::dtBool);
    grid->SetDatBool(3, 3, true);
    const QRect cell = grid->CellRect(3, 3);
    // Takes the middle between left and left + width, which can lie one pixel beyond
    // QRect::center(): with left 0 and width 64 it gives 32, where center() gives 31. The 13-pixel
    // box reaches 6 pixels to each side of it, so one pixel off would fail the comparison.
    const QPoint centre((cell.left() + cell.left() + cell.width()) / 2, (cell.top() + cell.top() + cell.height()) / 2);
    const QRect box(centre - QPoint(6, 6), QSize(13, 13));
    // QImage counts images of different formats as unequal, so the expected picture is converted
    // first.
    EXPECT_EQ(Picture().copy(box), grid->TickedBoxPicture().toImage().convertToFormat(Picture().format()));
    // If both pictures were the same, the comparisons with them could not tell ticked from empty.
    EXPECT_NE(grid->TickedBoxPicture().toImage(), grid->EmptyBoxPicture().toImage());

    Click(3, 3, QPoint(2, 2));
    EXPECT_TRUE(grid->GetDatBool(3, 3)) << "a click beside the box only selects";
    Click(3, 3);
    EXPECT_FALSE(grid->GetDatBool(3, 3));
    EXPECT_EQ(Picture().copy(box), grid->EmptyBoxPicture().toImage().convertToFormat(Picture().format()));

    // The click left the box empty, so the first committed space ticks it and the second clears it
    // again.
    Type(" ");
    Key(Qt::Key_Return);
    EXPECT_TRUE(grid->GetDatBool(3, 3)) << "a typed space toggles at the commit";
    Type(" ");
    Key(Qt::Key_Return);
    EXPECT_FALSE(grid->GetDatBool(3, 3));
    Type("T");
    Key(Qt::Key_Return);
    EXPECT_TRUE(grid->GetDatBool(3, 3)) << "the text T stores true";

    Cell(3, 3).ReadOnly = true;
    Click(3, 3);
    EXPECT_TRUE(grid->GetDatBool(3, 3)) << "read-only boxes stay";
}

TEST_F(CellGrid, AMergedBlockIsDrawnAsOneBoxFromItsTopLeftCell)
{
    // All four cells carry the same group values and a text of their own, so a covered cell that
    // drew itself would leave ink.
    for (int r = 1; r <= 2; ++r)
        for (int c = 1; c <= 2; ++c) {
            TCellItem& cell = Cell(c, r);
            cell.Grouped = true;
            cell.SetGroupRect(2, 2, 1, 1);
            cell.DatText = QStringLiteral("x");
        }
    Cell(1, 1).DatText = QStringLiteral("合併");
    Cell(1, 1).Color = Qt::yellow;
    Cell(1, 1).JustfyH = TJustfyH::hCenter;
    grid->SetDatType(2, 3, TDatType::dtBool);
    // Moves the current cell to the far corner, so that its frame does not touch the pixels
    // checked below.
    grid->SetSelection({4, 4, 4, 4});
    const QImage picture = Picture();
    test::KeepScreenshot(*grid, QStringLiteral("cellgrid-merged"));

    const QRect block = grid->BoxRect(1, 1, 2, 2);
    const QRect topRight = grid->CellRect(2, 1);
    const QRect bottomRight = grid->CellRect(2, 2);
    // One pixel left of cell (2, 1) is where the line between columns 1 and 2 would run.
    EXPECT_EQ(picture.pixelColor(topRight.left() - 1, topRight.top() + 3), QColor(Qt::yellow))
        << "no grid line between the block's cells";
    EXPECT_EQ(picture.pixelColor(bottomRight.center() + QPoint(10, 0)), QColor(Qt::yellow))
        << "the top-left cell's colour covers the block";
    // The block's centre is the corner where its four cells meet, so the centred text reaches into
    // the left part of this cell; the first 20 pixels are left out for that reason.
    EXPECT_EQ(test::InkPixels(picture, Inside(2, 1).adjusted(20, 0, 0, 0)), 0)
        << "the block's other texts are not drawn";
    const QRect middle(block.center() - QPoint(14, 8), QSize(28, 16));
    EXPECT_GT(test::InkPixels(picture, middle), 20) << "the text is centred in the whole block";
    EXPECT_GT(test::InkPixels(picture, Inside(2, 3)), 20) << "the check box below";
}

TEST_F(CellGrid, TypedCharactersFollowTheCellType)
{
    grid->SetDatType(2, 2, TDatType::dtDouble);
    grid->SetDatType(3, 2, TDatType::dtInt);
    grid->SetDatInt(3, 2, 7);
    Click(2, 2);
    Type("1x.5e3");
    // A decimal cell takes digits, the point and the exponent's e, so "1.5e3" is left and is
    // stored as 1500.
    EXPECT_EQ(grid->InplaceEditor()->text(), QStringLiteral("1.5e3")) << "x refused in a decimal cell";
    EXPECT_TRUE(commits.empty()) << "nothing is stored while typing";
    Key(Qt::Key_Return);
    EXPECT_EQ(grid->GetDatDbl(2, 2), 1500);
    EXPECT_EQ(commits, std::vector<QString>{QStringLiteral("2,2 1.5e3")});

    // Moves the current cell from (2, 2) to the whole-number cell (3, 2), where the next keys go.
    Key(Qt::Key_Right);

    // The point is refused but the x is let in, so the text becomes "12x". It fails as a number
    // only at the commit, and the 7 stays.
    Type("1.2x");
    EXPECT_EQ(grid->InplaceEditor()->text(), QStringLiteral("12x"))
        << "only the point is refused in a whole-number cell";
    Key(Qt::Key_Return);
    EXPECT_EQ(grid->GetDatInt(3, 2), 7) << "an unreadable text leaves the value";

    Cell(3, 2).ReadOnly = true;
    Type("9");
    EXPECT_FALSE(grid->EditorMode()) << "a read-only cell does not open the editor";
    EXPECT_EQ(grid->GetDatInt(3, 2), 7);
}

TEST_F(CellGrid, TheEditorTakesTheCellFontAndGrowsWithItsText)
{
    QFont big(QStringLiteral("IPAPGothic"), 16);
    big.setBold(true);
    grid->SetCellFont(2, 2, big);
    Click(2, 2);
    Type("a");
    Collect();
    QLineEdit* editor = grid->InplaceEditor();
    ASSERT_TRUE(grid->EditorMode());
    EXPECT_EQ(editor->font(), big);
    const int cellWidth = grid->CellRect(2, 2).width();
    // Fifteen more characters in the large bold font no longer fit the cell; the editor has to
    // grow to the right, with its left edge staying on the cell's.
    Type("bcdefghijklmnop");
    EXPECT_GT(editor->width(), cellWidth) << "the editor widens for a long text";
    EXPECT_EQ(editor->geometry().left(), grid->CellRect(2, 2).left());
}

TEST_F(CellGrid, NumberAndReadOnlyCellsKeepTheInputMethodOff)
{
    grid->SetDatType(2, 2, TDatType::dtInt);
    grid->SetDatType(3, 2, TDatType::dtDouble);
    Cell(1, 2).ReadOnly = true;
    const struct {
        int col;
        bool open;
    } cases[] = {{2, false}, {3, false}, {1, false}, {4, true}};
    // Column 4 is an ordinary text cell and must answer on, which shows that the other answers
    // come from the type or the read-only flag.
    for (const auto& c : cases) {
        Click(c.col, 2);
        EXPECT_EQ(grid->InputMethodOpen(), c.open) << "column " << c.col;
    }
}

TEST_F(CellGrid, OwnerEventsChangeTheDrawnTextAndFollowThePaint)
{
    // Enough rows for the grid to scroll to row 5 at the end.
    grid->SetRowCount(40);
    grid->SetDatText(3, 2, QStringLiteral("12"));
    grid->SetDatText(2, 3, QStringLiteral("hidden"));
    int paints = 0;
    grid->OnAfterPaint = [&](TCellGrid* sender) {
        EXPECT_EQ(sender, grid);
        ++paints;
    };
    // This event passes the row before the column, the other way round from SetDatText: the "12"
    // set at (3, 2) arrives as ARow 2 and ACol 3, and "hidden" as ARow 3 and ACol 2.
    grid->OnDrawCellText = [](int ARow, int ACol, QString& text, const QRect&, TGridDrawState, unsigned& format) {
        if (ARow == 3 && ACol == 2)
            text.clear();
        if (ARow == 2 && ACol == 3)
            format = DT_RIGHT | DT_SINGLELINE | DT_VCENTER;
    };
    // These two handlers fail the test if they are called; the click and the scroll at the end
    // would be the occasions for them.
    grid->OnSelectCel = [](TCellGrid*, int, int, bool&) { ADD_FAILURE() << "OnSelectCel is never raised"; };
    grid->OnTopLeftChanged = [](TCellGrid*) { ADD_FAILURE() << "OnTopLeftChanged is never raised"; };
    const QImage picture = Picture();
    EXPECT_GE(paints, 1);
    EXPECT_EQ(test::InkPixels(picture, Inside(2, 3)), 0) << "the handler cleared the text";
    const QRect shown = Inside(3, 2);
    // The left half must be empty and the right half must hold the ink, which shows that the
    // changed format was used.
    EXPECT_EQ(test::InkPixels(picture, shown.adjusted(0, 0, -shown.width() / 2, 0)), 0) << "drawn on the right";
    EXPECT_GT(test::InkPixels(picture, shown.adjusted(shown.width() / 2, 0, 0, 0)), 0);
    Click(3, 3);
    grid->SetTopRow(5);
    EXPECT_EQ(grid->TopRow(), 5);
}

TEST_F(CellGrid, ListCellsAreEditedInTheComboEditor)
{
    grid->SetDropDownList(2, 1, TDropStyle::csDropDownList);
    grid->SetDropDownStr(2, 1, {QStringLiteral("甲"), QStringLiteral("乙"), QStringLiteral("丙")});
    grid->SetDatText(2, 1, QStringLiteral("乙"));
    Click(2, 1);
    // The character opens the combo in place of the line editor, so EditorMode stays false.
    Type("a");
    Collect();
    QComboBox* combo = grid->ComboEditor();
    ASSERT_TRUE(combo->isVisible());
    EXPECT_FALSE(grid->EditorMode());
    EXPECT_EQ(combo->count(), 3);
    EXPECT_EQ(combo->currentText(), QStringLiteral("乙"));
    // The popup is closed first, so that choosing an item and pressing Return act on the combo
    // itself.
    combo->hidePopup();
    combo->setCurrentIndex(2);
    QTest::keyClick(combo, Qt::Key_Return);
    Collect();
    EXPECT_FALSE(combo->isVisible());
    EXPECT_EQ(grid->GetDatText(2, 1), QStringLiteral("丙"));

    grid->SetDatText(2, 1, QStringLiteral("なし"));
    Type("a");
    Collect();
    EXPECT_EQ(combo->currentText(), QStringLiteral("甲")) << "a text not in the list selects the first item";
    combo->hidePopup();
    // Moving the focus away commits the item shown, so "なし" is replaced by "甲" although nobody
    // picked it.
    grid->setFocus();
    Collect();
    EXPECT_EQ(grid->GetDatText(2, 1), QStringLiteral("甲")) << "leaving the combo commits it";
}

TEST_F(CellGrid, AGridClosedWhileItsComboIsOpenStoresNothing)
{
    grid->SetDropDownList(2, 1, TDropStyle::csDropDown);
    grid->SetDropDownStr(2, 1, {QStringLiteral("甲")});
    Click(2, 1);
    Type("a");
    Collect();
    // With the combo open, the focus may be on the combo or its list may be showing; either one
    // counts as open.
    ASSERT_TRUE(grid->ComboEditor()->hasFocus() || grid->ComboEditor()->view()->isVisible());
    // Takes the place of the recording handler, so a commit raised while the grid is being
    // destroyed fails the test.
    grid->OnSetEditText = [](TVRGrid*, int, int, const QString&) { ADD_FAILURE() << "nothing is committed"; };
    delete grid;
    grid = nullptr;
    // Lets events still waiting run after the grid is gone, in case one of them would commit.
    Collect();
}

TEST_F(CellGrid, CopyGivesTheShownTextsOfTheSelection)
{
    grid->SetDatText(1, 1, QStringLiteral("見積"));
    grid->SetDatType(2, 1, TDatType::dtInt);
    Cell(2, 1).DataFormat = QStringLiteral("#,##0");
    grid->SetDatInt(2, 1, 12345);
    grid->SetDatType(3, 2, TDatType::dtBool);
    grid->SetSelection({1, 1, 3, 2});
    grid->CopyToClipboard();
    // Tabs part the columns and a line feed parts the rows, with none after the last. The number
    // comes out in its display format, and a check box never set gives "False".
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("見積\t12,345\t\n\t\tFalse"));
}

TEST_F(CellGrid, PasteFillsFromTheCurrentCellSkippingReadOnlyCellsAndCellsBeyond)
{
    grid->SetColCount(4);
    grid->SetRowCount(6);
    grid->SetDatText(3, 4, QStringLiteral("keep"));
    Cell(3, 4).ReadOnly = true;
    grid->SetSelection({2, 3, 2, 3});
    // Pasting at (2, 3) in a grid of four columns leaves room for two per line, so "c" and "f"
    // fall outside. The blanks around "a" are cut off, and both kinds of line end are accepted.
    QGuiApplication::clipboard()->setText(QStringLiteral(" a \tb\tc\r\nd\te\tf\n"));
    EXPECT_TRUE(grid->PastFromClipboard());
    EXPECT_EQ(grid->GetDatText(2, 3), QStringLiteral("a"));
    EXPECT_EQ(grid->GetDatText(3, 3), QStringLiteral("b"));
    EXPECT_EQ(grid->GetDatText(2, 4), QStringLiteral("d"));
    EXPECT_EQ(grid->GetDatText(3, 4), QStringLiteral("keep"));
    // Four columns by six rows, as before the paste.
    EXPECT_EQ(grid->Cells()->Count(), 24) << "nothing is added for the cells beyond";
    EXPECT_TRUE(commits.empty()) << "a paste raises no edit event";

    grid->SetDatType(2, 3, TDatType::dtInt);
    grid->SetDatInt(2, 3, 1);
    grid->SetDatType(3, 3, TDatType::dtInt);
    grid->SetDatType(1, 3, TDatType::dtInt);
    grid->SetSelection({1, 3, 1, 3});
    // The cells are filled from left to right: 5 is stored in column 1, "x" cannot be read as a
    // whole number in column 2 and ends the paste with false, and the 6 never reaches column 3.
    QGuiApplication::clipboard()->setText(QStringLiteral("5\tx\t6"));
    EXPECT_FALSE(grid->PastFromClipboard());
    EXPECT_EQ(grid->GetDatInt(1, 3), 5) << "cells before the unreadable text stay stored";
    EXPECT_EQ(grid->GetDatInt(2, 3), 1);
    EXPECT_EQ(grid->GetDatInt(3, 3), 0) << "the paste ends at the unreadable text";
}

}  // namespace
}  // namespace jq
