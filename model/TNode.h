/*
 * Declares the row kind whose inputs are quantities and unit prices, while its amounts, kept in
 * the base class, are derived from them. Text setters parse through SetTyped and pass the number
 * to the double setter of the same name, so rounding, range checks and warnings exist once. The
 * amount setters of the base class are not overridden, so a contract amount cannot be entered
 * directly.
 */
#pragma once
// The unit-priced item: quantity times unit price, billed month by month as
// progress quantities.

#include "TNodeBase.h"

namespace jq {

// After a successful figure setter, amounts, month amounts and both running sums agree with the
// quantities and prices. Code that writes the fields directly has to restore this with Recalc
// followed by RecalcCumulative.
class TNode : public TNodeBase {
public:
    TNode() = default;
    TNode(const TNode&) = default;

    const char* ClassName() const override { return "TNode"; }
    // Uses the copy constructor, which also passes the source to TTree; the caller owns the
    // result.
    TTree* Clone() const override { return new TNode(*this); }
    // Goes through Assign on a fresh node, so it carries values only. ChangeFigures uses this as
    // its rollback copy.
    TNodeBase* CloneValues() const override { return NewWithValuesOf<TNode>(*this); }
    // Copies only from another unit-priced item; any other kind copies nothing.
    void Assign(const TNodeBase& source) override;
    // Adds the quantities and prices to the base check, which knows only the amounts.
    bool FiguresInRange() const override;
    uint8_t GetKind() const override { return kNode; }
    std::string KindName() const override { return "単価つき項目"; }

    // Leaves the cumulative amounts alone; RecalcCumulative must follow.
    void Recalc() override;

    // Both overloads are declared here because declaring only one would hide the other base
    // overload for callers that hold a TNode. The lambda passes a double and therefore reaches the
    // numeric form.
    bool SetQuantity(std::string_view text) override
    {
        return SetTyped(text, [this](double v) { return SetQuantity(v); });
    }
    bool SetPrevQuantity(std::string_view text) override
    {
        return SetTyped(text, [this](double v) { return SetPrevQuantity(v); });
    }
    bool SetUnitPrice(std::string_view text) override
    {
        return SetTyped(text, [this](double v) { return SetUnitPrice(v); });
    }
    bool SetPrevUnitPrice(std::string_view text) override
    {
        return SetTyped(text, [this](double v) { return SetPrevUnitPrice(v); });
    }
    // The text is parsed before the month is checked, so when both are bad the message is about
    // the number.
    bool SetMonthQuantity(int32_t m, std::string_view text) override
    {
        return SetTyped(text, [this, m](double v) { return SetMonthQuantity(m, v); });
    }
    bool SetCumulativeQuantity(int32_t m, std::string_view text) override
    {
        return SetTyped(text, [this, m](double v) { return SetCumulativeQuantity(m, v); });
    }
    bool SetMonthAmount(int32_t m, std::string_view text) override
    {
        return SetTyped(text, [this, m](double v) { return SetMonthAmount(m, v); });
    }
    // The number passes two conversions before it is stored, from cumulative amount to month
    // amount and from there to month quantity.
    bool SetCumulativeAmount(int32_t m, std::string_view text) override
    {
        return SetTyped(text, [this, m](double v) { return SetCumulativeAmount(m, v); });
    }
    bool SetUnit(std::string_view text) override;
    bool SetQuantity(double value) override;
    bool SetPrevQuantity(double value) override;
    bool SetUnitPrice(double value) override;
    bool SetPrevUnitPrice(double value) override;
    bool SetMonthQuantity(int32_t m, double value) override;
    bool SetCumulativeQuantity(int32_t m, double value) override;
    bool SetMonthAmount(int32_t m, double value) override;
    bool SetCumulativeAmount(int32_t m, double value) override;

    // CanEditAmount and CanEditPrevAmount stay false as in the base class, since those amounts
    // follow from quantity and price.
    bool CanEditCode() const override { return true; }
    bool CanEditName() const override { return true; }
    bool CanEditSpec() const override { return true; }
    bool CanEditUnit() const override { return true; }
    bool CanEditRemarks() const override { return true; }
    bool CanEditQuantity() const override { return true; }
    bool CanEditPrevQuantity() const override { return true; }
    bool CanEditUnitPrice() const override { return true; }
    bool CanEditPrevUnitPrice() const override { return true; }
    bool CanEditMonthQuantity() const override { return true; }
    bool CanEditCumulativeQuantity() const override { return true; }
    bool CanEditMonthAmount() const override { return true; }
    bool CanEditCumulativeAmount() const override { return true; }

    std::string UnitText() const override { return unit_; }
    std::string QuantityText() const override;
    std::string PrevQuantityText() const override;
    std::string QuantityEditText() const override;
    std::string PrevQuantityEditText() const override;
    std::string QuantityDiffText() const override;
    double Quantity() const override { return quantity_[0]; }
    double PrevQuantity() const override { return quantity_[1]; }
    std::string UnitPriceText() const override;
    std::string PrevUnitPriceText() const override;
    double UnitPrice() const override { return unitPrice_[0]; }
    double PrevUnitPrice() const override { return unitPrice_[1]; }
    std::string MonthQuantityText(int32_t m) const override;
    std::string CumulativeQuantityText(int32_t m) const override;
    std::string MonthQuantityEditText(int32_t m) const override;
    std::string CumulativeQuantityEditText(int32_t m) const override;
    std::string RemainingQuantityText(int32_t m) const override;
    double RemainingQuantity(int32_t m) const override;

    // A field added to the record must take the same place in WriteBody and ReadBody.
    bool WriteBody(ByteStream& stream) const override;
    bool ReadBody(ByteStream& stream) override;

    bool KeepPrevious() override;
    bool RestorePrevious() override;
    bool MakeDifference() override;
    // Accepts months 1 to 59; column 0 is the carry-over itself and is refused.
    bool CarryOverTo(int32_t m) override;
    // Clears columns 1 to 59 and ClearCarryOver clears column 0. Neither touches the cumulative
    // arrays, which stay as they were until the next recalculation.
    void ClearMonths() override;
    void ClearCarryOver() override;

    // Month columns 0..59; 0 for any other index.
    virtual double MonthQuantity(int32_t m) const;
    virtual double CumulativeQuantity(int32_t m) const;

    // True while no month column (carry-over included) holds progress.
    bool IsUnbilled() const;

private:
    std::string unit_;
    ValuePair quantity_{};
    // The setters store these already rounded; amounts are computed from the rounded price.
    ValuePair unitPrice_{};
    // The billing input from which the month amounts and cumulative quantities are derived.
    MonthArray monthQuantity_{};
    // Running sum of monthQuantity_, rebuilt by Recalc but also stored in records.
    MonthArray cumulativeQuantity_{};
};

}  // namespace jq
