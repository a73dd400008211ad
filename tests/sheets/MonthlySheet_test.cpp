// The monthly table's cells: the seven value kinds of one row, the
// percentage and the over-contract rule, the name with its spec, and the
// page lines counted from the page-break marks.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "MonthlySheet.h"
#include "TJQData.h"
#include "TNodeBase.h"
#include "Values.h"

namespace jq::sheets {
namespace {

// A first table with one item, 10 × 1,000 = 10,000, billed 2 in month 1
// and 3 in month 3.
struct Job {
    std::unique_ptr<TJQData> doc = std::make_unique<TJQData>("monthly.jq6");
    TNodeBase* table = nullptr;
    TNodeBase* item = nullptr;

    Job()
    {
        table = doc->GetRoot()->ChildNode(0);
        item = table->InsertChild(CreateNodeByType(kNode), 0);
        item->SetName("型枠");
        item->SetSpec("t=12");
        item->SetQuantity(10);
        item->SetPrevQuantity(10);
        item->SetUnitPrice(1000);
        item->SetPrevUnitPrice(1000);
        doc->SetMode(DocumentMode::Bill);
        item->SetMonthQuantity(1, 2.0);
        item->SetMonthQuantity(3, 3.0);
        doc->Recompute();
    }
};

TEST(MonthlySheet, EveryValueKindOfARowForMonthsOneToThree)
{
    Job job;
    struct Case {
        monthly::ValueKind kind;
        const char* month1;
        const char* month2;
        const char* month3;
    };
    const Case cases[] = {
        {monthly::ValueKind::MonthQuantity, "2.000", "0.000", "3.000"},
        {monthly::ValueKind::CumulativeQuantity, "2.000", "2.000", "5.000"},
        {monthly::ValueKind::MonthAmount, "2,000.0", "0.0", "3,000.0"},
        {monthly::ValueKind::CumulativeAmount, "2,000.0", "2,000.0", "5,000.0"},
        {monthly::ValueKind::RemainingQuantity, "8.000", "8.000", "5.000"},
        {monthly::ValueKind::RemainingAmount, "8,000.0", "8,000.0", "5,000.0"},
        {monthly::ValueKind::ProgressPercent, "20.00%", "20.00%", "50.00%"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(monthly::ValueKindName(c.kind));
        EXPECT_EQ(MonthlyValueText(*job.item, 1, c.kind), c.month1);
        EXPECT_EQ(MonthlyValueText(*job.item, 2, c.kind), c.month2);
        EXPECT_EQ(MonthlyValueText(*job.item, 3, c.kind), c.month3);
        // The sheet of the kind shows the same in its month columns.
        const SheetDefinition& sheet = MonthlySheet(c.kind);
        EXPECT_EQ(sheet.Text(monthly::kFirstMonth + 3, *job.item, 0, {}), c.month3);
        EXPECT_FALSE(sheet.CanEdit(monthly::kFirstMonth + 3, *job.item, {}));
    }
}

// Whether a column holds figures is said with the column, never by its
// alignment: every column showing a figure of the row holds figures
// (shown whole or as the overflow mark), its name, 規格 and unit do not.
TEST(MonthlySheet, TheColumnsShowingFiguresHoldFigures)
{
    Job job;
    job.item->SetUnit("m2");
    const auto readsAsFigure = [](std::string text) {
        if (!text.empty() && text.back() == '%')
            text.pop_back();
        double value = 0;
        return ReadTypedNumber(text, value) == NumberReading::Read;
    };
    for (int kind = 0; kind < monthly::kValueKindCount; ++kind) {
        const SheetDefinition& sheet = MonthlySheet(static_cast<monthly::ValueKind>(kind));
        SCOPED_TRACE(monthly::ValueKindName(static_cast<monthly::ValueKind>(kind)));
        int figures = 0;
        int texts = 0;
        for (int col = monthly::kKind; col < sheet.ShownColumnCount(); ++col) {
            const std::string text = sheet.Text(col, *job.item, 0, {});
            if (text.empty())
                continue;
            const Column& column = *sheet.At(col);
            EXPECT_EQ(column.numeric, readsAsFigure(text)) << "column " << col << " (" << column.title << "): " << text;
            (column.numeric ? figures : texts) += 1;
        }
        EXPECT_GT(figures, 3) << "the contract's figures and a month's";
        EXPECT_EQ(texts, 3) << "the name, 規格 and unit";
    }
}

TEST(MonthlySheet, ChooserEntriesInOrder)
{
    const std::vector<std::string> names = {"数量", "累計数量", "金額", "累計金額", "残数量", "残金額", "出来高％"};
    for (int kind = 0; kind < monthly::kValueKindCount; ++kind)
        EXPECT_EQ(monthly::ValueKindName(static_cast<monthly::ValueKind>(kind)), names[static_cast<std::size_t>(kind)]);
    EXPECT_STREQ(monthly::ValueKindName(static_cast<monthly::ValueKind>(7)), "") << "a kind no chooser offers";
}

TEST(MonthlySheet, PercentageAndOverContract)
{
    Job job;
    // A row without amount has no percentage, and is never over it.
    TNodeBase* empty = job.table->InsertChild(CreateNodeByType(kNode), 1);
    job.doc->Recompute();
    EXPECT_EQ(MonthlyValueText(*empty, 3, monthly::ValueKind::ProgressPercent), "");
    EXPECT_FALSE(MonthlyOverContract(*empty, 3));

    // 1,000 contract, 250 cumulative by month 3: 25.00%.
    TNodeBase* lump = job.table->InsertChild(CreateNodeByType(kIssikiNode), 2);
    lump->SetAmount(1000.0);
    lump->SetPrevAmount(1000.0);
    job.doc->Recompute();
    ASSERT_TRUE(lump->SetCumulativeAmount(3, 250.0));
    job.doc->Recompute();
    EXPECT_EQ(MonthlyValueText(*lump, 3, monthly::ValueKind::ProgressPercent), "25.00%");
    EXPECT_FALSE(MonthlyOverContract(*lump, 3));

    // Beyond the contract either way is red; the contract itself is not.
    struct Case {
        double cumulative;
        bool red;
    };
    for (const Case& c : {Case{1000.0, false}, Case{1000.5, true}, Case{-1200.0, true}, Case{-1000.0, false}}) {
        ASSERT_TRUE(lump->SetCumulativeAmount(3, c.cumulative));
        job.doc->Recompute();
        EXPECT_EQ(MonthlyOverContract(*lump, 3), c.red) << c.cumulative;
    }
}

TEST(MonthlySheet, NameWithSpecOnlyWhenAskedAndPresent)
{
    Job job;
    const SheetDefinition& sheet = MonthlySheet(monthly::ValueKind::MonthQuantity);
    SheetContext ctx;
    EXPECT_EQ(sheet.Text(monthly::kName, *job.item, 0, ctx), "型枠");
    ctx.display.specInName = true;
    EXPECT_EQ(sheet.Text(monthly::kName, *job.item, 0, ctx), "型枠 (t=12)");
    job.item->SetSpec("");
    EXPECT_EQ(sheet.Text(monthly::kName, *job.item, 0, ctx), "型枠");
}

// The rows (1-based) of a 45-row table carrying a page line.
std::vector<int> PageLines(const std::vector<int>& marked)
{
    TJQData doc("lines.jq6");
    // A breakdown table of its own; rows it comes with stay below the 45.
    TNodeBase* table = doc.GetRoot()->ChildNode(0)->InsertChild(CreateNodeByType(kUtiwakeNode), 0);
    for (int i = 0; i < 45; ++i)
        table->InsertChild(CreateNodeByType(kNode), i);
    for (int row : marked)
        table->ChildNode(row - 1)->TogglePageBreak();
    std::vector<int> lines;
    for (int i = 0; i < 45; ++i)
        if (MonthlyPageLine(*table->ChildNode(i)))
            lines.push_back(i + 1);
    return lines;
}

TEST(MonthlySheet, PageLinesEveryTwentyRowsAfterAMark)
{
    EXPECT_EQ(PageLines({}), (std::vector<int>{20, 40}));
    EXPECT_EQ(PageLines({5}), (std::vector<int>{5, 25, 45}));
    EXPECT_EQ(PageLines({5, 30}), (std::vector<int>{5, 25, 30}));
    EXPECT_EQ(PageLines({1}), (std::vector<int>{1, 21, 41}));
}

}  // namespace
}  // namespace jq::sheets
