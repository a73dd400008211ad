/*
 * Describes a tree row that has an amount but no quantity or unit price of its own. Typed text and
 * plain numbers end in the same numeric setters, and a unit price is passed on to the amount
 * setters. Month and cumulative figures go to the base class, while the quantity texts for them
 * are worked out from the amounts.
 */
#pragma once
// The lump-sum item: one whole ("1 式") whose amount is typed; its progress
// is billed as amounts and shown as shares of the whole.

#include "TNodeBase.h"

namespace jq {

class TIssikiNode : public TNodeBase {
public:
    TIssikiNode() = default;
    TIssikiNode(const TIssikiNode&) = default;

    const char* ClassName() const override { return "TIssikiNode"; }
    // Copies through the copy constructor and returns a raw pointer from new, so the caller must
    // take ownership.
    TTree* Clone() const override { return new TIssikiNode(*this); }
    TNodeBase* CloneValues() const override { return NewWithValuesOf<TIssikiNode>(*this); }
    uint8_t GetKind() const override { return kIssikiNode; }
    std::string KindName() const override { return "一式項目"; }

    // A unit price typed into a lump sum is its amount.
    bool SetUnitPrice(double value) override { return SetAmount(value); }
    bool SetUnitPrice(std::string_view text) override { return SetAmount(text); }
    bool SetPrevUnitPrice(double value) override { return SetPrevAmount(value); }
    bool SetPrevUnitPrice(std::string_view text) override { return SetPrevAmount(text); }
    bool SetAmount(std::string_view text) override
    {
        // SetTyped gets the text and a callback for the number. The callback's double argument
        // picks the numeric overload, so this does not call itself again.
        return SetTyped(text, [this](double v) { return SetAmount(v); });
    }
    bool SetPrevAmount(std::string_view text) override
    {
        return SetTyped(text, [this](double v) { return SetPrevAmount(v); });
    }
    bool SetMonthAmount(int32_t m, std::string_view text) override
    {
        return SetTyped(text, [this, m](double v) { return SetMonthAmount(m, v); });
    }
    bool SetCumulativeAmount(int32_t m, std::string_view text) override
    {
        // The month is captured by value and handed on with the parsed number.
        return SetTyped(text, [this, m](double v) { return SetCumulativeAmount(m, v); });
    }
    bool SetAmount(double value) override;
    bool SetPrevAmount(double value) override;
    bool SetMonthAmount(int32_t m, double value) override { return StoreMonthAmount(m, value); }
    // A cumulative figure is not stored directly here; it goes through CumulativeToMonthAmount,
    // unlike the month figure above.
    bool SetCumulativeAmount(int32_t m, double value) override { return CumulativeToMonthAmount(m, value); }

    bool CanEditCode() const override { return true; }
    bool CanEditName() const override { return true; }
    bool CanEditSpec() const override { return true; }
    bool CanEditRemarks() const override { return true; }
    // Only amounts are opened for editing among the figures here; unit and quantity are the fixed
    // texts below.
    bool CanEditAmount() const override { return true; }
    bool CanEditPrevAmount() const override { return true; }
    bool CanEditMonthAmount() const override { return true; }
    bool CanEditCumulativeAmount() const override { return true; }

    std::string UnitText() const override { return "式"; }
    // The quantity is fixed at one whole, which is what lets a unit price stand for the amount.
    std::string QuantityText() const override { return "1"; }
    std::string PrevQuantityText() const override { return "1"; }
    std::string MonthQuantityText(int32_t m) const override;
    std::string CumulativeQuantityText(int32_t m) const override;
    std::string RemainingQuantityText(int32_t m) const override;

private:
    // value / amount[0] as a progress share; empty without a month or amount.
    std::string ShareText(int32_t m, double value) const;
};

}  // namespace jq
