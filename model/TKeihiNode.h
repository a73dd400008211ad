/*
 * Declares the row that charges a percentage on the running total above it. The total handed to
 * ApplyExpense becomes the base, and base times rate gives the amount, so the row's position in
 * its table decides its figures. It reuses the ordinary columns: quantity shows the rate, unit
 * price the base.
 */
#pragma once
// The expense row: a rate in percent of the rows above it in its table.

#include "TNodeBase.h"

namespace jq {

class TKeihiNode : public TNodeBase {
public:
    TKeihiNode() = default;
    TKeihiNode(const TKeihiNode&) = default;

    const char* ClassName() const override { return "TKeihiNode"; }
    // The caller owns the new object.
    TTree* Clone() const override { return new TKeihiNode(*this); }
    TNodeBase* CloneValues() const override { return NewWithValuesOf<TKeihiNode>(*this); }
    // Copies only from another expense row; any other kind copies nothing.
    void Assign(const TNodeBase& source) override;
    bool FiguresInRange() const override;
    uint8_t GetKind() const override { return kKeihiNode; }
    std::string KindName() const override { return "経費"; }

    // Takes the running total above the row as its base; the amount is not
    // rounded.
    void ApplyExpense(const TNodeBase& accumulator) override;

    // The text overloads let SetTyped turn the input into a number and pass it to the double
    // overload, where the figures change. Both overloads are declared because overriding just one
    // would hide the other in this class.
    bool SetQuantity(std::string_view text) override
    {
        return SetTyped(text, [this](double v) { return SetQuantity(v); });
    }
    bool SetPrevQuantity(std::string_view text) override
    {
        return SetTyped(text, [this](double v) { return SetPrevQuantity(v); });
    }
    bool SetMonthAmount(int32_t m, std::string_view text) override
    {
        return SetTyped(text, [this, m](double v) { return SetMonthAmount(m, v); });
    }
    bool SetCumulativeAmount(int32_t m, std::string_view text) override
    {
        return SetTyped(text, [this, m](double v) { return SetCumulativeAmount(m, v); });
    }
    // The quantity columns hold the rate pair.
    bool SetQuantity(double value) override;
    bool SetPrevQuantity(double value) override;
    // Month amounts are entered, not derived from the rate: ApplyExpense fills only the current
    // and previous amounts.
    bool SetMonthAmount(int32_t m, double value) override { return StoreMonthAmount(m, value); }
    bool SetCumulativeAmount(int32_t m, double value) override { return CumulativeToMonthAmount(m, value); }

    // The unit price is not among these overrides, since its column shows the base, which the next
    // ApplyExpense overwrites.
    bool CanEditCode() const override { return true; }
    bool CanEditName() const override { return true; }
    bool CanEditSpec() const override { return true; }
    bool CanEditRemarks() const override { return true; }
    bool CanEditQuantity() const override { return true; }
    bool CanEditPrevQuantity() const override { return true; }
    bool CanEditMonthAmount() const override { return true; }
    bool CanEditCumulativeAmount() const override { return true; }

    std::string UnitText() const override { return "％"; }
    std::string QuantityText() const override;
    std::string PrevQuantityText() const override;
    std::string QuantityEditText() const override;
    std::string PrevQuantityEditText() const override;
    std::string UnitPriceText() const override;
    std::string PrevUnitPriceText() const override;

    bool WriteBody(ByteStream& stream) const override;
    bool ReadBody(ByteStream& stream) override;

    bool KeepPrevious() override;
    bool RestorePrevious() override;
    bool MakeDifference() override;

    // An index other than 0 or 1 gives 0 instead of reading outside the pair.
    double Rate(int i) const { return (i == 0 || i == 1) ? rate_[i] : 0; }
    double Base(int i) const { return (i == 0 || i == 1) ? base_[i] : 0; }

private:
    // In percent, so 5 means five hundredths of the base.
    ValuePair rate_{};
    // Replaced at each ApplyExpense, but saved with the row as well, so a loaded row has its base
    // before any recomputation.
    ValuePair base_{};
};

}  // namespace jq
