#include "RowCommands.h"

#include <algorithm>
#include <array>
#include <vector>

#include "ByteStream.h"
#include "TJQData.h"
#include "Tables.h"
#include "Values.h"

namespace jq::mitsumori {

namespace {

// The index new rows go to: within the rows, never behind the total row.
int ClampToTable(const TNodeBase& table, int index)
{
    return std::clamp(index, 0, std::max(0, table.Count() - 1));
}

bool IsTableKind(uint8_t kind)
{
    return kind == kSyukeiNode || kind == kUtiwakeNode;
}

// The kinds the change-kind commands offer.
bool IsChangeTarget(uint8_t kind)
{
    switch (kind) {
        case kNode:
        case kIssikiNode:
        case kSyokeiNode:
        case kRuikeiNode:
        case kTytleNode:
        case kVoidNode:
        case kKeihiNode:
            return true;
        default:
            return false;
    }
}

// The value texts carried over by a kind change, getter into text setter,
// in the order the values depend on each other (quantity and price before
// the amount they make). The figures are the program's own texts, cleaned
// as such: the text setters refuse the words a user's format may add.
void CarryValues(const TNodeBase& from, TNodeBase& to)
{
    to.SetCode(from.CodeText());
    to.SetName(from.NameText());
    to.SetSpec(from.SpecText());
    to.SetUnit(from.UnitText());
    to.SetQuantity(std::string_view(NumericText(from.QuantityText())));
    to.SetUnitPrice(std::string_view(NumericText(from.UnitPriceText())));
    to.SetAmount(std::string_view(NumericText(from.AmountText())));
    to.SetPrevQuantity(std::string_view(NumericText(from.PrevQuantityText())));
    to.SetPrevUnitPrice(std::string_view(NumericText(from.PrevUnitPriceText())));
    to.SetPrevAmount(std::string_view(NumericText(from.PrevAmountText())));
    to.SetRemarks(from.RemarksText());
}

}  // namespace

// ---- inserting rows ----

bool CanInsertKind(const TNodeBase* table, uint8_t kind)
{
    if (!table)
        return false;
    switch (kind) {
        case kNode:
            return table->CanHoldUnitPriceItems();
        case kIssikiNode:
            return table->CanHoldLumpSumItems();
        case kSyokeiNode:
        case kRuikeiNode:
        case kTytleNode:
        case kVoidNode:
            return table->CanHoldPlainRows();
        case kSyukeiNode:
            return table->CanHoldAggregateTables();
        case kUtiwakeNode:
            return table->CanHoldBreakdownTables();
        case kKeihiNode:
            return table->CanHoldExpenseRows();
        default:
            return false;
    }
}

int InsertRows(TJQData& data, TNodeBase* table, uint8_t kind, int index, int count)
{
    if (!CanInsertKind(table, kind))
        return 0;
    index = ClampToTable(*table, index);
    std::vector<std::unique_ptr<TNodeBase>> rows;
    for (int i = 0; i < count; ++i)
        rows.emplace_back(CreateNodeByType(kind));
    return data.InsertRows(table, index, rows);
}

int InsertTitleAndSubtotal(TJQData& data, TNodeBase* table, int index, int count)
{
    if (!table || !table->CanHoldPlainRows())
        return 0;
    index = ClampToTable(*table, index);
    // Inserted bottom up at the same index, so they read top down in the
    // opposite order.
    struct Part {
        uint8_t kind;
        const char* name;
    };
    static constexpr std::array<Part, 6> kBlock = {{
        {kVoidNode, nullptr},
        {kSyokeiNode, nullptr},
        {kNode, "項目3"},
        {kNode, "項目2"},
        {kNode, "項目1"},
        {kTytleNode, "○○工"},
    }};
    // The block is one insert, told once.
    TEditGroup group(data);
    int inserted = 0;
    for (int i = 0; i < count; ++i) {
        for (const Part& part : kBlock) {
            std::unique_ptr<TNodeBase> row = CreateNodeByType(part.kind);
            if (part.name)
                row->SetName(part.name);
            if (data.InsertRow(table, std::move(row), index))
                ++inserted;
        }
    }
    return inserted;
}

// ---- changing a row's kind ----

bool CanChangeKind(const TNodeBase* table, int index)
{
    const TNodeBase* row = table ? table->ChildNode(index) : nullptr;
    if (!row || index == table->Count() - 1)
        return false;
    return !IsTableKind(row->GetKind()) && row->GetKind() != kGokeiNode;
}

bool HasBilledProgress(const TNodeBase& row)
{
    return row.CumulativeAmount(kMonthCount - 1) != 0;
}

KindChange ChangeKind(TJQData& data, TNodeBase* table, int index, uint8_t kind, const ConfirmFn& confirmBilled)
{
    if (!CanChangeKind(table, index) || !IsChangeTarget(kind))
        return KindChange::NotAllowed;
    TNodeBase* old = table->ChildNode(index);
    std::unique_ptr<TNodeBase> fresh = CreateNodeByType(kind);
    if (!fresh)
        return KindChange::NotAllowed;
    CarryValues(*old, *fresh);

    // A row with billed progress loses it: the user is asked first.
    const auto mayReplace = [&confirmBilled](const TNodeBase& replaced) {
        return !HasBilledProgress(replaced) || !confirmBilled || confirmBilled();
    };
    switch (data.ReplaceRow(table, index, std::move(fresh), mayReplace)) {
        case TJQData::Replaced::Refused:
            return KindChange::Refused;
        case TJQData::Replaced::Declined:
            return KindChange::Declined;
        default:
            return KindChange::Changed;
    }
}

// ---- deleting rows ----

int DeleteRows(TJQData& data, TNodeBase* table, int index, int count, const ConfirmFn& confirmBilled)
{
    if (!table || count <= 0)
        return data.RemoveRows(table, index, count);
    const int totalRow = table->Count() - 1;
    for (int i = index; i < index + count; ++i) {
        const TNodeBase* row = table->ChildNode(i);
        if (i == totalRow || !row)
            continue;
        if (HasBilledProgress(*row)) {
            if (confirmBilled && !confirmBilled())
                return -1;
            break;
        }
    }
    return data.RemoveRows(table, index, count);
}

// ---- page break and undo ----

bool TogglePageBreak(TJQData& data, TNodeBase* row)
{
    if (!row)
        return false;
    // The mark is stored in the file: the document is modified.
    data.EditRow(row, TEditRecord::Change, [](TNodeBase& marked) {
        marked.TogglePageBreak();
        return TEditScope::Text;
    });
    return true;
}

bool Undo(TJQData& data)
{
    return data.Undo();
}

// ---- rows on the clipboard ----

std::optional<std::string> EncodeRows(const TNodeBase& table, int index, int count)
{
    TUtiwakeNode container;
    container.ClearChildren();
    for (int i = std::max(index, 0); i < index + count && i < table.Count(); ++i) {
        // An aggregate table is refused by the breakdown table and left out.
        container.InsertChild(CopyOf(*table.ChildNode(i)), container.Count());
    }
    ByteStream stream;
    if (!container.Write(stream))
        return std::nullopt;
    return std::string(stream.View());
}

std::unique_ptr<TNodeBase> DecodeRows(std::string_view bytes)
{
    if (bytes.empty() || bytes.size() > kMaxRowsBytes)
        return nullptr;
    ByteStream stream(bytes);
    auto container = std::make_unique<TUtiwakeNode>();
    container->ClearChildren();
    // The reader checks the kinds, bounds the row counts by the bytes left
    // and the nesting depth; what follows the record is ignored.
    if (!container->Read(stream))
        return nullptr;
    return container;
}

int PasteRows(TJQData& data, TNodeBase* table, int index, std::string_view bytes)
{
    std::unique_ptr<TNodeBase> container = DecodeRows(bytes);
    if (!container)
        return -1;
    if (!table)
        return 0;
    index = ClampToTable(*table, index);
    std::vector<std::unique_ptr<TNodeBase>> rows;
    for (int i = 0; i < container->Count(); ++i)
        rows.push_back(CopyOf(*container->ChildNode(i)));
    bool tooDeep = false;
    const int inserted = data.InsertRows(table, index, rows, &tooDeep);
    // The window tells why tables were left out.
    LastMessage = tooDeep ? TTableNode::kNestingMessage : "";
    return inserted;
}

}  // namespace jq::mitsumori
