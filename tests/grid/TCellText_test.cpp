/*
 * Feeds clipboard-like texts to TCellText and compares the table it builds with the expected rows
 * and cells. Table reads the result back through GetRowCount, GetColCount and GetText alone, so
 * one call in the loop over the cases checks both the splitting and the counts. Rows may differ in
 * length, which is why the column count is asked for each row. The second test then reads outside
 * such a table, where a count is 0 and a text is empty.
 */
#include "TCellText.h"

#include <gtest/gtest.h>

#include <QStringList>

using jq::TCellText;

namespace {

// In rows, {} is a row without cells and {""} a row with one empty cell; the two compare as
// different.
struct SplitCase {
    const char* name;
    QString text;
    std::vector<QStringList> rows;
};

std::vector<QStringList> Table(const TCellText& cells)
{
    // GetText takes the column first and the row second, the reverse of the nesting of these
    // loops.
    std::vector<QStringList> rows;
    for (int r = 0; r < cells.GetRowCount(); ++r) {
        QStringList row;
        for (int c = 0; c < cells.GetColCount(r); ++c)
            row << cells.GetText(c, r);
        rows.push_back(row);
    }
    return rows;
}

TEST(TCellText, SplitsRowsAtLineFeedsAndCellsAtTabs)
{
    const SplitCase cases[] = {
        {"empty text", QString(), {}},
        {"one cell", QStringLiteral("abc"), {{"abc"}}},
        {"two cells", QStringLiteral("a\tb"), {{"a", "b"}}},
        {"two rows", QStringLiteral("a\tb\nc\td"), {{"a", "b"}, {"c", "d"}}},
        {"trailing line feed adds no row", QStringLiteral("a\n"), {{"a"}}},
        {"trailing tab adds no cell", QStringLiteral("a\t"), {{"a"}}},
        {"leading tab gives an empty first cell", QStringLiteral("\ta"), {{"", "a"}}},
        {"two tabs give an empty cell between", QStringLiteral("a\t\tb"), {{"a", "", "b"}}},
        {"bare empty line is a row without cells", QStringLiteral("a\n\nb"), {{"a"}, {}, {"b"}}},
        {"windows line ends are trimmed", QStringLiteral("a\tb\r\nc\r\n"), {{"a", "b"}, {"c"}}},
        {"windows blank line is one empty cell", QStringLiteral("a\r\n\r\nb"), {{"a"}, {""}, {"b"}}},
        {"spaces around cells go", QStringLiteral("  a \t   \t b"), {{"a", "", "b"}}},
        {"full-width space stays", QStringLiteral("\u3000見積\u3000 "), {{"\u3000見積\u3000"}}},
        {"text ends at a NUL", QStringLiteral("a\tb") + QChar(0) + QStringLiteral("\nc"), {{"a", "b"}}},
        {"japanese cells", QStringLiteral("工事名\t数量\n基礎工事\t1.5"), {{"工事名", "数量"}, {"基礎工事", "1.5"}}},
    };
    for (const SplitCase& c : cases)
        EXPECT_EQ(Table(TCellText(c.text)), c.rows) << c.name;
}

TEST(TCellText, ReadsOutsideTheTableAsEmpty)
{
    // The braces matter: QString() in their place would make this line declare a function.
    const TCellText empty(QString{});
    EXPECT_EQ(empty.GetRowCount(), 0);
    EXPECT_EQ(empty.GetColCount(0), 0);
    // A null QString equals an empty one, so this does not tell which of the two comes back.
    EXPECT_EQ(empty.GetText(0, 0), QString());

    // The rows hold two cells and one, so column 1 exists in row 0 only: (1, 0) reads "b" and (1,
    // 1) is outside.
    const TCellText cells(QStringLiteral("a\tb\nc"));
    EXPECT_EQ(cells.GetColCount(-1), 0);
    EXPECT_EQ(cells.GetColCount(2), 0);
    EXPECT_EQ(cells.GetText(-1, 0), QString());
    EXPECT_EQ(cells.GetText(0, -1), QString());
    EXPECT_EQ(cells.GetText(2, 0), QString());
    EXPECT_EQ(cells.GetText(1, 1), QString());
    EXPECT_EQ(cells.GetText(1, 0), QStringLiteral("b"));
}

}  // namespace
