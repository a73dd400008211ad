/*
 * Works out, edits and stores a row whose amount is a percentage of the total above it. Index 0 of
 * each pair is the current value and index 1 the previous one. The base comes in through
 * ApplyExpense during a recomputation, while the rates come from the quantity setters, which
 * recalculate the row's own figures at once.
 */
#include "TKeihiNode.h"

#include "Fields.h"
#include "Values.h"

#include <algorithm>

namespace jq {

void TKeihiNode::Assign(const TNodeBase& source)
{
    const auto* expense = dynamic_cast<const TKeihiNode*>(&source);
    // The kind is checked besides the cast, so an object derived from this class but reporting
    // another kind is refused too.
    if (!expense || source.GetKind() != kKeihiNode || expense == this)
        return;
    rate_ = expense->rate_;
    base_ = expense->base_;
    TNodeBase::Assign(source);
}

void TKeihiNode::ApplyExpense(const TNodeBase& accumulator)
{
    for (int i = 0; i < 2; ++i) {
        base_[i] = accumulator.Amount(i);
        // A base of 12345 at a rate of 3 gives 370.35, fraction kept; long double limits the error
        // of the intermediate product.
        amount_[i] = static_cast<double>(static_cast<long double>(base_[i]) * rate_[i] * 0.01L);
    }
}

bool TKeihiNode::FiguresInRange() const
{
    return AllFiguresInRange(rate_) && AllFiguresInRange(base_) && TNodeBase::FiguresInRange();
}

bool TKeihiNode::SetQuantity(double value)
{
    LastMessage.clear();
    if (!ChangeFigures([&] {
            rate_[0] = value;
            Recalc();
            RecalcCumulative();
        }))
        return false;
    // The last column's cumulative amount is the total billed over all months. The message is only
    // a warning: the new rate is already in place and the call still succeeds.
    if (cumulativeAmount_[kMonthCount - 1] > 0.4)
        LastMessage = "この項目は、既に合計 \n" + CumulativeAmountText(kMonthCount - 1) +
                      " \nの請求があります。　数量変更には注意してください。";
    return true;
}

bool TKeihiNode::SetPrevQuantity(double value)
{
    LastMessage.clear();
    return ChangeFigures([&] {
        rate_[1] = value;
        Recalc();
        RecalcCumulative();
    });
}

std::string TKeihiNode::QuantityText() const
{
    return FormatFloat(MSuryoFormat, rate_[0]);
}
std::string TKeihiNode::PrevQuantityText() const
{
    return FormatFloat(MSuryoFormat, rate_[1]);
}
std::string TKeihiNode::QuantityEditText() const
{
    return FormatFloat("", rate_[0]);
}
std::string TKeihiNode::PrevQuantityEditText() const
{
    return FormatFloat("", rate_[1]);
}
std::string TKeihiNode::UnitPriceText() const
{
    return MoneyText(base_[0]);
}
std::string TKeihiNode::PrevUnitPriceText() const
{
    return MoneyText(base_[1]);
}

bool TKeihiNode::WriteBody(ByteStream& stream) const
{
    // ReadBody must take the same three parts in the same order.
    return WriteDoubleArrayField(stream, rate_.data(), 2) && WriteDoubleArrayField(stream, base_.data(), 2) &&
           WriteCommonBody(stream);
}

bool TKeihiNode::ReadBody(ByteStream& stream)
{
    return ReadDoubleArrayField(stream, rate_.data(), 2) && ReadDoubleArrayField(stream, base_.data(), 2) &&
           ReadCommonBody(stream);
}

bool TKeihiNode::KeepPrevious()
{
    rate_[1] = rate_[0];
    base_[1] = base_[0];
    amount_[1] = amount_[0];
    return true;
}

bool TKeihiNode::RestorePrevious()
{
    rate_[0] = rate_[1];
    base_[0] = base_[1];
    amount_[0] = amount_[1];
    return true;
}

// Copies the rate alone, so rates of 5 and 3 become 5 and 5; base and amount stay as they are
// until ApplyExpense runs again.
bool TKeihiNode::MakeDifference()
{
    // The amounts follow at the next recalculation, from the differences above.
    rate_[1] = rate_[0];
    return true;
}

}  // namespace jq
