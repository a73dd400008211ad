/*
 * Turns quantities and unit prices into contract and month amounts and keeps the running month
 * quantities. A typed month amount, cumulative quantity or cumulative amount is first converted to
 * a month quantity, so SetMonthQuantity is where billing input ends up. A changed figure is stored
 * inside ChangeFigures together with Recalc and then RecalcCumulative, and the row is put back if
 * a figure goes out of range. The change-contract and carry-over methods write the fields directly
 * and recalculate nothing.
 */
#include "TNode.h"

#include <algorithm>
#include <cmath>

#include "Fields.h"
#include "Values.h"

namespace jq {

// ChangeFigures restores a refused row through this method, so a figure added to the class must be
// copied here too or a refusal would leave it changed.
void TNode::Assign(const TNodeBase& source)
{
    const auto* item = dynamic_cast<const TNode*>(&source);
    // The cast alone would also accept a class derived from TNode, so the kind must match as well.
    if (!item || source.GetKind() != kNode || item == this)
        return;
    unit_ = item->unit_;
    quantity_ = item->quantity_;
    unitPrice_ = item->unitPrice_;
    monthQuantity_ = item->monthQuantity_;
    cumulativeQuantity_ = item->cumulativeQuantity_;
    TNodeBase::Assign(source);
}

void TNode::Recalc()
{
    // Index 0 is the current contract and 1 the previous one: 2.5 at a price of 150 gives 375.
    for (int i = 0; i < 2; ++i)
        amount_[i] = RoundHalfAway(unitPrice_[i] * quantity_[i]);
    // Billing uses the current price only. Each month is rounded on its own, so the months
    // together can differ slightly from the rounded contract amount.
    for (int m = 0; m < kMonthCount; ++m)
        monthAmount_[m] = RoundHalfAway(unitPrice_[0] * monthQuantity_[m]);
    // Column 0, the carry-over, starts the running sum: month quantities 2, 3, 0 give 2, 5, 5.
    cumulativeQuantity_[0] = monthQuantity_[0];
    for (int m = 1; m < kMonthCount; ++m)
        cumulativeQuantity_[m] = cumulativeQuantity_[m - 1] + monthQuantity_[m];
    TNodeBase::Recalc();
}

bool TNode::FiguresInRange() const
{
    return AllFiguresInRange(quantity_) && AllFiguresInRange(unitPrice_) && AllFiguresInRange(monthQuantity_) &&
           AllFiguresInRange(cumulativeQuantity_) && TNodeBase::FiguresInRange();
}

// Tests the single months and not their sum, so +3 in one month and -3 in another still count as
// billed.
bool TNode::IsUnbilled() const
{
    for (double q : monthQuantity_)
        if (q != 0)
            return false;
    return true;
}

// ---- setters ----

bool TNode::SetUnit(std::string_view text)
{
    unit_ = text;
    return true;
}

bool TNode::SetQuantity(double value)
{
    LastMessage.clear();
    if (!ChangeFigures([&] {
            quantity_[0] = value;
            // Recalc has to come first, because RecalcCumulative sums the month amounts that
            // Recalc derives.
            Recalc();
            RecalcCumulative();
        }))
        return false;
    // The quantity is already stored here; the text is only a warning and quotes the quantity
    // billed up to the last column.
    if (!IsUnbilled())
        LastMessage = "この項目は、既に合計 \n" + CumulativeQuantityText(kMonthCount - 1) + UnitText() +
                      "\nの請求があります。　数量変更には注意してください。";
    return true;
}

// Month amounts do not depend on the previous contract, so no billing warning is needed.
bool TNode::SetPrevQuantity(double value)
{
    LastMessage.clear();
    return ChangeFigures([&] {
        quantity_[1] = value;
        Recalc();
        RecalcCumulative();
    });
}

bool TNode::SetUnitPrice(double value)
{
    LastMessage.clear();
    if (!ChangeFigures([&] {
            // The price is rounded before it is stored, while quantities keep their fractions.
            // Months already billed are repriced: 12 units go from 1200 to 1320 when the price
            // rises from 100 to 110.
            unitPrice_[0] = RoundHalfAway(value);
            Recalc();
            RecalcCumulative();
        }))
        return false;
    if (!IsUnbilled())
        LastMessage =
            "既に請求書が入力されています。このまま、単価を変更すれば、すでに入力済みの請求書の金額もこの単価に"
            "合わせて変更されます。注意してください";
    return true;
}

bool TNode::SetPrevUnitPrice(double value)
{
    LastMessage.clear();
    return ChangeFigures([&] {
        unitPrice_[1] = RoundHalfAway(value);
        Recalc();
        RecalcCumulative();
    });
}

bool TNode::SetMonthQuantity(int32_t m, double value)
{
    LastMessage.clear();
    if (!CheckMonth(m))
        return false;
    if (!ChangeFigures([&] {
            monthQuantity_[m] = value;
            Recalc();
            RecalcCumulative();
        }))
        return false;
    // Looks at the cumulative amount of column m only, after the new figure has been accepted.
    WarnIfOverContract(m);
    return true;
}

bool TNode::SetCumulativeQuantity(int32_t m, double value)
{
    LastMessage.clear();
    // The month must be checked before cumulativeQuantity_[m - 1] is read below.
    if (!CheckMonth(m))
        return false;
    // With 30 reached by the month before, a typed 45 stores 15 for this month. Later months keep
    // their own quantities, so their cumulative values shift along.
    return SetMonthQuantity(m, m == 0 ? value : value - cumulativeQuantity_[m - 1]);
}

bool TNode::SetMonthAmount(int32_t m, double value)
{
    LastMessage.clear();
    if (!CheckMonth(m))
        return false;
    // Without a unit price the amount cannot become a quantity; it is dropped.
    const double quantity = unitPrice_[0] == 0 ? 0 : RoundHalfAway(value) / unitPrice_[0];
    // Recalc derives the amount again from this quantity: 500 at a price of 200 becomes 2.5 and
    // then 500 again.
    return SetMonthQuantity(m, quantity);
}

bool TNode::SetCumulativeAmount(int32_t m, double value)
{
    // The base method subtracts the preceding cumulative amount and calls the virtual
    // SetMonthAmount, which leads back to the division by the unit price above.
    return CumulativeToMonthAmount(m, value);
}

// ---- texts and values ----

std::string TNode::QuantityText() const
{
    return FormatFloat(MSuryoFormat, quantity_[0]);
}
std::string TNode::PrevQuantityText() const
{
    return FormatFloat(MSuryoFormat, quantity_[1]);
}
std::string TNode::QuantityEditText() const
{
    return FormatFloat("", quantity_[0]);
}
std::string TNode::PrevQuantityEditText() const
{
    return FormatFloat("", quantity_[1]);
}
std::string TNode::QuantityDiffText() const
{
    return FormatFloat(MSuryoFormat, quantity_[0] - quantity_[1]);
}
std::string TNode::UnitPriceText() const
{
    return MoneyText(unitPrice_[0]);
}
std::string TNode::PrevUnitPriceText() const
{
    return MoneyText(unitPrice_[1]);
}

std::string TNode::MonthQuantityText(int32_t m) const
{
    return IsValidMonth(m) ? FormatFloat(SuryoFormat, monthQuantity_[m]) : std::string();
}

std::string TNode::CumulativeQuantityText(int32_t m) const
{
    return IsValidMonth(m) ? FormatFloat(SuryoFormat, cumulativeQuantity_[m]) : std::string();
}

std::string TNode::MonthQuantityEditText(int32_t m) const
{
    return IsValidMonth(m) ? FormatFloat("", monthQuantity_[m]) : std::string();
}

std::string TNode::CumulativeQuantityEditText(int32_t m) const
{
    return IsValidMonth(m) ? FormatFloat("", cumulativeQuantity_[m]) : std::string();
}

std::string TNode::RemainingQuantityText(int32_t m) const
{
    // A negative month gives no text here, although RemainingQuantity answers it with a number.
    if (!IsValidMonth(m))
        return {};
    double remaining = RemainingQuantity(m);
    // A fully billed row shows 0, never a negative zero left by the subtraction.
    if (std::fabs(remaining) < 1e-9)
        remaining = 0;
    return FormatFloat(SuryoFormat, remaining);
}

double TNode::RemainingQuantity(int32_t m) const
{
    // Before the first column nothing is billed, so the whole quantity remains. Within the
    // columns, 100 contracted and 40 billed leave 60; overbilling gives a negative result.
    if (m < 0)
        return quantity_[0];
    if (m >= kMonthCount)
        return 0;
    return quantity_[0] - cumulativeQuantity_[m];
}

double TNode::MonthQuantity(int32_t m) const
{
    return IsValidMonth(m) ? monthQuantity_[m] : 0;
}

double TNode::CumulativeQuantity(int32_t m) const
{
    return IsValidMonth(m) ? cumulativeQuantity_[m] : 0;
}

// ---- records ----

bool TNode::WriteBody(ByteStream& stream) const
{
    // The remarks are stored here as well as in the common body.
    return WriteStringField(stream, unit_) && WriteStringField(stream, remarks_) &&
           WriteDoubleArrayField(stream, quantity_.data(), 2) && WriteDoubleArrayField(stream, unitPrice_.data(), 2) &&
           WriteDoubleArrayField(stream, monthQuantity_.data(), kMonthCount) &&
           WriteDoubleArrayField(stream, cumulativeQuantity_.data(), kMonthCount) && WriteCommonBody(stream);
}

bool TNode::ReadBody(ByteStream& stream)
{
    // The order must mirror WriteBody exactly. A failed read stops the chain and leaves the fields
    // read so far overwritten. The remarks read here are replaced by those in the common body.
    return ReadStringField(stream, unit_) && ReadStringField(stream, remarks_) &&
           ReadDoubleArrayField(stream, quantity_.data(), 2) && ReadDoubleArrayField(stream, unitPrice_.data(), 2) &&
           ReadDoubleArrayField(stream, monthQuantity_.data(), kMonthCount) &&
           ReadDoubleArrayField(stream, cumulativeQuantity_.data(), kMonthCount) && ReadCommonBody(stream);
}

// ---- change contracts and month columns ----

bool TNode::KeepPrevious()
{
    quantity_[1] = quantity_[0];
    unitPrice_[1] = unitPrice_[0];
    amount_[1] = amount_[0];
    return true;
}

// Month amounts keep the values of the replaced price until Recalc runs.
bool TNode::RestorePrevious()
{
    quantity_[0] = quantity_[1];
    unitPrice_[0] = unitPrice_[1];
    amount_[0] = amount_[1];
    return true;
}

bool TNode::MakeDifference()
{
    // Marks rows whose difference amount is not one unit price times the
    // difference quantity.
    if (amount_[0] != amount_[1] && unitPrice_[1] != unitPrice_[0] && unitPrice_[0] != 0)
        remarks_ += "単価変更";
    // This must follow the test above, which needs the old previous amount. Amounts 1500 and 1000
    // leave 500 in slot 1.
    amount_[1] = amount_[0] - amount_[1];
    quantity_[1] = quantity_[0] - quantity_[1];
    // The difference row now shows the current price. If 10 units went from 100 to 120, the
    // difference is 200 with quantity 0; a later Recalc would turn that 200 into 0.
    unitPrice_[1] = unitPrice_[0];
    return true;
}

bool TNode::CarryOverTo(int32_t m)
{
    if (m < 1 || m >= kMonthCount)
        return false;
    // Column 0 and the contract both take what was billed up to m. The cumulative arrays must
    // still hold the old months at this point, so recalculating cleared months first would lose
    // the figures.
    monthAmount_[0] = cumulativeAmount_[m];
    monthQuantity_[0] = cumulativeQuantity_[m];
    amount_[0] = cumulativeAmount_[m];
    quantity_[0] = cumulativeQuantity_[m];
    return true;
}

void TNode::ClearMonths()
{
    for (int m = 1; m < kMonthCount; ++m) {
        monthAmount_[m] = 0;
        monthQuantity_[m] = 0;
    }
}

void TNode::ClearCarryOver()
{
    monthAmount_[0] = 0;
    monthQuantity_[0] = 0;
}

}  // namespace jq
