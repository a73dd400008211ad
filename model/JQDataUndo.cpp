// The document's one undo group: copies of the rows touched by the latest
// run of edits of one kind, with the place of each row; and the one path
// by which rows leave the tree, with its notice.

#include <algorithm>

#include "TJQData.h"

namespace jq {

namespace {

bool IsTable(const TNodeBase& node)
{
    return node.GetKind() == kSyukeiNode || node.GetKind() == kUtiwakeNode;
}

void CollectTables(TNodeBase* node, std::vector<TNodeBase*>& tables)
{
    if (IsTable(*node))
        tables.push_back(node);
    for (int32_t i = 0; i < node->Count(); ++i)
        CollectTables(node->ChildNode(i), tables);
}

// Whether node is top or lies below it.
bool Within(const TNodeBase* node, const TNodeBase* top)
{
    for (const TNodeBase* n = node; n; n = n->ParentNode())
        if (n == top)
            return true;
    return false;
}

// The node standing in copy where node stands below row; null when the
// copy has no such place.
TNodeBase* Counterpart(const TNodeBase* row, TNodeBase* copy, const TNodeBase* node)
{
    std::vector<int32_t> path;
    for (const TNodeBase* n = node; n != row; n = n->ParentNode()) {
        if (!n)
            return nullptr;
        path.push_back(n->IndexInParent());
    }
    TNodeBase* at = copy;
    for (auto index = path.rbegin(); index != path.rend() && at; ++index)
        at = at->ChildNode(*index);
    return at;
}

}  // namespace

TObserverSubscription TJQData::Observe(TDocumentObserver* observer)
{
    if (!observer)
        return {};
    observers_->push_back(observer);
    return TObserverSubscription(observers_, observer);
}

void TJQData::NotifyLeaving(TNodeBase* row)
{
    if (!row || observers_->empty())
        return;
    std::vector<TNodeBase*> tables;
    CollectTables(row, tables);
    // An observer may let go of the document while it is told (a window
    // closing): only those still listening hear of the row.
    const TObserverList listening = *observers_;
    for (TDocumentObserver* observer : listening) {
        if (std::find(observers_->begin(), observers_->end(), observer) != observers_->end())
            observer->RowLeaving(row, tables);
    }
}

bool TJQData::RemoveRow(TNodeBase* table, int32_t index)
{
    TNodeBase* row = table ? table->ChildNode(index) : nullptr;
    if (!row)
        return false;
    NotifyLeaving(row);
    table->DeleteChild(index);
    return true;
}

int32_t TJQData::RemoveRows(TNodeBase* table, int32_t index, int32_t count)
{
    if (!table || index < 0 || count <= 0)
        return 0;
    const int32_t totalRow = table->Count() - 1;
    const int32_t last = std::min<int64_t>(int64_t(index) + count, totalRow) - 1;
    if (last < index)
        return 0;
    // Each entry names the first index, where the rows below moved up to,
    // as a delete of one row after another would.
    for (int32_t i = index; i <= last; ++i) {
        TNodeBase* row = table->ChildNode(i);
        Record(kUndoDelete, row, index);
        NotifyLeaving(row);
    }
    table->DeleteChildren(index, last);
    return last - index + 1;
}

void TJQData::RecordChange(TNodeBase* row)
{
    Record(kUndoChange, row);
}
void TJQData::RecordInsert(TNodeBase* row)
{
    Record(kUndoInsert, row);
}
void TJQData::RecordInsert(TNodeBase* row, int32_t index)
{
    Record(kUndoInsert, row, index);
}
void TJQData::RecordDelete(TNodeBase* row)
{
    Record(kUndoDelete, row);
}
void TJQData::RecordDelete(TNodeBase* row, int32_t index)
{
    Record(kUndoDelete, row, index);
}
void TJQData::RecordKindChange(TNodeBase* row)
{
    Record(kUndoKindChange, row);
}
void TJQData::RecordEdit(TNodeBase* row)
{
    Record(kUndoEdit, row);
}

void TJQData::Record(uint8_t kind, TNodeBase* row, int32_t index)
{
    if (NoUndo || !row || !row->ParentNode())
        return;
    if (UndoKind != kind)
        ClearUndo();
    UndoKind = kind;
    // Values-only copies where only values go back (a replay assigns them,
    // never rows), whole copies (with the rows of a table) where the row
    // itself goes back in.
    std::unique_ptr<TNodeBase> snapshot;
    if (kind == kUndoChange || kind == kUndoEdit)
        snapshot.reset(row->CloneValues());
    else if (kind == kUndoDelete || kind == kUndoKindChange)
        snapshot.reset(static_cast<TNodeBase*>(row->Clone()));
    if ((kind == kUndoDelete || kind == kUndoKindChange) && row->Count() > 0) {
        // Entries of this group inside the row point into a table that is
        // about to be freed; the replay puts the copy back first, so they
        // take the same place inside the copy. A row without rows holds no
        // entry's place.
        for (TUndoPlace& place : UndoPlaces)
            if (Within(place.Parent, row))
                place.Parent = snapshot ? Counterpart(row, snapshot.get(), place.Parent) : nullptr;
    }
    UndoRows.push_back(std::move(snapshot));
    UndoPlaces.push_back({row->ParentNode(), index >= 0 ? index : row->IndexInParent()});
}

void TJQData::ClearUndo()
{
    UndoRows.clear();
    UndoPlaces.clear();
    UndoKind = kUndoNone;
}

bool TJQData::Undo()
{
    if (NoUndo || UndoKind == kUndoNone)
        return false;
    while (!UndoRows.empty()) {
        std::unique_ptr<TNodeBase> snapshot = std::move(UndoRows.back());
        const TUndoPlace place = UndoPlaces.back();
        UndoRows.pop_back();
        UndoPlaces.pop_back();
        if (place.Parent) {
            TNodeBase& parent = *place.Parent;
            switch (UndoKind) {
                case kUndoChange:
                case kUndoEdit:
                    if (TNodeBase* row = parent.ChildNode(place.Index); row && snapshot)
                        row->Assign(*snapshot);
                    break;
                case kUndoKindChange:
                    RemoveRow(&parent, place.Index);
                    [[fallthrough]];
                case kUndoDelete:
                    if (snapshot && parent.InsertChild(snapshot.get(), place.Index)) {
                        snapshot.release();
                    } else if (snapshot) {
                        // The copy stays ours and goes with the unique_ptr: the
                        // entries inside it have nowhere to go.
                        for (TUndoPlace& inner : UndoPlaces)
                            if (Within(inner.Parent, snapshot.get()))
                                inner.Parent = nullptr;
                    }
                    break;
                case kUndoInsert:
                    RemoveRow(&parent, place.Index);
                    break;
                default:
                    break;
            }
        }
        if (UndoKind == kUndoEdit)
            break;
    }
    if (UndoRows.empty())
        ClearUndo();
    return true;
}

std::string TJQData::UndoCaption() const
{
    switch (UndoKind) {
        case kUndoChange:
            return " -変更";
        case kUndoInsert:
            return " -行の挿入";
        case kUndoDelete:
            return " -行の削除";
        case kUndoKindChange:
            return " -種類の変更";
        case kUndoEdit:
            return " -編集";
        default:
            return {};
    }
}

}  // namespace jq
