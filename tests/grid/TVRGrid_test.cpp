// The grid's layout, selection, clipboard and column items, driven as a user
// and an owner drive them.
#include "GridTestSupport.h"
#include "TColumnItem.h"
#include "TColumns.h"
#include "TVRGrid.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QTest>
#include <functional>
#include <map>
#include <optional>

namespace jq {
namespace {

// Drives a real grid widget with key and mouse events and owner calls, then reads back its current
// cell, selection, scroll position and cell rectangles. The fixture plays the owner: texts answers
// the grid's request for a cell's text, and stored collects what a paste hands back. Its grid
// starts with six columns and eight rows and the current cell at (1, 1), because column 0 and row
// 0 are fixed. Two tests of column items build fresh grids that are never shown. Cell pairs are
// written column first, then row.
class GridTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        grid.resize(420, 260);
        grid.SetColumnCount(6);
        grid.SetRowCount(8);
        grid.OnGetEditText = [this](TVRGrid*, int c, int r, QString& v) { v = texts[{c, r}]; };
        // Keeps only texts that arrive while the cell editor is closed. A cell the paste did not
        // reach is missing from stored, which lets tests compare the whole map.
        grid.OnSetEditText = [this](TVRGrid* sender, int c, int r, const QString& v) {
            if (!sender->EditorMode())
                stored[{c, r}] = v;
        };
        grid.show();
        grid.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&grid));
        grid.setFocus();
    }

    void Key(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) { QTest::keyClick(&grid, key, mods); }
    // The cell must be in view, since CellRect gives an empty rectangle for one that is scrolled
    // out.
    void Press(int col, int row, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, mods, grid.CellRect(col, row).center());
    }

    // Declared before grid because members are built in this order and a Qt widget needs the
    // application object first.
    QApplication& app = test::TestApp();
    TVRGrid grid;
    std::map<std::pair<int, int>, QString> texts;
    std::map<std::pair<int, int>, QString> stored;
};

