// The document's one undo group: copies of the rows touched by the latest
// run of edits of one kind, with the place of each row; and the one path
// by which rows leave the tree, with its notice.

#include <algorithm>
#include <climits>

#include "TJQData.h"
#include "Tables.h"
#include "Values.h"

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

// The rows into table at index in one move when it takes them all; they
// then leave the vector (null there).
bool InsertInOneMove(TNodeBase& table, std::vector<std::unique_ptr<TNodeBase>>& rows, int32_t index)
{
    auto* sheet = dynamic_cast<TTableNode*>(&table);
    return sheet && sheet->InsertRowsAt(rows, index);
}

}  // namespace

TObserverSubscription TJQData::Observe(TDocumentObserver* observer)
{
    if (!observer)
        return {};
    observers_->push_back(observer);
    return TObserverSubscription(observers_, observer);
}

void TJQData::NoteRowPut(TNodeBase* row)
{
    if (!row || !row->ParentNode() || movedWhole_)
        return;
    if (putRows_.size() >= kMaxMovedEntries)
        ForgetMoved(true);
    else
        putRows_.push_back(row);
}

void TJQData::NoteTableChanged(TNodeBase* table)
{
    if (!table || movedWhole_)
        return;
    if (movedTables_.size() >= kMaxMovedEntries)
        ForgetMoved(true);
    else if (std::find(movedTables_.begin(), movedTables_.end(), table) == movedTables_.end())
        movedTables_.push_back(table);
}

void TJQData::ForgetMoved(bool whole)
{
    movedTables_.clear();
    putRows_.clear();
    movedWhole_ = whole;
}

void TJQData::NotifyLeaving(TNodeBase* row)
{
    if (!row)
        return;
    // Entries at or below the row would point at freed rows; the root
    // leaving means a new tree altogether.
    if (!row->ParentNode())
        ForgetMoved(true);
    const auto leaving = [row](const TNodeBase* entry) { return Within(entry, row); };
    std::erase_if(movedTables_, leaving);
    std::erase_if(putRows_, leaving);
    // A notice held by a group names only rows that still stand.
    for (TEditNotice& held : heldNotices_)
        std::erase_if(held.rows, leaving);
    if (observers_->empty())
        return;
    std::vector<TNodeBase*> tables;
    CollectTables(row, tables);
    TellObservers([&](TDocumentObserver& observer) { observer.RowLeaving(row, tables); });
}

void TJQData::TellObservers(const std::function<void(TDocumentObserver&)>& notice)
{
    // An observer may let go of the document while it is told (a window
    // closing): only those still listening hear of it.
    const TObserverList listening = *observers_;
    for (TDocumentObserver* observer : listening) {
        if (std::find(observers_->begin(), observers_->end(), observer) != observers_->end())
            notice(*observer);
    }
}

bool TJQData::RemoveRow(TNodeBase* table, int32_t index)
{
    TNodeBase* row = table ? table->ChildNode(index) : nullptr;
    if (!row)
        return false;
    NotifyLeaving(row);
    table->DeleteChild(index);
    NoteTableChanged(table);
    return true;
}

int32_t TJQData::RemoveRows(TNodeBase* table, int32_t index, int32_t count)
{
    int32_t removed = 0;
    if (table && index >= 0 && count > 0)
        removed = RemoveRange(table, index, int32_t(std::min<int64_t>(int64_t(index) + count, INT32_MAX) - 1), true);
    TellEdited({TEditScope::Moved, {}});
    return removed;
}

int32_t TJQData::RemoveRange(TNodeBase* table, int32_t first, int32_t last, bool record)
{
    last = std::min(last, table->Count() - 2);
    if (first < 0 || last < first)
        return 0;
    // Each entry names the first index, where the rows below moved up to,
    // as a delete of one row after another would.
    for (int32_t i = first; i <= last; ++i) {
        TNodeBase* row = table->ChildNode(i);
        if (record)
            Record(kUndoDelete, row, first);
        NotifyLeaving(row);
    }
    table->DeleteChildren(first, last);
    NoteTableChanged(table);
    return last - first + 1;
}

int32_t TJQData::InsertRows(TNodeBase* table, int32_t index, std::vector<std::unique_ptr<TNodeBase>>& rows,
                            bool* refusedForDepth, TEditScope told)
{
    const int32_t inserted = PutRows(table, index, rows, refusedForDepth);
    TellEdited({told, {}});
    return inserted;
}

