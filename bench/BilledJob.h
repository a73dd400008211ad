#pragma once
// The billed job the model benchmarks share: unit-priced items with a
// quantity in every month, in breakdown tables of a given size.

#include <memory>

#include "TJQData.h"
#include "TNode.h"
#include "Tables.h"

namespace bench {

inline std::unique_ptr<jq::TNodeBase> BilledItem(double price)
{
    auto item = std::make_unique<jq::TNode>();
    item->SetName("鉄筋コンクリート工事");
    item->SetUnit("m2");
    item->SetUnitPrice(price);
    item->SetQuantity(60.5);
    for (int m = 0; m < jq::kMonthCount; ++m)
        item->SetMonthQuantity(m, 1.0 + 0.01 * m);
    return item;
}

// A job of `rows` billed items in sheets of `perSheet` rows, recomputed.
inline void FillJob(jq::TJQData& job, int rows, int perSheet)
{
    std::unique_ptr<jq::TNodeBase> item = BilledItem(1234.0);
    jq::TNodeBase* root = job.GetRoot();
    for (int done = 0; done < rows;) {
        jq::TNodeBase* sheet = root->InsertChild(std::make_unique<jq::TUtiwakeNode>(), root->Count() - 1);
        for (int r = 0; r < perSheet && done < rows; ++r, ++done)
            sheet->InsertChild(jq::CopyOf(*item), sheet->Count() - 1);
    }
    job.Recompute();
}

}  // namespace bench