TEST_F(GridTest, KeyboardMovesStayOutOfFixedCells)
{
    // With two of six columns fixed, the current cell can stand in columns 2 to 5, and the title
    // row makes row 1 the topmost. The moves below must stop at these limits.
    grid.SetFixedCols(2);
    EXPECT_EQ(grid.Col(), 2) << "the current cell leaves the fixed columns";
    Key(Qt::Key_Left);
    EXPECT_EQ(grid.Col(), 2);
    Key(Qt::Key_End);
    EXPECT_EQ(grid.Col(), 5);
    Key(Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(grid.Col(), 2);
    EXPECT_EQ(grid.Row(), 1);
    Key(Qt::Key_Up);
    EXPECT_EQ(grid.Row(), 1);
    Press(0, 3);
    EXPECT_EQ(grid.Col(), 2) << "a press on a fixed cell does not move the current cell";
}

TEST_F(GridTest, FixedColumnsStayInViewWhileScrolling)
{
    grid.SetFixedCols(2);
    // Six columns of 120 pixels need 720, more than the grid's width of 420, so End has to scroll.
    grid.SetDefaultColWidth(120);
    const QRect fixedBefore = grid.CellRect(1, 3);
    Key(Qt::Key_End);
    EXPECT_GT(grid.LeftCol(), 2) << "the last column was scrolled into view";
    EXPECT_EQ(grid.CellRect(1, 3), fixedBefore);
    EXPECT_TRUE(grid.CellRect(2, 3).isEmpty()) << "the first scrollable column went out of view";
    EXPECT_FALSE(grid.CellRect(5, 3).isEmpty());
}

TEST_F(GridTest, SelectionGrowsWithShiftAndMouseDrag)
{
    // Shift with an arrow carries the current cell along, from (1, 1) to (2, 2). That is why the
    // plain Down that follows lands on (2, 3).
    Key(Qt::Key_Down, Qt::ShiftModifier);
    Key(Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_EQ(grid.Selection(), (TGridRect{1, 1, 2, 2}));
    Key(Qt::Key_Down);
    EXPECT_EQ(grid.Selection(), (TGridRect{2, 3, 2, 3})) << "a plain move drops the block";

    QTest::mousePress(grid.viewport(), Qt::LeftButton, {}, grid.CellRect(4, 4).center());
    // Drags up and to the left, so the corners must be put in order: (4, 4) to (2, 2) still gives
    // left 2, top 2, right 4, bottom 4.
    QTest::mouseMove(grid.viewport(), grid.CellRect(2, 2).center());
    QTest::mouseRelease(grid.viewport(), Qt::LeftButton, {}, grid.CellRect(2, 2).center());
    EXPECT_EQ(grid.Selection(), (TGridRect{2, 2, 4, 4}));
    EXPECT_EQ(std::make_pair(grid.Col(), grid.Row()), std::make_pair(4, 4)) << "the current cell stays at the press";

    int clicks = 0;
    grid.OnClick = [&](TVRGrid*) { ++clicks; };
    // The old block is dropped; the new one spans (4, 4) and (3, 5), hence columns 3 to 4 and rows
    // 4 to 5.
    Press(3, 5, Qt::ShiftModifier);
    EXPECT_EQ(grid.Selection(), (TGridRect{3, 4, 4, 5})) << "the block stretches from the current cell";
    EXPECT_EQ(std::make_pair(grid.Col(), grid.Row()), std::make_pair(4, 4));
    EXPECT_EQ(clicks, 1);

    grid.OnSelectCel = [](TVRGrid*, int col, int, bool& canSelect) { canSelect = col != 5; };
    Key(Qt::Key_Right);
    EXPECT_EQ(grid.Col(), 4) << "the owner vetoed column 5";
}

// A drag leaves the current cell where the button went down, whereas SetSelection puts it at the
// bottom right of the block. The paste starts from the current cell, here (2, 2).
TEST_F(GridTest, PasteOfSeveralRowsAfterADragStartsAtThePressedCell)
{
    QTest::mousePress(grid.viewport(), Qt::LeftButton, {}, grid.CellRect(2, 2).center());
    QTest::mouseMove(grid.viewport(), grid.CellRect(3, 4).center());
    QTest::mouseRelease(grid.viewport(), Qt::LeftButton, {}, grid.CellRect(3, 4).center());
    QGuiApplication::clipboard()->setText(QStringLiteral("x\ny"));
    grid.PasteFromClipBoard();
    const std::map<std::pair<int, int>, QString> expected{{{2, 2}, "x"}, {{2, 3}, "y"}};
    EXPECT_EQ(stored, expected);
}

TEST_F(GridTest, ADragEndsWithTheButtonEvenWhenTheReleaseIsLost)
{
    // An owner's message box during the press swallows the release.
    QTest::mousePress(grid.viewport(), Qt::LeftButton, {}, grid.CellRect(2, 2).center());
    const QPointF to = grid.CellRect(4, 4).center();
    // Built by hand so that the event reports no button held, although the grid has seen a press
    // and no release. The grid has to go by the event's button state, not by its memory of the
    // press.
    QMouseEvent hover(QEvent::MouseMove, to, grid.viewport()->mapToGlobal(to), Qt::NoButton, Qt::NoButton,
                      Qt::NoModifier);
    QApplication::sendEvent(grid.viewport(), &hover);
    EXPECT_EQ(grid.Selection(), (TGridRect{2, 2, 2, 2})) << "moving without the button selects nothing";
    QTest::mouseRelease(grid.viewport(), Qt::LeftButton, {}, grid.CellRect(2, 2).center());
}

TEST_F(GridTest, NavigationKeys)
{
    grid.SetRowCount(60);
    grid.SetColumnCount(20);
    struct Case {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        TGridOptions extra;
        int col, row, topRow;  // expected; the start is cell (3, 20) with row 15 on top
    };
    // Without row select, Home and End go to the first and last column of row 20. With it they go
    // to the first and last row, and column 3 stays.
    const Case cases[] = {
        {"down", Qt::Key_Down, Qt::NoModifier, {}, 3, 21, 15},
        {"ctrl+down scrolls only", Qt::Key_Down, Qt::ControlModifier, {}, 3, 20, 16},
        {"ctrl+up scrolls only", Qt::Key_Up, Qt::ControlModifier, {}, 3, 20, 14},
        {"ctrl+page up goes to the top row", Qt::Key_PageUp, Qt::ControlModifier, {}, 3, 15, 15},
        {"home", Qt::Key_Home, Qt::NoModifier, {}, 1, 20, 15},
        {"end", Qt::Key_End, Qt::NoModifier, {}, 19, 20, 15},
        {"ctrl+home", Qt::Key_Home, Qt::ControlModifier, {}, 1, 1, 1},
        {"home with row select", Qt::Key_Home, Qt::NoModifier, goRowSelect, 3, 1, 1},
        {"end with row select", Qt::Key_End, Qt::NoModifier, goRowSelect, 3, 59, -1},
    };
    for (const Case& c : cases) {
        grid.SetOptions((grid.Options() & ~TGridOptions(goRowSelect)) | c.extra);
        grid.SetSelection({3, 20, 3, 20});
        // Set after the selection, so that row 15 is on top when the key arrives, whatever the
        // selection did to the view.
        grid.SetTopRow(15);
        Key(c.key, c.mods);
        EXPECT_EQ(std::make_pair(grid.Col(), grid.Row()), std::make_pair(c.col, c.row)) << c.name;
        // -1 marks a top row that is not checked: after a jump to row 59 it depends on how many
        // rows fit.
        if (c.topRow >= 0) {
            EXPECT_EQ(grid.TopRow(), c.topRow) << c.name;
        }
    }
    grid.SetOptions(grid.Options() & ~TGridOptions(goRowSelect));

    // A page keeps one row of the old view on screen.
    grid.SetSelection({3, 20, 3, 20});
    grid.SetTopRow(20);
    // Read from the grid, because it depends on row height and window size. Say 9 rows fit: with
    // row 20 on top the view ends at row 28, and Page Down makes 28 both the current and the top
    // row.
    const int visible = grid.VisibleRowCount();
    ASSERT_GT(visible, 2);
    Key(Qt::Key_PageDown);
    EXPECT_EQ(grid.Row(), 20 + visible - 1);
    EXPECT_EQ(grid.TopRow(), 20 + visible - 1);
    grid.SetSelection({3, 20, 3, 20});
    grid.SetTopRow(20);
    Key(Qt::Key_PageDown, Qt::ControlModifier);
    EXPECT_EQ(grid.Row(), 20 + visible - 1) << "the last row wholly in view";
    EXPECT_EQ(grid.TopRow(), 20);
}

TEST_F(GridTest, TheOwnerHearsOfATopLeftPushedBackIntoRange)
{
    grid.SetRowCount(100);
    grid.SetTopRow(90);
    ASSERT_GT(grid.TopRow(), 80);
    std::vector<int> heard;
    // Attached after the first scrolling, so that it hears only what the row count causes. Reading
    // the top row inside the call shows that the new value is in place before the owner is told.
    grid.OnTopLeftChanged = [&](TVRGrid* sender) { heard.push_back(sender->TopRow()); };
    grid.SetRowCount(20);
    ASSERT_LT(grid.TopRow(), 20);
    EXPECT_EQ(heard, std::vector<int>{grid.TopRow()});
    grid.SetRowCount(30);
    EXPECT_EQ(heard.size(), 1u) << "nothing moved";
}

TEST_F(GridTest, CopyJoinsEditTextsWithTabsAndLineFeeds)
{
    for (int r = 1; r <= 2; ++r)
        for (int c = 1; c <= 3; ++c)
            texts[{c, r}] = QStringLiteral("r%1c%2").arg(r).arg(c);
    texts[{2, 1}] = QStringLiteral("見積");
    grid.SetSelection({1, 1, 3, 2});
    grid.CopyToClipBoard();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("r1c1\t見積\tr1c3\nr2c1\tr2c2\tr2c3"));
}

TEST_F(GridTest, PasteOneRowFillsEverySelectedRow)
{
    grid.SetSelection({2, 3, 2, 5});
    // The closing line feed does not start a second, empty row. The selection is one column wide,
    // yet both texts are written: the rows come from the selection, the columns from the
    // clipboard.
    QGuiApplication::clipboard()->setText(QStringLiteral("a\tb\n"));
    grid.PasteFromClipBoard();
    const std::map<std::pair<int, int>, QString> expected{{{2, 3}, "a"}, {{3, 3}, "b"}, {{2, 4}, "a"},
                                                          {{3, 4}, "b"}, {{2, 5}, "a"}, {{3, 5}, "b"}};
    EXPECT_EQ(stored, expected);
}

TEST_F(GridTest, PasteSeveralRowsStartsAtTheCurrentCell)
{
    grid.SetSelection({1, 1, 4, 4});  // current cell (4, 4)
    // Two clipboard rows are written once from the current cell down and do not fill the block,
    // unlike a single row.
    QGuiApplication::clipboard()->setText(QStringLiteral("x\ny"));
    grid.PasteFromClipBoard();
    const std::map<std::pair<int, int>, QString> expected{{{4, 4}, "x"}, {{4, 5}, "y"}};
    EXPECT_EQ(stored, expected);
}

TEST_F(GridTest, PastePastTheLastColumnAndRowStopsAtTheEdge)
{
    grid.SetSelection({4, 6, 4, 6});
    // From (4, 6) only columns 4 and 5 and rows 6 and 7 remain, so 3, 6 and the whole third row
    // are dropped.
    QGuiApplication::clipboard()->setText(QStringLiteral("1\t2\t3\n4\t5\t6\n7\t8\t9"));
    grid.PasteFromClipBoard();
    const std::map<std::pair<int, int>, QString> expected{{{4, 6}, "1"}, {{5, 6}, "2"}, {{4, 7}, "4"}, {{5, 7}, "5"}};
    EXPECT_EQ(stored, expected);
}

TEST_F(GridTest, ColumnItemsFollowTheColumnCount)
{
    TVRGrid fresh;
    EXPECT_EQ(fresh.ColCount(), 5);
    EXPECT_EQ(fresh.Columns()->Count(), 5);
    fresh.SetColumnCount(15);
    EXPECT_EQ(fresh.Columns()->Count(), 15);

    TColumnItem* item = fresh.Columns()->GetItem(2);
    item->SetTitle(QStringLiteral("金額"));
    item->SetAlignH(taRightJustify);
    item->SetColor(QColor(0xEE, 0xFF, 0xFF));
    item->SetLineLeft(1);
    item->SetReadonly(true);
    item->SetDataType(dtDouble);
    item->SetAutoNumber(true);
    item->OnGetDataDouble = [](TVRGrid*, int, int, int, double&, bool) {};
    // Item 2 is the last one kept. Its display settings must survive the cut, while data type,
    // numbering and data handler are reset.
    fresh.SetColumnCount(3);
    EXPECT_FALSE(fresh.ColumnsSizing());
    ASSERT_EQ(fresh.Columns()->Count(), 3);
    // Looked up again and not read through item, so the test does not rely on the same object
    // surviving.
    const TColumnItem* kept = fresh.Columns()->GetItem(2);
    EXPECT_EQ(kept->Title(), QStringLiteral("金額"));
    EXPECT_EQ(kept->AlignH(), taRightJustify);
    EXPECT_EQ(kept->Color(), QColor(0xEE, 0xFF, 0xFF));
    EXPECT_EQ(kept->LineLeft(), 1);
    EXPECT_TRUE(kept->Readonly());
    EXPECT_EQ(kept->DataType(), dtString) << "data settings return to their defaults";
    EXPECT_FALSE(kept->AutoNumber());
    EXPECT_FALSE(kept->OnGetDataDouble);
    EXPECT_THROW(fresh.Columns()->GetItem(3), std::out_of_range);

    fresh.SetColWidths(1, 77);
    EXPECT_EQ(fresh.Columns()->GetItem(1)->Width(), 77);
    fresh.Columns()->GetItem(1)->SetWidth(50);
    EXPECT_EQ(fresh.ColWidths(1), 50);
}

// Whether a column holds figures is a display setting: it goes wherever the
// column's display settings go, also when it came from the data type,
// which stays behind.
TEST(ColumnFigures, ACopiedOrKeptColumnStillSaysWhetherItHoldsFigures)
{
    test::TestApp();
    struct Case {
        const char* what;
        TColumnDataType type;
        // Empty means SetFigures is not called and the data type decides: dtDouble and dtInt count
        // as figures, dtString does not. A given value overrules the type.
        std::optional<bool> declared;
        bool figures;
    };
    const Case cases[] = {
        {"a column of numbers", dtDouble, std::nullopt, true},
        {"a column of integers", dtInt, std::nullopt, true},
        {"a text column said to hold figures", dtString, true, true},
        {"a column of numbers said to hold texts", dtDouble, false, false},
        {"a text column", dtString, std::nullopt, false},
    };
    using Copy = std::function<const TColumnItem&(TVRGrid&, TVRGrid&)>;  // source, target
    struct Way {
        const char* what;
        TColumnDataType ownType;  // the type the column has afterwards
        Copy copy;
    };
    // Gives the target column its own data type first. A text column assigned onto a column of
    // numbers must still report no figures, so Assign has to carry the answer over and not leave
    // it to the target's type.
    const auto assignOnto = [](TColumnDataType type) {
        // The type is captured by value because the inner lambda outlives this call. The return
        // type is spelled out because a deduced one would return a copy of the item.
        return [type](TVRGrid& source, TVRGrid& target) -> const TColumnItem& {
            TColumnItem* item = target.Columns()->GetItem(1);
            item->SetDataType(type);
            item->Assign(*source.Columns()->GetItem(1));
            return *item;
        };
    };
    const Way ways[] = {
        {"Assign", dtString, assignOnto(dtString)},
        {"Assign onto a column of numbers", dtDouble, assignOnto(dtDouble)},
        {"SetColumns", dtString,
         [](TVRGrid& source, TVRGrid& target) -> const TColumnItem& {
             target.SetColumns(*source.Columns());
             return *target.Columns()->GetItem(1);
         }},
        {"a shrinking column count", dtString,
         [](TVRGrid& source, TVRGrid&) -> const TColumnItem& {
             // Shrinks the source grid itself from the default five columns to two, so column 1 is
             // the last one kept.
             source.SetColumnCount(2);
             return *source.Columns()->GetItem(1);
         }},
    };
    for (const Way& way : ways) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(way.what) + ": " + c.what);
            TVRGrid source;
            TVRGrid target;
            TColumnItem* item = source.Columns()->GetItem(1);
            item->SetDataType(c.type);
            if (c.declared)
                item->SetFigures(*c.declared);
            const TColumnItem& copied = way.copy(source, target);
            EXPECT_EQ(copied.Figures(), c.figures);
            EXPECT_EQ(copied.DataType(), way.ownType);
        }
    }
    // A kept text column that is then typed as numbers holds figures, as
    // any column of numbers does unless told.
    TVRGrid grid;
    grid.SetColumnCount(2);
    grid.Columns()->GetItem(1)->SetDataType(dtDouble);
    EXPECT_TRUE(grid.Columns()->GetItem(1)->Figures());
}

