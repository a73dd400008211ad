// The change-only estimate over a small change contract: which rows stay,
// what their two value columns hold afterwards, and what the document
// forgets (months, undo, change number, name).

#include "ChangeOnlyEstimate.h"

#include <gtest/gtest.h>

#include "DocTestSupport.h"
#include "TJQData.h"
#include "TNodeBase.h"

namespace jq {
namespace {

TEST(ChangeOnlyEstimate, KeepsOnlyTheChangedItemsWithTheirDifference)
{
    TJQData data("henko1.jq6");
    test::FillChangeContract(data);
    TNodeBase* direct = data.GetRoot()->ChildNode(0);
    const int before = direct->Count();
    // An undo entry for a row about to go must not survive it.
    data.RecordChange(direct->ChildNode(1));
    ASSERT_NE(data.UndoCaption(), "");

    MakeChangeOnlyEstimate(data);

    ASSERT_EQ(direct->Count(), before - 2) << "鉄筋 and 仮設 are gone";
    TNodeBase* kept = direct->ChildNode(0);
    EXPECT_EQ(kept->NameText(), "型枠");
    EXPECT_EQ(kept->Quantity(), 2);
    EXPECT_EQ(kept->PrevQuantity(), 2);
    EXPECT_EQ(kept->Amount(0), 2000);
    EXPECT_EQ(kept->Amount(1), 2000);
    EXPECT_EQ(direct->Amount(0), 2000) << "the table's total follows";
    EXPECT_EQ(kept->MonthQuantityText(2), kept->MonthQuantityText(3)) << "the months are cleared";
    EXPECT_EQ(kept->CumulativeAmount(59), 0);
    EXPECT_EQ(data.GetFileName(), kChangeOnlyEstimateName);
    EXPECT_EQ(data.GetMode(), DocumentMode::Estimate);
    EXPECT_EQ(data.GetChangeNumber(), 0);
    EXPECT_EQ(data.UndoCaption(), "");
    EXPECT_FALSE(data.Undo());
}

// One changed row alone in the first table: what the estimate makes of it.
TEST(ChangeOnlyEstimate, EachChangedRowCarriesItsDifferenceInBothColumns)
{
    struct Case {
        const char* what;
        uint8_t kind;
        double prevQuantity, quantity, prevPrice, price, prevAmount, amount;
        double wantQuantity, wantPrice, wantAmount;
        bool priceNote;  // marked as a unit-price change in the remarks
    };
    const Case kCases[] = {
        {"more of the same", kNode, 10, 12, 1000, 1000, 0, 0, 2, 1000, 2000, false},
        {"less of the same", kNode, 10, 7, 1000, 1000, 0, 0, -3, 1000, -3000, false},
        // No quantity to carry the new price: the remarks say so.
        {"a new price", kNode, 10, 10, 1000, 1200, 0, 0, 0, 1200, 0, true},
        {"an item new in this change", kNode, 0, 4, 250, 250, 0, 0, 4, 250, 1000, false},
        {"a lump sum raised", kIssikiNode, 0, 0, 0, 0, 3000, 3500, 0, 0, 500, false},
    };
    for (const Case& c : kCases) {
        TJQData data("henko.jq6");
        TNodeBase* direct = data.GetRoot()->ChildNode(0);
        TNodeBase* row = direct->InsertChild(CreateNodeByType(c.kind), 0);
        if (c.kind == kNode) {
            row->SetPrevQuantity(c.prevQuantity);
            row->SetQuantity(c.quantity);
            row->SetPrevUnitPrice(c.prevPrice);
            row->SetUnitPrice(c.price);
        } else {
            row->SetPrevAmount(c.prevAmount);
            row->SetAmount(c.amount);
        }
        data.SetChangeNumber(1);
        data.Recompute();

        MakeChangeOnlyEstimate(data);

        ASSERT_EQ(direct->Count(), 2) << c.what << ": the row and the total row";
        ASSERT_EQ(direct->ChildNode(0), row) << c.what;
        if (c.kind == kNode) {
            EXPECT_EQ(row->Quantity(), c.wantQuantity) << c.what;
            EXPECT_EQ(row->PrevQuantity(), c.wantQuantity) << c.what;
            EXPECT_EQ(row->UnitPrice(), c.wantPrice) << c.what;
        }
        EXPECT_EQ(row->Amount(0), c.wantAmount) << c.what;
        EXPECT_EQ(row->Amount(1), c.wantAmount) << c.what;
        EXPECT_EQ(row->RemarksText().find("単価変更") != std::string::npos, c.priceNote) << c.what;
        EXPECT_EQ(data.GetRoot()->Amount(0), c.wantAmount) << c.what << ": the job's total follows";
    }
}

TEST(ChangeOnlyEstimate, TablesStayWhenEveryItemInThemIsGone)
{
    TJQData data("henko.jq6");
    TNodeBase* direct = data.GetRoot()->ChildNode(0);
    TNodeBase* breakdown = direct->InsertChild(CreateNodeByType(kUtiwakeNode), 0);
    TNodeBase* same = breakdown->InsertChild(CreateNodeByType(kNode), 0);
    same->SetPrevQuantity(3);
    same->SetQuantity(3);
    same->SetPrevUnitPrice(100);
    same->SetUnitPrice(100);
    data.SetChangeNumber(1);
    data.Recompute();

    MakeChangeOnlyEstimate(data);

    ASSERT_EQ(direct->Count(), 2);
    EXPECT_EQ(direct->ChildNode(0), breakdown);
    EXPECT_EQ(breakdown->Count(), 1) << "only its total row is left";
    EXPECT_EQ(breakdown->Amount(0), 0);
    EXPECT_EQ(data.GetRoot()->Amount(0), 0);
}

}  // namespace
}  // namespace jq
