// Columns the windows do not show but the workbooks write: they follow the
// shown columns, so a window's columns stay the sheet's, and they give the
// kind's name, the code and the remarks with the sheet a table refers to.

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "BillingSheet.h"
#include "DocTestSupport.h"
#include "EstimateSheet.h"
#include "MonthlySheet.h"
#include "TJQData.h"

namespace jq::sheets {
namespace {

TEST(HiddenColumns, FollowTheColumnsTheWindowsShow)
{
    struct Case {
        const char* sheet;
        const SheetDefinition& definition;
        int shown;  // what the sheet's window lays out
        int all;
    };
    const Case cases[] = {
        {"estimate", EstimateSheet(), estimate::kColumnCount, estimate::kAllColumnCount},
        {"billing", BillingSheet(), billing::kColumnCount, billing::kAllColumnCount},
        {"monthly", MonthlySheet(monthly::ValueKind::MonthQuantity), monthly::kColumnCount, monthly::kAllColumnCount},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.definition.ShownColumnCount(), c.shown) << c.sheet;
        // Stops the test when the counts differ, because the loop below dereferences At(col) for
        // every index up to c.all.
        ASSERT_EQ(c.definition.ColumnCount(), c.all) << c.sheet;
        // The flag has to change exactly at c.shown: with 10 columns shown out of 12, columns 0 to
        // 9 are not hidden, 10 and 11 are.
        for (int col = 0; col < c.all; ++col)
            EXPECT_EQ(c.definition.At(col)->hidden, col >= c.shown) << c.sheet << " column " << col;
    }
}

TEST(HiddenColumns, AShownColumnAfterAHiddenOneIsRefused)
{
    Column hidden = HiddenColumn(nullptr);
    // Shown, hidden, shown: the last column would fall behind a hidden one, so the constructor
    // throws. The two definitions below are accepted: one shown column before two hidden ones
    // counts 1, and no columns at all count 0.
    EXPECT_THROW(SheetDefinition({Column(), hidden, Column()}, {}), std::logic_error);
    EXPECT_EQ(SheetDefinition({Column(), hidden, hidden}, {}).ShownColumnCount(), 1);
    EXPECT_EQ(SheetDefinition({}, {}).ShownColumnCount(), 0);
}

TEST(HiddenColumns, KindNameCodeAndReferencedRemarks)
{
    TJQData doc("job.jq6");
    TNodeBase* root = doc.GetRoot();
    root->ClearChildren();
    // The root keeps nothing but a fresh total row, so the two tables added below are numbered 1
    // and 2.
    root->InsertChild(CreateNodeByType(kGokeiNode), 0);
    TNodeBase* table = test::AddRow(*root, kUtiwakeNode, "躯体工事");
    table->SetRemarks("別紙");
    TNodeBase* item = test::AddRow(*table, kNode, "型枠");
    item->SetCode("A1");
    item->SetRemarks("手間のみ");
    TNodeBase* bare = test::AddRow(*root, kUtiwakeNode, "仕上工事");
    TPNodeBaseArray rows;
    // Has to run after both tables are in place: the remarks expected below carry the numbers
    // given here.
    root->NumberSheets(rows);
    SheetContext ctx;
    ctx.data = &doc;

    struct Case {
        const TNodeBase* row;
        const char* kindName;
        const char* code;
        const char* remarks;
    };
    // A table's own remarks come first and the sheet reference follows directly: 別紙, then 内訳1号 参照.
    // Without remarks of its own the reference stands alone, and an item's remarks stay as they
    // are.
    const Case cases[] = {
        {table, "内訳表", "", "別紙内訳1号 参照"},
        {bare, "内訳表", "", "内訳2号 参照"},
        {item, "単価つき項目", "A1", "手間のみ"},
    };
    for (const Case& c : cases) {
        const std::string name = c.row->NameText();
        EXPECT_EQ(EstimateSheet().Text(estimate::kKindName, *c.row, 0, ctx), c.kindName) << name;
        EXPECT_EQ(BillingSheet().Text(billing::kKindName, *c.row, 0, ctx), c.kindName) << name;
        EXPECT_EQ(BillingSheet().Text(billing::kCode, *c.row, 0, ctx), c.code) << name;
        EXPECT_EQ(EstimateSheet().Text(estimate::kReferencedRemarks, *c.row, 0, ctx), c.remarks) << name;
        EXPECT_EQ(BillingSheet().Text(billing::kReferencedRemarks, *c.row, 0, ctx), c.remarks) << name;
    }
}

}  // namespace
}  // namespace jq::sheets
