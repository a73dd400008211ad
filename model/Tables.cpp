#include "Tables.h"

#include <algorithm>
#include <memory>

#include "ByteStream.h"
#include "PlainNodes.h"
#include "Values.h"

namespace jq {

namespace {

// Nesting depth of the table records being read right now.
int readDepth = 0;

struct ReadDepthGuard {
    ReadDepthGuard() { ++readDepth; }
    ~ReadDepthGuard() { --readDepth; }
    ReadDepthGuard(const ReadDepthGuard&) = delete;
    ReadDepthGuard& operator=(const ReadDepthGuard&) = delete;
};

bool IsTable(const TNodeBase& node)
{
    return node.GetKind() == kSyukeiNode || node.GetKind() == kUtiwakeNode;
}

// Levels of tables in the node's subtree, the node included: 0 for a row,
// 1 for a table without tables in it. The subtree obeys the nesting rule
// itself, so the recursion stays shallow.
int TableHeight(const TNodeBase& node)
{
    if (!IsTable(node))
        return 0;
    int below = 0;
    for (int32_t i = 0; i < node.Count(); ++i)
        below = std::max(below, TableHeight(*node.ChildNode(i)));
    return below + 1;
}

}  // namespace

int TTableNode::NestingLevel() const
{
    int level = 0;
    for (const TTree* up = Parent(); up; up = up->Parent())
        ++level;
    return level;
}

TTableNode::TTableNode()
{
    Add(std::make_unique<TGokeiNode>());
}

void TTableNode::RecalcChildren()
{
    RecalcRows(true);
}

void TTableNode::RecalcOwnRows()
{
    RecalcRows(false);
}

void TTableNode::RecalcRows(bool enterTables)
{
    TSyokeiNode subtotal;
    TRuikeiNode running;
    ClearTotals();
    const int32_t count = Count();
    for (int32_t i = 0; i < count; ++i) {
        TNodeBase* row = ChildNode(i);
        row->Recalc();
        row->RecalcCumulative();
        if (enterTables)
            row->RecalcChildren();
        row->ApplyExpense(running);
        // A row either adds to the totals or takes them (subtotal, running
        // total), never both, so it adds to all three at once.
        row->AddToEach(subtotal, running, *this);
        row->TakeSubtotal(subtotal);
        row->TakeCumulative(running);
    }
}

bool TTableNode::CanInsertChild(const TNodeBase& node) const
{
    LastMessage.clear();
    return !Refuses(node, NestingLevel());
}

bool TTableNode::Refuses(const TNodeBase& node, int level) const
{
    if (!Accepts(node.GetKind()))
        LastMessage = RefusalMessage();
    else if (level + TableHeight(node) > kMaxNesting)
        LastMessage = kNestingMessage;
    else
        return false;
    return true;
}

bool TTableNode::InsertRowsAt(std::vector<std::unique_ptr<TNodeBase>>& rows, int32_t index)
{
    LastMessage.clear();
    const int level = NestingLevel();
    for (const auto& row : rows)
        if (!row || Refuses(*row, level))
            return false;
    return InsertAll(rows, index);
}

void TTableNode::DeleteChild(int32_t index)
{
    // The total row stays.
    if (index == Count() - 1)
        return;
    Delete(index);
}

void TTableNode::DeleteChildren(int32_t first, int32_t last)
{
    const int32_t totalRow = Count() - 1;
    if (totalRow < 0 || first == totalRow)
        return;
    // A range reaching or passing the total row (a negative last included)
    // ends just before it.
    if (static_cast<uint32_t>(last) >= static_cast<uint32_t>(totalRow))
        last = totalRow - 1;
    if (last < 0)
        return;
    DeleteRange(first, last);
}

bool TSyukeiNode::Accepts(uint8_t kind) const
{
    return kind >= kIssikiNode && kind <= kUtiwakeNode;
}

bool TUtiwakeNode::Accepts(uint8_t kind) const
{
    return kind >= kNode && kind <= kKeihiNode && kind != kSyukeiNode;
}

// ---- records ----

bool TTableNode::Write(ByteStream& stream) const
{
    if (!stream.WriteByte(GetKind()) || !WriteBody(stream) || !stream.WriteInt32(Count()))
        return false;
    for (int32_t i = 0; i < Count(); ++i)
        if (!ChildNode(i)->Write(stream))
            return false;
    return true;
}

bool TTableNode::Read(ByteStream& stream)
{
    ReadDepthGuard depth;
    if (readDepth > kMaxReadDepth)
        return false;

    uint8_t kind;
    if (!stream.ReadByte(kind) || kind != GetKind() || !ReadBody(stream))
        return false;
    int32_t count;
    if (!stream.ReadInt32(count))
        return false;
    // Every row takes at least one byte: a larger count cannot be real.
    if (count > 0 && static_cast<std::size_t>(count) > stream.Remaining())
        return false;
    // The list is made once at its size. A row record takes well over 16
    // bytes, so the room asked for stays bounded by the bytes left even when
    // the count is a lie.
    if (count > 0)
        Reserve(std::min<std::size_t>(count, stream.Remaining() / 16 + 1));

    for (int32_t i = 0; i < count; ++i) {
        uint8_t rowKind;
        if (!stream.ReadByte(rowKind))
            return false;
        stream.Seek(stream.Position() - 1);
        std::unique_ptr<TNodeBase> row = CreateNodeByType(rowKind);
        if (!row)
            return false;
        row->ClearChildren();
        // A refused row is still read, to stay in step, then dropped.
        if (CanInsertChild(*row)) {
            if (!InsertChild(std::move(row), i)->Read(stream))
                return false;
        } else if (!row->Read(stream)) {
            return false;
        }
    }
    return true;
}

// ---- walks over the rows ----

bool TTableNode::KeepPrevious()
{
    amount_[1] = amount_[0];
    for (int32_t i = 0; i < Count(); ++i)
        if (!ChildNode(i)->KeepPrevious())
            return false;
    return true;
}

bool TTableNode::RestorePrevious()
{
    amount_[0] = amount_[1];
    for (int32_t i = 0; i < Count(); ++i)
        if (!ChildNode(i)->RestorePrevious())
            return false;
    return true;
}

bool TTableNode::MakeDifference()
{
    amount_[1] = amount_[0] - amount_[1];
    for (int32_t i = 0; i < Count(); ++i)
        if (!ChildNode(i)->MakeDifference())
            return false;
    return true;
}

bool TTableNode::CarryOverTo(int32_t m)
{
    if (!TNodeBase::CarryOverTo(m))
        return false;
    for (int32_t i = 0; i < Count(); ++i)
        if (!ChildNode(i)->CarryOverTo(m))
            return false;
    return true;
}

void TTableNode::ClearMonths()
{
    TNodeBase::ClearMonths();
    for (int32_t i = 0; i < Count(); ++i)
        ChildNode(i)->ClearMonths();
}

void TTableNode::ClearCarryOver()
{
    TNodeBase::ClearCarryOver();
    for (int32_t i = 0; i < Count(); ++i)
        ChildNode(i)->ClearCarryOver();
}

std::string TTableNode::SheetLabel() const
{
    // The root is never numbered and has no label.
    if (sheetNumber_ == 0)
        return {};
    return SheetPrefix() + std::to_string(sheetNumber_) + "号";
}

}  // namespace jq
