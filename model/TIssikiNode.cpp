/*
 * Stores the typed amounts of a lump-sum item, rounded and followed by both recalculations inside
 * ChangeFigures, and gives progress as a fraction of amount_[0].
 */
#include "TIssikiNode.h"

#include "Values.h"

namespace jq {

bool TIssikiNode::SetAmount(double value)
{
    LastMessage.clear();
    if (!ChangeFigures([&] {
            amount_[0] = RoundHalfAway(value);
            Recalc();
            RecalcCumulative();
        }))
        return false;
    // Checked only after the change has succeeded: the message warns about sums already billed,
    // but the new amount stands and the result is true.
    if (cumulativeAmount_[kMonthCount - 1] > 0.4)
        LastMessage = "この項目は、既に合計 ¥" + CumulativeAmountText(kMonthCount - 1) +
                      " -の請求があります。　数量変更には注意してください。";
    return true;
}

bool TIssikiNode::SetPrevAmount(double value)
{
    LastMessage.clear();
    return ChangeFigures([&] {
        amount_[1] = RoundHalfAway(value);
        Recalc();
        RecalcCumulative();
    });
}

std::string TIssikiNode::ShareText(int32_t m, double value) const
{
    if (!IsValidMonth(m) || amount_[0] == 0)
        return {};
    // With 200000 in amount_[0], a value of 50000 is formatted as 0.25.
    return FormatFloat(SuryoFormat, value / amount_[0]);
}

std::string TIssikiNode::MonthQuantityText(int32_t m) const
{
    return ShareText(m, MonthAmount(m));
}

std::string TIssikiNode::CumulativeQuantityText(int32_t m) const
{
    return ShareText(m, CumulativeAmount(m));
}

std::string TIssikiNode::RemainingQuantityText(int32_t m) const
{
    return ShareText(m, RemainingAmount(m));
}

}  // namespace jq
