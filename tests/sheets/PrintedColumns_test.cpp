// The columns only the printed forms show: every sheet keeps them after the
// columns its window shows, and they give the code, the name with its 規格
// and the remarks with the sheet reference.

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
    int code, nameWithSpec, remarks;  // -1: the sheet has none of its own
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
         -1,
         estimate::kRemarksWithSheet,
         {estimate::kKindName, estimate::kReferencedRemarks, estimate::kRemarksWithSheet}},
        {"billing",
         BillingSheet(),
         billing::kColumnCount,
         billing::kCode,
         billing::kNameWithSpec,
         billing::kRemarksWithSheet,
         {billing::kKindName, billing::kCode, billing::kReferencedRemarks, billing::kNameWithSpec,
          billing::kRemarksWithSheet}},
        {"monthly",
         MonthlySheet(monthly::ValueKind::CumulativeAmount),
         monthly::kColumnCount,
         monthly::kCode,
         monthly::kNameWithSpec,
         monthly::kRemarksWithSheet,
         {monthly::kCode, monthly::kNameWithSpec, monthly::kRemarksWithSheet}},
    };
    const SheetContext ctx{&doc, 1, NumberFormats::FromModel(), {}};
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
        if (c.nameWithSpec < 0)
            continue;
        EXPECT_EQ(c.sheet.Text(c.nameWithSpec, *item, 0, ctx), "掘削 (床付け)");
        EXPECT_EQ(c.sheet.Text(c.nameWithSpec, *bare, 1, ctx), "残土") << "no brackets without a 規格";
    }
}

}  // namespace
}  // namespace jq::sheets
