#pragma once
// The five rows of a sheet that carry no item of their own: the table's
// total row, subtotal, running total, title and blank rows.

#include "TNodeBase.h"

namespace jq {

// A table's last row: shows the table's own totals under its name.
class TGokeiNode : public TNodeBase {
public:
    TGokeiNode() = default;
    TGokeiNode(const TGokeiNode&) = default;

    const char* ClassName() const override { return "TGokeiNode"; }
    TTree* Clone() const override { return new TGokeiNode(*this); }
    TNodeBase* CloneValues() const override { return NewWithValuesOf<TGokeiNode>(*this); }
    uint8_t GetKind() const override { return kGokeiNode; }
    std::string KindName() const override { return "合計"; }

    void AddTo(TNodeBase& accumulator) const override { (void)accumulator; }
    void AddToEach(TNodeBase&, TNodeBase&, TNodeBase&) const override {}

    bool CanEditCode() const override { return true; }

    // The code is stored (and written) but never shown.
    std::string CodeText() const override { return {}; }
    std::string NameText() const override;
    std::string AmountText() const override;
    double Amount(int i) const override;
    std::string PrevAmountText() const override;
    std::string AmountDiffText() const override;
    std::string MonthAmountText(int32_t m) const override;
    double MonthAmount(int32_t m) const override;
    std::string CumulativeAmountText(int32_t m) const override;
    double CumulativeAmount(int32_t m) const override;
    std::string RemainingAmountText(int32_t m) const override;
    double RemainingAmount(int32_t m) const override;
};

// Copies the rows summed since the previous subtotal (accumulator S).
class TSyokeiNode : public TNodeBase {
public:
    TSyokeiNode() { name_ = "小計"; }
    // Keeps the source's name: undo and the clipboard copy rows this way.
    TSyokeiNode(const TSyokeiNode&) = default;

    const char* ClassName() const override { return "TSyokeiNode"; }
    TTree* Clone() const override { return new TSyokeiNode(*this); }
    TNodeBase* CloneValues() const override { return NewWithValuesOf<TSyokeiNode>(*this); }
    uint8_t GetKind() const override { return kSyokeiNode; }
    std::string KindName() const override { return "小計"; }

    void AddTo(TNodeBase& accumulator) const override { (void)accumulator; }
    void AddToEach(TNodeBase&, TNodeBase&, TNodeBase&) const override {}
    void TakeSubtotal(TNodeBase& accumulator) override;

    bool CanEditCode() const override { return true; }
    bool CanEditName() const override { return true; }
    bool CanEditSpec() const override { return true; }
    bool CanEditRemarks() const override { return true; }
};

// Copies the sum of all rows from the top of the table (accumulator R).
class TRuikeiNode : public TNodeBase {
public:
    TRuikeiNode() { name_ = "累計"; }
    // Keeps the source's name, as the subtotal row does.
    TRuikeiNode(const TRuikeiNode&) = default;

    const char* ClassName() const override { return "TRuikeiNode"; }
    TTree* Clone() const override { return new TRuikeiNode(*this); }
    TNodeBase* CloneValues() const override { return NewWithValuesOf<TRuikeiNode>(*this); }
    uint8_t GetKind() const override { return kRuikeiNode; }
    std::string KindName() const override { return "累計"; }

    void AddTo(TNodeBase& accumulator) const override { (void)accumulator; }
    void AddToEach(TNodeBase&, TNodeBase&, TNodeBase&) const override {}
    void TakeCumulative(TNodeBase& accumulator) override;

    bool CanEditCode() const override { return true; }
    bool CanEditName() const override { return true; }
    bool CanEditSpec() const override { return true; }
    bool CanEditRemarks() const override { return true; }
};

// Rows that show no amounts whatever their fields hold (after a kind change
// they may hold some).
class TAmountlessRow : public TNodeBase {
public:
    void AddTo(TNodeBase& accumulator) const override { (void)accumulator; }
    void AddToEach(TNodeBase&, TNodeBase&, TNodeBase&) const override {}
    void RecalcCumulative() override {}

    std::string RemarksText() const override { return {}; }
    std::string AmountText() const override { return {}; }
    std::string PrevAmountText() const override { return {}; }
    std::string AmountDiffText() const override { return {}; }
    std::string MonthAmountText(int32_t m) const override
    {
        (void)m;
        return {};
    }
    double MonthAmount(int32_t m) const override
    {
        (void)m;
        return 0;
    }
    std::string CumulativeAmountText(int32_t m) const override
    {
        (void)m;
        return {};
    }
    double CumulativeAmount(int32_t m) const override
    {
        (void)m;
        return 0;
    }
    std::string RemainingAmountText(int32_t m) const override
    {
        (void)m;
        return {};
    }
    double RemainingAmount(int32_t m) const override
    {
        (void)m;
        return 0;
    }
};

// A title line: code, name and 規格 text only.
class TTytleNode : public TAmountlessRow {
public:
    TTytleNode() = default;
    TTytleNode(const TTytleNode&) = default;

    const char* ClassName() const override { return "TTytleNode"; }
    TTree* Clone() const override { return new TTytleNode(*this); }
    TNodeBase* CloneValues() const override { return NewWithValuesOf<TTytleNode>(*this); }
    uint8_t GetKind() const override { return kTytleNode; }
    std::string KindName() const override { return "タイトル"; }

    bool CanEditCode() const override { return true; }
    bool CanEditName() const override { return true; }
    bool CanEditSpec() const override { return true; }
};

// An empty line; shows only a 規格 text it got through a kind change.
class TVoidNode : public TAmountlessRow {
public:
    TVoidNode() = default;
    TVoidNode(const TVoidNode&) = default;

    const char* ClassName() const override { return "TVoidNode"; }
    TTree* Clone() const override { return new TVoidNode(*this); }
    TNodeBase* CloneValues() const override { return NewWithValuesOf<TVoidNode>(*this); }
    uint8_t GetKind() const override { return kVoidNode; }
    std::string KindName() const override { return "空白"; }

    std::string CodeText() const override { return {}; }
    std::string NameText() const override { return {}; }
};

}  // namespace jq