int32_t TJQData::PutRows(TNodeBase* table, int32_t index, std::vector<std::unique_ptr<TNodeBase>>& rows,
                         bool* refusedForDepth)
{
    if (refusedForDepth)
        *refusedForDepth = false;
    if (!table)
        return 0;
    // The total row stays last.
    index = std::clamp(index, 0, std::max(0, table->Count() - 1));
    if (InsertInOneMove(*table, rows, index)) {
        const auto count = static_cast<int32_t>(rows.size());
        for (int32_t i = 0; i < count; ++i)
            Record(kUndoInsert, table->ChildNode(index + i), index + i);
        return count;
    }
    int32_t inserted = 0;
    for (auto& row : rows) {
        if (row && table->CanInsertChild(*row)) {
            TNodeBase* in = table->InsertChild(std::move(row), index + inserted);
            // The row stands where it was put unless the table moved it.
            Record(kUndoInsert, in, table->ChildNode(index + inserted) == in ? index + inserted : -1);
            ++inserted;
        } else if (row && refusedForDepth && LastMessage == TTableNode::kNestingMessage) {
            *refusedForDepth = true;
        }
    }
    return inserted;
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
    // Every row put in is recorded as such, also when nothing is kept for
    // undo: the next recomputation works it out.
    if (kind == kUndoInsert)
        NoteRowPut(row);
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
        snapshot = CopyOf(*row);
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

void TJQData::SetNoUndo(bool noUndo)
{
    if (noUndo)
        ClearUndo();
    NoUndo = noUndo;
}

bool TJQData::Undo()
{
    if (NoUndo || UndoKind == kUndoNone)
        return false;
    Replay();
    // Whatever the entries were, the replay is told as rows moved: rows may
    // have gone back in or out of any table.
    TellEdited({TEditScope::Moved, {}});
    return true;
}

void TJQData::Replay()
{
    while (!UndoRows.empty()) {
        std::unique_ptr<TNodeBase> snapshot = std::move(UndoRows.back());
        const TUndoPlace place = UndoPlaces.back();
        UndoRows.pop_back();
        UndoPlaces.pop_back();
        if (place.Parent) {
            TNodeBase& parent = *place.Parent;
            // A run of rows inserted one below the other, or deleted one
            // after another at one place (a command over many rows), goes
            // out or back in one move.
            if (UndoKind == kUndoInsert) {
                int32_t first = place.Index;
                while (!UndoPlaces.empty() && UndoPlaces.back().Parent == place.Parent &&
                       UndoPlaces.back().Index == first - 1 && first > 0) {
                    --first;
                    UndoRows.pop_back();
                    UndoPlaces.pop_back();
                }
                if (first < place.Index) {
                    RemoveRange(&parent, first, place.Index, false);
                    continue;
                }
            }
            if (UndoKind == kUndoDelete && snapshot) {
                std::vector<std::unique_ptr<TNodeBase>> run;
                run.push_back(std::move(snapshot));
                while (!UndoPlaces.empty() && UndoPlaces.back().Parent == place.Parent &&
                       UndoPlaces.back().Index == place.Index && UndoRows.back()) {
                    run.push_back(std::move(UndoRows.back()));
                    UndoRows.pop_back();
                    UndoPlaces.pop_back();
                }
                // The copy replayed last stands on top.
                std::reverse(run.begin(), run.end());
                const auto count = static_cast<int32_t>(run.size());
                if (count == 1 || !InsertInOneMove(parent, run, place.Index)) {
                    for (auto row = run.rbegin(); row != run.rend(); ++row)
                        ReplayDelete(parent, place.Index, std::move(*row));
                } else {
                    for (int32_t i = 0; i < count; ++i)
                        NoteRowPut(parent.ChildNode(place.Index + i));
                }
                continue;
            }
            switch (UndoKind) {
                case kUndoChange:
                case kUndoEdit:
                    if (TNodeBase* row = parent.ChildNode(place.Index); row && snapshot) {
                        row->Assign(*snapshot);
                        NoteRowPut(row);
                    }
                    break;
                case kUndoKindChange:
                    RemoveRow(&parent, place.Index);
                    [[fallthrough]];
                case kUndoDelete:
                    ReplayDelete(parent, place.Index, std::move(snapshot));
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
}

void TJQData::ReplayDelete(TNodeBase& parent, int32_t index, std::unique_ptr<TNodeBase> snapshot)
{
    if (snapshot && parent.CanInsertChild(*snapshot)) {
        NoteRowPut(parent.InsertChild(std::move(snapshot), index));
    } else if (snapshot) {
        // The copy stays ours and goes with the unique_ptr: the entries
        // inside it have nowhere to go.
        for (TUndoPlace& inner : UndoPlaces)
            if (Within(inner.Parent, snapshot.get()))
                inner.Parent = nullptr;
    }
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
