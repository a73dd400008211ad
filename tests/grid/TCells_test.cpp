// The cell table and its cells: resizing, row and column inserts and
// deletes with their clamping, format copies, the texts of each data type
// and what a stored text does.
#include "TCells.h"

#include <gtest/gtest.h>

#include <QRect>
#include <QStringList>

namespace jq {
namespace {

// Each cell's text is its row and column ("12": row 1, column 2).
TCells Marked(int cols, int rows)
{
    // The constructor takes rows before columns, while this helper, like GetCell, takes columns
    // first.
    TCells cells(nullptr, rows, cols);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c)
            cells.GetCell(c, r)->DatText = QString::number(r) + QString::number(c);
    return cells;
}

// The table row by row, "." for a cell with no text.
QStringList Layout(const TCells& cells)
{
    // Reads DatText itself, not GetDataAsString, so the layout does not depend on a cell's data
    // type or format.
    QStringList rows;
    for (int r = 0; r < cells.GetRowCount(); ++r) {
        QStringList row;
        for (int c = 0; c < cells.GetColCount(); ++c) {
            const QString text = cells.GetCell(c, r)->DatText;
            row << (text.isEmpty() ? QStringLiteral(".") : text);
        }
        rows << row.join(u' ');
    }
    return rows;
}

TEST(TCells, ResizeKeepsTheCellsBothTablesHave)
{
    // Going from 5 to 3 columns must drop two cells from each of the five rows, leaving 3 * 5 =
    // 15. Dropping the last ten cells of the list instead would mix up the rows, which the check
    // of the first row and the later one of the last row would show.
    TCells cells = Marked(5, 5);
    cells.Resize(3, 5);
    EXPECT_EQ(cells.Count(), 15);
    EXPECT_EQ(Layout(cells).first(), QStringLiteral("00 01 02"));
    // Growing back gives blank cells in columns 3 and 4: the texts "43" and "44" went with the
    // cells that the narrower table dropped.
    cells.Resize(5, 5);
    EXPECT_EQ(cells.Count(), 25);
    EXPECT_EQ(Layout(cells).last(), QStringLiteral("40 41 42 . ."));
    EXPECT_EQ(cells.GetCell(4, 4)->GetDisplayName(), QStringLiteral("Cell44"));
    // Outside the table GetCell gives a null pointer, not a blank cell, so a caller with an
    // unchecked position has to test the result.
    EXPECT_EQ(cells.GetCell(5, 0), nullptr);
    EXPECT_EQ(cells.GetCell(0, -1), nullptr);
}

TEST(TCells, InsertAndDeleteClampToTheLastRowOrColumn)
{
    // Each operation runs on a table of two rows and three columns. An index past the end becomes
    // the last one: row 9 becomes row 1, so the blank row lands between the two and InsertRow
    // cannot append. A negative index is not clamped to 0 but leaves the table as it was.
    const struct {
        const char* what;
        void (TCells::*op)(int);
        int index;
        QStringList expected;
    } cases[] = {
        {"insert row 1", &TCells::InsertRow, 1, {"00 01 02", ". . .", "10 11 12"}},
        {"insert row past the end goes before the last", &TCells::InsertRow, 9, {"00 01 02", ". . .", "10 11 12"}},
        {"insert row -1", &TCells::InsertRow, -1, {"00 01 02", "10 11 12"}},
        {"delete row 0", &TCells::DeleteRow, 0, {"10 11 12"}},
        {"delete row past the end deletes the last", &TCells::DeleteRow, 5, {"00 01 02"}},
        {"delete row -1", &TCells::DeleteRow, -1, {"00 01 02", "10 11 12"}},
        {"insert column 1", &TCells::InsertCol, 1, {"00 . 01 02", "10 . 11 12"}},
        {"insert column past the end", &TCells::InsertCol, 7, {"00 01 . 02", "10 11 . 12"}},
        {"delete column 0", &TCells::DeleteCol, 0, {"01 02", "11 12"}},
        {"delete column past the end", &TCells::DeleteCol, 3, {"00 01", "10 11"}},
        {"delete column -2", &TCells::DeleteCol, -2, {"00 01 02", "10 11 12"}},
    };
    for (const auto& c : cases) {
        // A fresh table for each case, since the operations change it in place.
        TCells cells = Marked(3, 2);
        (cells.*c.op)(c.index);
        EXPECT_EQ(Layout(cells), c.expected) << c.what;
        // Catches an operation that moves the cells but leaves the row or column count behind, or
        // the other way round.
        EXPECT_EQ(cells.Count(), cells.GetRowCount() * cells.GetColCount()) << c.what;
    }
}

TEST(TCells, AnEmptyTableTakesNoInsertOrDelete)
{
    // With no rows or columns there is no last one to clamp to, so even index 0 does nothing. A
    // table gets its first cells from its constructor, Resize or Assign, not from an insert.
    TCells cells;
    cells.DeleteRow(0);
    cells.DeleteCol(0);
    cells.InsertRow(0);
    cells.InsertCol(0);
    EXPECT_EQ(cells.GetRowCount(), 0);
    EXPECT_EQ(cells.GetColCount(), 0);
    EXPECT_EQ(cells.Count(), 0);
}

TEST(TCells, AttributeCopiesTakeTheFormatAndLeaveTheValues)
{
    TCells cells = Marked(2, 3);
    TCellItem* source = cells.GetCell(0, 0);
    source->Color = Qt::yellow;
    source->ReadOnly = true;
    source->DatType = TDatType::dtInt;
    source->DatInt = 7;
    // Each cell of row 2 takes the format of the cell of row 0 in its own column. Only (0, 0) was
    // changed, so (0, 2) turns yellow while (1, 2) gets the white of (1, 0).
    cells.AttribCopyRow(0, 2);
    EXPECT_EQ(cells.GetCell(0, 2)->Color, QColor(Qt::yellow));
    EXPECT_TRUE(cells.GetCell(0, 2)->ReadOnly);
    EXPECT_EQ(cells.GetCell(0, 2)->DatType, TDatType::dtInt);
    // The data type counts as format but the number does not: the cell becomes a dtInt one and
    // still holds its own 0, not the 7 of the source.
    EXPECT_EQ(cells.GetCell(0, 2)->DatInt, 0) << "values stay";
    EXPECT_EQ(cells.GetCell(0, 2)->DatText, QStringLiteral("20"));
    EXPECT_EQ(cells.GetCell(1, 2)->Color, QColor(Qt::white));

    cells.AttribCopyCol(0, 1);
    EXPECT_EQ(cells.GetCell(1, 0)->Color, QColor(Qt::yellow));
    EXPECT_EQ(cells.GetCell(1, 0)->DatText, QStringLiteral("01"));
    // Each pair serves as rows and as columns: the same one twice, a source before the start, and
    // a target of 3, which is past both the three rows and the two columns.
    for (auto [from, to] : {std::pair{0, 0}, {-1, 1}, {0, 3}}) {
        cells.AttribCopyRow(from, to);  // none of these changes anything
        cells.AttribCopyCol(from, to);
    }
    // Were the source -1 clamped to 0, row 1 would have taken the yellow of (1, 0) and this cell
    // would show it.
    EXPECT_EQ(cells.GetCell(1, 1)->Color, QColor(Qt::white));
}

TEST(TCells, AssignCopiesEveryCellOnItsOwn)
{
    TCells source = Marked(2, 2);
    TCells copy;
    // The target starts without cells, so Assign has to bring the size along with the contents.
    copy.Assign(source);
    EXPECT_EQ(Layout(copy), Layout(source));
    copy.GetCell(0, 0)->DatText = QStringLiteral("x");
    EXPECT_EQ(source.GetCell(0, 0)->DatText, QStringLiteral("00"));
    // A copied cell belongs to the table it was copied into; one still pointing at the source
    // would take its position from the wrong table.
    EXPECT_EQ(copy.GetCell(1, 1)->Collection(), &copy);
}

TEST(TCellItem, DisplayNameIsRowThenColumn)
{
    TCells cells(nullptr, 4, 3);
    // Cells are stored row by row: with three columns, item 7 is in row 7 / 3 = 2 and column 7 % 3
    // = 1, hence "Cell21". A cell in no table has no position and gives its class name.
    EXPECT_EQ(cells.Item(7)->GetDisplayName(), QStringLiteral("Cell21"));
    EXPECT_EQ(TCellItem().GetDisplayName(), QStringLiteral("TCellItem"));
}

TEST(TCellItem, TextsOfEachDataType)
{
    // An integer format with a percent sign is filled in printf style and shows the value once,
    // even for "%d%d"; "#,##0" is a digit pattern. Dates are day numbers with the time as the
    // fraction: 46000.25 is a quarter of a day, 6:00:00, after 46000. With an empty format a whole
    // number shows the date alone and 0.5 the time alone. A number too large for a date gives an
    // empty text.
    const struct {
        TDatType type;
        const char* format;
        double value;
        const char* expected;
    } cases[] = {
        {TDatType::dtInt, "", 1234, "1234"},
        {TDatType::dtInt, "%5d", 42, "   42"},
        {TDatType::dtInt, "%-4d|", 42, "42  |"},
        {TDatType::dtInt, "%05d", -42, "-0042"},
        {TDatType::dtInt, "第%d期 100%%", 3, "第3期 100%"},
        {TDatType::dtInt, "%s", 5, "5"},
        {TDatType::dtInt, "%d%d", 5, "5"},
        {TDatType::dtInt, "#,##0", 1234567, "1,234,567"},
        {TDatType::dtDouble, "", 1234.5, "1234.5"},
        {TDatType::dtDouble, "#,##0.00", 1234.5, "1,234.50"},
        {TDatType::dtDate, "", 46000, "2025/12/09"},
        {TDatType::dtDate, "", 46000.25, "2025/12/09 6:00:00"},
        {TDatType::dtDate, "", 0.5, "12:00:00"},
        {TDatType::dtDate, "yyyy年m月d日(aaa)", 46373, "2026年12月17日(木)"},
        {TDatType::dtDate, "yy/mm/dd hh:mm", 46000 + 0.5 + 5.0 / 1440, "25/12/09 12:05"},
        {TDatType::dtDate, "'d' d", 46000, "d 9"},
        {TDatType::dtDate, "", 1e9, ""},
        {TDatType::dtVoid, "", 3, ""},
    };
    for (const auto& c : cases) {
        TCellItem cell;
        cell.DatType = c.type;
        cell.DataFormat = QString::fromUtf8(c.format);
        // All three fields get the value, so the expected text comes out right only if the data
        // type picks the field that is read.
        cell.DatInt = static_cast<int>(c.value);
        cell.DatDouble = c.value;
        cell.DatDate = c.value;
        EXPECT_EQ(cell.GetDataAsString(), QString::fromUtf8(c.expected)) << c.format << " " << c.value;
    }
    TCellItem check;
    check.DatType = TDatType::dtBool;
    EXPECT_EQ(check.GetDataAsString(), QStringLiteral("False"));
    check.DatBool = true;
    EXPECT_EQ(check.GetDataAsString(), QStringLiteral("True"));
}

TEST(TCellItem, StoredTextsAreReadByTypeAndUnreadableOnesRefused)
{
    // Blanks around an integer are accepted, but a fraction, an empty text or a number too large
    // for an int is refused. A date must use one separator throughout and exist in the calendar,
    // so 2026/2/30 is refused. A bool cell refuses none of the texts here: "yes" is stored as
    // False.
    const struct {
        TDatType type;
        const char* text;
        bool stored;
        const char* shown;  // what the cell shows afterwards; it held 5, 5.5, 2000/1/1 or true
    } cases[] = {
        {TDatType::dtString, " ab ", true, " ab "},
        {TDatType::dtInt, " -12 ", true, "-12"},
        {TDatType::dtInt, "x", false, "5"},
        {TDatType::dtInt, "1.5", false, "5"},
        {TDatType::dtInt, "", false, "5"},
        {TDatType::dtInt, "99999999999", false, "5"},
        {TDatType::dtDouble, "1.5e3", true, "1500"},
        {TDatType::dtDouble, "12abc", false, "5.5"},
        {TDatType::dtDate, "2026/12/17", true, "2026/12/17"},
        {TDatType::dtDate, "2026-1-2 9:05", true, "2026/01/02 9:05:00"},
        {TDatType::dtDate, "2026年12月17日", true, "2026/12/17"},
        {TDatType::dtDate, "2026/12-17", false, "2000/01/01"},
        {TDatType::dtDate, "2026/2/30", false, "2000/01/01"},
        {TDatType::dtDate, "tomorrow", false, "2000/01/01"},
        {TDatType::dtBool, "T", true, "True"},
        {TDatType::dtBool, "TRUE", true, "True"},
        {TDatType::dtBool, "1", true, "True"},
        {TDatType::dtBool, "yes", true, "False"},
        {TDatType::dtVoid, "x", true, ""},
    };
    for (const auto& c : cases) {
        TCellItem cell;
        cell.DatType = c.type;
        cell.DatInt = 5;
        cell.DatDouble = 5.5;
        cell.DatDate = 36526;
        // A bool cell starts as false, so a True shown afterwards can only come from the text.
        cell.DatBool = c.type != TDatType::dtBool;
        EXPECT_EQ(cell.SetDataAsString(QString::fromUtf8(c.text)), c.stored) << c.text;
        // After a refusal this must still show the starting value; a half-read one, such as 12
        // from "12abc", would show here.
        EXPECT_EQ(cell.GetDataAsString(), QString::fromUtf8(c.shown)) << c.text;
    }
}

TEST(TCellItem, DrawTextFormatFromTheJustifications)
{
    // The two justifications are combined into one number. The first three rows share 0x20, to
    // which the centred and bottom ones add bits: 0x29 is 0x20 + 0x08 + 0x01. The vMultiline row
    // does not carry 0x20.
    const struct {
        TJustfyH h;
        TJustfyV v;
        unsigned format;
    } cases[] = {
        {TJustfyH::hLeft, TJustfyV::vTop, 0x20},
        {TJustfyH::hLeft, TJustfyV::vCenter, 0x24},
        {TJustfyH::hCenter, TJustfyV::vBottom, 0x29},
        {TJustfyH::hRight, TJustfyV::vMultiline, 0x2012},
    };
    for (const auto& c : cases) {
        TCellItem cell;
        cell.JustfyH = c.h;
        cell.JustfyV = c.v;
        EXPECT_EQ(cell.GetDrawTextFormat(), c.format);
    }
}

TEST(TCellItem, CopiesAndClearsTakeTheirOwnShareOfTheFields)
{
    TCellItem full;
    full.DatType = TDatType::dtDouble;
    full.DatDouble = 2.5;
    full.DrawZero = false;
    full.DataFormat = QStringLiteral("0.00");
    full.JustfyH = TJustfyH::hRight;
    full.Color = Qt::cyan;
    full.LineH = 2;
    full.Grouped = true;
    // The corners are given in reverse, and SetGroupRect sorts them: columns 3 and 1 become left 1
    // and right 3, rows 4 and 2 become top 2 and bottom 4.
    full.SetGroupRect(3, 4, 1, 2);
    EXPECT_EQ(QRect(QPoint(full.GroupLeft, full.GroupTop), QPoint(full.GroupRight, full.GroupBottom)),
              QRect(QPoint(1, 2), QPoint(3, 4)));

    TCellItem data;
    // DataCopy takes the type, value, pattern and DrawZero, which is enough to show 2.5 as "2.50";
    // justification and colour keep their defaults.
    data.DataCopy(full);
    EXPECT_EQ(data.GetDataAsString(), QStringLiteral("2.50"));
    EXPECT_FALSE(data.DrawZero);
    EXPECT_EQ(data.JustfyH, TJustfyH::hLeft);
    EXPECT_EQ(data.Color, QColor(Qt::white));
    TCellItem formatData;
    // FormatDataCopy takes the justification as well, but the group stays with its cell, since its
    // rectangle names positions in the table.
    formatData.FormatDataCopy(full);
    EXPECT_EQ(formatData.JustfyH, TJustfyH::hRight);
    EXPECT_FALSE(formatData.Grouped);

    TCellItem cleared = full;
    // DrawZero is reset here although DataCopy carries it, so it counts as both data and format.
    // The group goes too, with -1 as the left of no group.
    cleared.FormatClear();
    EXPECT_EQ(cleared.GetDataAsString(), QStringLiteral("2.50")) << "type, value and pattern stay";
    EXPECT_TRUE(cleared.DrawZero);
    EXPECT_EQ(cleared.Color, QColor(Qt::white));
    EXPECT_EQ(cleared.LineH, 0);
    EXPECT_FALSE(cleared.Grouped);
    EXPECT_EQ(cleared.GroupLeft, -1);
    // Clears the value only: the cell stays a dtDouble one that holds 0.
    cleared.DataClear();
    EXPECT_EQ(cleared.DatType, TDatType::dtDouble);
    EXPECT_EQ(cleared.DatDouble, 0);
}

}  // namespace
}  // namespace jq
