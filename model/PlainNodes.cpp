/*
 * Supplies the values of rows that hold no item of their own. A total row stores no sums: each
 * getter here asks the parent table at the moment of the call, so it follows the table without
 * being refreshed. Subtotal and running-total rows instead keep copies in their own fields, taken
 * from an accumulator handed to them.
 */
#include "PlainNodes.h"

namespace jq {

// ---- TGokeiNode: everything shown is its table's ----

std::string TGokeiNode::NameText() const
{
    // A row outside a tree has no parent and shows the bare word; under a table named "A" it shows
    // "A 合計".
    const TNodeBase* table = ParentNode();
    return table ? table->NameText() + " 合計" : std::string("合計");
}

std::string TGokeiNode::AmountText() const
{
    const TNodeBase* table = ParentNode();
    return table ? table->AmountText() : std::string();
}

double TGokeiNode::Amount(int i) const
{
    const TNodeBase* table = ParentNode();
    return table ? table->Amount(i) : 0;
}

std::string TGokeiNode::PrevAmountText() const
{
    const TNodeBase* table = ParentNode();
    return table ? table->PrevAmountText() : std::string();
}

std::string TGokeiNode::AmountDiffText() const
{
    const TNodeBase* table = ParentNode();
    return table ? table->AmountDiffText() : std::string();
}

std::string TGokeiNode::MonthAmountText(int32_t m) const
{
    const TNodeBase* table = ParentNode();
    return table ? table->MonthAmountText(m) : std::string();
}

double TGokeiNode::MonthAmount(int32_t m) const
{
    const TNodeBase* table = ParentNode();
    return table ? table->MonthAmount(m) : 0;
}

std::string TGokeiNode::CumulativeAmountText(int32_t m) const
{
    const TNodeBase* table = ParentNode();
    return table ? table->CumulativeAmountText(m) : std::string();
}

double TGokeiNode::CumulativeAmount(int32_t m) const
{
    const TNodeBase* table = ParentNode();
    return table ? table->CumulativeAmount(m) : 0;
}

std::string TGokeiNode::RemainingAmountText(int32_t m) const
{
    const TNodeBase* table = ParentNode();
    return table ? table->RemainingAmountText(m) : std::string();
}

double TGokeiNode::RemainingAmount(int32_t m) const
{
    const TNodeBase* table = ParentNode();
    return table ? table->RemainingAmount(m) : 0;
}

// ---- accumulators ----

namespace {

// Subtotal and running-total rows take the accumulator's values through its
// getters.
void CopyTotals(const TNodeBase& from, ValuePair& amount, MonthArray& month, MonthArray& cumulative)
{
    for (int i = 0; i < 2; ++i)
        amount[i] = from.Amount(i);
    for (int m = 0; m < kMonthCount; ++m) {
        month[m] = from.MonthAmount(m);
        cumulative[m] = from.CumulativeAmount(m);
    }
}

}  // namespace

void TSyokeiNode::TakeSubtotal(TNodeBase& accumulator)
{
    CopyTotals(accumulator, amount_, monthAmount_, cumulativeAmount_);
    // Copy first, then clear: the accumulator starts again at zero for the next subtotal. Rows of
    // 100 and 200 give 300 here, and a following 50 gives a subtotal of 50.
    accumulator.ClearTotals();
}

void TRuikeiNode::TakeCumulative(TNodeBase& accumulator)
{
    // The accumulator is left as it is, so a later running total still includes these rows: 300
    // here, then 350 after a further 50.
    CopyTotals(accumulator, amount_, monthAmount_, cumulativeAmount_);
}

}  // namespace jq