TEST_F(GridTest, ColumnDataGivesTheCellTexts)
{
    TColumnItem* number = grid.Columns()->GetItem(1);
    number->SetAutoNumber(true);
    QString text;
    grid.GetDataByType(1, 1, text, false);
    EXPECT_EQ(text, "1") << "row 1 is data row 0";

    TColumnItem* amount = grid.Columns()->GetItem(2);
    amount->SetDataType(dtDouble);
    amount->SetDataFormat(QStringLiteral("#,##0.0#"));
    // index counts data rows from 0 below the title row. Cell (2, 2) has index 1, so the value is
    // 1234.5 times 2, or 2469; the format keeps one decimal and leaves out an empty second one.
    amount->OnGetDataDouble = [](TVRGrid*, int, int, int index, double& v, bool) { v = 1234.5 * (index + 1); };
    text.clear();
    grid.GetDataByType(2, 2, text, false);
    EXPECT_EQ(text, "2,469.0");

    TColumnItem* date = grid.Columns()->GetItem(3);
    date->SetDataType(dtDate);
    // A TDateTime counts days from 30 December 1899, which makes 45000 the 15th of March 2023.
    date->OnGetDataDate = [](TVRGrid*, int, int, int, TDateTime& v, bool) { v = 45000; };
    text.clear();
    grid.GetDataByType(3, 1, text, true);
    EXPECT_EQ(text, "2023/03/15");

    grid.SetFixedRows(0);
    text.clear();
    grid.GetDataByType(1, 0, text, false);
    EXPECT_EQ(text, "1") << "without a title row every row is a data row";
    EXPECT_FALSE(grid.GetDataByType(9, 0, text, false)) << "a column without an item reports, never throws";
}

