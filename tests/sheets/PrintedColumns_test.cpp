// The columns only the printed forms show: every sheet keeps them after the
// columns its window shows, and they give the code and the remarks with the
// sheet reference; the bill and monthly forms print the name with its 規格
// from the name column, asked by the display options.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "BillingSheet.h"
#include "EstimateSheet.h"
#include "MonthlySheet.h"
#include "TJQData.h"
#include "TNodeBase.h"

namespace jq::sheets {
namespace {

struct SheetCase {
    const char* name;
    const SheetDefinition& sheet;
    int shown;                        // the window's columns
    int code, nameCol, remarks;
    bool nameTakesSpec;               // the display options' 規格 in the name reach it
    std::vector<int> printedOnly;     // every hidden column
};

TEST(PrintedColumns, HiddenColumnsFollowTheShownOnesAndGiveTheFormsTexts)
{
    TJQData doc("printed.jq6");
    TNodeBase* table = doc.GetRoot()->ChildNode(0);  // 内訳1号 直接工事費
    TNodeBase* item = table->InsertChild(CreateNodeByType(kNode), 0);
    item->SetCode("0101");
    item->SetName("掘削");
    item->SetSpec("床付け");
    item->SetRemarks("機械");
    TNodeBase* bare = table->InsertChild(CreateNodeByType(kNode), 1);
    bare->SetName("残土");
    TPNodeBaseArray rows;
    doc.GetRoot()->NumberSheets(rows);  // gives the tables their labels

    const SheetCase cases[] = {
        {"estimate",
         EstimateSheet(),
         estimate::kColumnCount,
         estimate::kCode,
         estimate::kName,
         estimate::kRemarksWithSheet,
         false,
         {estimate::kKindName, estimate::kReferencedRemarks, estimate::kRemarksWithSheet}},
        {"billing",
         BillingSheet(),
         billing::kColumnCount,
         billing::kCode,
         billing::kName,
         billing::kRemarksWithSheet,
         true,
         {billing::kKindName, billing::kCode, billing::kReferencedRemarks, billing::kRemarksWithSheet}},
        {"monthly",
         MonthlySheet(monthly::ValueKind::CumulativeAmount),
         monthly::kColumnCount,
         monthly::kCode,
         monthly::kName,
         monthly::kRemarksWithSheet,
         true,
         {monthly::kCode, monthly::kRemarksWithSheet}},
    };
    const SheetContext ctx{&doc, 1, NumberFormats::FromModel(), {}};
    SheetContext specInName = ctx;
    specInName.display.specInName = true;
    for (const SheetCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.sheet.ShownColumnCount(), c.shown) << "the window's columns come first";
        EXPECT_EQ(c.sheet.ColumnCount(), c.shown + static_cast<int>(c.printedOnly.size()));
        for (int col : c.printedOnly) {
            EXPECT_TRUE(c.sheet.At(col)->hidden) << col;
            EXPECT_FALSE(c.sheet.CanEdit(col, *item, ctx)) << col;
        }
        EXPECT_EQ(c.sheet.Text(c.code, *item, 0, ctx), "0101");
        EXPECT_EQ(c.sheet.Text(c.remarks, *item, 0, ctx), "機械");
        EXPECT_EQ(c.sheet.Text(c.remarks, *table, 0, ctx), " 内訳1号参照") << "a table names its sheet";
        EXPECT_EQ(c.sheet.Text(c.nameCol, *item, 0, ctx), "掘削");
        EXPECT_EQ(c.sheet.Text(c.nameCol, *item, 0, specInName), c.nameTakesSpec ? "掘削 (床付け)" : "掘削");
        EXPECT_EQ(c.sheet.Text(c.nameCol, *bare, 1, specInName), "残土") << "no brackets without a 規格";
    }
}

}  // namespace
}  // namespace jq::sheets
