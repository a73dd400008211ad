// The document's one undo group: copies of the rows touched by the latest
// run of edits of one kind, with the place of each row.

#include "TJQData.h"

namespace jq {

void TJQData::RecordChange(TNodeBase* row) { Record(kUndoChange, row); }
void TJQData::RecordInsert(TNodeBase* row) { Record(kUndoInsert, row); }
void TJQData::RecordDelete(TNodeBase* row) { Record(kUndoDelete, row); }
void TJQData::RecordKindChange(TNodeBase* row) { Record(kUndoKindChange, row); }
void TJQData::RecordEdit(TNodeBase* row) { Record(kUndoEdit, row); }

void TJQData::Record(uint8_t kind, TNodeBase* row) {
    if (NoUndo || !row || !row->ParentNode()) return;
    if (UndoKind != kind) ClearUndo();
    UndoKind = kind;
    // Values-only copies where only values go back (a replay assigns them,
    // never rows), whole copies (with the rows of a table) where the row
    // itself goes back in.
    std::unique_ptr<TNodeBase> snapshot;
    if (kind == kUndoChange || kind == kUndoEdit)
        snapshot.reset(row->CloneValues());
    else if (kind == kUndoDelete || kind == kUndoKindChange)
        snapshot.reset(static_cast<TNodeBase*>(row->Clone()));
    UndoRows.push_back(std::move(snapshot));
    UndoPlaces.push_back({row->ParentNode(), row->IndexInParent()});
}

void TJQData::ClearUndo() {
    UndoRows.clear();
    UndoPlaces.clear();
    UndoKind = kUndoNone;
}

void TJQData::Undo() {
    if (NoUndo || UndoKind == kUndoNone) return;
    while (!UndoRows.empty()) {
        std::unique_ptr<TNodeBase> snapshot = std::move(UndoRows.back());
        const TUndoPlace place = UndoPlaces.back();
        UndoRows.pop_back();
        UndoPlaces.pop_back();
        TNodeBase& parent = *place.Parent;
        switch (UndoKind) {
        case kUndoChange:
        case kUndoEdit:
            if (TNodeBase* row = parent.ChildNode(place.Index); row && snapshot) row->Assign(*snapshot);
            break;
        case kUndoKindChange:
            parent.DeleteChild(place.Index);
            [[fallthrough]];
        case kUndoDelete:
            // A refused snapshot stays ours and goes with the unique_ptr.
            if (snapshot && parent.InsertChild(snapshot.get(), place.Index)) snapshot.release();
            break;
        case kUndoInsert:
            parent.DeleteChild(place.Index);
            break;
        default:
            break;
        }
        if (UndoKind == kUndoEdit) break;
    }
    if (UndoRows.empty()) ClearUndo();
}

std::string TJQData::UndoCaption() const {
    switch (UndoKind) {
    case kUndoChange: return " -変更";
    case kUndoInsert: return " -行の挿入";
    case kUndoDelete: return " -行の削除";
    case kUndoKindChange: return " -種類の変更";
    case kUndoEdit: return " -編集";
    default: return {};
    }
}

}  // namespace jq