TEST_F(GridTest, MouseSizesColumnsInTheTitleRow)
{
    grid.SetOptions(grid.Options() | goColSizing);
    int changes = 0;
    grid.OnColWidthsChanged = [&](TVRGrid*) { ++changes; };
    const QRect title = grid.CellRect(1, 0);
    // QRect::right() is the last pixel inside the cell, so one more lands on the border where a
    // drag sizes column 1.
    const QPoint edge(title.right() + 1, title.center().y());
    QTest::mousePress(grid.viewport(), Qt::LeftButton, {}, edge);
    QTest::mouseMove(grid.viewport(), edge + QPoint(30, 0));
    QTest::mouseRelease(grid.viewport(), Qt::LeftButton, {}, edge + QPoint(30, 0));
    EXPECT_EQ(grid.ColWidths(1), 64 + 30);
    EXPECT_GT(changes, 0);
}

TEST_F(GridTest, PaintingAsksOnlyForTheCellsInView)
{
    // Asking for every cell would mean 600,000 calls; the limit below is 6 columns times 12 rows,
    // or 72.
    grid.SetRowCount(100000);
    int asked = 0;
    int maxRow = 0;
    grid.OnDrawCellText = [&](TVRGrid*, int, int row, QRect&, TGridDrawState, QString&, unsigned&, bool&) {
        ++asked;
        maxRow = std::max(maxRow, row);
    };
    grid.grab();
    EXPECT_LT(asked, 6 * 12);
    EXPECT_LT(maxRow, 12);

    int scrolled = 0;
    grid.OnTopLeftChanged = [&](TVRGrid*) { ++scrolled; };
    Key(Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(grid.Row(), 99999);
    // The jump from the first rows to the last must reach the owner as one change, not as a series
    // of steps.
    EXPECT_EQ(scrolled, 1);
    EXPECT_FALSE(grid.CellRect(5, 99999).isEmpty());
    asked = 0;
    grid.grab();
    EXPECT_LT(asked, 6 * 12);
}

}  // namespace
}  // namespace jq
