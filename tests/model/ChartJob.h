#pragma once
// The small billed job the chart tests share.

#include <memory>
#include <string>

#include "DocTestSupport.h"
#include "TJQData.h"

namespace jq::test {

// 躯体: 型枠 10 m × 1,000 (8 m before the change) with 2 m billed in month
// 1 and 3 m in month 2; 仮設 3,000 lump sum with 1,000 in month 2; a title,
// a blank and a subtotal that are never charted.
struct ChartJob {
    ChartJob() : doc(std::make_unique<TJQData>("job.jq6"))
    {
        table = test::AddRow(*doc->GetRoot()->ChildNode(0), kUtiwakeNode, "躯体");
        test::AddRow(*table, kTytleNode, "躯体工事");
        item = test::AddRow(*table, kNode, "型枠");
        item->SetUnitPrice(1000.0);
        item->SetQuantity(10.0);
        item->SetPrevUnitPrice(1000.0);
        item->SetPrevQuantity(8.0);
        item->SetMonthQuantity(1, 2.0);
        item->SetMonthQuantity(2, 3.0);
        test::AddRow(*table, kVoidNode);
        lump = test::AddRow(*table, kIssikiNode, "仮設");
        lump->SetAmount(3000.0);
        lump->SetMonthAmount(2, 1000.0);
        test::AddRow(*table, kSyokeiNode);
        doc->Recompute();
    }
    std::string Month(int m) const { return doc->MonthCaption(m); }

    std::unique_ptr<TJQData> doc;
    TNodeBase* table = nullptr;
    TNodeBase* item = nullptr;
    TNodeBase* lump = nullptr;
};

}  // namespace jq::test
