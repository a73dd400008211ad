// The estimate window's clipboard, cell-paste and find commands: the text
// and row record a copy leaves, where pasted text goes and the undo entries
// it leaves, find's order, and the two-line edit's line breaks.

#include <gtest/gtest.h>

#include <QMimeData>
#include <memory>
#include <string>
#include <vector>

#include "MitsumoriCommands.h"
#include "TIssikiNode.h"
#include "Values.h"
#include "WindowTestSupport.h"

namespace jq {
namespace {

using namespace mitsumori;

// The priced job's first table, for the cell paste.
class CellPasteTest : public ::testing::Test {
protected:
    std::unique_ptr<TJQData> doc = test::MakeDocument();
    TNodeBase* direct = doc->GetRoot()->ChildNode(0);
};

TEST(ClipboardText, BlockTextAndMimeData)
{
    // Two rows, columns 1..3: column 1 copies as an empty cell.
    const TGridRect block{1, 5, 3, 6};
    const QString text = CellBlockText(
        block, [](int col, int row) { return col == 1 ? QString() : QStringLiteral("r%1c%2").arg(row).arg(col); });
    EXPECT_EQ(text, QStringLiteral("\tr5c2\tr5c3\n\tr6c2\tr6c3"));

    std::unique_ptr<QMimeData> textOnly(MakeClipboardData(text, std::nullopt));
    EXPECT_EQ(textOnly->text(), text);
    EXPECT_FALSE(ClipboardRows(textOnly.get()));
    const std::string rows("\x09\x01\x02", 3);
    std::unique_ptr<QMimeData> both(MakeClipboardData(text, rows));
    EXPECT_EQ(ClipboardRows(both.get()), rows);
    EXPECT_FALSE(ClipboardRows(nullptr));
}

// ---- pasting cell text ----

TEST_F(CellPasteTest, CellTextPastesOneLineIntoEverySelectedRowAndSeveralFromTheCurrentCell)
{
    struct Commit {
        int col;
        int row;
        QString text;
    };
    std::vector<Commit> commits;
    const CellPasteTarget target{
        [this](int gridRow) { return direct->ChildNode(gridRow - 1); },
        [&](int col, int row, const QString& text) {
            commits.push_back({col, row, text});
        },
    };
    EXPECT_EQ(PasteCellText(*doc, QStringLiteral("a\t b \n"), {3, 1, 5, 3}, 4, 2, target), 1);
    ASSERT_EQ(commits.size(), 6u);
    EXPECT_EQ(commits[0].col, 3);
    EXPECT_EQ(commits[1].text, QStringLiteral("b"));
    EXPECT_EQ(commits[5].row, 3);
    EXPECT_EQ(doc->UndoRows.size(), 3u);
    EXPECT_EQ(doc->UndoKind, kUndoChange);

    commits.clear();
    doc->ClearUndo();
    // Three lines from the current cell (col 4, grid row 3): the third
    // falls past the table's rows and is left alone.
    EXPECT_EQ(PasteCellText(*doc, QStringLiteral("x\ny\nz"), {3, 1, 5, 1}, 4, 3, target), 3);
    ASSERT_EQ(commits.size(), 2u);
    EXPECT_EQ(commits[0].col, 4);
    EXPECT_EQ(commits[0].row, 3);
    EXPECT_EQ(commits[1].row, 4);
    EXPECT_EQ(commits[1].text, QStringLiteral("y"));
    EXPECT_EQ(doc->UndoRows.size(), 2u);

    commits.clear();
    EXPECT_EQ(PasteCellText(*doc, QString(), {3, 1, 5, 1}, 4, 3, target), 0);
    EXPECT_TRUE(commits.empty());
}

// ---- find ----

TEST(FindRowTest, OrderDirectionNoWrapAndEmptyText)
{
    std::vector<std::unique_ptr<TNodeBase>> owned;
    TPNodeBaseArray rows;
    for (const char* name : {"基礎工", "型枠", "鉄筋工", "ソ表", "仮設"}) {
        owned.emplace_back(CreateNodeByType(kNode));
        owned.back()->SetName(name);
        rows.push_back(owned.back().get());
    }
    owned[4]->SetRemarks("工");
    auto cellText = [](int col, const TNodeBase& node) {
        return QString::fromStdString(col == 3 ? node.NameText() : col == 14 ? node.RemarksText() : std::string());
    };
    struct Case {
        int from;
        const char* text;
        bool down;
        int found;
        int col;
    };
    const Case cases[] = {
        {0, "工", true, 2, 3},   // the next row, not the current one
        {2, "工", true, 4, 14},  // remarks are searched too
        {4, "工", true, -1, 0},  // no wrap-around from the last row
        {4, "工", false, 2, 3},  // upward: the nearest earlier row
        {0, "工", false, -1, 0}, {0, "", true, -1, 0},
        {0, "\\", true, -1, 0},  // trail bytes of ソ and 表 are no backslash
        {0, "表", true, 3, 3},
    };
    for (const Case& c : cases) {
        const auto hit = FindRow(rows, rows[c.from], QString::fromUtf8(c.text), c.down, cellText);
        if (c.found < 0) {
            EXPECT_FALSE(hit) << c.from << " " << c.text;
            continue;
        }
        ASSERT_TRUE(hit) << c.from << " " << c.text;
        EXPECT_EQ(hit->node, rows[c.found]);
        EXPECT_EQ(hit->col, c.col);
    }
    TIssikiNode stranger;
    EXPECT_FALSE(FindRow(rows, &stranger, QStringLiteral("工"), true, cellText));
}

TEST(TwoLineText, LineBreaksBecomeCrLf)
{
    struct Case {
        const char* in;
        const char* out;
    };
    const Case cases[] = {
        {"a\nb", "a\r\nb"}, {"a\r\nb", "a\r\nb"}, {"a\rb", "a\r\nb"}, {"a\n\nb\r\n", "a\r\n\r\nb\r\n"}, {"ab", "ab"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ToCrLf(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
}

}  // namespace
}  // namespace jq
