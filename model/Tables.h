#pragma once
// The two table kinds: a row of their parent sheet and a sheet of their own,
// ending with their total row.

#include "TNodeBase.h"

namespace jq {

// What both table kinds share; only the nesting rule and the captions differ.
class TTableNode : public TNodeBase {
public:
    // A new table holds one row, its total row.
    TTableNode();
    // Copies every row, the total row included; adds none.
    TTableNode(const TTableNode&) = default;

    void RecalcChildren() override;
    // The same walk over this table's rows without entering the tables among
    // them: their totals stand as they are.
    void RecalcOwnRows();

    bool CanInsertChild(const TNodeBase& node) const override;
    // The rows at index in one move, when the table takes every one of them
    // as InsertChild would (they leave null behind in the vector); otherwise
    // none (LastMessage says why) and the caller keeps them.
    bool InsertRowsAt(std::vector<std::unique_ptr<TNodeBase>>& rows, int32_t index);
    void DeleteChild(int32_t index) override;
    void DeleteChildren(int32_t first, int32_t last) override;

    bool CanEditCode() const override { return true; }
    bool CanEditName() const override { return true; }
    bool CanEditSpec() const override { return true; }
    bool CanEditRemarks() const override { return true; }
    bool CanHoldLumpSumItems() const override { return true; }
    bool CanHoldBreakdownTables() const override { return true; }
    bool CanHoldPlainRows() const override { return true; }
    bool CanHoldExpenseRows() const override { return true; }

    bool Write(ByteStream& stream) const override;
    bool Read(ByteStream& stream) override;

    bool KeepPrevious() override;
    bool RestorePrevious() override;
    bool MakeDifference() override;
    bool CarryOverTo(int32_t m) override;
    void ClearMonths() override;
    void ClearCarryOver() override;

    std::string SheetLabel() const override;

    // Tables nested below the root at most. Every way of building the tree
    // (insert, paste, import) goes through InsertChild, which refuses a
    // table that would go deeper, so whatever the program builds it saves
    // and reads back.
    static constexpr int kMaxNesting = 64;
    static constexpr const char* kNestingMessage = "表はこれ以上深く入れることができません（64階層まで）";
    // Table records nested in one record, the outermost included, beyond
    // which reading fails: the root and kMaxNesting tables below it.
    static constexpr int kMaxReadDepth = kMaxNesting + 1;
    // Tables above this one up to its topmost ancestor (0 for the root).
    int NestingLevel() const;

protected:
    virtual bool Accepts(uint8_t kind) const = 0;
    virtual const char* RefusalMessage() const = 0;
    virtual const char* SheetPrefix() const = 0;

private:
    void RecalcRows(bool enterTables);
    // Whether the table takes no such row at this nesting level; LastMessage
    // then says why.
    bool Refuses(const TNodeBase& node, int level) const;
};

// The aggregate table: sums lump sums and other tables, aggregate ones too.
class TSyukeiNode : public TTableNode {
public:
    TSyukeiNode() = default;
    TSyukeiNode(const TSyukeiNode&) = default;

    const char* ClassName() const override { return "TSyukeiNode"; }
    TTree* Clone() const override { return new TSyukeiNode(*this); }
    TNodeBase* CloneValues() const override { return NewWithValuesOf<TSyukeiNode>(*this); }
    uint8_t GetKind() const override { return kSyukeiNode; }
    std::string KindName() const override { return "集計表"; }
    // Enabled although InsertChild refuses expense rows; the insert command
    // relies on the refusal.
    bool CanHoldAggregateTables() const override { return true; }

protected:
    bool Accepts(uint8_t kind) const override;
    const char* RefusalMessage() const override { return "集計表の中には作ることができません"; }
    const char* SheetPrefix() const override { return "集計"; }
};

// The breakdown table: detail rows and further breakdown tables.
class TUtiwakeNode : public TTableNode {
public:
    TUtiwakeNode() = default;
    TUtiwakeNode(const TUtiwakeNode&) = default;

    const char* ClassName() const override { return "TUtiwakeNode"; }
    TTree* Clone() const override { return new TUtiwakeNode(*this); }
    TNodeBase* CloneValues() const override { return NewWithValuesOf<TUtiwakeNode>(*this); }
    uint8_t GetKind() const override { return kUtiwakeNode; }
    std::string KindName() const override { return "内訳表"; }
    bool CanHoldUnitPriceItems() const override { return true; }

protected:
    bool Accepts(uint8_t kind) const override;
    const char* RefusalMessage() const override { return "内訳書の中に集計表は作ることができません"; }
    const char* SheetPrefix() const override { return "内訳"; }
};

}  // namespace jq
