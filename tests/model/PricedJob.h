#pragma once
// A small priced job for the tests of the libraries above the model (the
// windows, the catalogue's hand-over).

#include <memory>

#include "TJQData.h"
#include "TNodeBase.h"

namespace jq::test {

// The default document with two unit-priced items and a lump sum in its
// first table ("直接工事費"): 型枠 10 × 1,000, 鉄筋 2 × 500, 仮設 3,000.
inline std::unique_ptr<TJQData> MakeDocument()
{
    auto doc = std::make_unique<TJQData>("test.jq6");
    TNodeBase* direct = doc->GetRoot()->ChildNode(0);
    auto addItem = [direct](int index, const char* name, double quantity, double price) {
        TNodeBase* item = direct->InsertChild(CreateNodeByType(kNode), index);
        item->SetName(name);
        item->SetQuantity(quantity);
        item->SetPrevQuantity(quantity);
        item->SetUnitPrice(price);
        item->SetPrevUnitPrice(price);
        return item;
    };
    addItem(0, "型枠", 10, 1000);
    addItem(1, "鉄筋", 2, 500);
    TNodeBase* lump = direct->InsertChild(CreateNodeByType(kIssikiNode), 2);
    lump->SetName("仮設");
    lump->SetAmount(3000.0);
    lump->SetPrevAmount(3000.0);
    doc->Recompute();
    return doc;
}

}  // namespace jq::test
